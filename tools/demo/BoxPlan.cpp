/*
 * Turns a fixed order of cases into boxes with a pre-label, a reader text and a weight, using what
 * the database holds when the batch is planned. planejarLote loads the free, sample and already
 * used pre-labels once, then walks the batch and takes labels out of the free list as it goes, so
 * two boxes never share a label from that list. A first switch picks the pre-label, a second picks
 * the weight, and boxes of the rules table skip the second because their weight is fixed. A box
 * for which no pre-label is found is left out and reported in the plan's notice. Nothing is
 * written to the database here.
 */
#include "BoxPlan.h"

#include "db/Query.h"

#include <QSet>

namespace {

// The order boxes come in: two good ones, then every refusal, good ones after that.
const QList<TipoCaixa> kSequencia = {
    TipoCaixa::Boa,        TipoCaixa::Boa,
    TipoCaixa::PreEtiquetaDesconhecida, TipoCaixa::PreEtiquetaUsada,
    TipoCaixa::PesoAcima,  TipoCaixa::BalancaInstavel,
    TipoCaixa::Boa,        TipoCaixa::PesoAbaixo,
    TipoCaixa::AmostraNaoColetada, TipoCaixa::LeituraTamanhoErrado,
    TipoCaixa::LinhaNaoAtribuida,
    TipoCaixa::OrdemPadrao, TipoCaixa::ItemConcluido, TipoCaixa::ControlePecas,
    TipoCaixa::OutraOrdemIncompleta, TipoCaixa::CotaDaOrdem, TipoCaixa::CotaDaOrdem,
    TipoCaixa::CotaDaOrdemExcedida, TipoCaixa::SemOrdem, TipoCaixa::PesoPadrao,
    TipoCaixa::Amostra,
};

// The rules line's pre-labels each lead to one rule: pre-label, product, gross kg on the scale.
struct CaixaDeRegra
{
    TipoCaixa tipo;
    qint64 preEtiqueta;
    const char *produto;
    double pesoBruto;
};
// Rows are handed out by position, not searched by kind: planejarLote takes the next row whenever
// it meets one of these kinds. The nine rows must therefore stay in the order and number in which
// the kinds appear in kSequencia. Adding a kind there without a row here would read past the end
// of the table.
const CaixaDeRegra kCaixasDeRegra[] = {
    {TipoCaixa::OrdemPadrao, 9070001, "91", 15.0},
    {TipoCaixa::ItemConcluido, 9070011, "92", 15.0},
    {TipoCaixa::ControlePecas, 9070021, "93", 15.0},
    {TipoCaixa::OutraOrdemIncompleta, 9070031, "94", 10.45},
    {TipoCaixa::CotaDaOrdem, 9070041, "95", 10.45},
    {TipoCaixa::CotaDaOrdem, 9070042, "95", 10.45},
    {TipoCaixa::CotaDaOrdemExcedida, 9070043, "95", 10.45},
    {TipoCaixa::SemOrdem, 9070051, "96", 10.0},
    {TipoCaixa::PesoPadrao, 9070061, "56", 10.6},
};

// The export product goes to a destination whose lots take their first box as a sample.
const QString ProdutoComAmostra = QStringLiteral("78");

// A pre-label of the deboning line, which is not an automated line.
constexpr qint64 PreEtiquetaOutraLinha = 9069001;

// Gross weights of good boxes, kg; the demo items accept 5 to 30 kg net.
const QList<double> kPesosBons = {12.345, 23.870, 18.215, 15.640, 21.905, 9.480, 27.150};

struct PreEtiquetaLivre
{
    // Zero means that no pre-label was found; planejarLote tests for it before it uses the rest.
    qint64 id = 0;
    QString codigoProduto;
};

// Pre-labels of the line not yet used by a recorded box, of products weighed as they are
// (a standard-weight product follows rules the demo does not apply).
QList<PreEtiquetaLivre> preEtiquetasLivres(int idLinha, bool amostraPendente)
{
    Query q;
    q.addSql(QStringLiteral("SELECT pe.id_pre_etiqueta, p.codigo_produto"));
    q.addSql(QStringLiteral("  FROM torva_pcp.pre_etiqueta pe"));
    q.addSql(QStringLiteral("  JOIN torva_ven.produto p"
                            " ON p.sequencial_produto = pe.sequencial_produto"));
    q.addSql(QStringLiteral(" WHERE pe.id_linha_producao = :linha"));
    // A null flag counts as "not standard weight", so such products stay in the list.
    q.addSql(QStringLiteral("   AND COALESCE(p.permite_peso_padrao, 0) = 0"));
    // The two calls give separate lists: labels marked as samples and still waiting for
    // collection, or labels not marked as samples, where a null mark counts as 'N'. A sample label
    // that already has its collection date is in neither.
    if (amostraPendente)
        q.addSql(QStringLiteral("   AND pe.amostra = 'S' AND pe.data_coleta_amostra IS NULL"));
    else
        q.addSql(QStringLiteral("   AND COALESCE(pe.amostra, 'N') <> 'S'"));
    // Only a log row that points to a lot entry uses up a label. A refused box leaves a row with a
    // null lot entry, so its label is offered again on the next run.
    q.addSql(QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM torva_pcp.producao_automatica pa"));
    q.addSql(QStringLiteral("                    WHERE pa.id_pre_etiqueta = pe.id_pre_etiqueta"));
    q.addSql(QStringLiteral("                      AND pa.id_lote_entrada IS NOT NULL)"));
    // With a fixed order the lowest numbers go first, and the same data gives the same plan.
    q.addSql(QStringLiteral(" ORDER BY pe.id_pre_etiqueta"));
    q.setParam(QStringLiteral("linha"), idLinha);
    q.open();
    QList<PreEtiquetaLivre> livres;
    for (q.first(); !q.eof(); q.next())
        livres.append({q.field(0).asLargeInt(), q.field(1).asString()});
    return livres;
}

// A pre-label number the plant never issued.
qint64 preEtiquetaInexistente()
{
    Query q;
    // One above the highest number, or 1 on an empty table: if the highest is 9070061, the result
    // is 9070062. It is unknown only as long as nobody inserts a new pre-label.
    q.setSql(QStringLiteral("SELECT COALESCE(MAX(id_pre_etiqueta), 0) + 1"
                            " FROM torva_pcp.pre_etiqueta"));
    q.open();
    return q.field(0).asLargeInt();
}

// A pre-label some earlier run already recorded a box for, if any.
PreEtiquetaLivre preEtiquetaJaUsada(int idLinha)
{
    Query q;
    q.addSql(QStringLiteral("SELECT pe.id_pre_etiqueta, p.codigo_produto"));
    q.addSql(QStringLiteral("  FROM torva_pcp.producao_automatica pa"));
    q.addSql(QStringLiteral("  JOIN torva_pcp.pre_etiqueta pe"
                            " ON pe.id_pre_etiqueta = pa.id_pre_etiqueta"));
    q.addSql(QStringLiteral("  JOIN torva_ven.produto p"
                            " ON p.sequencial_produto = pe.sequencial_produto"));
    q.addSql(QStringLiteral(" WHERE pa.id_lote_entrada IS NOT NULL"
                            " AND pe.id_linha_producao = :linha"));
    // The oldest log row comes first, and only that row is read below.
    q.addSql(QStringLiteral(" ORDER BY pa.id_producao_automatica"));
    q.setParam(QStringLiteral("linha"), idLinha);
    q.open();
    // The id of 0 returned here tells planejarLote to use the first good box of its own batch
    // instead.
    if (q.isEmpty())
        return {};
    return {q.field(0).asLargeInt(), q.field(1).asString()};
}

} // namespace

QString descricaoTipo(TipoCaixa tipo)
{
    switch (tipo) {
    case TipoCaixa::Boa: return QStringLiteral("good box");
    case TipoCaixa::PreEtiquetaDesconhecida: return QStringLiteral("unknown pre-label");
    case TipoCaixa::PreEtiquetaUsada: return QStringLiteral("pre-label already used");
    case TipoCaixa::PesoAcima: return QStringLiteral("weight above the item's limit");
    case TipoCaixa::BalancaInstavel: return QStringLiteral("scale never settles");
    case TipoCaixa::PesoAbaixo: return QStringLiteral("weight below the item's limit");
    case TipoCaixa::AmostraNaoColetada: return QStringLiteral("sample not collected");
    case TipoCaixa::LeituraTamanhoErrado: return QStringLiteral("reader text of 24 characters");
    case TipoCaixa::LinhaNaoAtribuida:
        return QStringLiteral("pre-label of a line the station may not run");
    case TipoCaixa::OrdemPadrao: return QStringLiteral("no order today, the default order");
    case TipoCaixa::ItemConcluido: return QStringLiteral("order item already complete");
    case TipoCaixa::ControlePecas:
        return QStringLiteral("more pieces than the raw material allows");
    case TipoCaixa::OutraOrdemIncompleta:
        return QStringLiteral("new order while another one is not finished");
    case TipoCaixa::CotaDaOrdem: return QStringLiteral("box of an order with lots per order");
    case TipoCaixa::CotaDaOrdemExcedida:
        return QStringLiteral("box that would overfill its order");
    case TipoCaixa::SemOrdem: return QStringLiteral("product without any order");
    case TipoCaixa::PesoPadrao: return QStringLiteral("standard-weight product");
    case TipoCaixa::Amostra: return QStringLiteral("first box of a lot, taken as a sample");
    case TipoCaixa::TextoRepetido: return QStringLiteral("conveyor repeats its last text");
    case TipoCaixa::FalhaLeitorEsteira: return QStringLiteral("conveyor's own reading fault");
    }
    // Reached only by a value that matches none of the cases above, which gives an empty text.
    return {};
}

// Pads each number with zeros to a fixed width: product "12", pre-label 9069001 and 5 pieces give
// "0000000120009069001R1005%", which is 9 + 10 + 3 + 2 + 1 = 25 characters. The widths are
// minimums, so a longer number is not cut and makes the text longer. A product code that is not a
// number becomes nine zeros. The last % stays as it is because no digit follows it.
QString montarLeitura(const QString &codigoProduto, qint64 preEtiqueta, int pecas)
{
    return QStringLiteral("%1%2R10%3%")
        .arg(codigoProduto.toLongLong(), 9, 10, QLatin1Char('0'))
        .arg(preEtiqueta, 10, 10, QLatin1Char('0'))
        .arg(pecas, 2, 10, QLatin1Char('0'));
}

PlanoLote planejarLote(int idLinha, int quantidade)
{
    PlanoLote plano;
    // Not const, because boxes remove their label from it as they are planned.
    QList<PreEtiquetaLivre> livres = preEtiquetasLivres(idLinha, false);
    const QList<PreEtiquetaLivre> amostras = preEtiquetasLivres(idLinha, true);
    PreEtiquetaLivre usada = preEtiquetaJaUsada(idLinha);
    // Next place in kPesosBons; it moves on only for boxes whose weight is taken from that list.
    int bons = 0;
    // Next row of kCaixasDeRegra.
    int regra = 0;

    for (int i = 0; i < quantidade; ++i) {
        CaixaPlanejada c;
        c.numero = i + 1;
        // The sequence has 21 entries, so from box 22 on each box is a good one.
        c.tipo = i < kSequencia.size() ? kSequencia.at(i) : TipoCaixa::Boa;
        // Cycles through 5, 6, 7 and 8 pieces; the rule boxes below replace this with 5.
        c.pecas = 5 + i % 4;
        PreEtiquetaLivre pe;
        // A value above zero means the weight is already settled and the second switch is skipped.
        double pesoDaRegra = 0;
        switch (c.tipo) {
        case TipoCaixa::OrdemPadrao:
        case TipoCaixa::ItemConcluido:
        case TipoCaixa::ControlePecas:
        case TipoCaixa::OutraOrdemIncompleta:
        case TipoCaixa::CotaDaOrdem:
        case TipoCaixa::CotaDaOrdemExcedida:
        case TipoCaixa::SemOrdem:
        case TipoCaixa::PesoPadrao: {
            const CaixaDeRegra &r = kCaixasDeRegra[regra++];
            pe = {r.preEtiqueta, QString::fromLatin1(r.produto)};
            pesoDaRegra = r.pesoBruto;
            c.pecas = 5;
            break;
        }
        // Looks for the first free label of the sample product, wherever it stands in the list. If
        // there is none, pe keeps its id of 0 and the box is left out below, whatever weight was
        // set.
        case TipoCaixa::Amostra:
            for (qsizetype k = 0; k < livres.size(); ++k) {
                if (livres.at(k).codigoProduto == ProdutoComAmostra) {
                    pe = livres.takeAt(k);
                    break;
                }
            }
            pesoDaRegra = 10.5;
            break;
        case TipoCaixa::PreEtiquetaDesconhecida:
            pe = {preEtiquetaInexistente(), QStringLiteral("12")};
            break;
        // Comes from an earlier run or, on a fresh database, from the first good box of this
        // batch. That works because the sequence puts good boxes ahead of this kind.
        case TipoCaixa::PreEtiquetaUsada:
            pe = usada;
            break;
        case TipoCaixa::AmostraNaoColetada:
            if (!amostras.isEmpty())
                pe = amostras.first();
            break;
        case TipoCaixa::LinhaNaoAtribuida:
            pe = {PreEtiquetaOutraLinha, QStringLiteral("12")};
            break;
        // Covers good boxes and the refusals that need a valid, free label: both weight limits,
        // the unstable scale and the short text. Each removes its label from the list, so a later
        // box of the batch cannot carry it too.
        default:
            // Boxes of the export product would be taken for samples; keep them for that.
            for (qsizetype k = 0; k < livres.size(); ++k) {
                if (livres.at(k).codigoProduto != ProdutoComAmostra) {
                    pe = livres.takeAt(k);
                    break;
                }
            }
            break;
        }
        // The box is skipped but its number is not given to another, so the plan can have gaps.
        // Each missing box overwrites the notice, so it names the last one.
        if (pe.id == 0) {
            plano.aviso = QStringLiteral("the plant has no pre-label left for a ")
                          + descricaoTipo(c.tipo) + QStringLiteral(" (box ")
                          + QString::number(c.numero)
                          + QStringLiteral("); reload the demo plant for a full batch");
            continue;
        }
        c.preEtiqueta = pe.id;
        c.codigoProduto = pe.codigoProduto;
        c.leitura = montarLeitura(pe.codigoProduto, pe.id, c.pecas);
        if (c.tipo == TipoCaixa::LeituraTamanhoErrado)
            c.leitura.chop(1);
        // Rule and sample boxes are finished here and do not move the weight list on.
        if (pesoDaRegra > 0) {
            c.pesoBruto = pesoDaRegra;
            plano.caixas.append(c);
            continue;
        }
        switch (c.tipo) {
        case TipoCaixa::PesoAcima: c.pesoBruto = 31.250; break;
        case TipoCaixa::PesoAbaixo: c.pesoBruto = 5.100; break;
        case TipoCaixa::BalancaInstavel:
            c.pesoBruto = 16.400;
            c.balancaAssenta = false;
            break;
        // The refusals that are not about weight also draw from this list, so that their weight is
        // an ordinary one. The index wraps after seven: boxes 1 to 4 get 12.345, 23.870, 18.215
        // and 15.640 if none was skipped.
        default: c.pesoBruto = kPesosBons.at(bons++ % kPesosBons.size()); break;
        }
        // The first good box of the batch is the one a later box shows up with again.
        if (c.tipo == TipoCaixa::Boa && usada.id == 0)
            usada = pe;
        plano.caixas.append(c);
    }
    return plano;
}
