// torva-station as a process against the reader and scale simulators: a kill in the middle of
// a run leaves every recorded box whole and none twice; SIGTERM stops it cleanly; refused
// starts print the station's message and exit non-zero.

#include "TestDatabase.h"
#include "ConveyorClientSimulator.h"

#include "ReaderSimulator.h"
#include "ScaleSimulator.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "host/serverobjects/SchemaInstaller.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QtTest>
#include <csignal>

namespace {

QVariant valor(const QString &sql)
{
    Query q;
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

int registros()
{
    return valor(QStringLiteral("select count(*) from torva_pcp.producao_automatica")).toInt();
}

// What a crash must never leave: a recorded log row without its lot entry, a lot entry
// without its recorded log row, or a pre-label recorded twice.
QString falhasIntegridade()
{
    QStringList f;
    if (int n = valor(QStringLiteral(
                          "select count(*) from torva_pcp.producao_automatica pa"
                          " where pa.mensagem_erro = 'Gerado Lote Entrada' and not exists"
                          " (select 1 from torva_pcp.lote_entrada le"
                          "   where le.id_lote_entrada = pa.id_lote_entrada)"))
                    .toInt())
        f << QStringLiteral("%1 recorded rows without lot entry").arg(n);
    if (int n = valor(QStringLiteral(
                          "select count(*) from torva_pcp.lote_entrada le"
                          " where le.nome_terminal = 'DEMO' and 1 <> (select count(*)"
                          "  from torva_pcp.producao_automatica pa"
                          "  where pa.id_lote_entrada = le.id_lote_entrada"
                          "    and pa.mensagem_erro = 'Gerado Lote Entrada')"))
                    .toInt())
        f << QStringLiteral("%1 lot entries without exactly one recorded row").arg(n);
    if (int n = valor(QStringLiteral(
                          "select count(*) from (select id_pre_etiqueta"
                          " from torva_pcp.producao_automatica"
                          " where mensagem_erro = 'Gerado Lote Entrada'"
                          " group by id_pre_etiqueta having count(*) > 1) d"))
                    .toInt())
        f << QStringLiteral("%1 pre-labels recorded twice").arg(n);
    return f.join(QStringLiteral("; "));
}

QByteArray quadro(double peso)
{
    return QByteArray("\x02ST,GS,+") + QByteArray::number(peso, 'f', 3).rightJustified(9, '0')
           + QByteArray("kg\x03");
}

bool aguardar(int ms, const std::function<bool()> &pronto)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (pronto())
            return true;
        QThread::msleep(5);
    }
    return pronto();
}

void servir(int ms)
{
    aguardar(ms, [] { return false; });
}

} // namespace

class TestStationService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void partidaRecusada_data();
    void partidaRecusada();
    void paradaPorSinal();
    void caixaSemEtiquetaListadaNaPartida();
    void morteNoMeioDoLote();
    void linhaEsteira();
    void paradaNoMeioDaCaixaEsteira_data();
    void paradaNoMeioDaCaixaEsteira();

private:
    std::unique_ptr<QProcess> iniciar(const QStringList &extra = {});
    // Waits until the station waits for a box again (it forgets a reading that arrives while
    // it still handles the previous box).
    bool esperarPronto(QProcess &p, int limiteMs = 20000);
    // Sends the next pre-label and waits for the station's row; false when none came.
    bool caixa(QProcess &p, qint64 pre, int limiteMs = 8000);

    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_tmp;
    ReaderSimulator m_leitor;
    ScaleSimulator m_balanca;
    QString m_ini;
    qint64 m_proximaPre = 9050001;
    QByteArray m_saida;
    int m_esperas = 0;
};

