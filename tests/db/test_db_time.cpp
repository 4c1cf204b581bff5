// Time: the library leaves the process's zone alone; the server's "now" is the station's
// local time whatever zone the server runs in.
#include "DbTestHelpers.h"

#include <QTest>
#include <QTimeZone>

class TestDbTime : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    Database &db() { return m_db->database(); }

private slots:
    void initTestCase() { m_db = TestDatabase::create(QStringLiteral("tempo")); }
    void cleanupTestCase() { m_db.reset(); }

    // Setting TZ inside a host's process races with the host's threads and leaks into child
    // processes.
    void databaseLeavesTheProcessZoneAlone()
    {
        const QByteArray before = qgetenv("TZ");
        const bool wasSet = qEnvironmentVariableIsSet("TZ");
        qunsetenv("TZ");
        {
            Database d("SemFuso");
            d.setParams(m_db->params());
            TORVA_VERIFY_DB(d.open());
            d.close();
        }
        const bool setByUs = qEnvironmentVariableIsSet("TZ");
        if (wasSet)
            qputenv("TZ", before);
        QVERIFY(!setByUs);
    }

    // A server whose sessions default to a zone far from the station's still answers "now" in
    // the station's local time.
    void serverTimeIsTheStationsLocalTime()
    {
        if (db().dialect().isPostgreSQL()) {
            const QString name = scalar(db(), "SELECT current_database()").toString();
            TORVA_VERIFY_DB(execAll(db(), {"ALTER DATABASE " + name
                                           + " SET timezone = 'Pacific/Kiritimati'"}));
        }
        Database d("Estacao");
        d.setParams(m_db->params());
        TORVA_VERIFY_DB(d.open());
        QDateTime server;
        TORVA_VERIFY_DB(server = scalar(d, d.dialect().serverTimeSql()).toDateTime());
        const qint64 apart = qAbs(server.secsTo(QDateTime::currentDateTime()));
        QVERIFY2(apart < 300, qPrintable(server.toString(Qt::ISODate) + " is "
                                         + QString::number(apart) + " s from the station"));
        d.close();
    }
};

QTEST_MAIN(TestDbTime)
#include "test_db_time.moc"
