// torva-station as a process against the reader and scale simulators: a kill in the middle of
// a run leaves every recorded box whole and none twice; SIGTERM stops it cleanly; refused
// starts print the station's message and exit non-zero.

#include "TestDatabase.h"
#include "ConveyorClientSimulator.h"
#include "PlcSimulator.h"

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
#include <sys/stat.h>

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
    void plcAusente_data();
    void plcAusente();
    void portaEsteiraOcupada();
    void leituraDuranteAPesagem_data();
    void leituraDuranteAPesagem();
    void impressoraQueNinguemLe();

private:
    // Maps LPT1 (the line's printer) to the path for the next start.
    bool impressoraEm(const QString &caminho);
    std::unique_ptr<QProcess> iniciar(const QStringList &extra = {},
                                      const QStringList &ambiente = {});
    // Waits until the station printed the text (since its start).
    bool esperarSaida(QProcess &p, const QByteArray &texto, int limiteMs);
    // Waits until the station waits for a box again (a reading that arrives while it still
    // handles the previous box waits its turn).
    bool esperarPronto(QProcess &p, int limiteMs = 20000);
    // Sends the next pre-label and waits for the station's row; false when none came.
    bool caixa(QProcess &p, qint64 pre, int limiteMs = 8000);

    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_tmp;
    ReaderSimulator m_leitor;
    ScaleSimulator m_balanca;
    QString m_ini;
    QString m_ptyLeitor;
    QString m_ptyBalanca;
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
    m_ptyLeitor = ptyLeitor;
    m_ptyBalanca = ptyBalanca;
    m_ini = m_tmp.filePath(QStringLiteral("ports.ini"));
    QVERIFY(impressoraEm(m_tmp.filePath(QStringLiteral("LPT1.prn"))));
}

bool TestStationService::impressoraEm(const QString &caminho)
{
    QFile ini(m_ini);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    ini.write(QStringLiteral("[ports]\nCOM6=%1\nCOM5=%2\nLPT1=%3\n")
                  .arg(m_ptyLeitor, m_ptyBalanca, caminho)
                  .toUtf8());
    return true;
}

void TestStationService::cleanupTestCase()
{
    m_balanca.stop();
    m_leitor.stop();
    m_db.reset();
}

