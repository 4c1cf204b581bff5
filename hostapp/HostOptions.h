#pragma once

#include <QString>
#include <QStringList>

// What the host was asked to do on its command line.
//
// No password is ever taken on the command line (every local user reads it with ps): a
// PostgreSQL password comes from a password file in the ~/.pgpass format, named with
// --password-file or found where the client library looks by itself (PGPASSFILE, ~/.pgpass,
// a service of PGSERVICEFILE / ~/.pg_service.conf).
class QCommandLineParser;

struct HostOptions
{
    QString databaseUrl;          // the --db text, as handed to torva-dbinit
    QStringList connectionParams; // "NAME=value" lines, never with a password
    QString passwordFile;         // --password-file, checked; empty when not given
    bool initDb = false;
    bool demo = false;
    bool roles = false;     // torva-dbinit --roles: the PostgreSQL roles after the schema
    QString backupFolder;   // torva-dbinit --backup DIR: an online copy of an SQLite database
    bool quitAfterInit = false;
    int language = 1;
    int company = 1;
    QString error; // set when the command line could not be used
    // 0 or more: the program ends at once with this code (help or version printed, or a
    // mistake the parser printed itself).
    int exitCode = -1;

    // torva-host opens sqlite:torva.db unless told otherwise; torva-dbinit is always told.
    enum class Program { Host, DbInit };

    // --db sqlite:PATH | postgresql://user@host:port/dbname, --password-file FILE, --init-db,
    // --demo, --language N, --company N, --quit-after-init, --help, --version. Reads only the
    // arguments: call it before any application object, so nothing needs a display.
    static HostOptions parse(const QStringList &arguments, Program program = Program::Host);
    // Refuses an embedded database file that does not exist: opening it would create empty
    // files. Empty for a server or an existing file.
    static QString missingDatabase(const QStringList &params);
    // The connection parameters for a --db text; empty with an error text when it is not one
    // or when it holds a password. *password is always left empty (kept for callers that
    // still pass one).
    static QStringList paramsForUrl(const QString &url, QString *password, QString *error);
    // A password file the client library may read: a regular file that only its owner can
    // read or write. Empty when it is fit, otherwise why not.
    static QString passwordFileProblem(const QString &path);
    // A tool's --db and --password-file options read together: the parameter lines and the
    // password file's absolute path (left empty when the option is not given). False with
    // *error set when either cannot be used.
    static bool connectionOptions(const QCommandLineParser &parser, QStringList &params,
                                  QString &passwordFile, QString *error);

    // Makes the client library of this process (and of its children) read the password
    // file; the environment carries its path only, never the password.
    void usePasswordFile() const;
};
