/*
 * Holds the checks, lookups and statements for the inputs of a line. A typed code goes through one
 * of the busca methods, which bind it and report a match in an Achado; the sqlPesquisa methods
 * build text for the search dialog instead, with the numbers written into it. prepara_Q_Insumos()
 * gives the dataset its select and its write statements, and validaInsumo() is the last check
 * before a row of that dataset is posted. Nothing is kept between calls: each lookup opens a query
 * of its own.
 */
#include "GradeInsumosRegras.h"

#include "DatasetsFilhos.h"
#include "db/Query.h"
#include "framework/ValueLookups.h"

namespace {

// A number for a statement handed to the search dialog: only digits reach the text.
QString numero(const QVariant &v)
{
    // " 12 " gives 12, while "12a" or an empty value gives NULL. A comparison with NULL is not
    // true, so the statement stays valid and that condition matches no row.
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QStringLiteral("NULL");
}

// A typed code that is not a whole number can match nothing.
QVariant codigoDigitado(const QString &texto)
{
    // "15" gives 15; "1.5" and "abc" give an invalid QVariant, on which the callers return an
    // empty Achado without running a query.
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// Accepts accounts of the company itself and of the companies it is a branch of. If filial has a
// row with codigo_empresa 1 and codigo_empresa_filial 3, company 3 may use the accounts of 1 and
// of 3. The reverse does not follow from that row: company 1 does not get the accounts of 3.
// sqlPesquisaConta() repeats this rule as text, so the two must change together.
const char *regraEmpresa = " AND (c.codigo_empresa = :codigo_empresa OR c.codigo_empresa IN"
                           " (SELECT f.codigo_empresa FROM torva_fis.filial f"
                           " WHERE f.codigo_empresa_filial = :codigo_empresa))";

} // namespace

QString GradeInsumosRegras::validaInsumo(Query &q, bool *focoFamilia)
{
    if (focoFamilia)
        *focoFamilia = false;
    // The first failed check decides the message. The null checks come first because the queries
    // and comparisons below need both codes.
    if (q.fieldByName(QStringLiteral("CODIGO_GRUPO")).isNull())
        return tr("É obrigatório informar o grupo! Por favor verifique!");
    if (q.fieldByName(QStringLiteral("CODIGO_FAMILIA")).isNull())
        return tr("É obrigatório informar a família! Por favor verifique!");
    if (q.fieldByName(QStringLiteral("CODIGO_CONTA_DEBITO")).isNull())
        return tr("É obrigatório informar a conta contábil de débito! Por favor verifique!");
    Query g;
    g.setSql(QStringLiteral("SELECT ativo FROM torva_mat.grupo WHERE codigo_grupo = :codigo_grupo"
                            " AND codigo_familia = :codigo_familia"));
    g.setParam(QStringLiteral("codigo_grupo"), q.value(QStringLiteral("CODIGO_GRUPO")));
    g.setParam(QStringLiteral("codigo_familia"), q.value(QStringLiteral("CODIGO_FAMILIA")));
    g.open();
    // An empty result means that the family has no such group; it gets the same message as an
    // inactive one.
    if (g.isEmpty() || g.field(0).asInteger() == 0) {
        if (focoFamilia)
            *focoFamilia = true;
        return tr("Atenção! O grupo informado não está ativo! Por favor verifique!");
    }
    // The group is typed by hand too: a second row of the same family and group would give
    // the line two debit accounts for it.
    // Over the line's inputs as the editor holds them, changes not yet saved included.
    bool repetido = false;
    // The row being posted is skipped so that it does not match itself. With rows (10, 1) and (10,
    // 2), posting a third as (10, 1) matches at r = 0 and ends the loop. Values are compared as
    // text, so a code held as a number equals the same code held as a string.
    for (int r = 0; r < q.recordCount() && !repetido; ++r)
        repetido = r != q.recNo()
            && celula(q, r, QStringLiteral("CODIGO_FAMILIA")).toString()
                   == q.fieldByName(QStringLiteral("CODIGO_FAMILIA")).asString()
            && celula(q, r, QStringLiteral("CODIGO_GRUPO")).toString()
                   == q.fieldByName(QStringLiteral("CODIGO_GRUPO")).asString();
    if (repetido) {
        if (focoFamilia)
            *focoFamilia = true;
        return tr("Atenção! Este grupo já está cadastrado para esta linha de produção!");
    }
    return {};
}

GradeInsumosRegras::Achado GradeInsumosRegras::buscaFamilia(const QString &codigo)
{
    Achado a;
    const QVariant c = codigoDigitado(codigo);
    if (!c.isValid())
        return a;
    Query q;
    // There is no condition on an active flag here, unlike for groups and accounts.
    q.setSql(QStringLiteral("SELECT codigo_familia, nome FROM torva_mat.familia"
                            " WHERE codigo_familia = :codigo_familia"));
    q.setParam(QStringLiteral("codigo_familia"), c);
    q.open();
    if (!q.isEmpty()) {
        a.encontrado = true;
        a.codigo = q.field(0).value();
        a.descricao = q.field(1).asString();
    }
    return a;
}

GradeInsumosRegras::Achado GradeInsumosRegras::buscaGrupo(const QVariant &familia,
                                                          const QString &grupo)
{
    Achado a;
    const QVariant c = codigoDigitado(grupo);
    // A group is identified by family and group code together, so without a family there is
    // nothing to look up.
    if (!c.isValid() || familia.isNull() || !familia.isValid())
        return a;
    Query q;
    q.setSql(QStringLiteral("SELECT codigo_grupo, nome FROM torva_mat.grupo"
                            " WHERE codigo_grupo = :codigo_grupo"
                            " AND codigo_familia = :codigo_familia AND ativo = 1"));
    q.setParam(QStringLiteral("codigo_grupo"), c);
    q.setParam(QStringLiteral("codigo_familia"), familia);
    q.open();
    if (!q.isEmpty()) {
        a.encontrado = true;
        a.codigo = q.field(0).value();
        a.descricao = q.field(1).asString();
    }
    return a;
}

GradeInsumosRegras::Achado GradeInsumosRegras::buscaConta(const QString &conta,
                                                          const QVariant &codigoEmpresa)
{
    Achado a;
    const QVariant c = codigoDigitado(conta);
    if (!c.isValid())
        return a;
    Query q;
    // The user types the account's number (conta), but the input stores its key,
    // codigo_conta_contabil. Both are returned: codigo to be stored and conta to be shown.
    q.setSql(QStringLiteral("SELECT c.codigo_conta_contabil, c.conta, c.descricao"
                            " FROM torva_fis.conta_contabil c"
                            " WHERE c.conta = :conta AND c.ativa = 1")
             + QLatin1String(regraEmpresa));
    q.setParam(QStringLiteral("conta"), c);
    q.setParam(QStringLiteral("codigo_empresa"), codigoEmpresa);
    q.open();
    if (!q.isEmpty()) {
        a.encontrado = true;
        a.codigo = q.field(0).value();
        a.conta = q.field(1).value();
        a.descricao = q.field(2).asString();
    }
    return a;
}

QVariant GradeInsumosRegras::numeroConta(const QVariant &codigoContaContabil)
{
    // Goes the opposite way to buscaConta(), from the stored key to the number shown. Only the key
    // is handed over, not a company or the active flag.
    return BuscaValor(QStringLiteral("TORVA_FIS.CONTA_CONTABIL"), QStringLiteral("CONTA"),
                      QStringLiteral("CODIGO_CONTA_CONTABIL"), {}, codigoContaContabil);
}

QString GradeInsumosRegras::sqlPesquisaFamilia()
{
    return QStringLiteral("SELECT codigo_familia AS \"Código família\", nome AS \"Descrição\""
                          " FROM torva_mat.familia ORDER BY codigo_familia, nome");
}

QString GradeInsumosRegras::sqlPesquisaGrupo(const QVariant &familia, const QVariant &idLinha)
{
    // Groups the line already has are left out, but only those saved in the table; validaInsumo()
    // catches the ones still waiting in the dataset. With a null line id the NOT EXISTS holds for
    // each group, so all active groups of the family are listed. With a null family the list is
    // empty.
    return QStringLiteral("SELECT g.codigo_grupo AS \"Código Grupo\", g.nome AS \"Descrição\""
                          " FROM torva_mat.grupo g WHERE g.codigo_familia = ")
        + numero(familia)
        + QStringLiteral(" AND g.ativo = 1 AND NOT EXISTS (SELECT 1"
                         " FROM torva_pcp.linha_producao_contabil c"
                         " WHERE c.codigo_familia = g.codigo_familia"
                         " AND c.codigo_grupo = g.codigo_grupo AND c.id_linha_producao = ")
        + numero(idLinha) + QStringLiteral(") ORDER BY g.nome");
}

QString GradeInsumosRegras::sqlPesquisaConta(const QVariant &codigoEmpresa)
{
    // The company goes into the text twice. When it is not a number both places read NULL and the
    // list is empty.
    const QString e = numero(codigoEmpresa);
    return QStringLiteral("SELECT c.codigo_conta_contabil AS \"Código\", c.conta AS \"Conta\","
                          " c.descricao AS \"Descrição\", c.codigo_empresa AS \"Empresa\""
                          " FROM torva_fis.conta_contabil c WHERE c.ativa = 1"
                          " AND (c.codigo_empresa = ")
        + e
        + QStringLiteral(" OR c.codigo_empresa IN (SELECT f.codigo_empresa"
                         " FROM torva_fis.filial f WHERE f.codigo_empresa_filial = ")
        + e + QStringLiteral("))");
}

void GradeInsumosRegras::prepara_Q_Insumos(Query &q)
{
    // The aliases are the field names the rest of the code asks for, and GradeInsumos hides
    // columns by their position in this list. The joins are inner, so an input whose family, group
    // or account is missing does not appear.
    q.setSql(QStringLiteral(
        "SELECT lc.id_linha_producao_contabil AS ID_LINHA_PRODUCAO_CONTABIL,"
        " lc.id_linha_producao AS ID_LINHA_PRODUCAO, lc.codigo_familia AS CODIGO_FAMILIA,"
        " f.nome AS DESC_FAMILIA, lc.codigo_grupo AS CODIGO_GRUPO, g.nome AS DESC_GRUPO,"
        " c.conta AS CONTA, c.descricao AS DESC_CONTA,"
        " lc.codigo_conta_debito AS CODIGO_CONTA_DEBITO"
        " FROM torva_pcp.linha_producao_contabil lc"
        " JOIN torva_mat.familia f ON f.codigo_familia = lc.codigo_familia"
        " JOIN torva_mat.grupo g ON g.codigo_familia = lc.codigo_familia"
        " AND g.codigo_grupo = lc.codigo_grupo"
        " JOIN torva_fis.conta_contabil c ON c.codigo_conta_contabil = lc.codigo_conta_debito"
        " WHERE lc.id_linha_producao = :ID_LINHA_PRODUCAO"
        " ORDER BY lc.codigo_familia, lc.codigo_grupo, c.conta"));
    UpdateSql u;
    // Only the five columns of the table itself are written; the descriptions and CONTA come from
    // the joined tables.
    u.insertSql = QStringLiteral(
        "INSERT INTO torva_pcp.linha_producao_contabil (id_linha_producao_contabil,"
        " id_linha_producao, codigo_familia, codigo_grupo, codigo_conta_debito)"
        " VALUES (:ID_LINHA_PRODUCAO_CONTABIL, :ID_LINHA_PRODUCAO, :CODIGO_FAMILIA,"
        " :CODIGO_GRUPO, :CODIGO_CONTA_DEBITO)");
    // The row is found by its own key alone, so family and group may both change: an input moved
    // from (10, 1) to (10, 2) is still the same row.
    u.modifySql = QStringLiteral(
        "UPDATE torva_pcp.linha_producao_contabil SET codigo_familia = :CODIGO_FAMILIA,"
        " codigo_grupo = :CODIGO_GRUPO, id_linha_producao = :ID_LINHA_PRODUCAO,"
        " codigo_conta_debito = :CODIGO_CONTA_DEBITO"
        " WHERE id_linha_producao_contabil = :OLD_ID_LINHA_PRODUCAO_CONTABIL");
    u.deleteSql = QStringLiteral(
        "DELETE FROM torva_pcp.linha_producao_contabil"
        " WHERE id_linha_producao_contabil = :OLD_ID_LINHA_PRODUCAO_CONTABIL");
    q.setUpdateSql(u);
}
