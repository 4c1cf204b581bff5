#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The host's half of the session hand-off: its connection parameters as "*BDE*" rows of
// torva.torva_session, written on its own connection just before it calls DBSync.
namespace HostSession {

// Replaces the host's "*BDE*" rows by one row per parameter plus LANGUAGE and
// DEFAULT COMPANY, numbered in order. Passwords are never written. Returns false with the
// driver's text in *error when a statement fails.
bool writeRows(QSqlDatabase &connection, const QStringList &params, int language, int company,
               QString *error);

} // namespace HostSession
