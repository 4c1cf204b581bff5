// Run by install-packages.sh once the packages are installed: the installed torva-station
// (/usr/bin) records boxes on the database the installed torva-dbinit made, under the station
// role, with the simulators playing its reader and scale.
//   TORVA_INSTALLED_ADMIN  the database as its administrator (to read the rows)
//   TORVA_INSTALLED_DB     the same database as the station's login

#include "StationRun.h"
#include "TestDatabase.h"

#include "db/Database.h"
#include "HostOptions.h"

#include <QTest>

class TestInstalledStation : public QObject
{
    Q_OBJECT
private slots:
    void recordsUnderTheStationRole();
};

void TestInstalledStation::recordsUnderTheStationRole()
{
    const QString admin = qEnvironmentVariable("TORVA_INSTALLED_ADMIN");
    const QString station = qEnvironmentVariable("TORVA_INSTALLED_DB");
    QVERIFY2(!admin.isEmpty() && !station.isEmpty(), "run by install-packages.sh");
    QString error;
    Database db(QStringLiteral("Data_Base"));
    db.setParams(HostOptions::paramsForUrl(admin, nullptr, &error));
    QCOMPARE(error, QString());
    TORVA_VERIFY_DB(db.open());

    StationRun run;
    QVERIFY(run.prepare());
    run.start(QStringLiteral("/usr/bin/torva-station"), station);
    for (qint64 pre = 9050001; pre <= 9050003; ++pre)
        QVERIFY2(run.box(pre, [] { return recordedBoxes(); }), qPrintable(run.output()));
    QVERIFY2(run.stop(), qPrintable(run.output()));
    run.end();
    QCOMPARE(recordedBoxes(), 3);
    QCOMPARE(incompleteBoxes(), QString());
}

QTEST_MAIN(TestInstalledStation)
#include "tst_installed_station.moc"
