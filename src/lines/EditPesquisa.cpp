/*
 * Lays out a code edit, a search button and a description in one row, and leads both the click and
 * F3 to the OnPesquisa callback. pesquisaGlobal() stands apart from the widget: it creates the
 * shared search dialog on the first call and reuses it afterwards.
 */
#include "lines/EditPesquisa.h"

#include "framework/search/TF_PesquisaGlobal5.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

EditPesquisa::EditPesquisa(const QString &nome, QWidget *parent)
    : QWidget(parent)
{
    // nome is the suffix of each object name: "Familia" gives cpFamilia, edtFamilia,
    // B_PesquisaFamilia and edtDescFamilia.
    setObjectName(QStringLiteral("cp") + nome);
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    edit = new TDBEdit(this);
    edit->setObjectName(QStringLiteral("edt") + nome);
    edit->setMaximumWidth(110);
    botao = new QToolButton(this);
    botao->setObjectName(QStringLiteral("B_Pesquisa") + nome);
    botao->setText(QStringLiteral("..."));
    botao->setFocusPolicy(Qt::NoFocus);
    descricao = new TDBEdit(this);
    descricao->setObjectName(QStringLiteral("edtDesc") + nome);
    descricao->setReadOnly(true);
    descricao->setFocusPolicy(Qt::NoFocus);
    h->addWidget(edit);
    h->addWidget(botao);
    h->addWidget(descricao, 1);
    edit->installEventFilter(this);
    // OnPesquisa is read at click time, so it may be set after construction.
    connect(botao, &QToolButton::clicked, this, [this] {
        if (OnPesquisa)
            OnPesquisa();
    });
}

bool EditPesquisa::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        if (botao->isEnabled())
            botao->click();
        // F3 is consumed even when the button is disabled, so the edit does not receive it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QVariant pesquisaGlobal(const QString &sql, int campoResultado, int campoPadrao,
                        int operadorPadrao)
{
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    return F_PesquisaGlobal5->Open(sql, campoResultado, campoPadrao, operadorPadrao,
                                   pgStyle::pgWordSearch);
}
