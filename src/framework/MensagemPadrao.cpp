/*
 * Shows a modal message window with an optional error sound. ExibeMensagemPadrao prepares the
 * text, font, buttons and sound flag, then hands the window to DialogService. Once it is shown,
 * showEvent plays the sound through TSomErro, whose file name was settled when the window was
 * constructed.
 */
#include "MensagemPadrao.h"

#include "framework/DialogService.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

TSomErro::TSomErro() : FileName(arquivoConfigurado())
{
}

QString TSomErro::arquivoConfigurado()
{
    // A value set here wins over the ini file without a check that the file exists; Tocar makes
    // that check.
    const QString ambiente = qEnvironmentVariable("TORVA_ERROR_SOUND");
    if (!ambiente.isEmpty())
        return ambiente;
    const QString ini =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("torvapcp.ini"));
    // Without the ini file the name stays empty, which Tocar answers with the beep.
    if (!QFileInfo::exists(ini))
        return {};
    return QSettings(ini, QSettings::IniFormat).value(QStringLiteral("sound/error")).toString();
}

TSomErro::Resultado TSomErro::Tocar() const
{
    if (!FileName.isEmpty() && QFileInfo(FileName).isFile()) {
        for (const char *player : {"paplay", "aplay"}) {
            const QString programa = QStandardPaths::findExecutable(QString::fromLatin1(player));
            // startDetached reports only that the player was launched, so Arquivo does not mean
            // the sound was heard. A player that is absent or fails to start passes the turn to
            // the next.
            if (!programa.isEmpty()
                && QProcess::startDetached(programa, {QStringLiteral("-q"), FileName}))
                return Resultado::Arquivo;
        }
    }
    QApplication::beep();
    return Resultado::Beep;
}

TF_MensagemPadrao::TF_MensagemPadrao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_MensagemPadrao"));
    setWindowTitle(tr("Mensagem"));
    // CustomizeWindowHint turns off the default title bar hints, so only the title is asked for
    // and no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowStaysOnTopHint);
    setMinimumSize(600, 250);

    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    // Keeps QLabel from taking a message that contains tags for rich text.
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    btnOk = new QPushButton(tr("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnSim = new QPushButton(tr("&Sim"), this);
    btnSim->setObjectName(QStringLiteral("btnSim"));
    btnNao = new QPushButton(tr("&Não"), this);
    btnNao->setObjectName(QStringLiteral("btnNao"));
    // The three buttons close with DialogService values, so the result of execDialog reads like an
    // answer from messageBox.
    connect(btnOk, &QPushButton::clicked, this, [this]() { done(DialogService::Ok); });
    connect(btnSim, &QPushButton::clicked, this, [this]() { done(DialogService::Yes); });
    connect(btnNao, &QPushButton::clicked, this, [this]() { done(DialogService::No); });

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnSim);
    botoes->addWidget(btnNao);
    botoes->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblMsg, 1);
    layout->addLayout(botoes);
}

void TF_MensagemPadrao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!DisparaSomErro)
        return;
    try {
        m_ultimoSom = PlayerErro.Tocar();
        m_somTocado = true;
    } catch (...) {
        // a sound problem never keeps the message from the operator
    }
    // Handles pending events before the show returns; without the sound, the return above skips
    // this too.
    QCoreApplication::processEvents();
}

void ExibeMensagemPadrao(const QString &texto, int tamanhoFonte, bool disparaSomErro)
{
    TF_MensagemPadrao janela;
    // Messages separate their lines with carriage returns.
    QString mostrado = texto.trimmed();
    // The pair must go first: replacing single carriage returns before it would turn "\r\n" into
    // two line breaks. "A\r\nB\rC" ends as three lines.
    mostrado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    mostrado.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    janela.lblMsg->setText(mostrado);
    QFont fonte = janela.lblMsg->font();
    // setPointSize needs a positive size, so zero or less keeps the label's own.
    fonte.setPointSize(tamanhoFonte > 0 ? tamanhoFonte : fonte.pointSize());
    fonte.setBold(true);
    janela.lblMsg->setFont(fonte);
    janela.btnSim->setVisible(false);
    janela.btnNao->setVisible(false);
    // Must be set before execDialog, because showEvent reads it as the window appears.
    janela.DisparaSomErro = disparaSomErro;
    DialogService::instance().execDialog(janela);
}
