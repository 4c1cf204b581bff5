// torva-screenshots DIR: draws the windows that exist offscreen and saves them as PNG files
// for the README. Nothing here touches a database or a device.

#include "HostMainWindow.h"
#include "TorvaLibrary.h"
#include "framework/MensagemPadrao.h"

#include "LinhaDeComando.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextStream>

namespace {

bool save(QWidget &window, const QDir &dir, const QString &name)
{
    window.show();
    QApplication::processEvents();
    const QString path = dir.filePath(name);
    const bool ok = window.grab().save(path);
    QTextStream(stdout) << (ok ? "saved " : "could not save ") << path << Qt::endl;
    window.hide();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // The command line first: --help and --version need no display and make no folder.
    QCoreApplication::setApplicationName(QStringLiteral("torva-screenshots"));
    QCommandLineParser parser;
    LinhaDeComando::preparar(parser, QStringLiteral("Draws the host's and the message window"));
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("Folder for the pictures"));
    const int resposta = LinhaDeComando::responder(parser, LinhaDeComando::argumentos(argc, argv));
    if (resposta >= 0)
        return resposta;
    if (parser.positionalArguments().size() != 1) {
        QTextStream(stderr) << "usage: torva-screenshots DIR" << Qt::endl;
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QDir dir(parser.positionalArguments().constFirst());
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;

    bool ok = true;

    // The host's window with its menus; the library is not loaded, nothing is called.
    TorvaLibrary library;
    HostMainWindow host(library, [](int) { return true; }, 1);
    host.resize(640, 360);
    ok &= save(host, dir, QStringLiteral("torva-host.png"));

    // The operator's message window as the label generator shows it.
    TF_MensagemPadrao message;
    message.lblMsg->setText(QStringLiteral("ATENÇÃO! Layout de etiqueta não localizado."));
    QFont font = message.lblMsg->font();
    font.setPointSize(20);
    message.lblMsg->setFont(font);
    message.btnSim->hide();
    message.btnNao->hide();
    ok &= save(message, dir, QStringLiteral("mensagem-padrao.png"));

    return ok ? 0 : 1;
}
