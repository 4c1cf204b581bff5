/*
 * Decides from the plant's tables whether a box may pass, and gathers in DadosCaixa what its
 * records and label need. verificarLeitor comes first, on the text without a weight, and finds the
 * pre-label and its line; verificarCaixa then takes the same text with the grams added and relies
 * on the pre-label and sample data left by the first. Each returns at the first rule broken, so
 * the order of the tests decides which refusal is reported. Fields filled before a refusal stay
 * filled.
 */
#include "BoxChecks.h"

#include "db/Query.h"
#include "framework/ServerFunctions.h"

#include <cmath>

namespace {

// Everything before the grams: product at 0 to 8, pre-label at 9 to 18, pieces at 22 and 23, and
// the weight from 25 on.
constexpr int TamanhoLeitura = 25;

// Rounds kilograms to whole grams, so 12.3456 becomes 12.346. This removes the tiny binary
// remainders of a subtraction before the limits are compared.
double arredondar3(double v)
{
    return std::round(v * 1000.0) / 1000.0;
}

// The line as the station accepts it: active, on the automated conveyor, of the session's
// company and assigned to the database user.
bool linhaAceita(int idLinha)
{
    Query q;
    q.addSql(QStringLiteral("SELECT lp.id_linha_producao FROM torva_pcp.linha_producao lp"));
    q.addSql(QStringLiteral(" WHERE lp.id_linha_producao = :linha"));
    // A line with no value in ativa counts as active. The conveyor flag below has no such
    // fallback: NULL there refuses the line.
    q.addSql(QStringLiteral("   AND COALESCE(lp.ativa, 1) = 1"));
    q.addSql(QStringLiteral("   AND lp.utiliza_esteira_automatizada = 1"));
    q.addSql(QStringLiteral("   AND EXISTS (SELECT 1 FROM torva_pcp.usuario_linha_producao u"));
    q.addSql(QStringLiteral("                WHERE u.id_linha_producao = lp.id_linha_producao"));
    q.addSql(QStringLiteral("                  AND upper(u.usuario) = upper(:usuario))"));
    q.setParam(QStringLiteral("linha"), idLinha);
    q.setParam(QStringLiteral("usuario"), UsuarioBanco());
    q.open();
    return !q.isEmpty();
}

// Rows without id_lote_entrada do not count, so a pre-label that has only such rows can still be
// used.
bool preEtiquetaUsada(qint64 preEtiqueta)
{
    Query q;
    q.addSql(QStringLiteral(" select id_lote_entrada from torva_pcp.producao_automatica"));
    q.addSql(QStringLiteral("  where id_pre_etiqueta = :id_pre_etiqueta"));
    q.addSql(QStringLiteral("  and id_lote_entrada is not null"));
    q.setParam(QStringLiteral("id_pre_etiqueta"), preEtiqueta);
    q.open();
    return !q.isEmpty();
}

// The open order item the pre-label was printed for, with the product read on the box.
bool carregarItem(DadosCaixa &d)
{
    Query q;
    q.addSql(QStringLiteral("SELECT p.sequencial_produto, p.peso_bruto, p.dias_validade,"));
    q.addSql(QStringLiteral("       i.id_tabela_pcp, i.id_item_tabela_pcp,"
                            " i.limite_minimo_peso, i.limite_maximo_peso,"));
    q.addSql(QStringLiteral("       i.qtd_minima_pecas, i.qtd_maxima_pecas,"
                            " i.tara_embalagem, i.id_idioma,"));
    q.addSql(QStringLiteral("       i.id_ordem_venda, i.dias_validade dias_validade_item,"
                            " i.data_abate, i.sexo, i.id_parametro_lote"));
    q.addSql(QStringLiteral("  FROM torva_pcp.pre_etiqueta pe"));
    q.addSql(QStringLiteral("  JOIN torva_pcp.item_tabela_pcp i"
                            " ON i.id_item_tabela_pcp = pe.id_item_tabela_pcp"));
    q.addSql(QStringLiteral("  JOIN torva_pcp.tabela_pcp t ON t.id_tabela_pcp = i.id_tabela_pcp"));
    q.addSql(QStringLiteral("  JOIN torva_ven.produto p"
                            " ON p.sequencial_produto = i.sequencial_produto"));
    // The product must match as well as the pre-label. A box whose product code differs from its
    // order item finds no row, just like one whose item or table is not in situation 'A'.
    q.addSql(QStringLiteral(" WHERE pe.id_pre_etiqueta = :pre_etiqueta"));
    q.addSql(QStringLiteral("   AND p.codigo_produto = :codigo_produto"));
    q.addSql(QStringLiteral("   AND i.situacao = 'A' AND t.situacao = 'A'"));
    q.setParam(QStringLiteral("pre_etiqueta"), d.preEtiqueta);
    q.setParam(QStringLiteral("codigo_produto"), d.codigoProduto);
    q.open();
    if (q.isEmpty())
        return false;
    // The explicit Field & returns the query's own field; a plain lambda would return a copy. The
    // references are good only while q lives.
    const auto f = [&q](const char *nome) -> Field & {
        return q.fieldByName(QString::fromLatin1(nome));
    };
    d.sequencialProduto = f("sequencial_produto").asFloat();
    d.idTabelaPcp = f("id_tabela_pcp").value();
    d.idItemTabelaPcp = f("id_item_tabela_pcp").value();
    d.taraEmbalagem = f("tara_embalagem").asFloat();
    d.idIdioma = f("id_idioma").value();
    d.idOrdemVenda = f("id_ordem_venda").value();
    d.dataAbate = f("data_abate").value();
    d.sexo = f("sexo").value();
    d.idParametroLote = f("id_parametro_lote").value();
    // The item's own validity wins over the product's, even when it is 0; only NULL falls back.
    // The alias in the query keeps the two columns apart.
    d.diasValidade = f("dias_validade_item").isNull() ? f("dias_validade").asInteger()
                                                      : f("dias_validade_item").asInteger();
    const double pesoBrutoProduto = f("peso_bruto").asFloat();
    const double minimo = f("limite_minimo_peso").asFloat();
    const double maximo = f("limite_maximo_peso").asFloat();
    // A limit of zero or less means none was set, and the product's gross weight gives one
    // instead: for 20 kg the box may weigh from 14 to 34 kg.
    d.pesoMinimo = minimo > 0 ? minimo : 0.7 * pesoBrutoProduto;
    d.pesoMaximo = maximo > 0 ? maximo : 1.7 * pesoBrutoProduto;
    d.pecasMinimas = f("qtd_minima_pecas").asInteger();
    d.pecasMaximas = f("qtd_maxima_pecas").asInteger();
    return true;
}

} // namespace

