// The board's command line: where it listens (loopback unless told), the mistakes it refuses
// before anything is opened, and the tokens it accepts and makes.

#include "OpcoesQuadro.h"
#include "ServicoQuadro.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Feeds argument lists to OpcoesQuadro::ler and token files to ServicoQuadro, then checks the
// parsed fields, the return codes and the files left on disk. A test with a matching _data slot
// runs once for each row that slot adds, and the others run once. Tests that touch the disk work
// in their own QTemporaryDir, removed when the test returns, so no state passes between them and
// their order does not matter.
class TestBoardOptions : public QObject
{
    Q_OBJECT
private slots:
    void escuta_data();
    void escuta();
    void forcaDoToken_data();
    void forcaDoToken();
    void tokenFracoNaoInicia();
    void tokenNovo();
    void tlsPedeOsDoisArquivos();
};

// The extras follow a valid --db pair, so only the listening address decides the outcome. A
// refused row's port is never compared.
void TestBoardOptions::escuta_data()
{
    QTest::addColumn<QStringList>("extras");
    QTest::addColumn<QString>("endereco"); // empty: refused
    QTest::addColumn<int>("porta");
    QTest::newRow("default: loopback") << QStringList{} << "127.0.0.1" << 8470;
    QTest::newRow("the plant's network") << QStringList{"--listen", "0.0.0.0:9000"} << "0.0.0.0"
                                         << 9000;
    QTest::newRow("IPv6 loopback") << QStringList{"--listen", "[::1]:8471"} << "::1" << 8471;
    // An empty host means loopback, not every interface. Port 0 must come through unchanged, since
    // it asks the system to pick a free port.
    QTest::newRow("a free port on loopback") << QStringList{"--listen", ":0"} << "127.0.0.1" << 0;
    QTest::newRow("no port") << QStringList{"--listen", "127.0.0.1"} << "" << 0;
    // Ports are 16 bits wide, so the limit is 65535; silently cut to 16 bits, 70000 would become
    // 4464.
    QTest::newRow("a port out of range") << QStringList{"--listen", "127.0.0.1:70000"} << "" << 0;
    QTest::newRow("a name, not an address") << QStringList{"--listen", "quadro:8470"} << "" << 0;
}

void TestBoardOptions::escuta()
{
    QFETCH(QStringList, extras);
    QFETCH(QString, endereco);
    QFETCH(int, porta);
    QTemporaryDir pasta;
    // An existing file at the database path keeps a missing database from being the cause of a
    // refusal.
    const QString banco = pasta.filePath(QStringLiteral("planta.db"));
    QFile f(banco);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const OpcoesQuadro o = OpcoesQuadro::ler(QStringList{QStringLiteral("torva-board"),
                                                         QStringLiteral("--db"),
                                                         QStringLiteral("sqlite:") + banco}
                                             + extras);
    if (endereco.isEmpty()) {
        // A refusal may show as a message or as a positive exit code; either one passes.
        QVERIFY(!o.erro.isEmpty() || o.saida > 0);
        return;
    }
    QVERIFY2(o.erro.isEmpty(), qPrintable(o.erro));
    QCOMPARE(o.endereco, QHostAddress(endereco));
    QCOMPARE(int(o.porta), porta);
}

