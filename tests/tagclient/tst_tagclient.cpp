/*
 * Tests the tag client's C functions against a PLC simulated in the same process. For each test,
 * init starts a new simulator, writes a tag server file for it and points TORVA_TAGSERVERS at that
 * file, which has to happen before ConnectOPC is called. Most tests then get a connection and a
 * group from connectAndGroup, add items, and compare the client's results with what the simulator
 * holds. The time conversion, the file parser and the library's exported symbols are tested
 * without a connection.
 */
#include "PlcSimulator.h"
#include "TagServerFile.h"
#include "tagclient.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <atomic>
#include <thread>

namespace {

// Items are numbered in the order of this table, arrays one by one: DSR is 0, DTR is 1, Leitura
// fills 2 to 33, Temperatura is 34 and Contador is 35, which makes 36. A new or moved line here
// changes the indexes in offersItsTagTable. Leitura covers registers 10 to 41, so Temperatura at
// 50 does not overlap it.
const QString Table = QStringLiteral("[Linha1.PLC]\n"
                                     "tag Esteira.DSR = 0\n"
                                     "tag Esteira.DTR = 1\n"
                                     "tags Esteira.Leitura = 10 32\n"
                                     "tag Temperatura = 50 int\n"
                                     "tag Contador = 60 dint\n");

// Returns the text and hands the result code and the other outputs back through the optional
// pointers. It relies on ReadOPCItem leaving an ended string on failure too, which the "other
// group" case of refusesBadInput checks.
QString readItem(int c, int g, int item, int *rc = nullptr, int *quality = nullptr,
                 long long *stamp = nullptr)
{
    char buf[32];
    const int r = ReadOPCItem(c, g, item, buf, sizeof buf, stamp, quality);
    if (rc)
        *rc = r;
    return QString::fromLatin1(buf);
}

} // namespace

// QTest calls init and cleanup around every data row as well as every plain test, so each row
// meets a new simulator. Rows with a refused write count on that: they expect the register to hold
// 0 still.
class TstTagClient : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void offersItsTagTable();
    void writesAndReadsBack_data();
    void writesAndReadsBack();
    void readsWhatThePlcHolds();
    void refusesBadInput_data();
    void refusesBadInput();
    void serverDownFailsThenRecovers();
    void silentServerTimesOut();
    void removeAndDisconnect();
    void twoThreadsShareOneConnection();
    void fileTimeToDate_data();
    void fileTimeToDate();
    void tagServerFileErrors_data();
    void tagServerFileErrors();
    void exportsOnlyTheElevenFunctions();

