/*
 * Reads the command lines of the host and of the schema creator into one HostOptions and checks
 * them before a database is opened. paramsForUrl turns the --db text into NAME=value lines,
 * passwordFileProblem checks the password file, and missingDatabase reports an SQLite file that
 * does not exist. parse ties them together and stops at the first problem; its caller must look at
 * exitCode first, then at error. usePasswordFile has to be called before a PostgreSQL connection
 * is opened.
 */
#include "HostOptions.h"

#include "LinhaDeComando.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <climits>

#include <sys/stat.h>

// Returns an empty list and sets *error on failure; on success *error is left as it was, so it
// should be empty beforehand. password is cleared and stays empty, since a URL that holds one is
// refused.
QStringList HostOptions::paramsForUrl(const QString &text, QString *password, QString *error)
{
    if (password)
        password->clear();
    if (text.startsWith(QLatin1String("sqlite:"))) {
        const QString path = text.mid(7);
        if (path.isEmpty()) {
            *error = QStringLiteral("sqlite: needs a file path");
            return {};
        }
        // The path is made absolute now, so a later change of directory does not matter:
        // sqlite:torva.db started in /srv/plant gives DATABASE=/srv/plant/torva.db.
        return {QStringLiteral("BACKEND=sqlite"),
                QStringLiteral("DATABASE=") + QDir::current().absoluteFilePath(path)};
    }
    // Several servers, as the client library writes them: postgresql://user@h1:p1,h2:p2/db.
    // A URL holds one host: the list is read here, the rest as a URL of one host.
    static const QRegularExpression serverList(
        QStringLiteral("^(postgres(?:ql)?://(?:[^@/]*@)?)([^/?#]*,[^/?#]*)(.*)$"));
    // Group 1 is the scheme and user, 2 the servers (matched only with a comma), 3 the rest from
    // the path on.
    if (const QRegularExpressionMatch m = serverList.match(text); m.hasMatch()) {
        // The two lists keep the same length, so the n-th port belongs to the n-th host:
        // op@a:5433,b gives a,b and 5433,5432.
        QStringList hosts, ports;
        for (const QString &server : m.captured(2).split(QLatin1Char(','))) {
            const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
            hosts << (colon < 0 ? server : server.left(colon));
            ports << (colon < 0 ? QStringLiteral("5432") : server.mid(colon + 1));
            // Catches an empty entry, as in h1,,h2.
            if (hosts.last().isEmpty()) {
                *error = QStringLiteral("--db lists a server without a name");
                return {};
            }
        }
        // The call goes one level deep, as a single host has no comma, and applies the checks on
        // user and database name; the full lists then replace the first host and port 5432. If it
        // fails, the empty list passes through with *error set.
        QStringList params = paramsForUrl(m.captured(1) + hosts.first() + m.captured(3),
                                          password, error);
        for (QString &line : params) {
            if (line.startsWith(QLatin1String("SERVER NAME=")))
                line = QStringLiteral("SERVER NAME=") + hosts.join(QLatin1Char(','));
            else if (line.startsWith(QLatin1String("PORT=")))
                line = QStringLiteral("PORT=") + ports.join(QLatin1Char(','));
        }
        return params;
    }
    // StrictMode rejects malformed text instead of repairing it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("postgresql")
                           && url.scheme() != QLatin1String("postgres"))) {
        *error = QStringLiteral("--db takes sqlite:PATH or postgresql://user@host:port/db "
                                "(or user@host1:port1,host2:port2 for a server and its standby)");
        return {};
    }
    if (!url.password().isEmpty()) {
        *error = QStringLiteral("--db must not hold a password (every local user can read the "
                                "command line): put it in a password file (--password-file, "
                                "~/.pgpass format)");
        return {};
    }
    // Drops the leading slash: /torva gives torva; no name means the database postgres.
    const QString name = url.path().mid(1);
    return {QStringLiteral("BACKEND=postgres"),
            QStringLiteral("SERVER NAME=") + url.host(),
            QStringLiteral("PORT=") + QString::number(url.port(5432)),
            QStringLiteral("USER NAME=") + url.userName(),
            QStringLiteral("DATABASE=") + (name.isEmpty() ? QStringLiteral("postgres") : name)};
}

// For a caller with its own parser, which must have the options db and password-file. passwordFile
// is written only if that option is set.
bool HostOptions::connectionOptions(const QCommandLineParser &parser, QStringList &params,
                                    QString &passwordFile, QString *error)
{
    QString password;
    params = paramsForUrl(parser.value(QStringLiteral("db")), &password, error);
    if (params.isEmpty())
        return false;
    if (!parser.isSet(QStringLiteral("password-file")))
        return true;
    passwordFile = QFileInfo(parser.value(QStringLiteral("password-file"))).absoluteFilePath();
    *error = passwordFileProblem(passwordFile);
    return error->isEmpty();
}

QString HostOptions::passwordFileProblem(const QString &path)
{
    // stat follows symbolic links, so the checks are on the file itself.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("password file %1 cannot be read").arg(path);
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("password file %1 is not a regular file").arg(path);
    // Any group or other bit is refused: 600 and 400 pass, 640 does not. The PostgreSQL client
    // library would ignore a file open to others, so it is refused here with a reason.
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        return QStringLiteral("password file %1 must be readable by its owner only "
                              "(chmod 600)")
            .arg(path);
    return {};
}

