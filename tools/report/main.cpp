// torva-report: the system's reports without a window.
//
//   torva-report shift --db sqlite:PATH|postgresql://user@host:port/db [--password-file FILE]
//                      --line ID --date YYYY-MM-DD --pdf FILE
//
// Exit codes: 0 the PDF is written; 2 the command line cannot be used (nothing touched);
// 1 the report could not be made (no such line, the database refused, the file could not be
// written: nothing is left under the PDF's name).

#include "LinhaDeComando.h"
#include "OpcoesRelatorio.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "host/serverobjects/ServerObjects.h"
#include "shiftreport/RelatorioTurno.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("torva-report"));
    QTextStream err(stderr);
    // The command line first: a refused one touches nothing.
    const OpcoesRelatorio opcoes = OpcoesRelatorio::ler(LinhaDeComando::argumentos(argc, argv));
    if (opcoes.saida >= 0)
        return opcoes.saida;
    if (!opcoes.erro.isEmpty()) {
        err << "torva-report: " << opcoes.erro << Qt::endl;
        return 2;
    }
    if (!opcoes.arquivoSenha.isEmpty())
        qputenv("PGPASSFILE", QFile::encodeName(opcoes.arquivoSenha));
    // Fonts for the PDF need a GUI application, never a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ServerObjects::registerSqliteFunctions();
    try {
        Database db(QStringLiteral("Data_Base"));
        db.setParams(opcoes.parametrosConexao);
        db.open();
        RelatorioTurno::gravarPdf(db, Turno{opcoes.linha, opcoes.data}, opcoes.pdf);
    } catch (const DbError &e) {
        err << "torva-report: " << e.message() << Qt::endl;
        return 1;
    } catch (const std::exception &e) {
        err << "torva-report: " << QString::fromStdString(e.what()) << Qt::endl;
        return 1;
    }
    return 0;
}
