/*
 * Prints a recorded box's label again as a second copy. Each look-up of a box ends in
 * CaixaDoLoteEntrada, which loads the lot entry with its product, line and lot columns and decides
 * from them whether a copy is allowed. Reimprimir takes that Caixa, checks the user's right and
 * the reason, and has MontarEtiqueta turn the stored row into a label job. The second-copy flag
 * goes by box number and is raised before the print; the second-copy row goes by lot entry and is
 * written after it. The decision travels inside the Caixa, so a box loaded earlier is printed with
 * the data and the verdict of that moment.
 */
#include "ReimpressaoEtiqueta.h"

#include "ConsultasEstacao.h"
#include "EnvioEtiqueta.h"
#include "GravacaoCaixa.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/Permissions.h"
#include "labels/GeraEtiquetaTesteira.h"

#include <QCoreApplication>

const QString ReimpressaoEtiqueta::Tela = QStringLiteral("TF_PRODUCAOAUTOMATIZADA");

namespace {

// A null column and a column absent from the row both come back as an invalid QVariant, so a null
// that still carries its column type does not reach the label job.
QVariant nuloOuValor(const QVariantMap &linha, const char *coluna)
{
    const QVariant v = linha.value(QLatin1String(coluna));
    return v.isNull() ? QVariant() : v;
}

// Null or absent gives an invalid QDateTime, which the caller can tell from a real date.
QDateTime data(const QVariantMap &linha, const char *coluna)
{
    const QVariant v = linha.value(QLatin1String(coluna));
    return v.isNull() ? QDateTime() : v.toDateTime();
}

// Null or absent counts as 0, so a box without a tare adds nothing to a sum. Where zero and "none"
// must stay apart, MontarEtiqueta uses nuloOuValor instead.
double numero(const QVariantMap &linha, const char *coluna)
{
    return linha.value(QLatin1String(coluna)).toDouble();
}

} // namespace

ReimpressaoEtiqueta::ReimpressaoEtiqueta(Database &db, const QString &nomeEstacao)
    : m_db(db), m_nomeEstacao(nomeEstacao)
{
}

// Loads one lot entry and judges it. The product, line and lot are outer-joined, so an entry
// lacking one of them is still found, with those columns null. MontarEtiqueta, Layout and
// PortaImpressora read the columns by the names selected here: a column dropped from this
// statement would turn into 0, empty or null on the label without an error.
ReimpressaoEtiqueta::Caixa ReimpressaoEtiqueta::CaixaDoLoteEntrada(qlonglong idLoteEntrada)
{
    const QVariantMap linha = ConsultasEstacao::primeiraLinha(
        m_db,
        QStringLiteral(
            "SELECT le.id_lote_entrada, le.numero_caixa, le.data_producao,"
            "       le.sequencial_produto, le.peso, le.tara_total, le.tara_embalagem,"
            "       le.tara_caixa, le.data_validade, le.data_impressa, le.data_abate, le.sexo,"
            "       le.id_idioma, le.id_tabela_pcp, le.id_item_tabela_pcp, le.id_ordem_venda,"
            "       le.id_parametro_lote, le.id_linha_producao, le.codigo_sif,"
            "       le.tipo_movimento, le.especie_movimento, le.codigo_almoxarifado,"
            "       le.peso_padrao_real, le.id_processo, le.estorno, le.cancelado,"
            "       p.codigo_produto, lp.codigo_empresa, lp.codigo_fabrica, pl.numero_lote"
            "  FROM torva_pcp.lote_entrada le"
            "  LEFT JOIN torva_ven.produto p ON p.sequencial_produto = le.sequencial_produto"
            "  LEFT JOIN torva_pcp.linha_producao lp"
            "         ON lp.id_linha_producao = le.id_linha_producao"
            "  LEFT JOIN torva_pcp.parametro_lote pl"
            "         ON pl.id_parametro_lote = le.id_parametro_lote"
            " WHERE le.id_lote_entrada = :id_lote_entrada"),
        {{QStringLiteral("id_lote_entrada"), idLoteEntrada}});
    Caixa c;
    if (linha.isEmpty()) {
        // The log row names a lot entry that is gone: nothing to print.
        c.situacao = Situacao::CaixaRecusada;
        return c;
    }
    c.linha = linha;
    c.idLoteEntrada = idLoteEntrada;
    c.numeroCaixa = linha.value(QStringLiteral("numero_caixa")).toString().trimmed();
    // Reversal is tested before the number, so a reversed box without a number is reported as
    // CaixaEstornada. A null estorno or cancelado reads as 0 and does not block the copy.
    if (linha.value(QStringLiteral("estorno")).toInt() != 0
        || linha.value(QStringLiteral("cancelado")).toInt() != 0)
        c.situacao = Situacao::CaixaEstornada;
    else if (c.numeroCaixa.isEmpty())
        // The generator would number it anew, and its flag goes by the number.
        c.situacao = Situacao::CaixaSemNumero;
    else
        c.situacao = Situacao::Permitida;
    return c;
}

