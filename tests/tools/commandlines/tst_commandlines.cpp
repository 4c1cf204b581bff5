// What a newcomer types first: every program answers --help and --version without a display
// and without touching anything, refuses a missing database without creating it, and refuses
// numbers outside their range instead of wrapping them.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Looks the name up in TORVA_PROGRAMS, a list of paths separated by '|', comparing the whole file
// name. A name that is not in the list gives an empty string, which refused() takes as the sign to
// skip the row.
QString program(const QString &name)
{
    const QStringList all = QStringLiteral(TORVA_PROGRAMS).split(QLatin1Char('|'));
    for (const QString &path : all) {
        if (QFileInfo(path).fileName() == name)
            return path;
    }
    return {};
}

struct Run
{
    // Stays -1 for a program that crashed or had to be killed, so it can match neither the 0 nor
    // the 2 the tests expect.
    int exitCode = -1;
    QString out;
    QString err;
    QStringList left; // what the program left in its working folder
};

// Runs in an empty folder of its own, with no display of any kind.
Run run(const QString &name, const QStringList &arguments)
{
    Run r;
    QTemporaryDir folder;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is kept, since programs may need it to find their libraries.
    // QT_QPA_PLATFORM goes too: an inherited "offscreen" would hide a program that needs a
    // display.
    for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder.path());
    p.start(program(name), arguments);
    if (!p.waitForFinished(60000)) {
        p.kill();
        // The second wait lets the killed process end before its status is read and before the
        // QProcess is destroyed.
        p.waitForFinished();
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    // Read while the folder still exists, because QTemporaryDir deletes it on return. Hidden
    // entries count, so a stray dot file is noticed as well.
    r.left = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    return r;
}

} // namespace

class TestCommandLines : public QObject
{
    Q_OBJECT
private slots:
    void helpAndVersion_data();
    void helpAndVersion();
    void refused_data();
    void refused();
    void dbinitCreatesOwnerOnlyFiles();
};

// Makes two rows for each program. The help text is recognised by its mention of the --version
// option, the version by the text "0.1" anywhere in the output.
void TestCommandLines::helpAndVersion_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("answer");
    const QStringList all = QStringLiteral(TORVA_PROGRAMS).split(QLatin1Char('|'));
    for (const QString &path : all) {
        const QString name = QFileInfo(path).fileName();
        QTest::addRow("%s --help", qPrintable(name)) << name << "--help" << "--version";
        QTest::addRow("%s --version", qPrintable(name)) << name << "--version" << "0.1";
    }
}

void TestCommandLines::helpAndVersion()
{
    QFETCH(QString, name);
    QFETCH(QString, option);
    QFETCH(QString, answer);
    const Run r = run(name, {option});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(answer), qPrintable(r.out));
    QCOMPARE(r.left, QStringList());
}

// Each row expects a piece of the error text, not all of it, so the wording after "takes" may
// change freely. Relative database names resolve inside the empty folder of run(), where nothing
// exists.
void TestCommandLines::refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("host on a missing database")
        << "torva-host" << QStringList{"--db", "sqlite:missing.db", "--quit-after-init"}
        << "does not exist";
    QTest::newRow("host's default database missing")
        << "torva-host" << QStringList{"--quit-after-init"} << "does not exist";
    QTest::newRow("dbinit without --db") << "torva-dbinit" << QStringList{} << "--db is required";
    QTest::newRow("station on a missing database")
        << "torva-station" << QStringList{"--db", "sqlite:MISSING", "--line", "1"}
        << "does not exist";
    QTest::newRow("station line below 0")
        << "torva-station" << QStringList{"--db", "sqlite:x.db", "--line", "-3"} << "--line takes";
    QTest::newRow("host company below 1")
        << "torva-host" << QStringList{"--company", "-5"} << "--company takes";
    // Cut to 32 bits this would become 1215752191, a plausible positive number, so only a real
    // range check refuses it.
    QTest::newRow("host language beyond int")
        << "torva-host" << QStringList{"--language", "99999999999"} << "--language takes";
    // Cut to 16 bits, 70000 would become port 4464.
    QTest::newRow("scale port beyond 65535")
        << "scale-sim" << QStringList{"--tcp", "70000"} << "--tcp takes";
    QTest::newRow("scale port not a number")
        << "scale-sim" << QStringList{"--tcp", "abc"} << "--tcp takes";
    QTest::newRow("reader port with decimals")
        << "reader-sim" << QStringList{"--tcp", "1.5"} << "--tcp takes";
    QTest::newRow("aplipack port beyond 65535")
        << "aplipack-sim" << QStringList{"--port", "70000"} << "--port takes";
    QTest::newRow("plc port below 0") << "plc-sim" << QStringList{"--port", "-1"}
                                      << "--port takes";
    // The first value past the range: cut to 16 bits it would become 0.
    QTest::newRow("integration port 65536")
        << "integration-sim" << QStringList{"--port", "65536"} << "--port takes";
    // A server may take 0 to mean any free port, but a client has nothing to connect to there.
    QTest::newRow("conveyor client to port 0")
        << "conveyor-client-sim" << QStringList{"--port", "0"} << "--port takes";
    QTest::newRow("scale period 0") << "scale-sim" << QStringList{"--rate-ms", "0"}
                                    << "--rate-ms takes";
}

void TestCommandLines::refused()
{
    QFETCH(QString, name);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    if (program(name).isEmpty())
        QSKIP("program not built");
    const Run r = run(name, arguments);
    // The code for a refused command line, apart from 1, which aplipack-sim returns when it cannot
    // listen.
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.left, QStringList());
}

// Starts the program itself instead of through run(), whose folder is gone by the time it returns,
// while here the files must still be there to be examined.
void TestCommandLines::dbinitCreatesOwnerOnlyFiles()
{
    // The database holds the integration's credentials: no other local user may read it.
    QTemporaryDir folder;
    QProcess p;
    p.start(program(QStringLiteral("torva-dbinit")),
            {QStringLiteral("--db"), QStringLiteral("sqlite:") + folder.filePath("plant.db")});
    QVERIFY(p.waitForFinished(300000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    // An exact count, so a missing schema file fails the test and so does an extra one left beside
    // them.
    QCOMPARE(files.size(), 9); // the main file and one per schema
    for (const QString &file : files) {
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(folder.filePath(file)).constData(), &st), 0);
        // st_mode also carries the file type, so the mask keeps just the permission bits: 0600 is
        // read and write for the owner and nothing for group or others.
        QVERIFY2((st.st_mode & 0777) == 0600, qPrintable(file));
    }
}

QTEST_MAIN(TestCommandLines)
#include "tst_commandlines.moc"