private:
    void writeFile(const QString &text);
    int connectAndGroup(int *group);

    std::unique_ptr<PlcSimulator> m_plc;
    // Holds the tag server file. It stays after cleanup and is replaced by the next init.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstTagClient::writeFile(const QString &text)
{
    QFile f(m_dir->filePath("tagservers.conf"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is flushed and closed when f goes out of scope, before any client call reads it.
    f.write(text.toUtf8());
}

void TstTagClient::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_plc = std::make_unique<PlcSimulator>(Table);
    QVERIFY(m_plc->start());
    QString text = m_plc->tagServerText();
    // The timing limits in serverDownFailsThenRecovers and silentServerTimesOut are sized for 800
    // ms. The replacement matches this exact text, so a simulator that wrote another default would
    // keep its own timeout.
    text.replace(QStringLiteral("timeout_ms = 1000"), QStringLiteral("timeout_ms = 800"));
    writeFile(text);
    qputenv("TORVA_TAGSERVERS", m_dir->filePath("tagservers.conf").toLocal8Bit());
}

// QTest runs this after a failed test too, so the variable does not leak into the next one.
void TstTagClient::cleanup()
{
    m_plc.reset();
    qunsetenv("TORVA_TAGSERVERS");
}

// Returns the connection handle and puts the group handle in *group. Nothing is checked here;
// callers test the handles or the item made from them.
int TstTagClient::connectAndGroup(int *group)
{
    const int c = ConnectOPC("", "linha1.plc", -1); // server names ignore case
    int rate = 0;
    float band = 0;
    *group = AddOPCGroup(c, "", &rate, &band);
    return c;
}

void TstTagClient::offersItsTagTable()
{
    int g = 0;
    const int c = connectAndGroup(&g);
    QVERIFY(c > 0);
    QVERIFY(g > 0);
    QCOMPARE(NumberOfOPCItems(c), 36);
    char name[100];
    const QList<QPair<int, QString>> expected = {{0, "Esteira.DSR"},
                                                 {2, "Esteira.Leitura[0]"},
                                                 {33, "Esteira.Leitura[31]"},
                                                 {35, "Contador"}};
    for (const auto &[index, text] : expected) {
        QCOMPARE(GetOPCItemName(c, index, name, sizeof name), 0);
        QCOMPARE(QString::fromLatin1(name), text);
    }
    // A short buffer gets the start of the name, still ended.
    QCOMPARE(GetOPCItemName(c, 0, name, 4), 0);
    // Size 4 leaves room for three letters and the ending zero.
    QCOMPARE(QByteArray(name), QByteArray("Est"));
    // Valid indexes run from 0 to 35, so 36 is the first one past the end.
    QCOMPARE(GetOPCItemName(c, 36, name, sizeof name), -1);
    QCOMPARE(GetOPCItemName(c, -1, name, sizeof name), -1);
    QCOMPARE(DisconnectOPC(c), 0);
}

// The rows probe the edges of the three number types: a plain tag takes 0 to 65535, int is signed
// 16 bits and dint signed 32 bits. Where accepted is false, readBack and inPlc are 0 to show that
// the refused text changed nothing in the PLC.
void TstTagClient::writesAndReadsBack_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<long long>("inPlc");

    QTest::newRow("flag 1") << "Esteira.DSR" << "1" << true << "1" << 1LL;
    QTest::newRow("blanks around") << "Esteira.DSR" << " 0 " << true << "0" << 0LL;
    QTest::newRow("word top") << "Esteira.DSR" << "65535" << true << "65535" << 65535LL;
    QTest::newRow("word over") << "Esteira.DSR" << "65536" << false << "0" << 0LL;
    QTest::newRow("word negative") << "Esteira.DSR" << "-1" << false << "0" << 0LL;
    QTest::newRow("not a number") << "Esteira.DSR" << "um" << false << "0" << 0LL;
    QTest::newRow("number and text") << "Esteira.DSR" << "1x" << false << "0" << 0LL;
    QTest::newRow("empty") << "Esteira.DSR" << "" << false << "0" << 0LL;
    QTest::newRow("decimal") << "Esteira.DSR" << "1.5" << false << "0" << 0LL;
    // In a 16-bit register -18 has the same bits as 65518, so this row passes only when the value
    // is read back as signed.
    QTest::newRow("int negative") << "Temperatura" << "-18" << true << "-18" << -18LL;
    QTest::newRow("int over") << "Temperatura" << "32768" << false << "0" << 0LL;
    // -100000 needs two registers, FFFE and 7960 in hexadecimal, so this also checks that client
    // and simulator agree on the order of the halves.
    QTest::newRow("dint") << "Contador" << "-100000" << true << "-100000" << -100000LL;
    QTest::newRow("dint big") << "Contador" << "2147483647" << true << "2147483647"
                              << 2147483647LL;
    QTest::newRow("dint over") << "Contador" << "2147483648" << false << "0" << 0LL;
}

void TstTagClient::writesAndReadsBack()
{
    QFETCH(QString, tag);
    QFETCH(QString, written);
    QFETCH(bool, accepted);
    QFETCH(QString, readBack);
    QFETCH(long long, inPlc);

    int g = 0;
    const int c = connectAndGroup(&g);
    const int item = AddOPCItem(c, g, tag.toLatin1().constData());
    // Also catches a failed connection or group, since no item can be added to those.
    QVERIFY(item > 0);
    QCOMPARE(WriteOPCItem(c, g, item, written.toLatin1().constData(), 0), accepted ? 0 : -1);
    int rc = -1;
    QCOMPARE(readItem(c, g, item, &rc), readBack);
    QCOMPARE(rc, 0);
    // Looks into the simulator directly. Reading back through the client alone would miss an error
    // made the same way in writing and reading.
    QCOMPARE(m_plc->tag(tag), inPlc);
    DisconnectOPC(c);
}

