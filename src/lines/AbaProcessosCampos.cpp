#include "AbaProcessosCampos.h"

#include "framework/search/TF_PesquisaGlobal5.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

CampoPesquisa::CampoPesquisa(const QString &nome, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(nome);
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
    descricao->setObjectName(QStringLiteral("edtDescricao") + nome);
    descricao->setReadOnly(true);
    descricao->setFocusPolicy(Qt::NoFocus);
    h->addWidget(edit);
    h->addWidget(botao);
    h->addWidget(descricao, 1);
    edit->installEventFilter(this);
    connect(botao, &QToolButton::clicked, this, [this] {
        if (OnPesquisa)
            OnPesquisa();
    });
}

bool CampoPesquisa::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        if (botao->isEnabled())
            botao->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

ComboPesagem::ComboPesagem(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    addItems({QStringLiteral("AUTOMÁTICA"), QStringLiteral("MANUAL")});
    m_link.refresh = [this] {
        m_refreshing = true;
        const Field *f = m_link.field();
        setEditText(f ? f->asString().toUpper() : QString());
        m_refreshing = false;
    };
    connect(this, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (m_refreshing)
            return;
        const QString upper = text.toUpper();
        if (upper != text) {
            m_refreshing = true;
            setEditText(upper);
            m_refreshing = false;
        }
        m_link.write(upper.isEmpty() ? QVariant() : QVariant(upper));
    });
}

void ComboPesagem::setDataField(Query *dataset, const QString &fieldName)
{
    m_link.bind(dataset, fieldName);
}

QVariant abrePesquisa(const QString &sql, int campoResultado, int campoPadrao,
                      int operadorPadrao)
{
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    return F_PesquisaGlobal5->Open(sql, campoResultado, campoPadrao, operadorPadrao,
                                   pgStyle::pgWordSearch);
}
