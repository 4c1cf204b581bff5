// Local date-times made from wall-clock values equal QDateTime(date, time) in zones with and
// without daylight-saving changes, on both sides of a change and at odd offsets.
#include "db/LocalDateTimeMaker.h"

#include <QTest>

#include <ctime>

// Compares LocalDateTimeMaker with plain QDateTime construction over runs of wall-clock values.
// Each row switches the process to another time zone through TZ, so the setting found at the start
// is saved and put back at the end.
class TestDbLocalTime : public QObject
{
    Q_OBJECT
    QByteArray m_savedTz;
    bool m_hadTz = false;

private slots:
    void initTestCase()
    {
        // Kept apart from the value because qgetenv() returns an empty array both for an unset
        // variable and for an empty one.
        m_hadTz = qEnvironmentVariableIsSet("TZ");
        m_savedTz = qgetenv("TZ");
    }
    void cleanupTestCase()
    {
        if (m_hadTz)
            qputenv("TZ", m_savedTz);
        else
            qunsetenv("TZ");
        // The C library keeps the zone it has read; tzset() makes it look at TZ again.
        tzset();
    }

    void sameAsPlainConstruction_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("from"); // as UTC wall clock: start of the run of values
        QTest::addColumn<int>("stepSecs");
        QTest::addColumn<int>("count");
        const auto at = [](int y, int mo, int d, int h) {
            return QDateTime(QDate(y, mo, d), QTime(h, 0), Qt::UTC);
        };
        QTest::newRow("utc") << QByteArray("UTC") << at(2024, 5, 1, 6) << 1 << 5000;
        // 900 steps of 97 seconds cover a little over 24 hours, from 20:00 on 30 March to 20:13 on
        // the 31st, so the run crosses the change in the night between.
        QTest::newRow("spring forward") << QByteArray(":Europe/Lisbon") << at(2024, 3, 30, 20)
                                        << 97 << 900;
        QTest::newRow("fall back") << QByteArray(":Europe/Lisbon") << at(2024, 10, 26, 20)
                                   << 97 << 900;
        QTest::newRow("half-hour change") << QByteArray(":Australia/Lord_Howe")
                                          << at(2024, 4, 6, 20) << 61 << 1500;
        QTest::newRow("southern spring") << QByteArray(":America/Sao_Paulo")
                                         << at(2018, 11, 3, 18) << 113 << 800;
        QTest::newRow("repeated values") << QByteArray(":Europe/Lisbon") << at(2024, 7, 1, 0)
                                         << 0 << 50;
        QTest::newRow("dates before 1970") << QByteArray(":Europe/Lisbon") << at(1969, 12, 31, 22)
                                           << 600 << 40;
    }
    void sameAsPlainConstruction()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, from);
        QFETCH(int, stepSecs);
        QFETCH(int, count);
        qputenv("TZ", zone);
        tzset();
        // One maker serves the whole run, so whatever it keeps from one call to the next is tested
        // across the change.
        LocalDateTimeMaker maker;
        for (int k = 0; k < count; ++k) {
            // Stepping in UTC gives evenly spaced clock readings, including those the local zone
            // skips.
            const QDateTime wall = from.addSecs(qint64(k) * stepSecs);
            const QDate date = wall.date();
            // The values are whole seconds, so adding at most 999 ms cannot pass midnight.
            const QTime time = wall.time().addMSecs(k % 1000);
            const QDateTime plain(date, time);
            const QDateTime made = maker.make(date, time);
            const QByteArray what = wall.toString(Qt::ISODate).toLatin1();
            QVERIFY2(made.timeSpec() == Qt::LocalTime, what);
            QVERIFY2(made.isValid() == plain.isValid(), what);
            QVERIFY2(made.date() == plain.date() && made.time() == plain.time(), what);
            // A time shown twice (clocks turned back) may be either instant: the system picks.
            const bool repeated = QDateTime(date, time.addSecs(-3600)).offsetFromUtc()
                                  != QDateTime(date, time.addSecs(3600)).offsetFromUtc();
            // Offsets an hour before and after differ around any change, forward ones too; there
            // only validity, date and time are compared.
            if (!repeated) {
                QVERIFY2(made == plain, what);
                QVERIFY2(made.offsetFromUtc() == plain.offsetFromUtc(), what);
            }
        }
    }
};

QTEST_MAIN(TestDbLocalTime)
#include "test_db_localtime.moc"