// Three outcomes before the box itself is judged: no log row leaves the default CaixaDesconhecida,
// a log row without a lot entry is CaixaRecusada, and otherwise the lot entry decides.
ReimpressaoEtiqueta::Caixa ReimpressaoEtiqueta::CaixaDoRegistro(qlonglong idProducaoAutomatica)
{
    const QVariantMap log = ConsultasEstacao::primeiraLinha(
        m_db,
        QStringLiteral("SELECT pa.id_lote_entrada FROM torva_pcp.producao_automatica pa"
                       " WHERE pa.id_producao_automatica = :id_producao_automatica"),
        {{QStringLiteral("id_producao_automatica"), idProducaoAutomatica}});
    Caixa c;
    if (log.isEmpty())
        return c;
    const QVariant lote = log.value(QStringLiteral("id_lote_entrada"));
    if (lote.isNull()) {
        c.situacao = Situacao::CaixaRecusada;
        return c;
    }
    return CaixaDoLoteEntrada(lote.toLongLong());
}

// The text is tried as a box number first and as a pre-label only when no box has it, so a number
// that exists as both gives the box. Box numbers are compared as text, pre-labels as integers:
// "0012" looks for a box "0012" and then for pre-label 12.
ReimpressaoEtiqueta::Caixa ReimpressaoEtiqueta::CaixaPorNumero(const QString &numero)
{
    const QString texto = numero.trimmed();
    Caixa c;
    // Blank input is answered as CaixaDesconhecida without a query.
    if (texto.isEmpty())
        return c;
    // The newest box of that number: the generator flags every box of the number anyway.
    const QVariantMap porNumero = ConsultasEstacao::primeiraLinha(
        m_db,
        QStringLiteral("SELECT le.id_lote_entrada FROM torva_pcp.lote_entrada le"
                       " WHERE le.numero_caixa = :numero_caixa"
                       " ORDER BY le.id_lote_entrada DESC"),
        {{QStringLiteral("numero_caixa"), texto}});
    if (!porNumero.isEmpty())
        return CaixaDoLoteEntrada(porNumero.value(QStringLiteral("id_lote_entrada")).toLongLong());
    bool ok = false;
    const qlonglong preEtiqueta = texto.toLongLong(&ok);
    // A text such as "12A" cannot be a pre-label, so the search ends here with CaixaDesconhecida.
    if (!ok)
        return c;
    // The pre-label's recorded row when it has one, else its newest refusal.
    const QVariantMap log = ConsultasEstacao::primeiraLinha(
        m_db,
        QStringLiteral("SELECT pa.id_producao_automatica FROM torva_pcp.producao_automatica pa"
                       " WHERE pa.id_pre_etiqueta = :id_pre_etiqueta"
                       " ORDER BY CASE WHEN pa.id_lote_entrada IS NULL THEN 1 ELSE 0 END,"
                       "          pa.id_producao_automatica DESC"),
        {{QStringLiteral("id_pre_etiqueta"), preEtiqueta}});
    // Rows with a lot entry sort first whatever their age: if log row 10 has a lot entry and the
    // later row 12 has none, row 10 is taken. Only among rows of the same kind does the newest
    // win.
    if (log.isEmpty())
        return c;
    return CaixaDoRegistro(log.value(QStringLiteral("id_producao_automatica")).toLongLong());
}

// The flags say what is denied, so either of them alone is enough to refuse the reprint.
bool ReimpressaoEtiqueta::UsuarioPodeReimprimir()
{
    const Permissoes p = LePermissoesDaTela(m_db, Tela);
    return !p.NO_Insert && !p.NO_Update;
}

