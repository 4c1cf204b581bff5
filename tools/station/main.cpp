// torva-station: the automated production station without its window, for one line.
//
//   torva-station --db sqlite:PATH|postgresql://user@host:port/db [--password-file FILE]
//                 --line ID [--date YYYY-MM-DD] [--station NAME] [--company N]
//
//   torva-station reprint --db ... --box NUMBER --reason N [--station NAME] [--company N]
//
// Monitor lines go to standard output. SIGINT or SIGTERM stops it as the Stop button does
// (the box in hand finishes) and it exits 0; a start the station refuses for its
// configuration prints the station's message and exits 1; a device that is away at the start
// or at the PLC link's renewal (the PLC off, the conveyor's port taken) is waited for, never
// exit 1; an unexpected error that ends the station exits 3.
// reprint prints the box's label again and exits 0, or says why not and exits 4 (no such
// box), 5 (a refused row, a box without a number, a reversed box), 6 (no such reason), 7 (the
// user has no right to reprint) or 8 (the print failed).

#include "ComandoReimpressao.h"
#include "ConsoleDialogService.h"
#include "LinhaDeComando.h"
#include "OpcoesEstacao.h"
#include "ServicoEstacao.h"
#include "SinaisParada.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "framework/TerminalName.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("torva-station"));
    QTextStream err(stderr);
    // The command line first: a refused one touches nothing.
    const OpcoesEstacao opcoes = OpcoesEstacao::ler(LinhaDeComando::argumentos(argc, argv));
    if (opcoes.saida >= 0)
        return opcoes.saida;
    if (!opcoes.erro.isEmpty()) {
        err << "torva-station: " << opcoes.erro << Qt::endl;
        return 2;
    }
    // Worker connections find the password where this one does; only its path travels.
    if (!opcoes.arquivoSenha.isEmpty())
        qputenv("PGPASSFILE", QFile::encodeName(opcoes.arquivoSenha));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
        if (opcoes.reimprimir) {
            try {
                codigo = ComandoReimpressao::executar(*db, opcoes.caixa, opcoes.motivo,
                                                      NomeTerminal());
            } catch (const DbError &e) {
                err << "torva-station: " << e.message() << Qt::endl;
                codigo = 2;
            }
            DialogService::install(nullptr);
            return codigo;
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
