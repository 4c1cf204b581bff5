/*
 * A variant of TF_PesquisaGlobal5 that changes only button texts and operator order; searching and
 * choosing stay in the base class.
 */
#include "TF_PesquisaGlobal2.h"

#include <QAction>
#include <QToolButton>

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : TF_PesquisaGlobal5(parent)
{
    setObjectName(QStringLiteral("TF_PesquisaGlobal2"));
    // Needed because the base constructor has already set its own texts.
    retranslateUi();
}

void TF_PesquisaGlobal2::retranslateUi()
{
    TF_PesquisaGlobal5::retranslateUi();
    B_Localiza->setText(tr("&Pesquisar"));
    Localizar1->setText(tr("&Pesquisar"));
}

// DefaultOperator counts in this order, so 1 means "Contendo" here but "Iniciado" in the base
// class.
QStringList TF_PesquisaGlobal2::operatorList() const
{
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
            QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
            QStringLiteral(">="), QStringLiteral("<>")};
}