// The fields are read by position, key first and description second, so the SELECT list must keep
// that order.
QList<QPair<qlonglong, QString>> ReimpressaoEtiqueta::Motivos()
{
    Query q(&m_db);
    q.setSql(QStringLiteral("SELECT id_motivo_segunda_via, descricao"
                            "  FROM torva_pcp.motivo_segunda_via ORDER BY id_motivo_segunda_via"));
    q.open();
    QList<QPair<qlonglong, QString>> motivos;
    for (q.first(); !q.eof(); q.next())
        motivos.append({q.field(0).value().toLongLong(), q.field(1).asString()});
    return motivos;
}

// Reimprimir asks this before printing because the reason is stored only afterwards: an unknown
// key would otherwise come to light with the label already out.
bool ReimpressaoEtiqueta::MotivoExiste(qlonglong idMotivo)
{
    return !ConsultasEstacao::primeiraLinha(
                m_db,
                QStringLiteral("SELECT id_motivo_segunda_via FROM torva_pcp.motivo_segunda_via"
                               " WHERE id_motivo_segunda_via = :id_motivo_segunda_via"),
                {{QStringLiteral("id_motivo_segunda_via"), idMotivo}})
                .isEmpty();
}

// The port comes from the parameters of this station for the box's company, so a copy goes to the
// printer of the station asking for it. Without a parameter row or a port the result is an empty
// string.
QString ReimpressaoEtiqueta::PortaImpressora(const QVariant &codigoEmpresa)
{
    return ConsultasEstacao::primeiraLinha(m_db, ConsultasEstacao::sqlParametrosProducao(),
                                           {{QStringLiteral("codigo_empresa"), codigoEmpresa},
                                            {QStringLiteral("nome_estacao"), m_nomeEstacao}})
        .value(QStringLiteral("porta_impressora_1"))
        .toString()
        .trimmed();
}

double ReimpressaoEtiqueta::Layout(const Caixa &caixa)
{
    // The order item's layout when it has one, else the product's: as the box was labelled.
    const QVariant item = caixa.linha.value(QStringLiteral("id_item_tabela_pcp"));
    // The inner join gives no row when the item has no layout or names one that does not exist;
    // both cases fall through to the product's layout, as does a box without an order item.
    if (!item.isNull()) {
        const QVariantMap doItem = ConsultasEstacao::primeiraLinha(
            m_db,
            QStringLiteral("SELECT l.id_layout_exp FROM torva_pcp.item_tabela_pcp it"
                           "  JOIN torva_ven.layout_exp l ON l.id_layout_exp = it.id_layout_exp"
                           " WHERE it.id_item_tabela_pcp = :id_item_tabela_pcp"),
            {{QStringLiteral("id_item_tabela_pcp"), item}});
        if (!doItem.isEmpty())
            return doItem.value(QStringLiteral("id_layout_exp")).toDouble();
    }
    return GravacaoCaixa::LayoutDoProduto(
        m_db, caixa.linha.value(QStringLiteral("codigo_produto")).toString());
}

