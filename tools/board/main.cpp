// torva-board: the plant's lines live in a browser, read-only.

#include "OpcoesQuadro.h"
#include "ServicoQuadro.h"

#include "LinhaDeComando.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("torva-board"));
    const OpcoesQuadro opcoes = OpcoesQuadro::ler(LinhaDeComando::argumentos(argc, argv));
    if (opcoes.saida >= 0)
        return opcoes.saida;
    if (!opcoes.arquivoNovoToken.isEmpty()) {
        QCoreApplication app(argc, argv);
        ServicoQuadro::instalarTraducao();
        return ServicoQuadro::criarToken(opcoes.arquivoNovoToken);
    }
    if (!opcoes.erro.isEmpty()) {
        std::fprintf(stderr, "%s\n", opcoes.erro.toLocal8Bit().constData());
        return 2;
    }
    if (!opcoes.arquivoSenha.isEmpty())
        qputenv("PGPASSFILE", opcoes.arquivoSenha.toLocal8Bit());
    // A page that goes away mid-write must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    ServicoQuadro::instalarTraducao();
    return ServicoQuadro::executar(opcoes);
}