void TstTagClient::readsWhatThePlcHolds()
{
    int g = 0;
    const int c = connectAndGroup(&g);
    const int item = AddOPCItem(c, g, "Esteira.Leitura[3]");
    // The letter is stored as its code, 65, and the client returns that number as decimal text,
    // not the letter.
    m_plc->setTag("Esteira.Leitura[3]", 'A');
    int rc = -1, quality = -1;
    long long stamp = 0;
    QCOMPARE(readItem(c, g, item, &rc, &quality, &stamp), QStringLiteral("65"));
    QCOMPARE(rc, 0);
    QCOMPARE(quality, TAGCLIENT_QUALITY_GOOD);
    // The stamp is now, in days from 1899-12-30 (UTC).
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    // 86400000 is the number of milliseconds in a day. The comparison below allows one minute,
    // which is 1/1440 of a day.
    const double today = epoch.msecsTo(QDateTime::currentDateTimeUtc()) / 86400000.0;
    QVERIFY(qAbs(ConvertFileTimeToVBDate(stamp) - today) < 1.0 / 24 / 60);
    DisconnectOPC(c);
}

void TstTagClient::refusesBadInput_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("unknown server") << "unknown server";
    QTest::newRow("null server") << "null server";
    QTest::newRow("no tag server file") << "no file";
    QTest::newRow("unknown tag") << "unknown tag";
    QTest::newRow("tag in another case") << "tag case";
    QTest::newRow("null tag") << "null tag";
    QTest::newRow("item of another group") << "other group";
    QTest::newRow("bad handles") << "bad handles";
    QTest::newRow("no value buffer") << "no buffer";
    QTest::newRow("write flags") << "flags";
}

