#pragma once

#include <QSqlDatabase>
#include <QSqlError>

// What every new PostgreSQL connection of this layer gets.
namespace PostgresConnectionSetup {

// Connection options: a time-out for a server that accepts and never answers (seconds given,
// 10 when empty or not a number) and TCP keepalives, so a dead server or network is noticed
// on an idle connection too.
QString connectOptions(const QString &timeoutSeconds);

// Options for several servers ("SERVER NAME" db1,db2 with "PORT" 5432,5433 or one port for
// all): the client library tries them in turn and keeps the first that takes writes, so the
// next connection after a failover reaches the promoted standby. Empty for one server, whose
// port is set on the connection itself.
QString serverListOptions(const QString &hosts, const QString &ports);

// The session's time zone set to the station's.
void apply(QSqlDatabase &db);

// No parallel plans on a connection this layer opens itself. Its statements read a day or a
// few rows through an index, many stations on one server: starting worker processes costs
// more than such a statement (a line's shift totals: 17 ms serial, 60 to 80 ms with two
// workers on a two-core server) and takes them from the other clients. A host's connection
// attached to this layer keeps the host's setting.
void preferSerialPlans(QSqlDatabase &db);

// A failure that means the connection itself is gone: connection exceptions (class 08), the
// server shutting down or ending the backend (57P01-57P03), or an error with no SQLSTATE at
// all (the client library's own) after which a trivial statement fails too.
bool connectionLost(QSqlDatabase &db, const QSqlError &error);

} // namespace PostgresConnectionSetup
