#pragma once

#include <QDateTime>
#include <QString>

// Small questions to the database server of the session.

// The database user of the session.
QString UsuarioBanco();

// The server's current date and time: the system's "now".
QDateTime DataHoraServidor();

// Next value of a sequence ("torva_pcp.sq_linha_producao"; blanks around it are ignored).
// Any failure, a malformed name included, raises "Sequence <name> não existe!".
double ProximoSequencial(const QString &sequencia);