void TestBoardOptions::forcaDoToken_data()
{
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("four digits") << QByteArray("4821") << false;
    // At log2(10), about 3.32 bits a digit, 38 digits give about 126 bits and 39 about 129.6, so
    // the two rows sit on either side of 128.
    QTest::newRow("38 digits") << QByteArray("48213").repeated(8).left(38) << false;
    QTest::newRow("39 digits") << QByteArray("48213").repeated(8).left(39) << true;
    QTest::newRow("a phrase of words") << QByteArray("quadro-7f3a9c1e-token") << false;
    // Hex has to be counted as its own alphabet: 31 × 4 = 124 bits. Counted as lower-case letters
    // and digits, the same text would reach about 160 and be accepted.
    QTest::newRow("31 hex digits") << QByteArray("0123456789abcdef0123456789abcde") << false;
    QTest::newRow("32 hex digits") << QByteArray("0123456789abcdef0123456789abcdef") << true;
    QTest::newRow("32 upper-case hex digits") << QByteArray("0123456789ABCDEF0123456789ABCDEF")
                                              << true;
    // With 62 symbols a character carries about 5.95 bits: 22 give about 131, and the next row's
    // 21 about 125.
    QTest::newRow("22 letters and digits, both cases") << QByteArray("aZ3kP9qL2mX7rT5vW1yB8c")
                                                       << true;
    QTest::newRow("21 letters and digits, both cases") << QByteArray("aZ3kP9qL2mX7rT5vW1yB8")
                                                       << false;
    QTest::newRow("43 Base64 characters")
        << QByteArray("qT7f3a9c1eXr4Lm0pZ8wVb2Kd6Ns5Hj1Gy9Ue-_aBc") << true;
}

void TestBoardOptions::forcaDoToken()
{
    QFETCH(QByteArray, token);
    QFETCH(bool, aceito);
    QCOMPARE(ServicoQuadro::bitsDoToken(token) >= ServicoQuadro::BitsMinimos, aceito);
}

void TestBoardOptions::tokenFracoNaoInicia()
{
    QTemporaryDir pasta;
    QFile f(pasta.filePath(QStringLiteral("token")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("4821\n");
    f.close();
    OpcoesQuadro o;
    // The options are filled in by hand, without ler, so the refusal has to come from executar
    // itself.
    o.arquivoToken = f.fileName();
    // Refused before any database is opened.
    o.parametrosConexao = {QStringLiteral("DATABASE=") + pasta.filePath(QStringLiteral("nada.db"))};
    QCOMPARE(ServicoQuadro::executar(o), 1);
    QVERIFY(!QFile::exists(pasta.filePath(QStringLiteral("nada.db"))));
}

void TestBoardOptions::tokenNovo()
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("token"));
    const OpcoesQuadro o = OpcoesQuadro::ler({QStringLiteral("torva-board"),
                                              QStringLiteral("--new-token"), arquivo});
    // A negative saida means that parsing asks for no early exit, and --new-token needs no --db
    // beside it.
    QVERIFY2(o.erro.isEmpty() && o.saida < 0, qPrintable(o.erro));
    QCOMPARE(o.arquivoNovoToken, arquivo);
    QCOMPARE(ServicoQuadro::criarToken(arquivo), 0);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(arquivo).constData(), &st), 0);
    // The mask drops the file type bits. Only the owner may read or write the token.
    QCOMPARE(int(st.st_mode & 0777), 0600);
    const QByteArray token = ServicoQuadro::lerToken(arquivo);
    QVERIFY(ServicoQuadro::bitsDoToken(token) >= 256);
    // Never over a token in use: the file keeps the first.
    QCOMPARE(ServicoQuadro::criarToken(arquivo), 1);
    QCOMPARE(ServicoQuadro::lerToken(arquivo), token);
    // Another one differs.
    const QString outro = pasta.filePath(QStringLiteral("outro"));
    QCOMPARE(ServicoQuadro::criarToken(outro), 0);
    QVERIFY(ServicoQuadro::lerToken(outro) != token);
}

void TestBoardOptions::tlsPedeOsDoisArquivos()
{
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("planta.db"));
    QFile f(banco);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const OpcoesQuadro o = OpcoesQuadro::ler({QStringLiteral("torva-board"),
                                              QStringLiteral("--db"),
                                              QStringLiteral("sqlite:") + banco,
                                              QStringLiteral("--tls-cert"),
                                              pasta.filePath(QStringLiteral("quadro.crt"))});
    // The message must name the option that is absent, not the one given.
    QVERIFY(o.erro.contains(QLatin1String("--tls-key")));
}

QTEST_GUILESS_MAIN(TestBoardOptions)
#include "tst_board_options.moc"
