#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The host's own database connection, opened with Qt SQL alone: the host links nothing of
// the library's data layer, so only the library's copy of it lives in the process. The
// library prepares the connection for itself when DBSync attaches to it.
namespace HostConnection {

// Opens the connection for the "NAME=value" parameters (BACKEND, DATABASE, SERVER NAME, PORT,
// USER NAME). On SQLite the session schema's file is attached beside the main one, where the
// session rows go; PostgreSQL reads the password where its client library looks for it.
// Returns an invalid connection with the reason in *error when it cannot be opened.
QSqlDatabase open(const QStringList &params, const QString &connectionName, QString *error);

} // namespace HostConnection
