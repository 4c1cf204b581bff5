#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The headless station's command line:
//   torva-station --db sqlite:PATH|postgresql://user@host:port/db [--password-file FILE]
//                 --line ID [--date YYYY-MM-DD] [--station NAME] [--company N]
// or, to print a recorded box's label again:
//   torva-station reprint --db ... [--password-file FILE] --box NUMBER --reason N
//                 [--station NAME] [--company N]
struct OpcoesEstacao
{
    QStringList parametrosConexao; // "NAME=value" lines of the database
    QString senha;
    QString arquivoSenha;          // --password-file, checked; empty when not given
    int linha = -1;
    QDate data;                    // invalid: the server's date
    QString estacao;               // empty: the terminal's name
    int empresa = 1;
    bool reimprimir = false;       // the "reprint" command
    QString caixa;                 // --box: the box number, or its pre-label's number
    qint64 motivo = 0;             // --reason: key of the second copy's reason
    QString erro;
    int saida = -1;                // 0 or more: end at once with it (help, version...)

    // Reads only the arguments: call it before any application object.
    static OpcoesEstacao ler(const QStringList &argumentos);
};