void TestStationService::initTestCase()
{
    m_db = TestDatabase::create(QStringLiteral("stationservice"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
    Query q;
    q.setSql(QStringLiteral("update torva_pcp.linha_producao set timeout_pesagem = 300"
                            " where id_linha_producao = 905"));
    TORVA_VERIFY_DB(q.execSQL());

    const QString ptyLeitor = m_leitor.startSerial();
    const QString ptyBalanca = m_balanca.startSerial();
    QVERIFY(!ptyLeitor.isEmpty() && !ptyBalanca.isEmpty());
    m_leitor.setFraming("", "\r\n");
    ScaleScript s;
    s.readings.append({ScaleReading::Kind::Raw, 0, true, quadro(12.345)});
    m_balanca.setScript(s);
    m_balanca.start(40);
    m_ini = m_tmp.filePath(QStringLiteral("ports.ini"));
    QFile ini(m_ini);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[ports]\nCOM6=%1\nCOM5=%2\nLPT1=%3\n")
                  .arg(ptyLeitor, ptyBalanca, m_tmp.filePath(QStringLiteral("LPT1.prn")))
                  .toUtf8());
}

void TestStationService::cleanupTestCase()
{
    m_balanca.stop();
    m_leitor.stop();
    m_db.reset();
}

std::unique_ptr<QProcess> TestStationService::iniciar(const QStringList &extra)
{
    auto p = std::make_unique<QProcess>();
    m_saida.clear();
    m_esperas = 0;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVA_PORTS_INI"), m_ini);
    env.insert(QStringLiteral("TMPDIR"), m_tmp.path());
    env.insert(QStringLiteral("TORVA_ERROR_SOUND"), m_tmp.filePath(QStringLiteral("sem-som.wav")));
    env.insert(QStringLiteral("TORVA_TAGSERVERS"), m_tmp.filePath(QStringLiteral("nenhum.conf")));
    p->setProcessEnvironment(env);
    QStringList args{QStringLiteral("--db"), m_db->url(), QStringLiteral("--line"),
                     QStringLiteral("905"), QStringLiteral("--station"), QStringLiteral("DEMO")};
    args << extra;
    p->start(QStringLiteral(TORVA_STATION_BIN), args);
    return p;
}

bool TestStationService::esperarPronto(QProcess &p, int limiteMs)
{
    return aguardar(limiteMs, [&] {
        m_saida += p.readAllStandardOutput();
        const int n = int(m_saida.count("Inicio GetValue"));
        if (n <= m_esperas)
            return false;
        m_esperas = n;
        return true;
    });
}

bool TestStationService::caixa(QProcess &p, qint64 pre, int limiteMs)
{
    if (!esperarPronto(p))
        return false;
    const int antes = registros();
    m_leitor.sendReading(QStringLiteral("000000012%1R1005%").arg(pre, 10, 10, QLatin1Char('0')));
    return aguardar(limiteMs, [antes] { return registros() > antes; });
}

void TestStationService::partidaRecusada_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("no scales") << QStringList{"--station", "SEM_BALANCA"}
                               << "ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.";
    QTest::newRow("unknown line") << QStringList{"--line", "999"}
                                  << "Linha de produção 999 não encontrada";
    // No tag server file: the PLC of the Asuan line cannot be reached.
    QTest::newRow("conveyor PLC not answering")
        << QStringList{"--line", "901"}
        << "ERROR_9995: Tag referente ao servidor divergente ou não parametrizada";
}

void TestStationService::partidaRecusada()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(QStringList, args);
    QFETCH(QString, mensagem);
    auto p = iniciar(args);
    QVERIFY(p->waitForFinished(30000));
    QVERIFY(p->exitCode() != 0);
    const QString saida = QString::fromUtf8(p->readAllStandardError());
    QVERIFY2(saida.contains(mensagem), qPrintable(saida));
}