// The first three cases test ConnectOPC itself and return before a connection is made. The others
// share one connection, and the refusals are made with otherwise valid handles so that just the
// named input can be the reason.
void TstTagClient::refusesBadInput()
{
    QFETCH(QString, what);
    // Starts as "x" so that an empty buffer after a refused read proves the call cleared it.
    char buf[32] = "x";
    if (what == "unknown server") {
        QCOMPARE(ConnectOPC("", "Linha9.PLC", -1), -1);
        return;
    }
    if (what == "null server") {
        QCOMPARE(ConnectOPC(nullptr, nullptr, -1), -1);
        return;
    }
    if (what == "no file") {
        // Set after init has run, so the client has to look at the variable when connecting. The
        // next init sets it again.
        qputenv("TORVA_TAGSERVERS", m_dir->filePath("missing.conf").toLocal8Bit());
        QCOMPARE(ConnectOPC("", "Linha1.PLC", -1), -1);
        return;
    }
    int g = 0;
    const int c = connectAndGroup(&g);
    QVERIFY(c > 0);
    if (what == "unknown tag") {
        // The array has 32 elements, 0 to 31.
        QCOMPARE(AddOPCItem(c, g, "Esteira.Leitura[32]"), -1);
    } else if (what == "tag case") {
        QCOMPARE(AddOPCItem(c, g, "esteira.dsr"), -1);
    } else if (what == "null tag") {
        QCOMPARE(AddOPCItem(c, g, nullptr), -1);
    } else if (what == "other group") {
        const int g2 = AddOPCGroup(c, "", nullptr, nullptr);
        const int item = AddOPCItem(c, g, "Esteira.DSR");
        QVERIFY(item > 0);
        // The item exists, but in g. Reading, writing and removing it through g2 must all fail,
        // although connection, group and item are each valid alone.
        QCOMPARE(ReadOPCItem(c, g2, item, buf, sizeof buf, nullptr, nullptr), -1);
        QCOMPARE(QByteArray(buf), QByteArray());
        QCOMPARE(WriteOPCItem(c, g2, item, "1", 0), -1);
        QCOMPARE(RemoveOPCItem(c, g2, item), -1);
    } else if (what == "bad handles") {
        QCOMPARE(AddOPCGroup(c + 100, "", nullptr, nullptr), -1);
        QCOMPARE(NumberOfOPCItems(-1), -1);
        QCOMPARE(AddOPCItem(c, g + 100, "Esteira.DSR"), -1);
        QCOMPARE(ReadOPCItem(c, g, 999, buf, sizeof buf, nullptr, nullptr), -1);
        QCOMPARE(WriteOPCItem(c, g, 999, "1", 0), -1);
        QCOMPARE(RemoveOPCItem(c, g, 999), -1);
        QCOMPARE(RemoveOPCGroup(c, g + 100), -1);
        QCOMPARE(DisconnectOPC(c + 100), -1);
    } else if (what == "no buffer") {
        const int item = AddOPCItem(c, g, "Contador");
        // The text has 11 characters, so 11 bytes leave no room for the ending zero and 12 are
        // just enough. Cut to ten characters it would read "-200000000".
        m_plc->setTag("Contador", -2000000000);
        QCOMPARE(ReadOPCItem(c, g, item, nullptr, 10, nullptr, nullptr), -1);
        QCOMPARE(ReadOPCItem(c, g, item, buf, 0, nullptr, nullptr), -1);
        // "-2000000000" cut to fit would be another number.
        QCOMPARE(ReadOPCItem(c, g, item, buf, 11, nullptr, nullptr), -1);
        QCOMPARE(ReadOPCItem(c, g, item, buf, 12, nullptr, nullptr), 0);
        QCOMPARE(QByteArray(buf), QByteArray("-2000000000"));
    } else if (what == "flags") {
        const int item = AddOPCItem(c, g, "Esteira.DSR");
        QCOMPARE(WriteOPCItem(c, g, item, "1", 1), -1);
        QCOMPARE(WriteOPCItem(c, g, item, nullptr, 0), -1);
    }
    DisconnectOPC(c);
}

void TstTagClient::serverDownFailsThenRecovers()
{
    int g = 0;
    const int c = connectAndGroup(&g);
    const int item = AddOPCItem(c, g, "Esteira.DTR");
    QVERIFY(item > 0);
    // Remembered before stopping, because the open connection can recover only if the simulator
    // returns on the same port.
    const quint16 port = m_plc->port();
    m_plc->stop();

    QElapsedTimer clock;
    clock.start();
    int rc = 0, quality = -1;
    QCOMPARE(readItem(c, g, item, &rc, &quality), QString());
    QCOMPARE(rc, -1);
    QCOMPARE(quality, TAGCLIENT_QUALITY_BAD);
    QCOMPARE(WriteOPCItem(c, g, item, "1", 0), -1);
    QCOMPARE(ConnectOPC("", "Linha1.PLC", -1), -1);
    // Three calls were made since the clock started. Even if each used its full 800 ms, they would
    // take 2400 ms.
    QVERIFY2(clock.elapsed() < 3000, "a stopped server must fail fast, not hang");

    // The PLC comes back on its port: the same connection works again.
    QCOMPARE(m_plc->start(port), port);
    m_plc->setTag("Esteira.DTR", 1);
    // Uses the handles from before the stop: the caller does not have to connect or add the item
    // again.
    QCOMPARE(readItem(c, g, item, &rc), QStringLiteral("1"));
    QCOMPARE(rc, 0);
    DisconnectOPC(c);
}

