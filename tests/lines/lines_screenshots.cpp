// Not a test: the line list and each tab of the line editor over the demo plant (a temporary
// SQLite database), drawn offscreen and saved as PNG files for the README.
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/DialogService.h"
#include "framework/LibrarySettings.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "lines/TF_LinhaProducao.h"
#include "lines/TF_LinhaProducaoDetalhe.h"

#include "LinhaDeComando.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QDir outDir;
bool allSaved = true;

void save(QWidget &window, const QString &name)
{
    const QString path = outDir.filePath(name);
    const bool ok = window.grab().save(path);
    QTextStream(stdout) << (ok ? "saved " : "could not save ") << path << Qt::endl;
    allSaved &= ok;
}

} // namespace

int main(int argc, char **argv)
{
    // The command line first: --help and --version need no display and make no folder.
    QCoreApplication::setApplicationName(QStringLiteral("lines-screenshots"));
    QCommandLineParser parser;
    LinhaDeComando::preparar(parser, QStringLiteral("Draws the line windows for the README"));
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("Folder for the pictures"));
    const int resposta = LinhaDeComando::responder(parser, LinhaDeComando::argumentos(argc, argv));
    if (resposta >= 0)
        return resposta;
    if (parser.positionalArguments().size() != 1) {
        QTextStream(stderr) << "usage: lines-screenshots DIR" << Qt::endl;
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    outDir = QDir(parser.positionalArguments().constFirst());
    if (!outDir.mkpath(QStringLiteral(".")))
        return 1;
    LibrarySettings::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    QTemporaryDir dir;
    try {
        Database db(QStringLiteral("Data_Base"));
        db.setParams({QStringLiteral("BACKEND=sqlite"),
                      QStringLiteral("DATABASE=") + dir.filePath(QStringLiteral("demo.db"))});
        db.open();
        SchemaInstaller::install(db);
        SchemaInstaller::loadDemo(db);

        TF_LinhaProducao list;
        list.show();
        save(list, QStringLiteral("linhas-lista.png"));

        // The serial line of the demo plant, with its users and automation settings.
        list.MainTable->locate({QStringLiteral("ID_LINHA_PRODUCAO")}, {905});
        list.MainTable->edit();
        TF_LinhaProducaoDetalhe &editor = *list.F_Detalhe;
        editor.MainTable = list.MainTable;
        editor.show();
        editor.OnShow();
        const QStringList nomes{QStringLiteral("geral"),       QStringLiteral("materia-prima"),
                                QStringLiteral("processos"),   QStringLiteral("lote-abate"),
                                QStringLiteral("usuarios"),    QStringLiteral("contabilidade"),
                                QStringLiteral("indicadores"), QStringLiteral("api"),
                                QStringLiteral("automacao")};
        for (int i = 0; i < editor.pcLinha->count(); ++i) {
            editor.pcLinha->setTabVisible(i, true);
            editor.pcLinha->setCurrentIndex(i);
            save(editor, QStringLiteral("linhas-editor-%1.png").arg(nomes.value(i)));
        }
        editor.hide();
        list.MainTable->cancel();

        // The processes of the demo plant are on the manual line of the second company.
        list.MainTable->locate({QStringLiteral("ID_LINHA_PRODUCAO")}, {906});
        list.MainTable->edit();
        editor.show();
        editor.OnShow();
        editor.pcLinha->setTabVisible(2, true);
        editor.pcLinha->setCurrentIndex(2);
        save(editor, QStringLiteral("linhas-editor-processos.png"));
        editor.hide();
        list.MainTable->cancel();
    } catch (const DbError &e) {
        QTextStream(stderr) << e.message() << "\n" << e.statement() << Qt::endl;
        return 1;
    }
    return allSaved ? 0 : 1;
}
