/*
 * Writes a weighed box to the database and prints its label, working on the box state and the
 * station context it was given. GravarCaixa inserts the lot entry and its log row, and closes the
 * order item once its quantity is reached, using counts cached per item. It also leaves the lot
 * key, factory code and movement kind that the label needs, so it runs before ImprimirEtiqueta.
 * Boxes that were refused, failed or got no label are logged by separate methods, each adding a
 * single row.
 */
#include "GravacaoCaixa.h"

#include "ComandosEstacao.h"
#include "ContextoEstacao.h"
#include "EnvioEtiqueta.h"
#include "ErrosEstacao.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "labels/CacheEtiquetas.h"
#include "labels/GeraEtiquetaTesteira.h"
#include "labels/NumeroCaixa.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace {

// For optional columns where the station holds 0 for "none": the database gets NULL instead.
QVariant nuloSeZero(double v)
{
    return v == 0 ? QVariant() : QVariant(v);
}

// Text that is not wholly an integer, such as empty text or "12a", becomes NULL; "0" stays 0.
QVariant numeroOuNulo(const QString &texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// Rounds kilograms to the gram: 12.3456 becomes 12.346.
double tres(double v)
{
    return std::round(v * 1000.0) / 1000.0;
}

// A missing or null value gives an invalid date rather than a default one.
QDateTime comoData(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toDateTime() : QDateTime();
}

} // namespace

GravacaoCaixa::GravacaoCaixa(ContextoEstacao &contexto, TEstadoCaixa &estado)
    : m_ctx(contexto), m_caixa(estado)
{
}

// The product's row goes first; the order's row answers only where the product has null.
QVariant GravacaoCaixa::valorProduto(const QString &coluna) const
{
    if (!m_caixa.detalhesProduto.nulo(coluna))
        return m_caixa.detalhesProduto.valor(coluna);
    return m_caixa.ordemProducao.valor(coluna);
}

// Also keeps the factory code, which MontarEtiqueta later puts on the label.
QString GravacaoCaixa::GerarNumeroCaixa()
{
    QString codigoFabrica;
    const QString numero = GerarNovoNumeroCaixa(m_ctx.db->databaseName(),
                                                m_caixa.vLinhaProducao, codigoFabrica);
    m_codigoFabrica = codigoFabrica;
    return numero;
}

