#include "HostOptions.h"

#include <QCommandLineParser>
#include <QDir>
#include <QUrl>

QStringList HostOptions::paramsForUrl(const QString &text, QString *password, QString *error)
{
    if (text.startsWith(QLatin1String("sqlite:"))) {
        const QString path = text.mid(7);
        if (path.isEmpty()) {
            *error = QStringLiteral("sqlite: needs a file path");
            return {};
        }
        return {QStringLiteral("BACKEND=sqlite"),
                QStringLiteral("DATABASE=") + QDir::current().absoluteFilePath(path)};
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("postgresql")
                           && url.scheme() != QLatin1String("postgres"))) {
        *error = QStringLiteral("--db takes sqlite:PATH or postgresql://user:pass@host:port/db");
        return {};
    }
    const QString name = url.path().mid(1);
    *password = url.password();
    return {QStringLiteral("BACKEND=postgres"),
            QStringLiteral("SERVER NAME=") + url.host(),
            QStringLiteral("PORT=") + QString::number(url.port(5432)),
            QStringLiteral("USER NAME=") + url.userName(),
            QStringLiteral("DATABASE=") + (name.isEmpty() ? QStringLiteral("postgres") : name)};
}

HostOptions HostOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Host program of the production module"));
    parser.addHelpOption();
    const QCommandLineOption db(
        QStringLiteral("db"), QStringLiteral("sqlite:PATH or postgresql://user:pass@host:port/db"),
        QStringLiteral("url"), QStringLiteral("sqlite:torva.db"));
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
    parser.addOptions({db, initDb, demo, language, company, quit});

    HostOptions options;
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    options.connectionParams =
        paramsForUrl(parser.value(db), &options.password, &options.error);
    options.initDb = parser.isSet(initDb);
    options.demo = parser.isSet(demo);
    options.quitAfterInit = parser.isSet(quit);
    bool ok = false;
    options.language = parser.value(language).toInt(&ok);
    if (!ok)
        options.language = 1;
    options.company = parser.value(company).toInt(&ok);
    if (!ok)
        options.company = 1;
    return options;
}
