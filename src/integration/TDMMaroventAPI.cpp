/*
 * Holds the SQL of the integration, one named query per set of data, all built in the constructor
 * on one database. Nothing is opened or run here: a caller binds the named parameters and then
 * opens a query or executes it. The queries fall into groups by their parameter: a purchase order,
 * a slaughter day, a single batch, a production line or a log entry. Pieces whose syntax depends
 * on the database come from its Dialect, and the rest is plain SQL shared by them all.
 */
#include "TDMMaroventAPI.h"

#include "db/Database.h"
#include "db/Query.h"

namespace {

// Name of the database function handed to the dialect, which writes the call to it.
const QString so_numero = QStringLiteral("TORVA.SO_NUMERO");

} // namespace

TDMMaroventAPI::TDMMaroventAPI(Database *dataBase, QObject *parent)
    : QObject(parent), m_dataBase(dataBase)
{
    // Taken from the database at once, so dataBase must not be null.
    const Dialect &d = dataBase->dialect();
    // Both company queries use this piece, so they give the same column name, cnpj, cut to 20
    // characters. It refers to the alias e, which a query using it must give to torva_fis.empresa.
    const QString cnpj = QStringLiteral("SUBSTR(%1, 1, 20) cnpj")
                             .arg(d.functionSql(so_numero, {QStringLiteral("e.cgc")}));
    // Condition for the batches of one day, bound through :data_abate. It expects lote_abate under
    // the alias l, as in the three queries that include it.
    const QString mesmoDia = d.onDay(QStringLiteral("l.data"), QStringLiteral(":data_abate"));

    // The inner join gives no row when the order has no matching company, so a caller has to allow
    // for an empty result.
    Q_recebimento_cnpj = criar(QStringLiteral("Q_recebimento_cnpj"), {
        QStringLiteral("SELECT ") + cnpj,
        QStringLiteral("  FROM torva_pec.ordem_compra_gado o"),
        QStringLiteral("  JOIN torva_fis.empresa e ON e.codigo_empresa = o.codigo_empresa"),
        QStringLiteral(" WHERE o.id_ordem_compra_gado = :id_ordem_compra_gado")});

    // One row per receipt of the order. ID_ORDEM_COMPRA_INTEGRACAO and DATA_ABATE come from the
    // order and therefore repeat on each row.
    q_recebimento_gado = criar(QStringLiteral("q_recebimento_gado"), {
        QStringLiteral("SELECT r.ID_RECEBIMENTO_GADO, r.DATA_EMISSAO, r.CONFERENTE,"),
        QStringLiteral("       r.ID_PROPRIEDADE_RURAL, r.ID_ORDEM_COMPRA_GADO,"),
        QStringLiteral("       r.ID_ENTIDADE_PROPRIETARIO, r.OBSERVACAO, r.ID_PESAGEM_GADO,"),
        QStringLiteral("       r.MEIO_TRANSPORTE, r.PECUARISTA_PRINCIPAL, r.KM_RECEBIMENTO,"),
        QStringLiteral("       r.KM_NEGOCIADO, r.DATA_EMBARQUE, r.DATA_CHEGADA,"),
        QStringLiteral("       r.PLACA_CAMINHAO, r.VALOR_FRETE, r.KM_NEGOCIADO_TERRA,"),
        QStringLiteral("       r.TEMPO_VIAGEM, r.CABECAS_NEGOCIADA, r.UF_PLACA,"),
        QStringLiteral("       r.USUARIO_FECHAMENTO, r.DATA_FECHAMENTO,"),
        QStringLiteral("       o.ID_ORDEM_COMPRA_INTEGRACAO, o.DATA_ABATE"),
        QStringLiteral("  FROM torva_pec.recebimento_gado r"),
        QStringLiteral("  JOIN torva_pec.ordem_compra_gado o"),
        QStringLiteral("    ON o.id_ordem_compra_gado = r.id_ordem_compra_gado"),
        QStringLiteral(" WHERE r.id_ordem_compra_gado = :id_ordem_compra_gado"),
        QStringLiteral(" ORDER BY r.id_recebimento_gado")});

    // Items are reached through their receipt, because the filter is on the order. One read brings
    // the items of all its receipts, and ID_RECEBIMENTO_GADO tells which receipt a row belongs to.
    q_recebimento_gado_item = criar(QStringLiteral("q_recebimento_gado_item"), {
        QStringLiteral("SELECT i.ID_ITEM_RECEBIMENTO_GADO, i.ID_ESPECIE_GADO,"),
        QStringLiteral("       i.ID_RECEBIMENTO_GADO, i.QUANTIDADE, i.ID_RACA"),
        QStringLiteral("  FROM torva_pec.item_recebimento_gado i"),
        QStringLiteral("  JOIN torva_pec.recebimento_gado r"),
        QStringLiteral("    ON r.id_recebimento_gado = i.id_recebimento_gado"),
        QStringLiteral(" WHERE r.id_ordem_compra_gado = :id_ordem_compra_gado"),
        QStringLiteral(" ORDER BY i.id_item_recebimento_gado")});

    // Goes from pen to item to receipt to reach the order, without passing through lote_abate. The
    // pens of a whole day are read by q_lote_abate_curral instead.
    q_recebimento_curral = criar(QStringLiteral("q_recebimento_curral"), {
        QStringLiteral("SELECT c.ID_LOTE_ABATE_CURRAL, c.ID_LOTE_ABATE, c.QUANTIDADE,"),
        QStringLiteral("       c.NUMERO_CURRAL, c.OBSERVACAO, c.ID_ITEM_RECEBIMENTO_GADO,"),
        QStringLiteral("       c.SITUACAO, c.QUANTIDADE_MORTO, c.QUANTIDADE_REJEITADO,"),
        QStringLiteral("       c.RASTREADO, c.QUANTIDADE_EMERGENCIA"),
        QStringLiteral("  FROM torva_pec.lote_abate_curral c"),
        QStringLiteral("  JOIN torva_pec.item_recebimento_gado i"),
        QStringLiteral("    ON i.id_item_recebimento_gado = c.id_item_recebimento_gado"),
        QStringLiteral("  JOIN torva_pec.recebimento_gado r"),
        QStringLiteral("    ON r.id_recebimento_gado = i.id_recebimento_gado"),
        QStringLiteral(" WHERE r.id_ordem_compra_gado = :id_ordem_compra_gado"),
        QStringLiteral(" ORDER BY c.id_lote_abate_curral")});

    // The receipt points to its weighing, so a receipt without ID_PESAGEM_GADO adds no row. The
    // columns follow the table: one added to pesagem_gado also appears in this result.
    q_recebimento_balancao = criar(QStringLiteral("q_recebimento_balancao"), {
        QStringLiteral("SELECT p.*"),
        QStringLiteral("  FROM torva_pec.pesagem_gado p"),
        QStringLiteral("  JOIN torva_pec.recebimento_gado r ON r.id_pesagem_gado = p.id_pesagem_gado"),
        QStringLiteral(" WHERE r.id_ordem_compra_gado = :id_ordem_compra_gado"),
        QStringLiteral(" ORDER BY p.id_pesagem_gado")});

    // Notes hang directly on the order, so they are found even when it has no receipt yet.
    q_recebimento_nota_produtor = criar(QStringLiteral("q_recebimento_nota_produtor"), {
        QStringLiteral("SELECT n.*"),
        QStringLiteral("  FROM torva_pec.nota_fiscal_produtor n"),
        QStringLiteral(" WHERE n.id_ordem_compra_gado = :id_ordem_compra_gado"),
        QStringLiteral(" ORDER BY n.id_nota_fiscal_produtor")});

    // Filtered by the order through the note, so one read covers the items of all the order's
    // notes; id_nota_fiscal_produtor links an item to its note.
    q_recebimento_nota_produtor_item = criar(QStringLiteral("q_recebimento_nota_produtor_item"), {
        QStringLiteral("SELECT i.*"),
        QStringLiteral("  FROM torva_pec.item_nota_fiscal_produtor i"),
        QStringLiteral("  JOIN torva_pec.nota_fiscal_produtor n"),
        QStringLiteral("    ON n.id_nota_fiscal_produtor = i.id_nota_fiscal_produtor"),
        QStringLiteral(" WHERE n.id_ordem_compra_gado = :id_ordem_compra_gado"),
        QStringLiteral(" ORDER BY i.id_item_nota_fiscal_produtor")});

    // An empty result means there is no such order, while a row with a null number means the order
    // exists but carries no integration number.
    Q_OrdemCompraGado = criar(QStringLiteral("Q_OrdemCompraGado"), {
        QStringLiteral("SELECT o.id_ordem_compra_integracao"),
        QStringLiteral("  FROM torva_pec.ordem_compra_gado o"),
        QStringLiteral(" WHERE o.id_ordem_compra_gado = :id_ordem_compra_gado")});

    // Batches whose order has no integration number are left out. Those with the same sequencia
    // are ordered by id, which keeps the order stable between reads.
    q_lote_abate = criar(QStringLiteral("q_lote_abate"), {
        QStringLiteral("SELECT o.id_ordem_compra_integracao, l.id_lote_abate, l.data,"),
        QStringLiteral("       l.sequencia, l.numero_lote, l.id_ordem_compra_gado, l.integral,"),
        QStringLiteral("       l.situacao_lote, l.rastreado, l.habilitado_ue, l.qtde_graxa_boi,"),
        QStringLiteral("       l.qtde_graxa_vaca, l.data_fechamento, l.usuario_fechamento"),
        QStringLiteral("  FROM torva_pec.lote_abate l"),
        QStringLiteral("  JOIN torva_pec.ordem_compra_gado o"),
        QStringLiteral("    ON o.id_ordem_compra_gado = l.id_ordem_compra_gado"),
        QStringLiteral(" WHERE ") + mesmoDia,
        QStringLiteral("   AND o.id_ordem_compra_integracao IS NOT NULL"),
        QStringLiteral(" ORDER BY l.sequencia, l.id_lote_abate")});

    // Repeats the day filter, the integration condition and the leading sort columns of
    // q_lote_abate, so the pens arrive grouped by batch in the order of that query. A change to
    // one filter belongs in the other as well, or pens and batches stop matching.
    q_lote_abate_curral = criar(QStringLiteral("q_lote_abate_curral"), {
        QStringLiteral("SELECT c.id_lote_abate_curral, c.id_lote_abate,"),
        QStringLiteral("       c.id_item_recebimento_gado, c.numero_curral, c.quantidade,"),
        QStringLiteral("       c.quantidade_morto, c.quantidade_rejeitado,"),
        QStringLiteral("       c.quantidade_emergencia, c.situacao"),
        QStringLiteral("  FROM torva_pec.lote_abate_curral c"),
        QStringLiteral("  JOIN torva_pec.lote_abate l ON l.id_lote_abate = c.id_lote_abate"),
        QStringLiteral("  JOIN torva_pec.ordem_compra_gado o"),
        QStringLiteral("    ON o.id_ordem_compra_gado = l.id_ordem_compra_gado"),
        QStringLiteral(" WHERE ") + mesmoDia,
        QStringLiteral("   AND o.id_ordem_compra_integracao IS NOT NULL"),
        QStringLiteral(" ORDER BY l.sequencia, l.id_lote_abate, c.id_lote_abate_curral")});

    // Same column as Q_recebimento_cnpj, but starting from a batch: the batch leads to its order
    // and the order to the company.
    q_lote_abate_cnpj = criar(QStringLiteral("q_lote_abate_cnpj"), {
        QStringLiteral("SELECT ") + cnpj,
        QStringLiteral("  FROM torva_pec.lote_abate l"),
        QStringLiteral("  JOIN torva_pec.ordem_compra_gado o"),
        QStringLiteral("    ON o.id_ordem_compra_gado = l.id_ordem_compra_gado"),
        QStringLiteral("  JOIN torva_fis.empresa e ON e.codigo_empresa = o.codigo_empresa"),
        QStringLiteral(" WHERE l.id_lote_abate = :id_lote_abate")});

    // Gives no row when the batch's order has no integration number. It reads data_encerramento
    // and usuario_encerramento, which are separate columns from the data_fechamento and
    // usuario_fechamento of q_lote_abate.
    q_carcaca_pesagem_lote = criar(QStringLiteral("q_carcaca_pesagem_lote"), {
        QStringLiteral("SELECT o.id_ordem_compra_integracao, l.id_lote_abate,"),
        QStringLiteral("       l.data_encerramento, l.usuario_encerramento"),
        QStringLiteral("  FROM torva_pec.lote_abate l"),
        QStringLiteral("  JOIN torva_pec.ordem_compra_gado o"),
        QStringLiteral("    ON o.id_ordem_compra_gado = l.id_ordem_compra_gado"),
        QStringLiteral(" WHERE l.id_lote_abate = :id_lote_abate"),
        QStringLiteral("   AND o.id_ordem_compra_integracao IS NOT NULL")});

    // Lists the weighings of the batch whether or not its order has an integration number; that
    // condition is in q_carcaca_pesagem_lote alone.
    q_carcaca_pesagem = criar(QStringLiteral("q_carcaca_pesagem"), {
        QStringLiteral("SELECT ID_CARCACA_PESAGEM, ID_CLASSIFICACAO_PESAGEM, CARCACA1, CARCACA2,"),
        QStringLiteral("       PESO1, PESO2, ID_QUALIDADE_CARCACA, ID_TIPIFICACAO_GADO,"),
        QStringLiteral("       ID_LOTE_ABATE, ID_ESPECIE_GADO, ID_TIPIFICACAO_CARCACA,"),
        QStringLiteral("       ID_ENDERECO_ALMOXARIFADO, ORIGEM, MODIFICADO, TARA,"),
        QStringLiteral("       ID_OCORRENCIA_ABATE, NOME_TERMINAL"),
        QStringLiteral("  FROM torva_pec.carcaca_pesagem"),
        QStringLiteral(" WHERE id_lote_abate = :id_lote_abate"),
        QStringLiteral(" ORDER BY id_carcaca_pesagem")});

    // Aggregates without GROUP BY give exactly one row. On a day without matching batches its
    // three columns are null, so test a column for null, not the dataset for being empty.
    Q_LinhaProducao = criar(QStringLiteral("Q_LinhaProducao"), {
        QStringLiteral("SELECT MAX(lp.utiliza_integ_api_marovent) utiliza_integ_api_marovent,"),
        QStringLiteral("       MAX(lp.modo_operacao_integracao) modo_operacao_integracao,"),
        QStringLiteral("       MAX(lp.id_linha_producao) id_linha_producao"),
        QStringLiteral("  FROM torva_pcp.linha_producao lp"),
        QStringLiteral("  JOIN torva_pec.ordem_compra_gado o"),
        QStringLiteral("    ON o.id_linha_producao = lp.id_linha_producao"),
        QStringLiteral(" WHERE o.id_ordem_compra_integracao IS NOT NULL"),
        QStringLiteral("   AND EXISTS (SELECT 1 FROM torva_pec.lote_abate l"),
        QStringLiteral("                WHERE l.id_ordem_compra_gado = o.id_ordem_compra_gado"),
        QStringLiteral("                  AND ") + mesmoDia + QStringLiteral(")")});

    // The left join keeps the order's row when no production line is set: the line's columns are
    // then null, but the integration number can still be read.
    Q_LinhaProducaoOrdemCompra = criar(QStringLiteral("Q_LinhaProducaoOrdemCompra"), {
        QStringLiteral("SELECT lp.utiliza_integ_api_marovent, lp.modo_operacao_integracao,"),
        QStringLiteral("       lp.id_linha_producao, o.id_ordem_compra_integracao"),
        QStringLiteral("  FROM torva_pec.ordem_compra_gado o"),
        QStringLiteral("  LEFT JOIN torva_pcp.linha_producao lp"),
        QStringLiteral("    ON lp.id_linha_producao = o.id_linha_producao"),
        QStringLiteral(" WHERE o.id_ordem_compra_gado = :id_ordem_compra_gado")});

    // Finds the contingency still open on the line, the one whose data_fim ContingenciaMaroventAPI
    // has not filled in. Being an aggregate, it gives one row with null when none is open.
    Q_MaroventApi_Contingencia = criar(QStringLiteral("Q_MaroventApi_Contingencia"), {
        QStringLiteral("SELECT MAX(c.id_maroventapi_contingencia) id_maroventapi_contingencia"),
        QStringLiteral("  FROM torva_pcp.maroventapi_contingencia c"),
        QStringLiteral(" WHERE c.id_linha_producao = :id_linha_producao"),
        QStringLiteral("   AND c.data_fim IS NULL")});

    // Finds what a log entry refers to: identifier, API, key and contingency. The text key wins
    // over chave when both are filled, the same choice QLogsContingencia makes, so both show the
    // same key for an entry.
    q_log_integracao = criar(QStringLiteral("q_log_integracao"), {
        QStringLiteral("SELECT l.identificador, a.nome nomeAPI,"),
        QStringLiteral("       COALESCE(l.chave_caracter, l.chave) chave,"),
        QStringLiteral("       l.id_maroventapi_contingencia"),
        QStringLiteral("  FROM torva_mat.integracao_log l"),
        QStringLiteral("  JOIN torva_mat.integracao_recurso r"),
        QStringLiteral("    ON r.id_integracao_recurso = l.id_integracao_recurso"),
        QStringLiteral("  JOIN torva_mat.integracao_api a ON a.id_integracao_api = r.id_integracao_api"),
        QStringLiteral(" WHERE l.id_integracao_log = :id_integracao_log")});

    // The one statement here that does not select. The dialect builds the procedure call from the
    // name and the parameter list, so the call syntax of one database is not fixed in this class.
    Q_InsereLog = criar(QStringLiteral("Q_InsereLog"), {
        d.callSql(QStringLiteral("TORVA_MAT.PKG_INTEGRACAO_LOG.INSERIR_LOG"),
                  {QStringLiteral("p_id_integracao_recurso"), QStringLiteral("p_identificador"),
                   QStringLiteral("p_chave"), QStringLiteral("p_situacao"),
                   QStringLiteral("p_jsonenvio"), QStringLiteral("p_jsonretorno"),
                   QStringLiteral("p_mensagemretorno"), QStringLiteral("p_resolve_pendencia"),
                   QStringLiteral("p_id_maroventapi_contingencia")})});
}

TDMMaroventAPI::~TDMMaroventAPI() = default;

// Creates the query as a child of this object, which deletes it on destruction, so callers must
// not delete the pointers they get. m_dataBase has to be set before the first call, as the
// constructor's initializer list does.
Query *TDMMaroventAPI::criar(const QString &nome, const QStringList &sql)
{
    auto *q = new Query(m_dataBase, this);
    q->setObjectName(nome);
    q->setSql(sql);
    return q;
}
