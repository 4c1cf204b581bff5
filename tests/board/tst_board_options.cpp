// The board's command line: where it listens (loopback unless told), and the mistakes it
// refuses before anything is opened.

#include "OpcoesQuadro.h"

#include <QTemporaryDir>
#include <QtTest>

class TestBoardOptions : public QObject
{
    Q_OBJECT
private slots:
    void escuta_data();
    void escuta();
};

void TestBoardOptions::escuta_data()
{
    QTest::addColumn<QStringList>("extras");
    QTest::addColumn<QString>("endereco"); // empty: refused
    QTest::addColumn<int>("porta");
    QTest::newRow("default: loopback") << QStringList{} << "127.0.0.1" << 8470;
    QTest::newRow("the plant's network") << QStringList{"--listen", "0.0.0.0:9000"} << "0.0.0.0"
                                         << 9000;
    QTest::newRow("IPv6 loopback") << QStringList{"--listen", "[::1]:8471"} << "::1" << 8471;
    QTest::newRow("a free port on loopback") << QStringList{"--listen", ":0"} << "127.0.0.1" << 0;
    QTest::newRow("no port") << QStringList{"--listen", "127.0.0.1"} << "" << 0;
    QTest::newRow("a port out of range") << QStringList{"--listen", "127.0.0.1:70000"} << "" << 0;
    QTest::newRow("a name, not an address") << QStringList{"--listen", "quadro:8470"} << "" << 0;
}

void TestBoardOptions::escuta()
{
    QFETCH(QStringList, extras);
    QFETCH(QString, endereco);
    QFETCH(int, porta);
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("planta.db"));
    QFile f(banco);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const OpcoesQuadro o = OpcoesQuadro::ler(QStringList{QStringLiteral("torva-board"),
                                                         QStringLiteral("--db"),
                                                         QStringLiteral("sqlite:") + banco}
                                             + extras);
    if (endereco.isEmpty()) {
        QVERIFY(!o.erro.isEmpty() || o.saida > 0);
        return;
    }
    QVERIFY2(o.erro.isEmpty(), qPrintable(o.erro));
    QCOMPARE(o.endereco, QHostAddress(endereco));
    QCOMPARE(int(o.porta), porta);
}

QTEST_GUILESS_MAIN(TestBoardOptions)
#include "tst_board_options.moc"
