#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// torva-report's command line:
//   torva-report shift --db sqlite:PATH|postgresql://user@host:port/db [--password-file FILE]
//                      --line ID --date YYYY-MM-DD --pdf FILE
struct OpcoesRelatorio
{
    QStringList parametrosConexao; // "NAME=value" lines of the database, never a password
    QString arquivoSenha;          // --password-file, checked; empty when not given
    qint64 linha = -1;
    QDate data;
    QString pdf;
    QString erro;
    int saida = -1; // 0 or more: end at once with it (help, version, a parser's mistake)

    // Reads only the arguments: call it before any application object.
    static OpcoesRelatorio ler(const QStringList &argumentos);
};
