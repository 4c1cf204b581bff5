#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The demo's own short version of the station's box checks: only what the demo plant's tables
// decide on their own (reader text, pre-label, line, used pre-label, sample, order item,
// weight and piece limits). Lots, standard weights and the rest of the station's rules are
// not applied here. Refusals carry the station's error texts.
namespace ErroEstacao {
inline const QString LeituraPreEtiqueta =
    QStringLiteral("ERROR_0001: Não leitura de pré-etiqueta na balança");
inline const QString LeituraPeso = QStringLiteral("ERROR_0002: Não leitura de peso na balança");
inline const QString CaixaNaoExiste =
    QStringLiteral("ERROR_0004: Código não gerado no encaixotamento (Caixa não existe)");
inline const QString CaixaUtilizada =
    QStringLiteral("ERROR_0005: Código com etiqueta de caixa gerada (Caixa já utilizada)");
inline const QString SemOrdem = QStringLiteral("ERROR_0006: Código sem ordem de produção");
inline const QString PesoAbaixo = QStringLiteral("ERROR_0008: Peso abaixo do permitido");
inline const QString PesoAcima = QStringLiteral("ERROR_0009: Peso acima do permitido");
inline const QString PecasAbaixo =
    QStringLiteral("ERROR_0011: Quantidade de peças abaixo do permitido");
inline const QString PecasAcima =
    QStringLiteral("ERROR_0012: Quantidade de peças acima do permitido");
inline const QString LinhaInativa = QStringLiteral(
    "ERROR_0014: Linha de produção não está ativa ou não pertence a linha automática");
inline const QString AmostraNaoColetada =
    QStringLiteral("ERROR_0018: Coleta de amostra não realizada!");
inline const QString TamanhoLeitura = QStringLiteral(
    "ERROR_0019: Layout de etiqueta com diferença no tamanho de caracteres permitidos.");
} // namespace ErroEstacao

// What the checks learnt about a box, for its records and its label.
struct DadosCaixa
{
    QString codigoProduto;
    qint64 preEtiqueta = 0;
    int pecas = 0;
    int idLinha = 0;
    QString amostra;
    QVariant dataColetaAmostra;
    double pesoBruto = 0;
    double pesoLiquido = 0;
    double sequencialProduto = 0;
    QVariant idTabelaPcp;
    QVariant idItemTabelaPcp;
    double taraEmbalagem = 0;
    double pesoMinimo = 0;
    double pesoMaximo = 0;
    int pecasMinimas = 0;
    int pecasMaximas = 0;
    QVariant idIdioma;
    QVariant idOrdemVenda;
    QVariant dataAbate;
    QVariant sexo;
    QVariant idParametroLote;
    int diasValidade = 0;
};

namespace BoxChecks {

// The 25-character reader text: length, pre-label number, the pre-label and its line.
// Returns the refusal, empty when the box may be weighed.
QString verificarLeitor(const QString &texto, DadosCaixa &d);

// The reading with its weight ("...%12345g"): used pre-label, sample, order item, weight and
// pieces. Returns the refusal, empty for a good box.
QString verificarCaixa(const QString &leitura, DadosCaixa &d);

} // namespace BoxChecks
