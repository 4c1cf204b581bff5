// torva-history's command line: what it takes, and the clear refusals of what it cannot use.

#include "HistoryCommandLine.h"

#include <QtTest>

class TestHistoryCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void refusals_data();
    void refusals();
    void everyOption();
    void help();
};

void TestHistoryCommandLine::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    const QString db = QStringLiteral("--db=sqlite:/tmp/plant.db");
    QTest::newRow("no boxes") << QStringList{db} << "usage: torva-history";
    QTest::newRow("no database") << QStringList{"--boxes=10"} << "usage: torva-history";
    QTest::newRow("password in the url")
        << QStringList{"--db=postgresql://torva:secret@127.0.0.1:5432/plant", "--boxes=10"}
        << "password";
    QTest::newRow("not a url") << QStringList{"--db=plant.db", "--boxes=10"} << "sqlite:";
    QTest::newRow("boxes not a number") << QStringList{db, "--boxes=many"} << "--boxes";
    QTest::newRow("negative boxes") << QStringList{db, "--boxes=-5"} << "--boxes";
    QTest::newRow("no days") << QStringList{db, "--boxes=10", "--days=0"} << "--days";
    QTest::newRow("bad last day")
        << QStringList{db, "--boxes=10", "--last-day=2026-13-01"} << "--last-day";
    QTest::newRow("bad seed") << QStringList{db, "--boxes=10", "--seed=-1"} << "--seed";
    QTest::newRow("bad index mode")
        << QStringList{db, "--boxes=10", "--indexes=fast"} << "--indexes";
    QTest::newRow("unknown option") << QStringList{db, "--boxes=10", "--fast"} << "fast";
    QTest::newRow("stray argument") << QStringList{db, "--boxes=10", "more"} << "more";
}

void TestHistoryCommandLine::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const HistoryCommandLine c =
        HistoryCommandLine::parse(QStringList{QStringLiteral("torva-history")} + arguments);
    QVERIFY2(c.error.contains(error, Qt::CaseInsensitive), qPrintable(c.error));
}

void TestHistoryCommandLine::everyOption()
{
    const HistoryCommandLine c = HistoryCommandLine::parse(
        {"torva-history", "--db", "postgresql://torva@127.0.0.1:5433/plant", "--boxes",
         "2000000", "--days", "90", "--last-day", "2026-11-30", "--seed", "42", "--indexes",
         "keep"});
    QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
    QCOMPARE(c.options.boxes, qint64(2000000));
    QCOMPARE(c.options.days, 90);
    QCOMPARE(c.options.lastDay, QDate(2026, 11, 30));
    QCOMPARE(c.options.seed, 42u);
    QCOMPARE(c.options.indexes, HistoryOptions::Indexes::Keep);
    QVERIFY(c.connectionParams.contains("BACKEND=postgres"));
    QVERIFY(c.connectionParams.contains("DATABASE=plant"));
    for (const QString &line : c.connectionParams)
        QVERIFY2(!line.startsWith("PASSWORD=") || line == "PASSWORD=", qPrintable(line));

    const HistoryCommandLine d =
        HistoryCommandLine::parse({"torva-history", "--db", "sqlite:/tmp/p.db", "--boxes", "5"});
    QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
    QCOMPARE(d.options.days, 365);
    QVERIFY(!d.options.lastDay.isValid());
    QCOMPARE(d.options.seed, 1u);
}

void TestHistoryCommandLine::help()
{
    const HistoryCommandLine c = HistoryCommandLine::parse({"torva-history", "--help"});
    QVERIFY(c.help);
    QVERIFY(c.error.isEmpty());
    for (const char *option : {"--db", "--boxes", "--days", "--last-day", "--seed",
                               "--password-file"})
        QVERIFY2(c.helpText.contains(QLatin1String(option)), option);
}

QTEST_GUILESS_MAIN(TestHistoryCommandLine)
#include "tst_historycommandline.moc"