// Needs exactly the 25 characters, without grams. For "0000000120000012345R1005%" the pre-label is
// "0000012345", stored as 12345.
QString BoxChecks::verificarLeitor(const QString &texto, DadosCaixa &d)
{
    if (texto.size() != TamanhoLeitura)
        return ErroEstacao::TamanhoLeitura + QStringLiteral(": ") + texto;
    const QString numero = texto.mid(9, 10);
    // Blanks or ten zeros mean that no pre-label was read, so the database is not asked.
    if (numero.trimmed().isEmpty() || numero == QLatin1String("0000000000"))
        return ErroEstacao::LeituraPreEtiqueta;
    bool ok = false;
    d.preEtiqueta = numero.toLongLong(&ok);
    if (!ok)
        return ErroEstacao::LeituraPreEtiqueta;

    Query q;
    q.addSql(QStringLiteral(" select pe.id_pre_etiqueta"));
    q.addSql(QStringLiteral("      , pe.id_linha_producao"));
    q.addSql(QStringLiteral("      , pe.amostra"));
    q.addSql(QStringLiteral("      , pe.data_coleta_amostra"));
    q.addSql(QStringLiteral("   from torva_pcp.pre_Etiqueta pe"));
    q.addSql(QStringLiteral(" where  pe.id_pre_etiqueta    = :id_pre_etiqueta"));
    q.setParam(QStringLiteral("id_pre_etiqueta"), d.preEtiqueta);
    q.open();
    if (q.isEmpty())
        return ErroEstacao::CaixaNaoExiste;
    // Stored before the line is tested, so a refusal for the line still leaves these values in d.
    d.idLinha = q.fieldByName(QStringLiteral("id_linha_producao")).asInteger();
    d.amostra = q.fieldByName(QStringLiteral("amostra")).asString();
    d.dataColetaAmostra = q.fieldByName(QStringLiteral("data_coleta_amostra")).value();
    if (!linhaAceita(d.idLinha))
        return ErroEstacao::LinhaInativa;
    return {};
}

// Call it only after verificarLeitor accepted the text: it uses d.preEtiqueta, d.amostra and
// d.dataColetaAmostra as found there.
QString BoxChecks::verificarCaixa(const QString &leitura, DadosCaixa &d)
{
    // Going through a number drops the leading zeros, "000000012" to "12", the form compared with
    // codigo_produto. Text that is no number gives 0 and is refused next.
    d.codigoProduto = QString::number(leitura.left(9).toLongLong());
    if (d.codigoProduto == QLatin1String("0"))
        return ErroEstacao::LeituraPreEtiqueta;
    if (preEtiquetaUsada(d.preEtiqueta))
        return ErroEstacao::CaixaUtilizada;
    if (d.amostra == QLatin1String("S") && (d.dataColetaAmostra.isNull()
                                            || !d.dataColetaAmostra.isValid()))
        return ErroEstacao::AmostraNaoColetada;

    // "12345g" loses its "g" and becomes 12345 grams, 12.345 kg. An empty weight fails the
    // conversion, and zero or less is refused with it.
    QString peso = leitura.mid(25);
    const qsizetype g = peso.indexOf(QLatin1Char('g'));
    if (g >= 0)
        peso.remove(g, 1);
    bool ok = false;
    const double gramas = peso.toDouble(&ok);
    if (!ok || gramas <= 0)
        return ErroEstacao::LeituraPeso;
    d.pesoBruto = gramas / 1000.0;
    // Pieces that are not a number count as 0, which any positive minimum below refuses.
    d.pecas = leitura.mid(22, 2).toInt();

    // Must come before the limit tests, since it loads the tare and the limits they use.
    if (!carregarItem(d))
        return ErroEstacao::SemOrdem;
    if (d.pecas < d.pecasMinimas)
        return ErroEstacao::PecasAbaixo;
    // A maximum of 0 means no upper limit.
    if (d.pecasMaximas > 0 && d.pecas > d.pecasMaximas)
        return ErroEstacao::PecasAcima;
    // The limits apply to the net weight and are inclusive. With 12.345 kg gross and 0.345 kg
    // tare, 12.000 kg is compared.
    d.pesoLiquido = arredondar3(d.pesoBruto - d.taraEmbalagem);
    if (d.pesoLiquido < d.pesoMinimo)
        return ErroEstacao::PesoAbaixo;
    if (d.pesoLiquido > d.pesoMaximo)
        return ErroEstacao::PesoAcima;
    return {};
}