// Weights, dates, lot and order are taken from the stored row and not worked out again, so the
// copy repeats what was recorded. Only the station name, the printer port, the layout and the
// reason are settled at the time of the copy.
TEtiqueta ReimpressaoEtiqueta::MontarEtiqueta(const Caixa &caixa, qlonglong idMotivo)
{
    const QVariantMap &l = caixa.linha;
    TEtiqueta e;
    e.imprimeTesteira = true;
    e.qtdEtiquetas = 1;
    // The number must be filled in: for a job without one the generator would assign a new number,
    // and the copy would no longer match its box.
    e.numeroCaixa = caixa.numeroCaixa;
    // The second copy's flag and row are this class's (Reimprimir): the row is written only
    // for a copy that printed.
    e.seta2ViaImpressa = false;
    e.idMotivoSegundaVia = idMotivo;
    e.idLoteEntrada = caixa.idLoteEntrada;
    e.nomeTerminal = m_nomeEstacao;
    e.portaImpressora = PortaImpressora(l.value(QStringLiteral("codigo_empresa")));
    e.idLayoutImpressao = Layout(caixa);
    e.idIdioma = nuloOuValor(l, "id_idioma");
    e.codigoProduto = l.value(QStringLiteral("codigo_produto")).toString();
    e.sequencialProduto = numero(l, "sequencial_produto");
    e.pesoLiquido = numero(l, "peso");
    // The row holds the net weight, so the gross is rebuilt from it: 20.0 net and 0.8 total tare
    // give 20.8. The packaging and box tares are passed on separately and are not added again.
    e.pesoBruto = numero(l, "peso") + numero(l, "tara_total");
    e.pesoPadraoReal = numero(l, "peso_padrao_real");
    e.tara = numero(l, "tara_total");
    e.taraEmbalagem = numero(l, "tara_embalagem");
    e.taraCaixa = numero(l, "tara_caixa");
    e.dataProducao = data(l, "data_producao");
    // A box with no printed date of its own shows its production date there.
    e.dataImpressa = l.value(QStringLiteral("data_impressa")).isNull() ? e.dataProducao
                                                                       : data(l, "data_impressa");
    e.dataValidade = data(l, "data_validade");
    e.dataAbate = nuloOuValor(l, "data_abate");
    e.sexo = nuloOuValor(l, "sexo");
    // The order, its item and the sales order stay null when the box has none; read through numero
    // they would become key 0.
    e.idTabelaPcp = nuloOuValor(l, "id_tabela_pcp");
    e.idItemTabelaPcp = nuloOuValor(l, "id_item_tabela_pcp");
    e.idOrdemVenda = nuloOuValor(l, "id_ordem_venda");
    e.idLinhaProducao = numero(l, "id_linha_producao");
    e.codigoFabricaCodBar = l.value(QStringLiteral("codigo_fabrica")).toString();
    e.codigoSif = l.value(QStringLiteral("codigo_sif")).toString();
    e.idParametroLote = numero(l, "id_parametro_lote");
    e.numeroLote = numero(l, "numero_lote");
    e.tipoMovimento = numero(l, "tipo_movimento");
    e.especieMovimento = l.value(QStringLiteral("especie_movimento")).toString();
    e.idLocalProducao = nuloOuValor(l, "codigo_almoxarifado");
    e.tipoEmbalagem = 1;
    e.idProcesso = numero(l, "id_processo");
    e.dataBaseName = m_db.databaseName();
    return e;
}

// The checks run from the box to the user to the reason, and the first that fails is the answer.
// None of them writes anything, so a refusal leaves the database as it was.
ReimpressaoEtiqueta::Situacao ReimpressaoEtiqueta::Reimprimir(const Caixa &caixa,
                                                               qlonglong idMotivo)
{
    // The look-up's own verdict is returned, so the operator is told why this box is refused. A
    // default Caixa stops here too, as CaixaDesconhecida.
    if (caixa.situacao != Situacao::Permitida)
        return caixa.situacao;
    if (!UsuarioPodeReimprimir())
        return Situacao::SemPermissao;
    if (!MotivoExiste(idMotivo))
        return Situacao::MotivoDesconhecido;
    // The flag is up while the label prints, as its data statements may show it; a copy that
    // did not print puts it back as it was and leaves no second-copy row.
    const int flagAnterior = FlagSegundaVia(caixa.numeroCaixa);
    // The earlier flag has to be read before this write, since it is the value written back when
    // the print fails.
    MarcarSegundaVia(caixa.numeroCaixa, 1);
    const std::shared_ptr<TEstadoGeracao> estado =
        TGeraEtiquetaTesteira::CriarEtq(MontarEtiqueta(caixa, idMotivo), false);
    // etiquetaImpressa is read right below, so the job must have finished first; reading it
    // earlier could take a label still being made for a failed one.
    estado->AguardarTermino();
    if (!estado->etiquetaImpressa) {
        MarcarSegundaVia(caixa.numeroCaixa, flagAnterior);
        return Situacao::FalhaImpressao;
    }
    // This comes after the print result, so that the table of second copies holds printed copies
    // only.
    RegistrarSegundaVia(caixa, idMotivo);
    try {
        // Only a DbError is absorbed; the result stays Impressa because the label has already been
        // printed.
        EnvioEtiqueta::MarcarEnvio(m_db, caixa.idLoteEntrada);
    } catch (const DbError &) {
        // The label is out; without the stamp the box is only offered for a reprint again.
    }
    return Situacao::Impressa;
}

// One value stands for all boxes of the number: flags 0 and 1 give 1. The aggregate returns a row
// even when no box matches, and COALESCE then makes it 0, as it does when the flags are all null.
int ReimpressaoEtiqueta::FlagSegundaVia(const QString &numeroCaixa)
{
    return ConsultasEstacao::primeiraLinha(
               m_db,
               QStringLiteral("SELECT COALESCE(MAX(segunda_via), 0) AS segunda_via"
                              "  FROM torva_pcp.lote_entrada WHERE numero_caixa = :numero_caixa"),
               {{QStringLiteral("numero_caixa"), numeroCaixa}})
        .value(QStringLiteral("segunda_via"))
        .toInt();
}

