// torva-host end to end: creates the schema, hands the session over to the library it loads
// from its own folder and exits after set-up.

#include "TestDatabase.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QProcess>
#include <QTest>
#include <QUrl>

class TestHostApp : public QObject
{
    Q_OBJECT

private slots:
    void initDb_handsSessionOverAndExits_data();
    void initDb_handsSessionOverAndExits();
    void badDatabaseUrl_isRefused();

private:
    QString dbArgument(const QStringList &params) const;
};

QString TestHostApp::dbArgument(const QStringList &params) const
{
    auto value = [&](const QString &name) {
        for (const QString &line : params) {
            if (line.startsWith(name + QLatin1Char('=')))
                return line.mid(name.size() + 1);
        }
        return QString();
    };
    if (value("BACKEND") == QLatin1String("sqlite"))
        return QStringLiteral("sqlite:") + value("DATABASE");
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setHost(value("SERVER NAME"));
    url.setPort(value("PORT").toInt());
    url.setUserName(value("USER NAME"));
    url.setPassword(value("PASSWORD"));
    url.setPath(QLatin1Char('/') + value("DATABASE"));
    return url.toString();
}

void TestHostApp::initDb_handsSessionOverAndExits_data()
{
    QTest::addColumn<bool>("demo");
    QTest::newRow("schema only") << false;
    QTest::newRow("demo plant") << true;
}

void TestHostApp::initDb_handsSessionOverAndExits()
{
    QFETCH(bool, demo);
    auto db = TestDatabase::create(QStringLiteral("hostapp"));
    if (!db)
        return;
    QStringList arguments = {"--db", dbArgument(db->params()), "--init-db", "--language", "3",
                             "--quit-after-init"};
    if (demo)
        arguments << "--demo";
    QProcess host;
    host.setProgram(QStringLiteral(TORVA_HOST_PATH));
    host.setArguments(arguments);
    host.start();
    QVERIFY(host.waitForFinished(120000));
    const QString errors = QString::fromUtf8(host.readAllStandardError());
    QVERIFY2(host.exitStatus() == QProcess::NormalExit && host.exitCode() == 0,
             qPrintable(errors));
    QVERIFY(host.readAllStandardOutput().contains("library ready"));
    // The schema exists and the library consumed the session rows.
    Query q(&db->database());
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM torva.torva_session"));
    TORVA_VERIFY_DB(q.open());
    QCOMPARE(q.field(0).asInteger(), 0);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM torva_fis.empresa"));
    TORVA_VERIFY_DB(q.open());
    QCOMPARE(q.field(0).asInteger() > 0, demo);
}

void TestHostApp::badDatabaseUrl_isRefused()
{
    QProcess host;
    host.start(QStringLiteral(TORVA_HOST_PATH), {"--db", "mysql://x/y", "--quit-after-init"});
    QVERIFY(host.waitForFinished(30000));
    QCOMPARE(host.exitCode(), 2);
    QVERIFY(host.readAllStandardError().contains("--db takes"));
}

QTEST_MAIN(TestHostApp)
#include "tst_hostapp.moc"