void TstTagClient::silentServerTimesOut()
{
    int g = 0;
    const int c = connectAndGroup(&g);
    const int item = AddOPCItem(c, g, "Esteira.DTR");
    m_plc->setSilent(true);
    QElapsedTimer clock;
    clock.start();
    int rc = 0;
    readItem(c, g, item, &rc);
    QCOMPARE(rc, -1);
    QCOMPARE(ConnectOPC("", "Linha1.PLC", -1), -1);
    // Each call waits for the file's 800 ms at most (connect and answer).
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    m_plc->setSilent(false);
    // The register was never set, so it reads 0. The timed-out request must not spoil the next one
    // on the same connection.
    QCOMPARE(readItem(c, g, item, &rc), QStringLiteral("0"));
    DisconnectOPC(c);
}

// Handles die from the inside out: removing one item leaves its neighbour readable, removing the
// group ends the items still in it, and disconnecting ends the connection handle. Using or
// removing a dead handle gives -1.
void TstTagClient::removeAndDisconnect()
{
    int g = 0;
    const int c = connectAndGroup(&g);
    const int a = AddOPCItem(c, g, "Esteira.DSR");
    const int b = AddOPCItem(c, g, "Esteira.DTR");
    QVERIFY(a > 0 && b > 0 && a != b);
    QCOMPARE(RemoveOPCItem(c, g, a), 0);
    QCOMPARE(RemoveOPCItem(c, g, a), -1);
    int rc = 0;
    readItem(c, g, a, &rc);
    QCOMPARE(rc, -1);
    readItem(c, g, b, &rc);
    QCOMPARE(rc, 0);
    QCOMPARE(RemoveOPCGroup(c, g), 0);
    readItem(c, g, b, &rc);
    QCOMPARE(rc, -1);
    QCOMPARE(DisconnectOPC(c), 0);
    QCOMPARE(DisconnectOPC(c), -1);
    QCOMPARE(NumberOfOPCItems(c), -1);
}

// One thread writes a flag while the other reads a different item over the same connection. An
// answer delivered to the wrong thread would show up as a failed call or a text other than "48".
void TstTagClient::twoThreadsShareOneConnection()
{
    int g = 0;
    const int c = connectAndGroup(&g);
    const int dsr = AddOPCItem(c, g, "Esteira.DSR");
    const int data = AddOPCItem(c, g, "Esteira.Leitura[0]");
    m_plc->setTag("Esteira.Leitura[0]", 48);
    // Failures are counted, not checked inside the loops: a failing QCOMPARE returns at once, and
    // destroying a std::thread that was not joined ends the program. The counter is atomic because
    // both threads add to it.
    std::atomic<int> failures = 0;
    std::thread writer([&] {
        for (int i = 0; i < 200; ++i) {
            if (WriteOPCItem(c, g, dsr, i % 2 ? "1" : "0", 0) != 0)
                ++failures;
        }
    });
    for (int i = 0; i < 200; ++i) {
        if (readItem(c, g, data) != QStringLiteral("48"))
            ++failures;
    }
    writer.join();
    QCOMPARE(failures.load(), 0);
    // The last round has i = 199, which is odd, so the final value written is "1".
    QCOMPARE(m_plc->tag("Esteira.DSR"), 1LL);
    DisconnectOPC(c);
}

void TstTagClient::fileTimeToDate_data()
{
    QTest::addColumn<long long>("fileTime");
    QTest::addColumn<double>("date");
    // A file time counts steps of 100 ns from 1601-01-01, and a day has 864000000000 of them. The
    // date counts days from 1899-12-30, which is 109205 days later, so file time 0 gives -109205.
    QTest::newRow("1601-01-01") << 0LL << -109205.0;
    QTest::newRow("1899-12-30") << 109205LL * 864000000000LL << 0.0;
    // 116444736000000000 / 864000000000 is 134774 days, and 134774 - 109205 = 25569.
    QTest::newRow("1970-01-01") << 116444736000000000LL << 25569.0;
    // The added 648000000000 is three quarters of a day, hence the .75 for 18:00.
    QTest::newRow("2000-01-01 18:00") << 125911584000000000LL + 648000000000LL << 36526.75;
}