void TestStationService::paradaPorSinal()
{
    if (!m_db)
        QSKIP("no database");
    auto p = iniciar();
    QVERIFY(p->waitForStarted());
    QVERIFY(caixa(*p, m_proximaPre++));
    QVERIFY(esperarPronto(*p));
    m_leitor.sendReading(QStringLiteral("000000012%1R1005%").arg(m_proximaPre++, 10, 10,
                                                                   QLatin1Char('0')));
    QThread::msleep(100);
    ::kill(pid_t(p->processId()), SIGTERM);
    QVERIFY(p->waitForFinished(20000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    m_saida += p->readAllStandardOutput();
    QVERIFY(m_saida.contains("Finally do execute \"Terminate\""));
    QCOMPARE(falhasIntegridade(), QString());
}

void TestStationService::caixaSemEtiquetaListadaNaPartida()
{
    if (!m_db)
        QSKIP("no database");
    auto p = iniciar();
    QVERIFY(p->waitForStarted());
    QVERIFY(caixa(*p, m_proximaPre++));
    ::kill(pid_t(p->processId()), SIGTERM);
    QVERIFY(p->waitForFinished(20000));
    // As a station killed between the box's commit and its label leaves it.
    const QString numero = valor(QStringLiteral(
        "select numero_caixa from torva_pcp.lote_entrada where id_lote_entrada ="
        " (select max(id_lote_entrada) from torva_pcp.lote_entrada)")).toString();
    Query q;
    q.setSql(QStringLiteral("update torva_pcp.lote_entrada set data_envio_etiqueta = null"
                            " where numero_caixa = :n"));
    q.setParam(QStringLiteral("n"), numero);
    TORVA_VERIFY_DB(q.execSQL());

    p = iniciar();
    QVERIFY(esperarPronto(*p));
    ::kill(pid_t(p->processId()), SIGTERM);
    QVERIFY(p->waitForFinished(20000));
    m_saida += p->readAllStandardOutput();
    QString linha;
    for (const QString &l : QString::fromUtf8(m_saida).split(QLatin1Char('\n')))
        if (l.contains(QLatin1String("Caixas gravadas sem etiqueta impressa")))
            linha = l;
    QVERIFY2(linha.contains(numero), qPrintable(numero + QStringLiteral(" | ") + linha));
}

void TestStationService::morteNoMeioDoLote()
{
    if (!m_db)
        QSKIP("no database");
    // Killed at different moments of a box: waiting, weighing, validating, recording,
    // printing.
    for (int atraso : {20, 120, 260, 320, 340, 360, 400}) {
        auto p = iniciar();
        QVERIFY(p->waitForStarted());
        QVERIFY(caixa(*p, m_proximaPre++));
        QVERIFY(esperarPronto(*p));
        m_leitor.sendReading(QStringLiteral("000000012%1R1005%").arg(m_proximaPre++, 10, 10,
                                                                       QLatin1Char('0')));
        QThread::msleep(atraso);
        ::kill(pid_t(p->processId()), SIGKILL);
        QVERIFY(p->waitForFinished(10000));
        QCOMPARE(falhasIntegridade(), QString());
    }
    // The pre-labels of killed boxes stay recordable once.
    const int recorded = valor(QStringLiteral("select count(*) from torva_pcp.producao_automatica"
                                              " where mensagem_erro = 'Gerado Lote Entrada'"))
                             .toInt();
    QVERIFY(recorded >= 7);
}

// A conveyor line runs headless too: the WR conveyor connects, its box is recorded, and a
// stop ends the process cleanly.
void TestStationService::linhaEsteira()
{
    if (!m_db)
        QSKIP("no database");
    quint16 porta = 0;
    {
        QTcpServer livre;
        QVERIFY(livre.listen(QHostAddress::LocalHost, 0));
        porta = livre.serverPort();
    }
    Query q;
    q.setSql(QStringLiteral("update torva_pcp.linha_producao set port_automatizacao = :p"
                            " where id_linha_producao = 904"));
    q.setParam(QStringLiteral("p"), porta);
    TORVA_VERIFY_DB(q.execSQL());
    auto p = iniciar({QStringLiteral("--line"), QStringLiteral("904")});
    QVERIFY(p->waitForStarted());
    ConveyorClientSimulator esteira;
    QVERIFY(aguardar(10000, [&] {
        return esteira.connectToStation(QStringLiteral("127.0.0.1"), porta, 200);
    }));
    const int antes = registros();
    QVERIFY(esteira.send(QStringLiteral("0000000120009040003R1005%12345g")));
    QVERIFY(aguardar(10000, [&] { return registros() > antes; }));
    ::kill(pid_t(p->processId()), SIGTERM);
    QVERIFY(p->waitForFinished(20000));
    QCOMPARE(p->exitCode(), 0);
    QCOMPARE(falhasIntegridade(), QString());
}

void TestStationService::paradaNoMeioDaCaixaEsteira_data()
{
    QTest::addColumn<int>("sinal");
    QTest::addColumn<int>("atrasoMs"); // after the reading was sent
    QTest::addColumn<qint64>("pre");
    QTest::newRow("SIGTERM 10 ms after") << int(SIGTERM) << 10 << qint64(9030001);
    QTest::newRow("SIGTERM 20 ms after") << int(SIGTERM) << 20 << qint64(9030002);
    QTest::newRow("SIGTERM 30 ms after") << int(SIGTERM) << 30 << qint64(9030003);
    QTest::newRow("SIGKILL 30 ms after") << int(SIGKILL) << 30 << qint64(9030004);
}

// A Torfresma box in hand when the station is stopped or killed: a stop answers the box it
// recorded before it closes; the box the conveyor sends again to the restarted station is
// answered as recorded, never refused as used nor recorded twice.
void TestStationService::paradaNoMeioDaCaixaEsteira()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(int, sinal);
    QFETCH(int, atrasoMs);
    QFETCH(qint64, pre);
    quint16 porta = 0;
    {
        QTcpServer livre;
        QVERIFY(livre.listen(QHostAddress::LocalHost, 0));
        porta = livre.serverPort();
    }
    Query q;
    q.setSql(QStringLiteral("update torva_pcp.linha_producao set port_automatizacao = :p,"
                            " host_automatizacao = '127.0.0.1' where id_linha_producao = 903"));
    q.setParam(QStringLiteral("p"), porta);
    TORVA_VERIFY_DB(q.execSQL());
    const QString leitura = QStringLiteral("000000012%1R1005%12345g").arg(pre, 10, 10, QLatin1Char('0'));
    const QString ok = QStringLiteral("200: Transação OK");
    const auto linhas = [pre](const QString &mensagem) {
        Query c;
        c.setSql(QStringLiteral("select count(*) from torva_pcp.producao_automatica"
                                " where id_pre_etiqueta = :p and mensagem_erro like :m"));
        c.setParam(QStringLiteral("p"), pre);
        c.setParam(QStringLiteral("m"), mensagem);
        c.open();
        return c.field(0).value().toInt();
    };

    auto p = iniciar({QStringLiteral("--line"), QStringLiteral("903")});
    QVERIFY(p->waitForStarted());
    {
        ConveyorClientSimulator esteira;
        QVERIFY(aguardar(10000, [&] {
            return esteira.connectToStation(QStringLiteral("127.0.0.1"), porta, 200);
        }));
        QThread::msleep(100); // the station has taken the connection
        QVERIFY(esteira.send(leitura));
        QThread::msleep(ulong(atrasoMs));
        ::kill(pid_t(p->processId()), sinal);
        QVERIFY(p->waitForFinished(20000));
        if (sinal == SIGTERM) {
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
            servir(200);
            // The box it took is recorded and answered; one it had not taken yet is neither.
            const int gravadas = linhas(QStringLiteral("Gerado Lote Entrada"));
            QCOMPARE(esteira.answers(), gravadas == 1 ? ok.toLatin1() : QByteArray());
        }
        QCOMPARE(falhasIntegridade(), QString());
    }

    // Restarted as the service unit does; the conveyor sends its reading again.
    p = iniciar({QStringLiteral("--line"), QStringLiteral("903")});
    QVERIFY(p->waitForStarted());
    ConveyorClientSimulator esteira;
    QVERIFY(aguardar(10000, [&] {
        return esteira.connectToStation(QStringLiteral("127.0.0.1"), porta, 200);
    }));
    QThread::msleep(100);
    QVERIFY(esteira.send(leitura));
    QVERIFY(aguardar(10000, [&] { return !esteira.answers().isEmpty(); }));
    servir(300);
    QCOMPARE(esteira.answers(), ok.toLatin1());
    QCOMPARE(linhas(QStringLiteral("Gerado Lote Entrada")), 1);
    QCOMPARE(linhas(QStringLiteral("ERROR%")), 0);
    ::kill(pid_t(p->processId()), SIGTERM);
    QVERIFY(p->waitForFinished(20000));
    QCOMPARE(p->exitCode(), 0);
}

QTEST_MAIN(TestStationService)
#include "tst_station_service.moc"
