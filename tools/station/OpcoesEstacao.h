#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The headless station's command line:
//   torva-station --db sqlite:PATH|postgresql://... --line ID [--date YYYY-MM-DD]
//                 [--station NAME] [--company N]
struct OpcoesEstacao
{
    QStringList parametrosConexao; // "NAME=value" lines of the database
    QString senha;
    int linha = -1;
    QDate data;                    // invalid: the server's date
    QString estacao;               // empty: the terminal's name
    int empresa = 1;
    QString erro;

    static OpcoesEstacao ler(const QStringList &argumentos);
};