void TstTagClient::fileTimeToDate()
{
    QFETCH(long long, fileTime);
    QFETCH(double, date);
    // QCOMPARE allows a tiny relative difference between doubles, but the row that expects 0.0
    // needs an exact zero.
    QCOMPARE(ConvertFileTimeToVBDate(fileTime), date);
}

// Each row gives the number of error messages and the tags and port of the one server that should
// remain. A port of 0 marks a row where no server is expected. 502 is the port a server has when
// the text sets no valid one.
void TstTagClient::tagServerFileErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("tags");
    QTest::addColumn<int>("port");

    // One single tag and an array of four make five. The text after # is ignored.
    QTest::newRow("good") << "[A]\nport = 1502\ntag X = 1 # flag\ntags D = 10 4 int\n" << 0 << 5
                          << 1502;
    // The port line stands before any header, so it is reported and not applied: the server keeps
    // 502.
    QTest::newRow("entry before server") << "port = 1\n[A]\ntag X = 1\n" << 1 << 1 << 502;
    QTest::newRow("register too high") << "[A]\ntag X = 65536\n" << 1 << 0 << 502;
    // Eight registers from 65530 would reach 65537, past the last one, 65535.
    QTest::newRow("array past the end") << "[A]\ntags D = 65530 8\n" << 1 << 0 << 502;
    // A dint takes two registers, and the second would be 65536.
    QTest::newRow("dint on the last register") << "[A]\ntag X = 65535 dint\n" << 1 << 0 << 502;
    QTest::newRow("empty array") << "[A]\ntags D = 10 0\n" << 1 << 0 << 502;
    QTest::newRow("unknown type") << "[A]\ntag X = 1 float\n" << 1 << 0 << 502;
    QTest::newRow("bad port") << "[A]\nport = http\ntag X = 1\n" << 1 << 1 << 502;
    QTest::newRow("unknown key") << "[A]\ncolour = red\n" << 1 << 0 << 502;
    QTest::newRow("no equals") << "[A]\ntag X 1\n" << 1 << 0 << 502;
    // Two errors: one for the header, and one for the tag line, which then belongs to no server.
    QTest::newRow("broken header") << "[A\ntag X = 1\n" << 2 << 0 << 0;
}

void TstTagClient::tagServerFileErrors()
{
    QFETCH(QString, text);
    QFETCH(int, errors);
    QFETCH(int, tags);
    QFETCH(int, port);
    std::vector<std::string> found;
    // The parser gets the text directly, so neither the file from init nor the environment
    // variable plays a part.
    const auto servers = tagclient::parseTagServers(text.toStdString(), &found);
    QCOMPARE(int(found.size()), errors);
    if (port == 0) {
        QVERIFY(servers.empty());
        return;
    }
    QCOMPARE(int(servers.size()), 1);
    QCOMPARE(int(servers[0].tags.size()), tags);
    QCOMPARE(servers[0].port, port);
}

// Lists the dynamic symbols the built library defines and compares them with the full expected
// set, so an extra symbol fails the test just as a missing one does.
void TstTagClient::exportsOnlyTheElevenFunctions()
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {"-D", "--defined-only", "--format=just-symbols",
                                    QStringLiteral(TAGCLIENT_FILE)});
    // Also false when nm could not be started, so a machine without it fails here and not with an
    // empty list below.
    QVERIFY(nm.waitForFinished(10000));
    QStringList symbols = QString::fromLatin1(nm.readAllStandardOutput())
                              .split(u'\n', Qt::SkipEmptyParts);
    // Both lists are sorted, so the order in which nm prints does not matter.
    symbols.sort();
    QStringList expected = {"AddOPCGroup",   "AddOPCItem",      "ConnectOPC",
                            "ConvertFileTimeToVBDate",         "DisconnectOPC",
                            "GetOPCItemName", "NumberOfOPCItems", "ReadOPCItem",
                            "RemoveOPCGroup", "RemoveOPCItem",  "WriteOPCItem"};
    expected.sort();
    QCOMPARE(symbols, expected);
}

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstTagClient)
#include "tst_tagclient.moc"
