#pragma once

#include <QByteArray>
#include <QString>

// The page's files, embedded in the program. A URL path is looked up in a fixed table of
// names; nothing is ever read from a path built out of the URL.
namespace RecursosQuadro {

struct Recurso
{
    QByteArray conteudo;
    QByteArray tipo; // Content-Type
};

// The file for an exact URL path ("/", "/board.js"...); an empty content when none.
Recurso doCaminho(const QString &caminho);

// "pt", "es" or "en": the first of them an Accept-Language header names; "pt" when none.
QString idiomaDoPedido(const QByteArray &acceptLanguage);

// The sign-in form a browser gets with a 401 when the board asks for a token, in the
// request's language, with a warning when one is named ("tokenErrado", "muitasTentativas"
// with its seconds).
QByteArray paginaDeEntrada(const QByteArray &acceptLanguage, const QString &aviso = {},
                           int segundos = 0);

} // namespace RecursosQuadro
