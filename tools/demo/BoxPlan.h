#pragma once

#include <QList>
#include <QString>

// The batch of boxes the demo puts on the conveyor: which pre-label each carries, what it
// weighs and how the scale behaves, chosen from the demo plant's current data so that a
// second run on the same database still finds unused pre-labels.
enum class TipoCaixa {
    Boa,
    PreEtiquetaDesconhecida,
    PreEtiquetaUsada,
    PesoAcima,
    BalancaInstavel,
    PesoAbaixo,
    AmostraNaoColetada,
    LeituraTamanhoErrado,
    LinhaNaoAtribuida,
    // Order, product and lot rules, on the rules line's own pre-labels (see the demo plant).
    OrdemPadrao,
    ItemConcluido,
    ControlePecas,
    OutraOrdemIncompleta,
    CotaDaOrdem,
    CotaDaOrdemExcedida,
    SemOrdem,
    PesoPadrao,
    Amostra,
    // Conveyor lines only.
    TextoRepetido,      // the conveyor repeats its last text
    FalhaLeitorEsteira, // the conveyor's own fault: no reading, no pieces
};

struct CaixaPlanejada
{
    int numero = 0; // 1-based place in the batch
    TipoCaixa tipo = TipoCaixa::Boa;
    qint64 preEtiqueta = 0;
    QString codigoProduto;
    int pecas = 0;
    QString leitura;         // what the code reader sends (25 characters for a sound label)
    double pesoBruto = 0;    // kg on the scale
    bool balancaAssenta = true; // false: the scale keeps swinging for the whole window
};

// What the kind of box shows, for the monitor and the summary.
QString descricaoTipo(TipoCaixa tipo);

// The 25-character box text: product (9 digits), pre-label (10), temperature and line type
// marks, an unread character, pieces (2), separator.
QString montarLeitura(const QString &codigoProduto, qint64 preEtiqueta, int pecas);

struct PlanoLote
{
    QList<CaixaPlanejada> caixas;
    QString aviso; // set when the plant could not give every box asked for
};

// Plans `quantidade` boxes on the line: good boxes first, then each kind of refusal once,
// then good boxes again. Raises DbError.
PlanoLote planejarLote(int idLinha, int quantidade);
