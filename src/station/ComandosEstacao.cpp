/*
 * Runs the SQL of the station's box cycle: which lines the user may run, what a pre-label refers
 * to, whether its box was already recorded, and the insert of the log row. The functions that
 * reach the database build a Query of their own, bind the parameters, open it and hand back the
 * first row or a single value, so they share nothing but the connection. Clock and user
 * expressions come from the dialect and are spliced into the text, while label texts travel as
 * bound parameters. When the insert fails, ehCaixaDuplicada tells a box recorded twice from other
 * database errors.
 */
#include "ComandosEstacao.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace ComandosEstacao {

namespace {

// Label text is compared with a numeric key, so it is converted before it is bound: " 123 " gives
// 123, while "", "12A" or a number beyond 64 bits gives an invalid QVariant. Bound as null it
// equals no key in SQL, so an unreadable label finds no row.
QVariant numeroOuNulo(const QString &texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// Copies the current row, the first one after open, because the callers' Query is local and ends
// with them. The keys are the result's column names, so aliases such as caixa_usada matter to
// whoever reads the row. No rows gives a default-constructed TLinhaConsulta.
TLinhaConsulta linhaAtual(Query &q)
{
    TLinhaConsulta l;
    if (q.isEmpty())
        return l;
    for (int i = 0; i < q.fieldCount(); ++i)
        l.definir(q.field(i).name(), q.field(i).value());
    return l;
}

// The part of a one-row SELECT after "SELECT ".
QString expressao(const QString &select)
{
    // For "SELECT now()" the first space is at 6, so the text from position 7, "now()", is kept.
    // Without a space indexOf gives -1 and the whole text comes back.
    return select.mid(select.indexOf(QLatin1Char(' ')) + 1);
}

} // namespace

QString agoraSql(const Database &db)
{
    return expressao(db.dialect().serverTimeSql());
}

QString usuarioSql(const Database &db)
{
    return expressao(db.dialect().databaseUserSql());
}

// Both halves of the union in ConsultasEstacao::sqlEmpresa are generated from this list, so a
// column added here lands in the same position in each. It must exist in torva_pcp.linha_producao,
// and the pseudo-line gives it NULL unless sqlEmpresa names a value for it.
QStringList colunasLinha()
{
    return {QStringLiteral("id_linha_producao"), QStringLiteral("codigo_empresa"),
            QStringLiteral("descricao"), QStringLiteral("codigo_almoxarifado_producao"),
            QStringLiteral("fornecedor_esteira_automat"),
            QStringLiteral("utiliza_esteira_automatizada"),
            QStringLiteral("id_layout_pre_etq_produto"),
            QStringLiteral("id_layout_pre_etq_quantidade"), QStringLiteral("tipo_processo"),
            QStringLiteral("codigo_fabrica"), QStringLiteral("desativar_controle_pc_produz"),
            QStringLiteral("permite_selecionar_op"),
            QStringLiteral("lote_abate_etiqueta_op_destino"),
            QStringLiteral("informar_qtde_pecas"), QStringLiteral("possui_etapas_producao"),
            QStringLiteral("localiza_op_said_prod_codbarra"),
            QStringLiteral("identifica_produto_produzir"),
            QStringLiteral("permite_alt_dt_impres_sd_prd"),
            QStringLiteral("id_layout_etq_entrada_desossa"),
            QStringLiteral("id_layout_pre_etq_erro"), QStringLiteral("imprime_etiqueta_erro"),
            QStringLiteral("timeout_pesagem"), QStringLiteral("host_automatizacao"),
            QStringLiteral("port_automatizacao")};
}

// The text has no ORDER BY and no terminator, because it is also embedded as a union branch and as
// a derived table. With umaLinha the caller must bind :id_linha_producao; without it the statement
// takes no parameters.
QString sqlLinhasPermitidas(const Database &db, bool umaLinha)
{
    QStringList colunas;
    for (const QString &c : colunasLinha())
        colunas << QStringLiteral("lp.") + c;
    // EXISTS keeps a line to one row even when it is assigned to the user twice, where a join
    // would repeat it. User names are trimmed and upper-cased on both sides, so "maria " matches
    // "MARIA".
    QString sql = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "))
                  + QStringLiteral(
                      "\n  FROM torva_pcp.linha_producao lp"
                      "\n WHERE lp.ativa = 1"
                      "\n   AND lp.utiliza_esteira_automatizada = 1"
                      "\n   AND lp.codigo_empresa IN (SELECT ep.codigo_empresa"
                      " FROM torva.empresas_permitidas ep)"
                      "\n   AND EXISTS (SELECT 1 FROM torva_pcp.usuario_linha_producao ulp"
                      "\n                WHERE ulp.id_linha_producao = lp.id_linha_producao"
                      "\n                  AND upper(trim(ulp.usuario)) = upper(trim(")
                  + usuarioSql(db) + QStringLiteral(")))");
    if (umaLinha)
        sql += QStringLiteral("\n   AND lp.id_linha_producao = :id_linha_producao");
    return sql;
}

TLinhaConsulta BuscarLinhaProducao(Database &db, int idLinha)
{
    Query q(&db);
    q.setSql(sqlLinhasPermitidas(db, true));
    q.setParam(QStringLiteral("id_linha_producao"), idLinha);
    q.open();
    return linhaAtual(q);
}

// Log rows without a lot entry do not count, so a pre-label whose earlier attempts only left error
// messages can still be recorded. False also comes back for an unreadable or unknown label, so it
// does not prove that the pre-label exists.
bool CaixaJaUtilizada(Database &db, const QString &idPreEtiqueta)
{
    Query q(&db);
    q.setSql(QStringList{QStringLiteral(" select id_lote_entrada from torva_pcp.producao_automatica"),
                         QStringLiteral("  where id_pre_etiqueta = :id_pre_etiqueta"),
                         QStringLiteral("  and id_lote_entrada is not null")});
    q.setParam(QStringLiteral("id_pre_etiqueta"), numeroOuNulo(idPreEtiqueta));
    q.open();
    return !q.isEmpty();
}

// The inner join makes a missing line look the same as a missing pre-label: both give an empty
// row. BuscarPreEtiqueta still returns the pre-label when only its line is missing.
TLinhaConsulta BuscarPreEtiquetaLinha(Database &db, const QString &idPreEtiqueta)
{
    Query q(&db);
    q.setSql(QStringList{
        QStringLiteral(" select pe.id_pre_etiqueta, pe.id_linha_producao, pe.amostra,"),
        QStringLiteral("        pe.data_coleta_amostra, lp.codigo_empresa"),
        QStringLiteral("   from torva_pcp.pre_Etiqueta pe"),
        QStringLiteral("   join torva_pcp.linha_producao lp"),
        QStringLiteral("     on lp.id_linha_producao = pe.id_linha_producao"),
        QStringLiteral("  where pe.id_pre_etiqueta = :id_pre_etiqueta")});
    q.setParam(QStringLiteral("id_pre_etiqueta"), numeroOuNulo(idPreEtiqueta));
    q.open();
    return linhaAtual(q);
}

// The one-row subquery "um" anchors the left joins, so even an unknown label returns a row, with
// caixa_usada 0, the server's time and null in the rest. Callers therefore test the columns, not
// whether the row is empty. A box of a line the user may not run has linha_pre_etiqueta filled and
// linha_permitida null.
TLinhaConsulta BuscarValidacaoCaixa(Database &db, const QString &idPreEtiqueta)
{
    Query q(&db);
    // Both texts go through a single arg call, which replaces %1 and %2 in one pass, so a percent
    // sign inside an inserted text is not taken for a marker. The pre-label parameter occurs twice
    // in the statement but is bound once, by name.
    q.setSql(QStringLiteral(
                 "SELECT CASE WHEN EXISTS (SELECT 1 FROM torva_pcp.producao_automatica pa"
                 "                          WHERE pa.id_pre_etiqueta = :id_pre_etiqueta"
                 "                            AND pa.id_lote_entrada IS NOT NULL)"
                 "            THEN 1 ELSE 0 END caixa_usada,"
                 "       pe.id_pre_etiqueta, pe.id_linha_producao, pe.amostra,"
                 "       pe.data_coleta_amostra, lp.id_linha_producao linha_pre_etiqueta,"
                 "       lp.codigo_empresa, lpp.id_linha_producao linha_permitida,"
                 "       lpp.imprime_etiqueta_erro, e.sif, %1 agora"
                 "  FROM (SELECT 1 um) um"
                 "  LEFT JOIN torva_pcp.pre_etiqueta pe ON pe.id_pre_etiqueta = :id_pre_etiqueta"
                 "  LEFT JOIN torva_pcp.linha_producao lp"
                 "         ON lp.id_linha_producao = pe.id_linha_producao"
                 "  LEFT JOIN (%2) lpp ON lpp.id_linha_producao = lp.id_linha_producao"
                 "  LEFT JOIN torva_fis.empresa e ON e.codigo_empresa = lp.codigo_empresa")
                 .arg(agoraSql(db), sqlLinhasPermitidas(db, false)));
    q.setParam(QStringLiteral("id_pre_etiqueta"), numeroOuNulo(idPreEtiqueta));
    q.open();
    return linhaAtual(q);
}

TLinhaConsulta BuscarPreEtiqueta(Database &db, const QString &idPreEtiqueta)
{
    Query q(&db);
    q.setSql(QStringList{QStringLiteral(" select pe.id_pre_etiqueta"),
                         QStringLiteral("      , pe.id_linha_producao"),
                         QStringLiteral("      , pe.amostra"),
                         QStringLiteral("      , pe.data_coleta_amostra"),
                         QStringLiteral("   from torva_pcp.pre_Etiqueta pe"),
                         QStringLiteral(" where  pe.id_pre_etiqueta    = :id_pre_etiqueta")});
    q.setParam(QStringLiteral("id_pre_etiqueta"), numeroOuNulo(idPreEtiqueta));
    q.open();
    return linhaAtual(q);
}

// The company code arrives as a double and is cut to a whole number before binding, so 7.0 is
// looked up as 7. An unknown company gives an invalid QVariant, and a company without a number
// gives the field's null value; isNull() covers both.
QVariant BuscarSif(Database &db, double codigoEmpresa)
{
    Query q(&db);
    q.setSql(QStringList{QStringLiteral(" select e.sif"),
                         QStringLiteral("   from torva_fis.empresa e"),
                         QStringLiteral("  where e.codigo_empresa     = :codigo_empresa")});
    q.setParam(QStringLiteral("codigo_empresa"), qlonglong(codigoEmpresa));
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

// A missing row or a null value throws, so a caller never takes a made-up 0 for a key. A double
// holds whole numbers exactly up to 2^53.
double ProximoValor(Database &db, const QString &sequencia)
{
    Query q(&db);
    q.setSql(db.dialect().nextValueSql(sequencia));
    q.open();
    if (q.isEmpty() || q.field(0).isNull())
        throw DbError(QStringLiteral("Sequence %1 não existe!").arg(sequencia), q.sqlText());
    return q.field(0).asFloat();
}

// RETURNING makes the insert produce a row, which is why it is opened like a query. Nothing is
// committed here; the transaction belongs to the caller. With idLoteEntrada null the row is only a
// log entry, which CaixaJaUtilizada ignores.
double InserirProducaoAutomatica(Database &db, const RegistroProducaoAutomatica &r)
{
    // The key is taken by the insert itself: one round trip.
    Query q(&db);
    // The server evaluates the creation time and user, so a station with a wrong clock cannot move
    // the row to another day of the grid. data_producao is the caller's. origem_automatica is
    // fixed at 1, the value sqlMainTable filters on for rows with a pre-label.
    q.setSql(QStringLiteral(
                 "insert into torva_pcp.producao_automatica"
                 " (id_producao_automatica, id_linha_producao, id_pre_etiqueta, id_lote_entrada,"
                 " data_producao, data_criacao, usuario_criacao, string_plc, mensagem_erro,"
                 " id_tabela_pcp, origem_automatica)"
                 " values (nextval('torva_pcp.sq_producao_automatica'), :id_linha_producao,"
                 " :id_pre_etiqueta, :id_lote_entrada, :data_producao, %1, %2, :string_plc,"
                 " :mensagem_erro, :id_tabela_pcp, 1)"
                 " returning id_producao_automatica")
                 .arg(agoraSql(db), usuarioSql(db)));
    q.setParam(QStringLiteral("id_linha_producao"), r.idLinhaProducao);
    q.setParam(QStringLiteral("id_pre_etiqueta"), r.idPreEtiqueta);
    q.setParam(QStringLiteral("id_lote_entrada"), r.idLoteEntrada);
    q.setParam(QStringLiteral("data_producao"), r.dataProducao);
    q.setParam(QStringLiteral("string_plc"), r.stringPlc);
    q.setParam(QStringLiteral("mensagem_erro"), r.mensagemErro);
    q.setParam(QStringLiteral("id_tabela_pcp"), r.idTabelaPcp);
    q.open();
    if (q.isEmpty() || q.field(0).isNull())
        throw DbError(QStringLiteral("Sequence torva_pcp.sq_producao_automatica não existe!"),
                      q.sqlText());
    return q.field(0).asFloat();
}

// Takes any std::exception so that a general catch block can pass on what it caught; whatever is
// not a DbError gives false.
bool ehCaixaDuplicada(const std::exception &e)
{
    const auto *erro = dynamic_cast<const DbError *>(&e);
    if (!erro)
        return false;
    // Either text may carry the name, so both are searched. SQLite's "UNIQUE constraint failed:
    // producao_automatica.id_pre_etiqueta" matches, while the same message ending in
    // id_producao_automatica does not and stays a fault.
    const QString texto = erro->message() + QLatin1Char(' ') + erro->driverText();
    // Only the index of recorded boxes means "another station recorded this pre-label":
    // PostgreSQL names it; SQLite names the column it covers, the only unique rule on it.
    // Any other unique violation (a key taken twice) is a fault, not a used box.
    return texto.contains(QLatin1String("ux_producao_automatica_caixa"), Qt::CaseInsensitive)
           || texto.contains(QLatin1String("producao_automatica.id_pre_etiqueta"),
                             Qt::CaseInsensitive);
}

} // namespace ComandosEstacao
