// torva-host end to end: creates the schema, hands the session over to the library it loads
// from its own folder and exits after set-up.

#include "TestDatabase.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

class TestHostApp : public QObject
{
    Q_OBJECT

private slots:
    void initDb_handsSessionOverAndExits_data();
    void initDb_handsSessionOverAndExits();
    void badDatabaseUrl_isRefused();
    void passwordOnlyFromAPrivateFile_data();
    void passwordOnlyFromAPrivateFile();

private:
    // The --db argument and, when the test server takes a password, a --password-file.
    QStringList dbArguments(const QStringList &params);
    QTemporaryDir m_dir;
};

QStringList TestHostApp::dbArguments(const QStringList &params)
{
    auto value = [&](const QString &name) {
        for (const QString &line : params) {
            if (line.startsWith(name + QLatin1Char('=')))
                return line.mid(name.size() + 1);
        }
        return QString();
    };
    if (value("BACKEND") == QLatin1String("sqlite"))
        return {QStringLiteral("--db"), QStringLiteral("sqlite:") + value("DATABASE")};
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setHost(value("SERVER NAME"));
    url.setPort(value("PORT").toInt());
    url.setUserName(value("USER NAME"));
    url.setPath(QLatin1Char('/') + value("DATABASE"));
    QStringList arguments{QStringLiteral("--db"), url.toString()};
    if (!value("PASSWORD").isEmpty()) {
        const QString path = m_dir.filePath(QStringLiteral("pgpass"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            file.write(QStringLiteral("*:*:*:*:%1\n").arg(value("PASSWORD")).toUtf8());
        }
        arguments << QStringLiteral("--password-file") << path;
    }
    return arguments;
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
    QStringList arguments = dbArguments(db->params());
    arguments << "--init-db" << "--language" << "3" << "--quit-after-init";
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

void TestHostApp::passwordOnlyFromAPrivateFile_data()
{
    QTest::addColumn<QString>("db");
    QTest::addColumn<int>("mode"); // of the password file; 0: no file given
    QTest::addColumn<QString>("message");

    const QString server = QStringLiteral("postgresql://torva@127.0.0.1:1/plant");
    QTest::newRow("password in the URL")
        << "postgresql://torva:secret@127.0.0.1:1/plant" << 0 << "must not hold a password";
    QTest::newRow("file others can read") << server << 0644 << "readable by its owner only";
    QTest::newRow("file the group can read") << server << 0640 << "readable by its owner only";
    QTest::newRow("missing file") << server << -1 << "cannot be read";
}

void TestHostApp::passwordOnlyFromAPrivateFile()
{
    QFETCH(QString, db);
    QFETCH(int, mode);
    QFETCH(QString, message);
    QStringList arguments{"--db", db, "--quit-after-init"};
    const QString path = m_dir.filePath(QStringLiteral("pgpass-%1").arg(mode));
    if (mode > 0) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("*:*:*:*:secret\n");
        file.close();
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    }
    if (mode != 0)
        arguments << "--password-file" << path;
    QProcess host;
    host.start(QStringLiteral(TORVA_HOST_PATH), arguments);
    QVERIFY(host.waitForFinished(30000));
    const QByteArray errors = host.readAllStandardError();
    QCOMPARE(host.exitCode(), 2);
    QVERIFY2(errors.contains(message.toUtf8()), errors.constData());
    QVERIFY(!errors.contains("secret"));
}

QTEST_MAIN(TestHostApp)
#include "tst_hostapp.moc"
