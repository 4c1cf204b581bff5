#pragma once

#include <QString>
#include <QStringList>

// What the host was asked to do on its command line.
struct HostOptions
{
    QStringList connectionParams; // "NAME=value" lines for Database::openQtConnection
    QString password;             // kept apart: never written to the session table
    bool initDb = false;
    bool demo = false;
    bool quitAfterInit = false;
    int language = 1;
    int company = 1;
    QString error; // set when the command line could not be used

    // --db sqlite:PATH | postgresql://user:pass@host:port/dbname, --init-db, --demo,
    // --language N, --company N, --quit-after-init.
    static HostOptions parse(const QStringList &arguments);
    // The connection parameters for a --db text; empty with an error text when it is not one.
    static QStringList paramsForUrl(const QString &url, QString *password, QString *error);
};