// Loads the line's number format into the cache, once per line. GravarCaixa goes on when this
// gives false: expressaoNumeroCaixa then finds no entry and writes an empty number.
bool GravacaoCaixa::PrepararNumeroCaixa()
{
    const int linha = m_caixa.vLinhaProducao;
    if (m_ctx.cache.numeroCaixa.contains(linha))
        return true;
    // Read before the box's transaction: a read that fails leaves the box an empty number
    // (as it always did) and the transaction untouched; it is read again for the next box.
    try {
        Database &db = *m_ctx.db;
        Query q(&db);
        q.setSql(QStringLiteral(
            "SELECT lp.codigo_fabrica, p.formato_numero_caixa, p.imprime_empresa"
            "  FROM torva_pcp.linha_producao lp"
            "  LEFT JOIN torva_fis.empresa e ON e.codigo_empresa = lp.codigo_empresa"
            "  LEFT JOIN torva_pcp.parametro_numero_etiqueta p"
            "         ON p.codigo_empresa = e.codigo_empresa"
            " WHERE lp.id_linha_producao = :id_linha_producao"));
        q.setParam(QStringLiteral("id_linha_producao"), linha);
        q.open();
        CacheInicio::NumeroCaixa n;
        // A line without a row is cached as well, so that it is not looked up again for each box.
        if (!q.isEmpty()) {
            n.codigoFabrica = q.field(0).asString();
            n.formato = q.field(1).asString();
            n.imprimeEmpresa = q.field(2).asInteger() == 1;
        }
        m_ctx.cache.numeroCaixa.insert(linha, n);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Gives SQL text, not a number: the digits exist only once the insert runs, so the formatting has
// to happen inside the statement. digitos is the SQL name of the column that holds them. It also
// sets m_codigoFabrica for the label.
QString GravacaoCaixa::expressaoNumeroCaixa(const QString &digitos)
{
    const auto n = m_ctx.cache.numeroCaixa.constFind(m_caixa.vLinhaProducao);
    if (n == m_ctx.cache.numeroCaixa.cend())
        return QStringLiteral("''");
    m_codigoFabrica = n->codigoFabrica;
    m_imprimeEmpresa = n->imprimeEmpresa;
    QString sufixo;
    // The factory code is appended as a quoted literal. It has passed through toInt, so no raw
    // text from the table gets into the SQL.
    if (n->imprimeEmpresa) {
        bool ok = false;
        const int codigo = n->codigoFabrica.trimmed().toInt(&ok);
        if (!ok)
            return QStringLiteral("''"); // a factory code that is not a number: no number
        sufixo = FormatarNumeroPicture(codigo, QStringLiteral("000"));
    }
    // A line without a format of its own uses eight zeros.
    const QString expressao = ExpressaoNumeroPicture(
        n->formato.isEmpty() ? QStringLiteral("00000000") : n->formato, digitos);
    return sufixo.isEmpty() ? expressao : expressao + QStringLiteral(" || '") + sufixo
                                                   + QLatin1Char('\'');
}

// Cached by the movement type's text, an unknown type included (as empty text). A query that
// throws caches nothing, so the next box asks again.
QString GravacaoCaixa::especieMovimento(const QVariant &producao)
{
    const QString chave = producao.toString();
    auto lida = m_ctx.cache.especieMovimento.constFind(chave);
    if (lida == m_ctx.cache.especieMovimento.cend()) {
        Query q(m_ctx.db);
        q.setSql(QStringLiteral("select codigo_especie from torva_mat.tipo_movimentacao"
                                " where codigo_tipo_movimentacao = :codigo"));
        q.setParam(QStringLiteral("codigo"), producao);
        q.open();
        lida = m_ctx.cache.especieMovimento.insert(chave,
                                                   q.isEmpty() ? QString() : q.field(0).asString());
    }
    return *lida;
}

namespace {

// Binds only the values the statement names, so one map can serve several statements with
// different parameters.
void definir(Query &q, const QVariantMap &valores)
{
    const QStringList nomes = q.paramNames();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        if (nomes.contains(it.key(), Qt::CaseInsensitive))
            q.setParam(it.key(), it.value());
}

// Gives the first row as name and value pairs, or an empty row when nothing came back. A database
// error passes through to the caller.
TLinhaConsulta abrir(Database &db, const QString &sql, const QVariantMap &valores)
{
    Query q(&db);
    q.setSql(sql);
    q.prepare();
    definir(q, valores);
    q.open();
    TLinhaConsulta linha;
    if (!q.isEmpty())
        for (int i = 0; i < q.fieldCount(); ++i)
            linha.definir(q.field(i).name(), q.field(i).value());
    return linha;
}

} // namespace

// Records the box and gives its number, which is empty when none could be formed. PostgreSQL does
// everything in one statement; other databases run separate statements, for which the caller must
// have opened a transaction to keep them together. Any database error is thrown on.
QString GravacaoCaixa::GravarCaixa()
{
    Database &db = *m_ctx.db;
    // Inside a transaction the format is not read, since a failing read could spoil it. A caller
    // that opens one calls PrepararNumeroCaixa beforehand, or the box gets an empty number on a
    // line not yet cached.
    if (!db.inTransaction())
        PrepararNumeroCaixa();
    const QVariant producao = m_ctx.parametro(QStringLiteral("producao"));
    // Kept in the member because MontarEtiqueta needs it after the box is written.
    m_especieMovimento = especieMovimento(producao);
    m_ctx.monitorar(QStringLiteral("Gerando Numero Caixa"));

    // Both are SQL fragments placed into the statement text, not values to bind.
    const QString agora = ComandosEstacao::agoraSql(db);
    const QString usuario = ComandosEstacao::usuarioSql(db);
    // One map for all the statements below; definir picks what each of them uses.
    QVariantMap v;
    v.insert(QStringLiteral("data_producao"), m_caixa.data_producao);
    v.insert(QStringLiteral("sequencial_produto"), numeroOuNulo(m_caixa.FSequencialProduto));
    v.insert(QStringLiteral("peso"), m_caixa.Peso_Gravar);
    v.insert(QStringLiteral("tipo_movimento"), producao);
    v.insert(QStringLiteral("especie_movimento"), m_especieMovimento);
    v.insert(QStringLiteral("data_validade"), m_caixa.data_Validade);
    v.insert(QStringLiteral("quantidade"), numeroOuNulo(m_caixa.FPecas));
    v.insert(QStringLiteral("tara_total"), m_caixa.p_tara);
    v.insert(QStringLiteral("codigo_almoxarifado"), nuloSeZero(m_caixa.codigo_almoxarifado));
    v.insert(QStringLiteral("tara_embalagem"), m_caixa.tara_embalagem);
    v.insert(QStringLiteral("tara_caixa"), m_caixa.peso_embalagem_externa);
    v.insert(QStringLiteral("id_idioma"), nuloSeZero(m_caixa.idioma_padrao));
    v.insert(QStringLiteral("data_impressa"), m_caixa.data_impressa);
    v.insert(QStringLiteral("sexo"), m_caixa.sexo.isEmpty() ? QVariant() : QVariant(m_caixa.sexo));
    v.insert(QStringLiteral("origem"), m_caixa.Origem);
    v.insert(QStringLiteral("nome_terminal"), m_ctx.nomeEstacao);
    v.insert(QStringLiteral("id_tabela_pcp"), valorProduto(QStringLiteral("id_tabela_pcp")));
    v.insert(QStringLiteral("id_item_tabela_pcp"), valorProduto(QStringLiteral("id_item_tabela_pcp")));
    v.insert(QStringLiteral("id_parametro_lote"), m_caixa.parametro_lote);
    v.insert(QStringLiteral("id_linha_producao"), m_caixa.vLinhaProducao);
    v.insert(QStringLiteral("codigo_sif"), m_ctx.codigoSIF);
    v.insert(QStringLiteral("id_ordem_venda"), valorProduto(QStringLiteral("id_ordem_venda")));
    v.insert(QStringLiteral("data_abate"), m_caixa.data_abate);
    v.insert(QStringLiteral("peso_padrao_real"), nuloSeZero(m_caixa.vPesoPadraoReal));
    v.insert(QStringLiteral("id_processo"), nuloSeZero(m_caixa.vIdProcesso));
    v.insert(QStringLiteral("id_pre_etiqueta"), numeroOuNulo(m_caixa.FNumeroCaixa));
    v.insert(QStringLiteral("string_plc"), m_caixa.FRetorno);
    v.insert(QStringLiteral("mensagem_erro"), ErroEstacao::GeradoLoteEntrada);
    v.insert(QStringLiteral("numero_op"), numeroOuNulo(m_caixa.numero_op));

    // The box number's sequence value, taken once by the statement that writes it.
    const QString numero = QStringLiteral(
        "n AS MATERIALIZED (SELECT CASE WHEN s.v = 0 THEN '' ELSE CAST(s.v AS VARCHAR(20)) END d"
        " FROM (SELECT nextval('torva_pcp.sq_numero_caixa') v) s)");
    // Inserts one row, fed by n. It writes producao as 1, the value the item count filters on, so
    // that later boxes count this one. The three markers are replaced in a single arg call, so a
    // percent sign inside the number expression cannot be taken for a marker.
    const QString lote = QStringLiteral(
        "insert into torva_pcp.lote_entrada (id_lote_entrada, numero_caixa,"
        " data_producao, sequencial_produto, peso, tipo_movimento, especie_movimento,"
        " data_validade, quantidade, tipo_embalagem, tara_total, estorno, segunda_via,"
        " reprocessamento, reimpressao, producao, liberado, codigo_almoxarifado,"
        " tara_embalagem, tara_caixa, data_etiqueta, usuario_criacao, data_criacao,"
        " id_idioma, data_impressa, sexo, origem, nome_terminal, id_tabela_pcp,"
        " id_item_tabela_pcp, id_parametro_lote, id_linha_producao, codigo_sif,"
        " utiliza_processo_producao, peso_recipiente, qtde_vara, tara_total_vara,"
        " id_ordem_venda, data_abate, peso_padrao_real, id_processo)"
        " select nextval('torva_pcp.sq_lote_entrada'), %1, :data_producao,"
        " :sequencial_produto, :peso, :tipo_movimento, :especie_movimento,"
        " :data_validade, :quantidade, '1', :tara_total, 0, 0, 0, 0, 1, 0,"
        " :codigo_almoxarifado, :tara_embalagem, :tara_caixa, %2, %3, %2,"
        " :id_idioma, :data_impressa, :sexo, :origem, :nome_terminal,"
        " :id_tabela_pcp, :id_item_tabela_pcp, :id_parametro_lote,"
        " :id_linha_producao, :codigo_sif, 0, 0, 0, 0, :id_ordem_venda,"
        " :data_abate, :peso_padrao_real, :id_processo from n"
        " returning id_lote_entrada, numero_caixa")
                             .arg(expressaoNumeroCaixa(QStringLiteral("n.d")), agora, usuario);
    // Takes the lot key from a source named le: the insert itself in the single statement, or a
    // one-row select of the bound key in the other branch. Its id_tabela_pcp is filled from
    // numero_op, while the lot entry's comes from the product or order row.
    const QString log = QStringLiteral(
        "insert into torva_pcp.producao_automatica"
        " (id_producao_automatica, id_linha_producao, id_pre_etiqueta, id_lote_entrada,"
        " data_producao, data_criacao, usuario_criacao, string_plc, mensagem_erro,"
        " id_tabela_pcp, origem_automatica)"
        " select nextval('torva_pcp.sq_producao_automatica'), :id_linha_producao,"
        " :id_pre_etiqueta, le.id_lote_entrada, :data_producao, %1, %2, :string_plc,"
        " :mensagem_erro, :numero_op, 1 from le"
        " returning id_producao_automatica")
                            .arg(agora, usuario);

    // Has to come before either branch, because it adds the count's parameters to v.
    const Conclusao conclusao = prepararConclusao(v);
    TLinhaConsulta gravado;
    if (db.dialect().isPostgreSQL()) {
        // One statement, so one round trip: atomic on its own, or a part of the box's
        // transaction when the lot separation opened one. Its parts see the item as it was
        // before the box, as the count expects.
        QString sql = QStringLiteral("WITH ") + numero + QStringLiteral(", le AS (") + lote
                      + QStringLiteral("), pa AS (") + log + QLatin1Char(')');
        // Nothing selects from conclui; PostgreSQL still runs a data-changing WITH part to its
        // end.
        if (!conclusao.atualizar.isEmpty())
            sql += QStringLiteral(", conclui AS (") + conclusao.atualizar
                   + QStringLiteral(" returning 1)");
        sql += QStringLiteral(" SELECT le.id_lote_entrada, le.numero_caixa, pa.id_producao_automatica");
        if (!conclusao.contar.isEmpty())
            sql += QStringLiteral(", c.produzido, c.ate_lote_entrada");
        // le and pa have one row each and the count is an aggregate without groups, also one row,
        // so the cross join yields exactly one.
        sql += QStringLiteral(" FROM le, pa");
        if (!conclusao.contar.isEmpty())
            sql += QStringLiteral(", (") + conclusao.contar + QStringLiteral(") c");
        gravado = abrir(db, sql, v);
    } else {
        // In the caller's transaction, the item counted and closed before the box is added:
        // the same view of it as the single statement above.
        TLinhaConsulta contagem;
        if (!conclusao.contar.isEmpty())
            contagem = abrir(db, conclusao.contar, v);
        if (!conclusao.atualizar.isEmpty()) {
            Query q(&db);
            q.setSql(conclusao.atualizar);
            q.prepare();
            definir(q, v);
            q.execSQL();
        }
        gravado = abrir(db, QStringLiteral("WITH ") + numero + QLatin1Char(' ') + lote, v);
        // The log row needs the key just created, so it joins the map before the next statement.
        v.insert(QStringLiteral("id_lote_entrada"), gravado.valor(QStringLiteral("id_lote_entrada")));
        const TLinhaConsulta linhaLog = abrir(
            db,
            QStringLiteral("WITH le AS (SELECT CAST(:id_lote_entrada AS BIGINT) id_lote_entrada) ")
                + log,
            v);
        // Puts the count beside the keys, so that registrarConclusao finds the same columns
        // whichever branch ran.
        for (auto it = contagem.valores.cbegin(); it != contagem.valores.cend(); ++it)
            gravado.definir(it.key(), it.value());
        gravado.definir(QStringLiteral("id_producao_automatica"),
                        linhaLog.valor(QStringLiteral("id_producao_automatica")));
    }
    // MarcarEnvio and GravarEtiquetaNaoImpressa identify the box by this key.
    m_caixa.vIdLoteEntrada = gravado.numero(QStringLiteral("id_lote_entrada"));
    const QString numeroCaixa = gravado.texto(QStringLiteral("numero_caixa"));
    m_ctx.monitorar(QStringLiteral("Gerado Numero Caixa:") + numeroCaixa);
    // Reached only when the statements succeeded; an exception leaves the cached count as it was.
    registrarConclusao(conclusao, gravado);
    return numeroCaixa;
}

// Builds the texts that count the item and close it, and adds their parameters to v. Nothing runs
// here. A box without an order item gets empty texts and item 0, which GravarCaixa and
// registrarConclusao both take as nothing to do.
GravacaoCaixa::Conclusao GravacaoCaixa::prepararConclusao(QVariantMap &v)
{
    Conclusao c;
    const QVariant idItem = valorProduto(QStringLiteral("id_item_tabela_pcp"));
    if (!idItem.isValid() || idItem.isNull())
        return c;
    const TLinhaConsulta &produto = m_caixa.detalhesProduto;
    c.item = idItem.toLongLong();
    // An item in units is measured in boxes, each worth 1; otherwise in kilograms, each box worth
    // its weight.
    c.unidades = produto.valor(QStringLiteral("tipo_unidade_item")).toString()
                 == QLatin1String("U");
    c.esta = c.unidades ? 1.0 : m_caixa.Peso_Gravar;
    // What the station counted of the item before, and what was recorded since: only the
    // new boxes are read. Near the item's end it is counted whole, so that the item closes
    // at its exact box whatever was cancelled or moved meanwhile; and whole now and then,
    // so that what the office changed in boxes counted before is not carried along.
    const auto anterior = m_ctx.cache.itens.constFind(c.item);
    c.inteira = anterior == m_ctx.cache.itens.cend()
                || anterior->caixasDesdeContagemInteira >= kCaixasEntreContagensInteiras;
    // A whole count starts from nothing. Otherwise, with 480 cached up to lot entry 9000, only
    // entries above 9000 are read and added to 480.
    c.base = c.inteira ? 0 : anterior->produzido;
    c.desde = c.inteira ? 0 : anterior->ateLoteEntrada;
    c.caixasAntes = c.inteira ? 0 : anterior->caixasDesdeContagemInteira;
    // A sum over no rows is NULL in SQL, so it is turned into 0; COUNT gives 0 by itself.
    const QString agregado = c.unidades ? QStringLiteral("COUNT(*)")
                                        : QStringLiteral("COALESCE(SUM(le2.peso), 0)");
    const QString filtro = QStringLiteral(
        " FROM torva_pcp.lote_entrada le2"
        " WHERE le2.id_item_tabela_pcp = CAST(:id_item_conclusao AS BIGINT)"
        "   AND le2.sequencial_produto = CAST(:sequencial_produto AS BIGINT)"
        "   AND le2.producao = 1");
    // With no new boxes both columns are 0; registrarConclusao allows for that.
    c.contar = QStringLiteral("SELECT %1 produzido, COALESCE(MAX(le2.id_lote_entrada), 0)"
                              " ate_lote_entrada%2 AND le2.id_lote_entrada > :desde_lote_entrada")
                   .arg(agregado, filtro);
    // The first CASE branch uses the cached base and spares the whole count while the item is far
    // from full. Take 500 units, this box 1, a margin of 10 and 5 new boxes: base 400 gives 416,
    // below 500, so it stays open. Base 494 gives 510, so all boxes are counted: 499 and this one
    // reach 500, and the item closes. The order of the branches matters. A null quantity counts as
    // 0.
    c.atualizar = QStringLiteral(
                      " update /*PRG# 4902*/ torva_pcp.item_tabela_pcp "
                      "    set situacao = 'C' "
                      "  where id_item_tabela_pcp = :id_item_conclusao "
                      "    and sequencial_produto = :sequencial_produto "
                      "    and CASE WHEN COALESCE(quantidade, 0) > :base_conclusao"
                      " + :esta_caixa + :margem_conclusao + (SELECT %1%2"
                      " AND le2.id_lote_entrada > :desde_lote_entrada) THEN 0"
                      "             WHEN COALESCE(quantidade, 0) <= :esta_caixa"
                      " + (SELECT %1%2) THEN 1 ELSE 0 END = 1")
                      .arg(agregado, filtro);
    v.insert(QStringLiteral("id_item_conclusao"), c.item);
    v.insert(QStringLiteral("base_conclusao"), c.base);
    v.insert(QStringLiteral("esta_caixa"), c.esta);
    // The margin is a number of boxes, turned into the item's own measure by what this box
    // contributes.
    v.insert(QStringLiteral("margem_conclusao"), kCaixasMargemConclusao * c.esta);
    v.insert(QStringLiteral("desde_lote_entrada"), c.desde);
    return c;
}

// Stores the count the next box starts from. The statements saw the table without this box, so its
// share is added here: base 480, 3 new units and this one make 484.
void GravacaoCaixa::registrarConclusao(const Conclusao &c, const TLinhaConsulta &gravado)
{
    // Item 0 marks a box without an order item, for which nothing was counted.
    if (c.item == 0)
        return;
    CacheInicio::ContagemItem &item = m_ctx.cache.itens[c.item];
    item.produzido = c.base + gravado.numero(QStringLiteral("produzido")) + c.esta;
    // This box's key must be covered too, or the next box would count it again. It also stands in
    // when the count found no rows and gave 0.
    item.ateLoteEntrada = std::max<qint64>(
        qint64(gravado.numero(QStringLiteral("ate_lote_entrada"))), qint64(m_caixa.vIdLoteEntrada));
    // Back to 1 after a whole count, because caixasAntes was then 0; it grows until the next whole
    // count is due.
    item.caixasDesdeContagemInteira = c.caixasAntes + 1;
}

// Logs a refusal with its error text and no lot key, since no lot entry exists for the box.
double GravacaoCaixa::GravarCaixaRecusada()
{
    ComandosEstacao::RegistroProducaoAutomatica r;
    // A box can be refused before its line was looked up; the station's selected line then stands
    // in.
    r.idLinhaProducao = m_caixa.vLinhaProducao != 0 ? m_caixa.vLinhaProducao
                                                    : m_ctx.idLinhaSelecionada;
    // This error means that the number read matched no pre-label, so it is not written as a
    // pre-label key.
    if (!m_caixa.vERRO.startsWith(QLatin1String("ERROR_0004")))
        r.idPreEtiqueta = numeroOuNulo(m_caixa.FNumeroCaixa);
    r.dataProducao = m_caixa.data_producao;
    r.stringPlc = m_caixa.FRetorno;
    r.mensagemErro = m_caixa.vERRO;
    r.idTabelaPcp = numeroOuNulo(m_caixa.numero_op);
    return ComandosEstacao::InserirProducaoAutomatica(*m_ctx.db, r);
}

// Logs a cycle that broke off. Fields the cycle had not reached keep what the box state holds.
double GravacaoCaixa::GravarFalhaCiclo(const QString &textoFalha)
{
    ComandosEstacao::RegistroProducaoAutomatica r;
    r.idLinhaProducao = m_caixa.vLinhaProducao;
    r.idPreEtiqueta = numeroOuNulo(m_caixa.FNumeroCaixa);
    // Written after the box was rolled back: its lot entry no longer exists, and a key here
    // would make the pre-label look used.
    r.dataProducao = m_caixa.data_producao;
    r.stringPlc = m_caixa.FRetorno;
    // The box's error and the failure's text share one column, joined by a dash.
    r.mensagemErro = m_caixa.vERRO + QLatin1Char('-') + textoFalha;
    r.idTabelaPcp = numeroOuNulo(m_caixa.numero_op);
    return ComandosEstacao::InserirProducaoAutomatica(*m_ctx.db, r);
}

// For a box that was recorded but whose label did not come out. This row does carry the lot key,
// so GravarCaixa must have run for this box.
double GravacaoCaixa::GravarEtiquetaNaoImpressa()
{
    ComandosEstacao::RegistroProducaoAutomatica r;
    r.idLinhaProducao = m_caixa.vLinhaProducao;
    r.idPreEtiqueta = numeroOuNulo(m_caixa.FNumeroCaixa);
    r.idLoteEntrada = qlonglong(m_caixa.vIdLoteEntrada);
    r.dataProducao = m_caixa.data_producao;
    r.stringPlc = m_caixa.FRetorno;
    r.mensagemErro = ErroEstacao::ERROR_9992;
    r.idTabelaPcp = numeroOuNulo(m_caixa.numero_op);
    return ComandosEstacao::InserirProducaoAutomatica(*m_ctx.db, r);
}

// Chooses the label layout, 0 meaning none. A box not set to the default layout takes the one in
// its product row. Otherwise the order item's layout goes before the product's, except for
// operation RE, which looks at the product only.
double GravacaoCaixa::BuscarLayout()
{
    if (!m_caixa.layout_padrao)
        return m_caixa.detalhesProduto.numero(QStringLiteral("layout_impressao"));
    Database &db = *m_ctx.db;
    const TLinhaConsulta &produto = m_caixa.detalhesProduto;
    // Tests whether the column was read at all, not whether it has a value: a null layout still
    // belongs to this branch.
    if (produto.valores.contains(QStringLiteral("layout_produto"))) {
        // Read with the product by the order rules.
        if (m_caixa.Operacao != QLatin1String("RE") && !produto.nulo(QStringLiteral("layout_item")))
            return produto.numero(QStringLiteral("layout_item"));
        // An inactive product layout counts as none.
        if (produto.nulo(QStringLiteral("layout_produto"))
            || produto.numero(QStringLiteral("layout_produto_ativo")) == 0)
            return 0;
        return produto.numero(QStringLiteral("layout_produto"));
    }
    if (m_caixa.Operacao != QLatin1String("RE")) {
        // The item's separate reprocessing layout needs both the parameter set to 1 and operation
        // RP.
        const bool reprocesso =
            m_ctx.parametro(QStringLiteral("informar_layout_reprocesso")).toInt() == 1
            && m_caixa.Operacao == QLatin1String("RP");
        Query q(&db);
        q.setSql(QStringList{
            QStringLiteral("select l.id_layout_exp, l.ativo"),
            QStringLiteral("  from torva_pcp.item_tabela_pcp it"),
            QStringLiteral("  join torva_ven.produto p on p.sequencial_produto = it.sequencial_produto"),
            QStringLiteral("  join torva_ven.layout_exp l on l.id_layout_exp ="),
            QStringLiteral("       case when :layout_reprocesso = 'S' then it.id_layout_exp_reprocesso"),
            QStringLiteral("            else it.id_layout_exp end"),
            QStringLiteral(" where p.codigo_produto = :codigo_produto"),
            QStringLiteral("   and it.id_tabela_pcp = :id_tabela_pcp")});
        q.setParam(QStringLiteral("layout_reprocesso"),
                   reprocesso ? QStringLiteral("S") : QStringLiteral("N"));
        q.setParam(QStringLiteral("codigo_produto"), m_caixa.FCodigoProduto);
        q.setParam(QStringLiteral("id_tabela_pcp"), valorProduto(QStringLiteral("id_tabela_pcp")));
        q.open();
        // The inner join drops an item without a layout, so an empty result falls through to the
        // product's.
        if (!q.isEmpty())
            return q.fieldByName(QStringLiteral("id_layout_exp")).asFloat();
    }
    return LayoutDoProduto(db, m_caixa.FCodigoProduto);
}

// The product's own layout wins over its material's. An inactive one gives 0, as does no row; the
// material's is not tried in place of an inactive product layout.
double GravacaoCaixa::LayoutDoProduto(Database &db, const QString &codigoProduto)
{
    Query q(&db);
    q.setSql(QStringList{
        QStringLiteral("select l.id_layout_exp, l.ativo"),
        QStringLiteral("  from torva_ven.produto p"),
        QStringLiteral("  left join torva_mat.material m on m.codigo_material = p.codigo_material"),
        QStringLiteral("  join torva_ven.layout_exp l"),
        QStringLiteral("    on l.id_layout_exp = coalesce(p.id_layout_exp, m.id_layout_exp)"),
        QStringLiteral(" where p.codigo_produto = :codigo_produto")});
    q.setParam(QStringLiteral("codigo_produto"), codigoProduto);
    q.open();
    if (q.isEmpty() || q.fieldByName(QStringLiteral("ativo")).asInteger() == 0)
        return 0;
    return q.fieldByName(QStringLiteral("id_layout_exp")).asFloat();
}

// Gathers the label's data from the box, product, order and context. It relies on the factory code
// and movement kind stored while the box was written, so it must follow GravarCaixa on the same
// object.
TEtiqueta GravacaoCaixa::MontarEtiqueta(int quantidade, const QString &numeroCaixa)
{
    const TLinhaConsulta &prod = m_caixa.detalhesProduto;
    TEtiqueta e;
    e.geraLoteEntrada = false;
    e.imprimeTesteira = true;
    e.qtdEtiquetas = quantidade;
    e.numeroCaixa = numeroCaixa;
    e.imprimeCodigoFabricaCodBar = m_ctx.parametro(QStringLiteral("imprime_empresa")).toInt() == 1;
    e.codigoFabricaCodBar = m_codigoFabrica;
    e.dataProducao = comoData(m_caixa.data_producao);
    // A printed date of 0 days means none was set; the production date is used.
    e.dataImpressa = m_caixa.p_data != 0 ? DataDeDias(m_caixa.p_data) : e.dataProducao;
    e.OrdemProducaoGenerica = m_caixa.generica == 0;
    e.utilizaRendimento = m_ctx.utiliza_rendimento == 1;
    e.origemProcessoLinha = m_caixa.v_origem;
    e.operacaoProcessoTela = m_caixa.Operacao;
    bool ok = false;
    // A lot number that is not numeric goes to the label as 0.
    const double lote = m_caixa.numero_lote.toDouble(&ok);
    e.numeroLote = ok ? lote : 0;
    e.pesoLiquido = m_caixa.Peso_Gravar;
    e.pesoPadraoReal = m_caixa.vPesoPadraoReal;
    e.pesoBruto = m_caixa.Peso_Gravar + m_caixa.taraAgregada;
    e.qtdPcMinima = int(valorProduto(QStringLiteral("qtd_minima_pecas")).toDouble());
    e.qtdPcMaxima = int(valorProduto(QStringLiteral("qtd_maxima_pecas")).toDouble());
    e.unidadeMedidaProduto = valorProduto(QStringLiteral("tipo_unidade_medida")).toString();
    e.idIdioma = m_caixa.idioma_padrao;
    e.idLayoutImpressao = BuscarLayout();
    e.portaImpressora = m_ctx.parametroProducao(QStringLiteral("porta_impressora_1")).toString().trimmed();
    e.pesoMinimo = m_caixa.peso_minimo;
    e.pesoMaximo = m_caixa.peso_maximo;
    e.codigoSif = m_ctx.codigoSIF;
    e.idParametroLote = m_caixa.parametro_lote.toDouble();
    e.tipoEmbalagem = 1;
    e.tipoMovimento = m_ctx.parametro(QStringLiteral("producao")).toDouble();
    e.especieMovimento = m_especieMovimento;
    // Reprocessing changes the movement only when its parameter is filled; if empty, the
    // production movement set above stays. Reclassification has no such test.
    if (m_caixa.operacao_lote == QLatin1String("RP")) {
        const QVariant rep = m_ctx.parametro(QStringLiteral("reprocessamento"));
        if (!rep.toString().isEmpty()) {
            e.tipoMovimento = rep.toDouble();
            e.especieMovimento = QStringLiteral("REP");
        }
    } else if (m_caixa.operacao_lote == QLatin1String("RC")) {
        e.tipoMovimento = m_ctx.parametro(QStringLiteral("reclassificacao")).toDouble();
        e.especieMovimento = QStringLiteral("RCL");
    }
    // Each term is rounded to the gram before the sum, which can differ from rounding the result:
    // 2.0004 less 0.0006 gives 2.000 - 0.001 = 1.999, not 2.000.
    e.tara = tres(m_caixa.p_tara) - tres(m_caixa.p_pesoCarretilha) - tres(m_caixa.p_pesoGancheira)
             - tres(m_caixa.peso_embalagem_agregado) + tres(m_caixa.taraAgregada);
    e.taraEmbalagem = m_caixa.tara_embalagem;
    e.taraCaixa = m_caixa.peso_embalagem_externa;
    e.idLinhaProducao = m_caixa.vLinhaProducao;
    e.dataValidade = comoData(m_caixa.data_Validade);
    e.dataAbate = m_caixa.data_abate;
    const double diasCongelamento = valorProduto(QStringLiteral("dias_congelamento")).toDouble();
    // The freezing date counts from p_data. It stays unset without freezing days, for operation RE
    // and for origin T.
    if (diasCongelamento > 0 && m_caixa.Operacao != QLatin1String("RE")
        && m_caixa.Origem != QLatin1String("T"))
        e.dataCongelamento = DataDeDias(m_caixa.p_data + diasCongelamento);
    const QString sexo = valorProduto(QStringLiteral("sexo")).toString();
    e.sexo = sexo.isEmpty() ? QVariant() : QVariant(sexo);
    e.idOrdemVenda = valorProduto(QStringLiteral("id_ordem_venda"));
    e.idTabelaPcp = valorProduto(QStringLiteral("id_tabela_pcp"));
    e.idItemTabelaPcp = valorProduto(QStringLiteral("id_item_tabela_pcp"));
    e.idLocalProducao = m_caixa.codigo_almoxarifado;
    e.sequencialProduto = m_caixa.FSequencialProduto.toDouble();
    e.codigoProduto = prod.nulo(QStringLiteral("codigo_produto")) ? m_caixa.FCodigoProduto
                                                                 : prod.texto(QStringLiteral("codigo_produto"));
    e.validaPcPrdRastreabilidade = m_caixa.utilizaControlePC;
    e.nomeTerminal = m_ctx.nomeEstacao;
    e.idProcesso = m_ctx.valorProcesso(QStringLiteral("id_processo")).toDouble();
    e.agruparProcesso = m_ctx.valorProcesso(QStringLiteral("agrupar")).toString();
    e.utilizaProcessoProducao =
        m_ctx.valorProcesso(QStringLiteral("possui_processo_irmao")).toDouble() > 1;
    e.dataBaseName = QString();
    // Created with the first label and kept in the context, so later boxes reuse it. The label
    // holds a shared pointer of its own, which keeps the cache alive as long as the label is.
    if (!m_ctx.cacheEtiquetas)
        m_ctx.cacheEtiquetas = std::make_shared<CacheEtiquetas>();
    e.cache = m_ctx.cacheEtiquetas;
    return e;
}

// Waits until the generator has finished. False means the label did not come out, through an
// exception or a run that ended without printing.
bool GravacaoCaixa::ImprimirEtiqueta(int quantidade, const QString &numeroCaixa)
{
    // Without a product code there is nothing to print, and that is no failure.
    if (m_caixa.FCodigoProduto.trimmed().isEmpty())
        return true;
    try {
        const TEtiqueta etq = MontarEtiqueta(quantidade, numeroCaixa);
        m_ctx.monitorar(QStringLiteral("Inicio TGeraEtiquetaTesteira.CriarEtq(etq)"));
        const std::shared_ptr<TEstadoGeracao> estado = TGeraEtiquetaTesteira::CriarEtq(etq, false);
        m_ctx.monitorar(QStringLiteral("Fim TGeraEtiquetaTesteira.CriarEtq(etq)"));
        if (QCoreApplication::instance()
            && QThread::currentThread() == QCoreApplication::instance()->thread()) {
            // The generator hands its window work to this thread: keep serving it.
            estado->AguardarTermino();
        } else {
            // Looks often: the next box waits for this one's label.
            while (!estado->processoTerminado)
                QThread::usleep(500);
        }
        if (!estado->etiquetaImpressa)
            return false;
    } catch (const std::exception &) {
        return false;
    }
    // Has its own try block: once the label is printed, an error here must not turn the result
    // into false, which would report it as not printed.
    try {
        EnvioEtiqueta::MarcarEnvio(*m_ctx.db, qlonglong(m_caixa.vIdLoteEntrada));
    } catch (const std::exception &e) {
        // The label is out; without the stamp the box is only offered for a reprint again.
        m_ctx.monitorar(QStringLiteral("Envio da etiqueta não registrado: ")
                        + QString::fromLocal8Bit(e.what()));
    }
    return true;
}
