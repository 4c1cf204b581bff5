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

// The sign-in form a browser gets with a 401 when the board asks for a token.
QByteArray paginaDeEntrada();

} // namespace RecursosQuadro
