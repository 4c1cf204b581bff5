// The simulators' pseudo-terminal line and the link they put beside it.

#include "SimulatorLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestSimulatorLink : public QObject
{
    Q_OBJECT

private slots:
    void linkPath_data();
    void linkPath();
    void closeLeavesAReplacedLinkAlone();
};

// Symbolic links, dangling or not, may be replaced; a real file or folder must make openPty()
// fail.
void TestSimulatorLink::linkPath_data()
{
    QTest::addColumn<QString>("standing"); // what is at the path before
    QTest::addColumn<bool>("opens");
    QTest::newRow("nothing") << "nothing" << true;
    QTest::newRow("an old link") << "link" << true;
    QTest::newRow("a dangling link") << "dangling" << true;
    QTest::newRow("a regular file") << "file" << false;
    QTest::newRow("a folder") << "folder" << false;
}

void TestSimulatorLink::linkPath()
{
    QFETCH(QString, standing);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scale"));
    const QString precious = dir.filePath(QStringLiteral("precious"));
    {
        // The inner block closes the file, so its bytes are on disk before the "file" case copies
        // it.
        QFile file(precious);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    // QFile::link takes the target first and the link's own path second. In the dangling case the
    // target "gone" is never created.
    if (standing == QLatin1String("link"))
        QVERIFY(QFile::link(precious, path));
    else if (standing == QLatin1String("dangling"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), path));
    else if (standing == QLatin1String("file"))
        QVERIFY(QFile::copy(precious, path));
    else if (standing == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("scale")));

    SimulatorLink link;
    // Must come before openPty(), which gives the warning. It also makes the warning compulsory:
    // the test fails if the message never arrives.
    if (!opens)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no symbolic link"));
    const QString slave = link.openPty(path);
    QCOMPARE(!slave.isEmpty(), opens);
    const QFileInfo info(path);
    if (opens) {
        QVERIFY(info.isSymLink());
        QCOMPARE(info.symLinkTarget(), slave);
    } else {
        // isDir() follows links, so the link check comes first to prove that the entry itself is
        // still the original file or folder.
        QVERIFY(!info.isSymLink());
        QCOMPARE(info.isDir(), standing == QLatin1String("folder"));
        if (standing == QLatin1String("file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("keep me"));
        }
    }
    // The file an old link pointed at is never touched.
    QFile file(precious);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));

    link.close();
    // Both checks are needed: exists() follows a link and is false for a dangling one, so a link
    // left behind after its terminal closed would show up only through isSymLink().
    if (opens)
        QVERIFY(!QFileInfo::exists(path) && !QFileInfo(path).isSymLink());
}

void TestSimulatorLink::closeLeavesAReplacedLinkAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reader"));
    SimulatorLink link;
    QVERIFY(!link.openPty(path).isEmpty());
    // Someone else put a file there meanwhile: closing the line must not delete it.
    QVERIFY(QFile::remove(path));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("theirs");
    }
    link.close();
    // Opening for reading fails if close() removed the file, and the comparison catches one that
    // was emptied or rewritten.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("theirs"));
}

QTEST_GUILESS_MAIN(TestSimulatorLink)
#include "tst_simulatorlink.moc"
