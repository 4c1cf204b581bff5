/*
 * Edits one item of a line indicator in a form with two alternative panels, one for a segment and
 * its lower limit, one for a range, plus a colour common to both. The owner sets TipoIndicador
 * once and calls bind whenever it switches to another set of items. Each time the window is shown
 * it asks for the kind and reveals the matching panel. The window writes through its bound
 * controls and leaves the checking of an item to the dataset's own handlers.
 */
#include "TF_LinhaProducaoDetalheIndicadoresItens.h"

#include "AbaIndicadoresCor.h"
#include "AbaIndicadoresNumero.h"
#include "AbaIndicadoresRegras.h"
#include "framework/forms/DataAwareControls.h"

#include <QFormLayout>

TF_LinhaProducaoDetalheIndicadoresItens::TF_LinhaProducaoDetalheIndicadoresItens(QWidget *parent)
    : TF_DetailGrid5(parent)
{
    ApplyByOwner = true;
    setObjectName(QStringLiteral("TF_LinhaProducaoDetalheIndicadoresItens"));
    setWindowTitle(tr("Detalhes Linha de Produção - Indicadores Itens"));
    pnlSegmento = new QWidget(this);
    pnlSegmento->setObjectName(QStringLiteral("pnlSegmento"));
    auto *fs = new QFormLayout(pnlSegmento);
    edtSegmento = new TDBEdit(pnlSegmento);
    edtSegmento->setObjectName(QStringLiteral("edtSegmento"));
    edtLimiteInferior = new AbaIndicadoresNumero(pnlSegmento);
    edtLimiteInferior->setObjectName(QStringLiteral("edtLimiteInferior"));
    fs->addRow(tr("Segmento"), edtSegmento);
    fs->addRow(tr("Limite Inferior"), edtLimiteInferior);
    pnlFaixa = new QWidget(this);
    pnlFaixa->setObjectName(QStringLiteral("pnlFaixa"));
    auto *ff = new QFormLayout(pnlFaixa);
    edtFaixaInicial = new AbaIndicadoresNumero(pnlFaixa);
    edtFaixaInicial->setObjectName(QStringLiteral("edtFaixaInicial"));
    edtFaixaFinal = new AbaIndicadoresNumero(pnlFaixa);
    edtFaixaFinal->setObjectName(QStringLiteral("edtFaixaFinal"));
    ff->addRow(tr("Faixa Inicial"), edtFaixaInicial);
    ff->addRow(tr("Faixa Final"), edtFaixaFinal);
    auto *fc = new QFormLayout;
    cbCor = new AbaIndicadoresCor(this);
    cbCor->setObjectName(QStringLiteral("cbCor"));
    fc->addRow(tr("Cor"), cbCor);
    clientLayout()->addWidget(pnlSegmento);
    clientLayout()->addWidget(pnlFaixa);
    clientLayout()->addLayout(fc);
    // Decided on each show, because the same window serves indicators of both kinds. Without a
    // TipoIndicador function, or with a kind other than segments, the range panel appears.
    OnShow = [this] {
        const bool segmentos = TipoIndicador
            && TipoIndicador() == AbaIndicadoresRegras::TipoSegmentos;
        pnlSegmento->setVisible(segmentos);
        pnlFaixa->setVisible(!segmentos);
        // The cast gives both branches of the conditional one common pointer type. Focus has to
        // start in the visible panel.
        FirstTabField = segmentos ? static_cast<QWidget *>(edtSegmento) : edtFaixaInicial;
    };
    resize(380, 200);
}

void TF_LinhaProducaoDetalheIndicadoresItens::bind(Query *itens)
{
    edtSegmento->setDataField(itens, QStringLiteral("DESCRICAO_SEGMENTO"));
    edtLimiteInferior->setDataField(itens, QStringLiteral("LIMITE_INICIAL"));
    // The same column as edtLimiteInferior: a segment's lower limit and a range's start are stored
    // in one place, and only the panel shown decides which edit the user fills.
    edtFaixaInicial->setDataField(itens, QStringLiteral("LIMITE_INICIAL"));
    edtFaixaFinal->setDataField(itens, QStringLiteral("LIMITE_FINAL"));
    cbCor->setDataField(itens, QStringLiteral("COR"));
}