// Reimprimir calls this with 1 before the print and, if nothing was printed, with the value
// FlagSegundaVia gave.
void ReimpressaoEtiqueta::MarcarSegundaVia(const QString &numeroCaixa, int valor)
{
    // Every box of the number, as the label carries the number.
    Query q(&m_db);
    q.setSql(QStringLiteral("UPDATE torva_pcp.lote_entrada SET segunda_via = :segunda_via"
                            " WHERE numero_caixa = :numero_caixa"));
    q.setParam(QStringLiteral("segunda_via"), valor);
    q.setParam(QStringLiteral("numero_caixa"), numeroCaixa);
    q.execSQL();
}

// Unlike the flag, the row belongs to the one lot entry that was reprinted, even if other boxes
// share its number. Each printed copy adds a row, so a box may have several.
void ReimpressaoEtiqueta::RegistrarSegundaVia(const Caixa &caixa, qlonglong idMotivo)
{
    Query q(&m_db);
    q.setSql(QStringLiteral("INSERT INTO torva_pcp.segunda_via"
                            " (id_lote_entrada, id_motivo_segunda_via, estacao)"
                            " VALUES (:id_lote_entrada, :id_motivo_segunda_via, :estacao)"));
    // The keys are bound as double, which holds whole numbers exactly up to 2^53.
    q.setParam(QStringLiteral("id_lote_entrada"), double(caixa.idLoteEntrada));
    q.setParam(QStringLiteral("id_motivo_segunda_via"), double(idMotivo));
    q.setParam(QStringLiteral("estacao"), m_nomeEstacao);
    q.execSQL();
}

QString ReimpressaoEtiqueta::Texto(Situacao situacao, const QString &numeroCaixa)
{
    const char *texto = "";
    // There is no default branch: a Situacao added without a case here would give the operator an
    // empty message.
    switch (situacao) {
    case Situacao::Permitida:
        // QT_TRANSLATE_NOOP only marks the text for the translation tools; the look-up happens at
        // the end, and its context must be the same name as here or the translation is not found.
        texto = QT_TRANSLATE_NOOP("ReimpressaoEtiqueta", "A caixa %1 pode ser reimpressa.");
        break;
    case Situacao::Impressa:
        texto = QT_TRANSLATE_NOOP("ReimpressaoEtiqueta", "Etiqueta da caixa %1 reimpressa.");
        break;
    case Situacao::CaixaDesconhecida:
        texto = QT_TRANSLATE_NOOP("ReimpressaoEtiqueta", "Caixa %1 não encontrada.");
        break;
    case Situacao::CaixaRecusada:
        texto = QT_TRANSLATE_NOOP("ReimpressaoEtiqueta",
                                  "Registro recusado: não há etiqueta de caixa para reimprimir.");
        break;
    case Situacao::CaixaSemNumero:
        texto = QT_TRANSLATE_NOOP("ReimpressaoEtiqueta",
                                  "A caixa foi gravada sem número: a etiqueta não pode ser"
                                  " reimpressa.");
        break;
    case Situacao::CaixaEstornada:
        texto = QT_TRANSLATE_NOOP("ReimpressaoEtiqueta",
                                  "A caixa %1 foi estornada ou cancelada: a etiqueta não pode ser"
                                  " reimpressa.");
        break;
    case Situacao::SemPermissao:
        texto = QT_TRANSLATE_NOOP("ReimpressaoEtiqueta",
                                  "Usuário sem permissão para reimprimir etiquetas.");
        break;
    case Situacao::MotivoDesconhecido:
        texto = QT_TRANSLATE_NOOP("ReimpressaoEtiqueta", "Motivo de segunda via não encontrado.");
        break;
    case Situacao::FalhaImpressao:
        texto = QT_TRANSLATE_NOOP("ReimpressaoEtiqueta",
                                  "A etiqueta da caixa %1 não foi reimpressa.");
        break;
    }
    QString traduzido = QCoreApplication::translate("ReimpressaoEtiqueta", texto);
    // Some messages carry no number, and QString::arg warns when there is no marker to replace.
    // The test is made on the translated text, since that is the one being filled in.
    return traduzido.contains(QLatin1String("%1")) ? traduzido.arg(numeroCaixa) : traduzido;
}
