// A station's connection to a server and its standby: how the --db text lists them and what
// the client library is asked for.

#include "HostOptions.h"

#include "db/PostgresConnectionSetup.h"

#include <QTest>

class TestServerList : public QObject
{
    Q_OBJECT
private slots:
    void urls_data();
    void urls();
    void clientOptions();
};

void TestServerList::urls_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<bool>("refused");
    const QStringList plant{"BACKEND=postgres", "SERVER NAME=db1,db2", "PORT=5432,5433",
                            "USER NAME=station1", "DATABASE=plant"};
    QTest::newRow("two servers, two ports")
        << "postgresql://station1@db1:5432,db2:5433/plant" << plant << false;
    QStringList samePort = plant;
    samePort[2] = "PORT=5432,5432";
    QTest::newRow("default ports") << "postgresql://station1@db1,db2/plant" << samePort << false;
    QTest::newRow("one server") << "postgresql://station1@db1:6000/plant"
                                << QStringList{"BACKEND=postgres", "SERVER NAME=db1",
                                               "PORT=6000", "USER NAME=station1",
                                               "DATABASE=plant"}
                                << false;
    QTest::newRow("a password in the list")
        << "postgresql://station1:secret@db1,db2/plant" << QStringList() << true;
    QTest::newRow("a server without a name")
        << "postgresql://station1@db1:5432,:5433/plant" << QStringList() << true;
}

void TestServerList::urls()
{
    QFETCH(QString, url);
    QFETCH(QStringList, params);
    QFETCH(bool, refused);
    QString error;
    const QStringList got = HostOptions::paramsForUrl(url, nullptr, &error);
    QCOMPARE(!error.isEmpty(), refused);
    if (!refused)
        QCOMPARE(got, params);
}

void TestServerList::clientOptions()
{
    // One server: its port is the connection's own, nothing more is asked.
    QCOMPARE(PostgresConnectionSetup::serverListOptions("db1", "5432"), QString());
    // Several: every port, and only a server that takes writes will do.
    const QString two = PostgresConnectionSetup::serverListOptions("db1,db2", "5432,5433");
    QVERIFY(two.contains(";port=5432,5433"));
    QVERIFY(two.contains(";target_session_attrs=read-write"));
}

QTEST_MAIN(TestServerList)
#include "tst_serverlist.moc"