void HostOptions::usePasswordFile() const
{
    // The PostgreSQL client library reads PGPASSFILE when it connects; without the option the
    // variable is left alone and the library's own default holds.
    if (!passwordFile.isEmpty())
        qputenv("PGPASSFILE", QFile::encodeName(passwordFile));
}

QString HostOptions::missingDatabase(const QStringList &params)
{
    // SQLite creates a missing file when it opens it, so a mistyped path would give an empty
    // database. A server's database is not checked here.
    if (!params.contains(QStringLiteral("BACKEND=sqlite")))
        return {};
    for (const QString &line : params) {
        if (!line.startsWith(QLatin1String("DATABASE=")))
            continue;
        const QString path = line.mid(9);
        if (!QFileInfo::exists(path))
            return QStringLiteral("database %1 does not exist (torva-host --init-db creates it)")
                .arg(path);
    }
    return {};
}

HostOptions HostOptions::parse(const QStringList &arguments, Program program)
{
    QCommandLineParser parser;
    LinhaDeComando::preparar(parser,
                             program == Program::Host
                                 ? QStringLiteral("Host program of the production module")
                                 : QStringLiteral("Creates the schema of a plant database"));
    const QCommandLineOption db(
        QStringLiteral("db"), QStringLiteral("sqlite:PATH or postgresql://user@host:port/db"),
        QStringLiteral("url"),
        program == Program::Host ? QStringLiteral("sqlite:torva.db") : QString());
    const QCommandLineOption passwordFile(
        QStringLiteral("password-file"),
        QStringLiteral("PostgreSQL password file (~/.pgpass format, mode 600)"),
        QStringLiteral("file"));
    const QCommandLineOption initDb(QStringLiteral("init-db"),
                                    QStringLiteral("Create the schema and server objects"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Load the demo plant"));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("1 Portuguese, 2 Spanish, 3 English"),
                                      QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption company(QStringLiteral("company"),
                                     QStringLiteral("Company of the session"),
                                     QStringLiteral("code"), QStringLiteral("1"));
    const QCommandLineOption quit(QStringLiteral("quit-after-init"),
                                  QStringLiteral("Exit once the library is set up"));
    const QCommandLineOption roles(
        QStringLiteral("roles"),
        QStringLiteral("After the schema, the PostgreSQL roles: owner, station, office, report"));
    const QCommandLineOption backup(
        QStringLiteral("backup"),
        QStringLiteral("No schema work: an online copy of the SQLite database into the folder"),
        QStringLiteral("dir"));
    // The parser knows only the options added here, so the code below asks for an option only when
    // its program has it.
    if (program == Program::Host)
        parser.addOptions({db, passwordFile, initDb, demo, language, company, quit});
    else
        parser.addOptions({db, passwordFile, demo, roles, backup});

    HostOptions options;
    options.exitCode = LinhaDeComando::responder(parser, arguments);
    // 0 or more means the program should end now with this code.
    if (options.exitCode >= 0)
        return options;
    // The host has a default database, sqlite:torva.db; the schema creator must be told which one
    // to change.
    if (!parser.isSet(db) && program == Program::DbInit) {
        options.error = QStringLiteral("--db is required: sqlite:PATH or "
                                       "postgresql://user@host:port/db");
        return options;
    }
    options.databaseUrl = parser.value(db);
    options.connectionParams = paramsForUrl(options.databaseUrl, nullptr, &options.error);
    if (!options.error.isEmpty())
        return options;
    if (parser.isSet(passwordFile)) {
        options.passwordFile = QFileInfo(parser.value(passwordFile)).absoluteFilePath();
        options.error = passwordFileProblem(options.passwordFile);
        if (!options.error.isEmpty())
            return options;
    }
    // Always true for the schema creator, which is also why it skips the missing-file check at the
    // end.
    options.initDb = program == Program::DbInit || parser.isSet(initDb);
    options.demo = parser.isSet(demo);
    if (program == Program::DbInit) {
        options.roles = parser.isSet(roles);
        options.backupFolder = parser.value(backup);
        if (options.roles && !options.backupFolder.isEmpty()) {
            options.error = QStringLiteral("--roles and --backup are separate runs");
            return options;
        }
    }
    options.quitAfterInit = program == Program::Host && parser.isSet(quit);
    if (program == Program::Host) {
        // Filled by lerInteiro and used only after it has returned true.
        qint64 value = 1;
        if (!LinhaDeComando::lerInteiro(parser.value(language), 1, 3, value)) {
            options.error = LinhaDeComando::foraDaFaixa(QStringLiteral("language"), 1, 3,
                                                        parser.value(language));
            return options;
        }
        options.language = int(value);
        if (!LinhaDeComando::lerInteiro(parser.value(company), 1, INT_MAX, value)) {
            options.error = LinhaDeComando::foraDaFaixa(QStringLiteral("company"), 1, INT_MAX,
                                                        parser.value(company));
            return options;
        }
        options.company = int(value);
    }
    // Only the schema's creation may make the database file.
    if (!options.initDb)
        options.error = missingDatabase(options.connectionParams);
    return options;
}
