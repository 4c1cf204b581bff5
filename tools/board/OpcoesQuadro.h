#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

// The board's command line:
//   torva-board --db sqlite:PATH|postgresql://user@host:port/db [--password-file FILE]
//               [--listen ADDRESS:PORT] [--token-file FILE] [--company N]
//               [--tls-cert FILE --tls-key FILE]
//   torva-board --new-token FILE
struct OpcoesQuadro
{
    QStringList parametrosConexao; // "NAME=value" lines of the database
    QString arquivoSenha;          // --password-file, checked; empty when not given
    QHostAddress endereco = QHostAddress::LocalHost;
    quint16 porta = 8470;
    QString arquivoToken;          // empty: no token asked
    QString arquivoNovoToken;      // --new-token: make a token there and end
    QString certificadoTls;        // --tls-cert and --tls-key: HTTPS; both empty: plain HTTP
    QString chaveTls;
    int empresa = 1;
    QString erro;
    int saida = -1;                // 0 or more: end at once with it (help, version...)

    // Reads only the arguments: call it before any application object.
    static OpcoesQuadro ler(const QStringList &argumentos);
};
