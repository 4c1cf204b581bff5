/*
 * Shows an exception to the user in a modal box built in code. Translate gets the technical text,
 * then either leaves accounting errors to their own window or stores the text, fills Memo1 with
 * the translated message and runs the dialog. textoTecnico reads both back for the clipboard, so
 * they have to be set before the dialog opens.
 */
#include "TF_Erro.h"

#include "DialogService.h"
#include "ErrorTranslation.h"
#include "db/Query.h"
#include "report/TF_ProcessarContabilizacaoInconsistencia.h"

#include <QEvent>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// The constructor does not set this; it stays null until a dialog is assigned.
TF_Erro *F_Erro = nullptr;

TF_Erro::TF_Erro(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_Erro"));
    setWindowTitle(tr("Mensagem"));
    // Without a frame there is no title bar or close button, so the OK button and Fechar1 both end
    // the dialog through accept.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto *outer = new QHBoxLayout(this);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image2"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    outer->addWidget(icon);
    auto *right = new QVBoxLayout;
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette navy = Memo1->palette();
    navy.setColor(QPalette::Text, QColor(0, 0, 128));
    navy.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(navy);
    // Replaces the editor's own context menu with the one built below.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    right->addWidget(Memo1, 1);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(tr("&OK"));
    SpeedButton1->setFixedSize(70, 26);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    right->addLayout(buttons);
    outer->addLayout(right, 1);
    resize(460, 200);

    auto *menu = new QMenu(this);
    CopiarInformacoesTecnicas1 = menu->addAction(tr("Copiar informações técnicas"));
    CopiarInformacoesTecnicas1->setObjectName(QStringLiteral("CopiarInformacoesTecnicas1"));
    Fechar1 = menu->addAction(tr("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    // Added to the dialog itself so that its Return shortcut works while the menu is closed.
    addAction(Fechar1);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &p) { menu->popup(Memo1->mapToGlobal(p)); });
    connect(CopiarInformacoesTecnicas1, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(textoTecnico()); });
    connect(Fechar1, &QAction::triggered, this, &QDialog::accept);
    connect(SpeedButton1, &QToolButton::clicked, this, &QDialog::accept);
}

void TF_Erro::retranslateUi()
{
    // Repeats the translated texts set in the constructor, so a new caption has to be added in
    // both places.
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    CopiarInformacoesTecnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::changeEvent(QEvent *event)
{
    // Made when the library loads, before the session's language is known.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

QString TF_Erro::textoTecnico() const
{
    return QStringList{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(),
                       QString(), QStringLiteral("****** Mensagem Técnica ******"),
                       sMensagemTecnica}
        .join(QLatin1Char('\n'));
}

void TF_Erro::Translate(const std::exception &E)
{
    const QString message = ErrorTranslation::mensagemTecnica(E);
    if (ErrorTranslation::isAccountingError(message)) {
        translateAccounting();
        return;
    }
    sMensagemTecnica = message;
    Memo1->setPlainText(ErrorTranslation::mensagemErro(message));
    DialogService::instance().execDialog(*this);
}

// gravaInconsistencia runs before the query is opened, and with no rows no window appears. Once it
// has returned, zeraInconsistencia runs exactly once on either path, and an exception goes on to
// the caller only after that.
void TF_Erro::translateAccounting()
{
    ErrorTranslation::gravaInconsistencia();
    try {
        // Local to the try block, so the window is destroyed before zeraInconsistencia runs, after
        // an exception too.
        TF_ProcessarContabilizacaoInconsistencia window;
        window.Q_Inconsistencia->open();
        if (!window.Q_Inconsistencia->isEmpty())
            DialogService::instance().execDialog(window);
    } catch (...) {
        ErrorTranslation::zeraInconsistencia();
        throw;
    }
    ErrorTranslation::zeraInconsistencia();
}
