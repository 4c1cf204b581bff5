// torva-station: the automated production station without its window, for one line.
//
//   torva-station --db sqlite:PATH|postgresql://... --line ID [--date YYYY-MM-DD]
//                 [--station NAME] [--company N]
//
// Monitor lines go to standard output. SIGINT or SIGTERM stops it as the Stop button does
// (the box in hand finishes) and it exits 0; a start the station refuses prints the
// station's message and exits 1; an unexpected error that ends the station exits 3.

#include "ConsoleDialogService.h"
#include "OpcoesEstacao.h"
#include "ServicoEstacao.h"
#include "SinaisParada.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "framework/TerminalName.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("torva-station"));
    QTextStream err(stderr);

    const OpcoesEstacao opcoes = OpcoesEstacao::ler(QApplication::arguments());
    if (!opcoes.erro.isEmpty()) {
        err << "torva-station: " << opcoes.erro << Qt::endl;
        return 2;
    }
    // The station's name is the terminal's unless given.
    if (!opcoes.estacao.isEmpty())
        qputenv("ClientName", opcoes.estacao.toUtf8());

    ConsoleDialogService dialogos;
    DialogService::install(&dialogos);
    int codigo = 0;
    {
        std::unique_ptr<Database> db;
        try {
            db = ServicoEstacao::abrirBanco(opcoes.parametrosConexao, opcoes.senha, opcoes.empresa);
        } catch (const DbError &e) {
            err << "torva-station: cannot open the database: " << e.message() << Qt::endl;
            DialogService::install(nullptr);
            return 2;
        }
        ServicoEstacao servico(*db);
        SinaisParada sinais;
        QObject::connect(&sinais, &SinaisParada::pedidoParada, &servico, &ServicoEstacao::parar);
        QObject::connect(&servico, &ServicoEstacao::encerrado, &app, [](int c) { QApplication::exit(c); });
        bool iniciou = false;
        try {
            iniciou = servico.iniciar(opcoes.linha, opcoes.data, NomeTerminal());
        } catch (const DbError &e) {
            err << "torva-station: " << e.message() << Qt::endl;
            DialogService::install(nullptr);
            return 2;
        }
        if (!iniciou) {
            err << "torva-station: " << servico.mensagem() << Qt::endl;
            codigo = 1;
        } else {
            codigo = app.exec();
        }
    }
    DialogService::install(nullptr);
    return codigo;
}