std::unique_ptr<QProcess> TestStationService::iniciar(const QStringList &extra,
                                                      const QStringList &ambiente)
{
    auto p = std::make_unique<QProcess>();
    m_saida.clear();
    m_esperas = 0;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVA_PORTS_INI"), m_ini);
    env.insert(QStringLiteral("TMPDIR"), m_tmp.path());
    env.insert(QStringLiteral("TORVA_ERROR_SOUND"), m_tmp.filePath(QStringLiteral("sem-som.wav")));
    env.insert(QStringLiteral("TORVA_TAGSERVERS"), m_tmp.filePath(QStringLiteral("nenhum.conf")));
    for (const QString &par : ambiente)
        env.insert(par.section(QLatin1Char('='), 0, 0), par.section(QLatin1Char('='), 1));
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

bool TestStationService::esperarSaida(QProcess &p, const QByteArray &texto, int limiteMs)
{
    return aguardar(limiteMs, [&] {
        m_saida += p.readAllStandardOutput();
        return m_saida.contains(texto);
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

void TestStationService::plcAusente_data()
{
    QTest::addColumn<bool>("naPartida"); // off when the station starts, else at the renewal
    QTest::newRow("PLC off at the start") << true;
    QTest::newRow("PLC off at the link's renewal") << false;
}

// The PLC of the "Asuan" line goes away: the station waits for it and starts again once it
// answers, whether it was off at the start (a refusal would leave the unit stopped) or went
// at the periodic renewal of the link (the station ended before).
void TestStationService::plcAusente()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(bool, naPartida);
    PlcSimulator plc;
    const quint16 porta = plc.start();
    QVERIFY(porta != 0);
    const QString servidores = m_tmp.filePath(QStringLiteral("plc.conf"));
    {
        QFile f(servidores);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(plc.tagServerText().toUtf8());
    }
    if (naPartida)
        plc.stop();
    auto p = iniciar({QStringLiteral("--line"), QStringLiteral("901")},
                     {QStringLiteral("TORVA_TAGSERVERS=") + servidores,
                      QStringLiteral("TORVA_ASUAN_RESTART_MS=1000")});
    QVERIFY(p->waitForStarted());
    if (!naPartida) {
        QVERIFY2(esperarSaida(*p, "Aguardando a pesagem...", 15000), m_saida.constData());
        plc.stop();
    }
    QVERIFY2(esperarSaida(*p, "Dispositivo indisponível", 15000), m_saida.constData());
    // Still there a while later, trying.
    QVERIFY2(!p->waitForFinished(2500), qPrintable(QString::number(p->exitCode())));
    QVERIFY(plc.start(porta) == porta);
    QVERIFY2(esperarSaida(*p, "Dispositivo disponível: estação iniciada", 20000),
             m_saida.constData());
    ::kill(pid_t(p->processId()), SIGTERM);
    QVERIFY(p->waitForFinished(20000));
    QCOMPARE(p->exitCode(), 0);
    // One line when the wait began, not one per try.
    QCOMPARE(int(m_saida.count("Dispositivo indisponível")), 1);
}

// The conveyor's port is taken by another program when the station starts: never a start
// that waits for boxes it cannot hear. It keeps trying and listens once the port is free.
void TestStationService::portaEsteiraOcupada()
{
    if (!m_db)
        QSKIP("no database");
    auto ocupante = std::make_unique<QTcpServer>();
    QVERIFY(ocupante->listen(QHostAddress::Any, 0));
    const quint16 porta = ocupante->serverPort();
    Query q;
    q.setSql(QStringLiteral("update torva_pcp.linha_producao set port_automatizacao = :p"
                            " where id_linha_producao = 904"));
    q.setParam(QStringLiteral("p"), porta);
    TORVA_VERIFY_DB(q.execSQL());
    auto p = iniciar({QStringLiteral("--line"), QStringLiteral("904")});
    QVERIFY(p->waitForStarted());
    QVERIFY2(esperarSaida(*p, "Dispositivo indisponível", 15000), m_saida.constData());
    QVERIFY(m_saida.contains("Não foi possível abrir a porta de comunicação"));
    QVERIFY(!m_saida.contains("Aguardando a pesagem..."));
    ocupante.reset();
    QVERIFY2(esperarSaida(*p, "Dispositivo disponível: estação iniciada", 20000),
             m_saida.constData());
    ConveyorClientSimulator esteira;
    QVERIFY(aguardar(10000, [&] {
        return esteira.connectToStation(QStringLiteral("127.0.0.1"), porta, 200);
    }));
    const int antes = registros();
    QVERIFY(esteira.send(QStringLiteral("0000000120009040004R1005%12345g")));
    QVERIFY(aguardar(10000, [&] { return registros() > antes; }));
    ::kill(pid_t(p->processId()), SIGTERM);
    QVERIFY(p->waitForFinished(20000));
    QCOMPARE(p->exitCode(), 0);
}

void TestStationService::leituraDuranteAPesagem_data()
{
    QTest::addColumn<int>("durante"); // pre-labels read while the box before them is weighed
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
}

// A pre-label read while the previous box's weighing window is open is the next box: it gets
// its own row once that box is done, never vanishes.
void TestStationService::leituraDuranteAPesagem()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(int, durante);
    auto p = iniciar();
    QVERIFY(p->waitForStarted());
    QVERIFY(esperarPronto(*p));
    const qint64 primeira = m_proximaPre;
    auto ler = [this](qint64 pre) {
        m_leitor.sendReading(
            QStringLiteral("000000012%1R1005%").arg(pre, 10, 10, QLatin1Char('0')));
    };
    ler(m_proximaPre++);
    QThread::msleep(120); // the 300 ms window is open
    for (int i = 0; i < durante; ++i) {
        ler(m_proximaPre++);
        QThread::msleep(40);
    }
    const qint64 fim = m_proximaPre;
    auto semLinha = [primeira, fim] {
        QStringList faltam;
        for (qint64 pre = primeira; pre < fim; ++pre)
            if (valor(QStringLiteral("select count(*) from torva_pcp.producao_automatica"
                                     " where id_pre_etiqueta = %1")
                          .arg(pre))
                    .toInt()
                == 0)
                faltam << QString::number(pre);
        return faltam;
    };
    const bool todas = aguardar(15000, [&] { return semLinha().isEmpty(); });
    ::kill(pid_t(p->processId()), SIGTERM);
    QVERIFY(p->waitForFinished(20000));
    QVERIFY2(todas, qPrintable(QStringLiteral("no row for ") + semLinha().join(", ")));
    QCOMPARE(p->exitCode(), 0);
    QCOMPARE(falhasIntegridade(), QString());
}

// A printer port nobody reads (a pipe without its reader): each label gives up after the
// print time-out, the box stays recorded with its label-failed row, the next box goes on, and
// a stop while a label waits for the port ends the process within 5 s.
void TestStationService::impressoraQueNinguemLe()
{
    if (!m_db)
        QSKIP("no database");
    const QString fifo = m_tmp.filePath(QStringLiteral("LPT1.fifo"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QVERIFY(impressoraEm(fifo));
    auto p = iniciar();
    QVERIFY(p->waitForStarted());
    const qint64 primeira = m_proximaPre;
    QVERIFY(caixa(*p, m_proximaPre++));
    QVERIFY2(caixa(*p, m_proximaPre++, 15000), "the line stalled on the printer");
    QVERIFY(caixa(*p, m_proximaPre++));
    // The third box's label now waits for the port.
    QElapsedTimer relogio;
    relogio.start();
    ::kill(pid_t(p->processId()), SIGTERM);
    const bool terminou = p->waitForFinished(5000);
    const qint64 ms = relogio.elapsed();
    if (!terminou) {
        p->kill();
        p->waitForFinished(5000);
    }
    QVERIFY(impressoraEm(m_tmp.filePath(QStringLiteral("LPT1.prn"))));
    QVERIFY2(terminou, "the stop waited for the printer");
    QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
    QCOMPARE(p->exitCode(), 0);
    for (qint64 pre = primeira; pre < m_proximaPre; ++pre) {
        Query q;
        q.setSql(QStringLiteral("select mensagem_erro from torva_pcp.producao_automatica"
                                " where id_pre_etiqueta = :p order by id_producao_automatica"));
        q.setParam(QStringLiteral("p"), pre);
        TORVA_VERIFY_DB(q.open());
        QStringList mensagens;
        for (q.first(); !q.eof(); q.next())
            mensagens << q.field(0).asString().left(10);
        QCOMPARE(mensagens,
                 (QStringList{QStringLiteral("Gerado Lot"), QStringLiteral("ERROR_9992")}));
    }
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
