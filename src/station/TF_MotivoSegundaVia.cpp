/*
 * Offers the reprint reasons as a list and hands the picked key back as the dialog's own result
 * code, so the caller needs no getter after the dialog closes.
 */
#include "TF_MotivoSegundaVia.h"

#include "framework/DialogService.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TF_MotivoSegundaVia::TF_MotivoSegundaVia(const QList<QPair<qlonglong, QString>> &motivos,
                                         const QString &numeroCaixa, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_MotivoSegundaVia"));
    setWindowTitle(tr("Reimprimir etiqueta"));
    lblMotivo = new QLabel(tr("Motivo da segunda via da caixa %1:").arg(numeroCaixa));
    lstMotivos = new QListWidget;
    lstMotivos->setObjectName(QStringLiteral("lstMotivos"));
    for (const auto &[chave, descricao] : motivos) {
        auto *item = new QListWidgetItem(descricao, lstMotivos);
        item->setData(Qt::UserRole, chave);
    }
    botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(lblMotivo);
    raiz->addWidget(lstMotivos, 1);
    raiz->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &TF_MotivoSegundaVia::confirmar);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lstMotivos, &QListWidget::itemDoubleClicked, this, &TF_MotivoSegundaVia::confirmar);
}

void TF_MotivoSegundaVia::confirmar()
{
    // OK without a selected row leaves the dialog open, so an acceptance carries a reason.
    const QListWidgetItem *item = lstMotivos->currentItem();
    if (!item)
        return;
    // The key doubles as the result code: picking key 7 ends in done(7), while Cancel ends in
    // reject(), which gives 0. Keys therefore have to be above zero and fit an int.
    done(int(item->data(Qt::UserRole).toLongLong()));
}

qlonglong TF_MotivoSegundaVia::Escolher(const QList<QPair<qlonglong, QString>> &motivos,
                                        const QString &numeroCaixa, QWidget *parent)
{
    TF_MotivoSegundaVia dialogo(motivos, numeroCaixa, parent);
    const int resultado = DialogService::instance().execDialog(dialogo);
    // Anything not above zero counts as no choice.
    return resultado > 0 ? resultado : 0;
}
