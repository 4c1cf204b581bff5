// Every box a conveyor sends ends as exactly one row with its answer: readings that arrive
// together, readings sent again after a lost answer, a stop in the middle of a box, a restart
// between a box and its re-sent reading, and Aplipack messages cut inside their weight. The
// real station, reading thread and cycle against the conveyor simulators on loopback.

#include "AplipackSimulator.h"
#include "ConveyorClientSimulator.h"
#include "FakeDialogService.h"
#include "StationTestHelpers.h"
#include "TestDatabase.h"

#include "db/Query.h"
#include "devices/PortNameMap.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "station/ErrosEstacao.h"
#include "station/EstacaoProducao.h"
#include "station/EsteiraServidorConversor.h"
#include "station/EsteiraTextoRecebido.h"
#include "station/LigacaoEsteira.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace {

// Drives a real station from socket to log table and checks what it leaves behind. A test writes
// the line's port to the database, starts an EstacaoProducao, connects a simulated conveyor, notes
// the highest log key, sends raw bytes and then compares the rows above that key and the answer
// bytes with the expected ones. That order matters: the port must be stored before the station
// starts, the conveyor connects after it, and the key is read just before sending. The tests share
// one database, so they are kept apart by that key and by separate ranges of pre-label numbers.
const QString Estacao = QStringLiteral("DEMO");
const int LinhaAplipack = 902;
const int LinhaTorfresma = 903;
const int LinhaWR = 904;
// Compared as Latin-1, where ç and ã take one byte each: 17 characters, 17 bytes. In UTF-8 it
// would be 19 bytes and the answer comparisons would fail.
const QString Ok = QStringLiteral("200: Transação OK");

// Polls `condicao` until it holds or `ms` has passed, and returns whether it held. The condition
// is tested before the clock, so one that already holds succeeds without waiting. It runs again on
// every pass, so it must be repeatable; many callers put a database query in it.
bool aguardar(int ms, const std::function<bool()> &condicao)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
        if (relogio.elapsed() > ms)
            return false;
        // Sockets and queued signals that belong to this thread only move while events are
        // processed. A plain sleep here would stall the simulators and the condition would never
        // come true.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Keeps events running for a fixed time by waiting for something that never happens. Used where a
// test must show that nothing more arrives, since an absence can't be polled for.
void servir(int ms)
{
    aguardar(ms, [] { return false; });
}

// The high-water mark of the log, to be read before sending. An empty table gives 0 through the
// coalesce, so a later `> :k` takes in every row.
double ultimaChave()
{
    return valor(QStringLiteral("select coalesce(max(id_producao_automatica), 0)"
                                "  from torva_pcp.producao_automatica"))
        .toDouble();
}

// The log rows written after `desde`, in order, as "line|pre-label|message|string_plc".
QStringList linhasDesde(double desde)
{
    Query q;
    q.setSql(QStringLiteral(
        "select id_linha_producao, id_pre_etiqueta, mensagem_erro, string_plc"
        "  from torva_pcp.producao_automatica where id_producao_automatica > :k"
        " order by id_producao_automatica"));
    q.setParam(QStringLiteral("k"), desde);
    q.open();
    QStringList r;
    // string_plc goes last on purpose: a reading may hold any character, and section('|', 3) still
    // gives it back whole.
    for (q.first(); !q.eof(); q.next())
        r << q.field(0).asString() + QLatin1Char('|') + q.field(1).asString() + QLatin1Char('|')
                 + q.field(2).asString() + QLatin1Char('|') + q.field(3).asString();
    return r;
}

// The expected linhasDesde() entry for a recorded box. The reading has to be the last arg():
// Aplipack readings hold text such as "5%12500g", and a further arg() would take the "%12" in it
// for a place marker.
QString gravada(int linha, qint64 pre, const QString &leitura)
{
    return QStringLiteral("%1|%2|Gerado Lote Entrada|%3").arg(linha).arg(pre).arg(leitura);
}

// The expected entry for a refused box; `pre` 0 means that the row names no pre-label and leaves
// that column empty. The last three values go into one arg() call, which replaces them in a single
// pass, so a "%12" inside `plc` is not mistaken for a marker.
QString recusada(int linha, const QString &erro, const QString &plc, qint64 pre = 0)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(linha)
        .arg(pre ? QString::number(pre) : QString(), erro, plc);
}

// Stores where the line's conveyor is found. This must happen before Iniciar() for the station to
// start with it. An empty `host` is written as null, not as an empty string.
void apontarLinha(int linha, quint16 porta, const QString &host = QStringLiteral("127.0.0.1"))
{
    exec(QStringLiteral("update torva_pcp.linha_producao set host_automatizacao = :h,"
                        " port_automatizacao = :p where id_linha_producao = :l"),
         {{QStringLiteral("h"), host.isEmpty() ? QVariant() : QVariant(host)},
          {QStringLiteral("p"), porta},
          {QStringLiteral("l"), linha}});
}

// Free pre-labels of a line made like its first demo one: 9L1nnnn for nnnn in
// [primeira, ultima], with the Aplipack codes "QnnnnnL".
QList<qint64> preEtiquetas(int linha, int primeira, int ultima)
{
    QList<qint64> r;
    for (int n = primeira; n <= ultima; ++n) {
        const qint64 pre = qint64(linha) * 10000 + 1000 + n;
        exec(QStringLiteral(
                 "insert into torva_pcp.pre_etiqueta (id_pre_etiqueta, id_alfa,"
                 " sequencial_produto, id_tabela_pcp, id_item_tabela_pcp, id_linha_producao,"
                 " amostra, amostra_automatica, ultima_etiqueta_lote, data_impressao,"
                 " usuario_criacao)"
                 " select :novo, :alfa, sequencial_produto, id_tabela_pcp, id_item_tabela_pcp,"
                 " id_linha_producao, amostra, amostra_automatica, ultima_etiqueta_lote,"
                 " data_impressao, usuario_criacao from torva_pcp.pre_etiqueta"
                 " where id_pre_etiqueta = :modelo"),
             {{QStringLiteral("novo"), pre},
              {QStringLiteral("alfa"), QStringLiteral("Q%1%2").arg(n, 5, 10, QLatin1Char('0'))
                                           .arg(linha % 10)},
              {QStringLiteral("modelo"), qint64(linha) * 10000 + 1}});
        r << pre;
    }
    return r;
}

QString alfa(int linha, int n)
{
    return QStringLiteral("Q%1%2").arg(n, 5, 10, QLatin1Char('0')).arg(linha % 10);
}

// Joins readings into one block of bytes, each ended by CR LF. Sent in one call, the block reaches
// the station as a burst, not as separate messages.
QByteArray linhas(const QStringList &textos)
{
    QByteArray r;
    for (const QString &t : textos)
        r += t.toLatin1() + "\r\n";
    return r;
}

} // namespace

// One conveyor of any kind as the test drives it: the Aplipack controller the station
// connects to, or the Torfresma / WR controller that connects to the station.
class Esteira
{
public:
    explicit Esteira(int linha) : m_linha(linha) {}

    // Before the station starts.
    bool preparar()
    {
        // Here the simulator listens and the station dials in, so it must be up before the station
        // starts. The first call passes port 0 and stores the port that startTcp() reports; 0 in
        // return means failure.
        if (m_linha == LinhaAplipack) {
            m_aplipack = std::make_unique<AplipackSimulator>();
            const quint16 porta = m_aplipack->startTcp(m_porta);
            if (!porta)
                return false;
            m_porta = porta;
        } else if (!m_porta) {
            // The station will be the listener here, so only a free port number is chosen; nothing
            // opens it until the station starts.
            m_porta = portaLivre();
        }
        apontarLinha(m_linha, m_porta);
        return true;
    }

    // Once the station started.
    bool conectar(EstacaoProducao &estacao)
    {
        // Nothing to open on this side: the station makes the connection itself, and the wait ends
        // when the simulator counts it.
        if (m_aplipack)
            return aguardar(5000, [&] { return m_aplipack->clientCount() == 1; });
        // Replaces a client left from an earlier call, which destroys it along with its connection
        // and any answers it held. Tests call this again to play a conveyor that reconnects after
        // losing an answer.
        m_cliente = std::make_unique<ConveyorClientSimulator>();
        return m_cliente->connectToStation(QStringLiteral("127.0.0.1"), m_porta)
               && aguardar(3000, [&] { return estacao.ligacao()->servidor()->clientes() == 1; });
    }

    // Sends the bytes as they are and adds no line end, so a test can cut a message anywhere or
    // join several.
    bool enviar(const QByteArray &bytes)
    {
        return m_aplipack ? m_aplipack->sendRaw(bytes) : m_cliente->sendRaw(bytes);
    }

    // Looks at the answers without removing them, so it can be polled. With Aplipack there is no
    // client and the result is empty, which matches the empty answers its test rows expect.
    QByteArray respostas() const { return m_cliente ? m_cliente->answers() : QByteArray(); }
    // Takes the answers out, so that the next comparison sees only what came after this call.
    QByteArray tomarRespostas() { return m_cliente ? m_cliente->takeAnswers() : QByteArray(); }
    // Null for Aplipack, and for the other lines until conectar() has run.
    ConveyorClientSimulator *cliente() { return m_cliente.get(); }

private:
    int m_linha;
    quint16 m_porta = 0;
    std::unique_ptr<AplipackSimulator> m_aplipack;
    std::unique_ptr<ConveyorClientSimulator> m_cliente;
};

// Qt Test runs the slots in the order declared, and they share one database that isn't emptied
// between them. A new test therefore needs its own pre-label numbers. In use per line are 1 to 6,
// 20, 30 upwards, 60 to 62, 70, 80 to 81 and 90 to 92.
class TestConveyorBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void leiturasJuntas_data();
    void leiturasJuntas();
    void cadaConexaoSuaResposta();
    void alemDoLimiteDaFila();
    void respostaPorLeitura_data();
    void respostaPorLeitura();
    void paradaNoMeioDaCaixa();
    void reenvioDepoisDoReinicio_data();
    void reenvioDepoisDoReinicio();
    void aplipackEmPedacos_data();
    void aplipackEmPedacos();

private:
    bool iniciar(EstacaoProducao &estacao, int linha);
    void parar(EstacaoProducao &estacao);

    std::unique_ptr<TestDatabase> m_db;
    FakeDialogService m_dialogs;
    QTemporaryDir m_tmp;
};

void TestConveyorBoxes::initTestCase()
{
    // The environment is set before the database and any station exist, so whatever reads it later
    // finds these values. The sound and tag server paths name files that the test never creates.
    qputenv("ClientName", Estacao.toUtf8());
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    qputenv("TORVA_ERROR_SOUND", QByteArray(m_tmp.filePath("sem-som.wav").toLocal8Bit()));
    qputenv("TORVA_TAGSERVERS", m_tmp.filePath(QStringLiteral("nenhum.conf")).toLocal8Bit());
    m_db = TestDatabase::create(QStringLiteral("conveyorboxes"));
    // Without a database this returns quietly instead of failing; init() then skips each test.
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
    // The installed pointer refers to a member of this object, so cleanupTestCase() has to take it
    // out before the object goes.
    DialogService::install(&m_dialogs);
    // Maps the port name LPT1 to a file in the temporary folder, so a run needs no printer.
    PortNameMap::setOverride(QStringLiteral("LPT1"), m_tmp.filePath(QStringLiteral("LPT1.prn")));
}

void TestConveyorBoxes::cleanupTestCase()
{
    // Also runs when initTestCase() returned early for want of a database; resetting an empty m_db
    // does nothing.
    DialogService::install(nullptr);
    PortNameMap::clearOverrides();
    m_db.reset();
}

// Runs before each test and each data row, but after that test's data function. This is why the
// data functions check m_db themselves before inserting pre-labels.
void TestConveyorBoxes::init()
{
    if (!m_db)
        QSKIP("no database");
    m_dialogs.clear();
}

// Returns false when the station refuses to start; the callers then print its mensagem() as the
// reason.
bool TestConveyorBoxes::iniciar(EstacaoProducao &estacao, int linha)
{
    EstacaoProducao::Selecao s;
    s.idLinha = linha;
    s.nomeEstacao = Estacao;
    s.data = QDate::currentDate();
    return estacao.Iniciar(s);
}

void TestConveyorBoxes::parar(EstacaoProducao &estacao)
{
    // Parar() only asks for the stop; AguardarFim() waits up to 20 s for the thread to end. A
    // station must not go out of scope before both are done.
    estacao.Parar();
    QVERIFY(estacao.AguardarFim(20000));
    servir(50); // the queued end of the thread
}

void TestConveyorBoxes::leiturasJuntas_data()
{
    QTest::addColumn<int>("linha");
    QTest::addColumn<QList<QByteArray>>("pacotes"); // sent 2 ms apart
    QTest::addColumn<QStringList>("linhasEsperadas");
    QTest::addColumn<QByteArray>("respostas");
    if (!m_db)
        return; // skipped in init()

    // Weights differ as well as pre-labels: 9031001 gets 12001, 9031002 gets 12002. A row that
    // mixed two readings would therefore show.
    const auto t = preEtiquetas(LinhaTorfresma, 1, 6);
    QStringList r;
    for (qint64 pre : t)
        r << leitura(12, pre, 5, 12000 + int(pre % 100));
    // Answers carry no separator, so three good boxes give the same 17 bytes three times, 51 in
    // all.
    const QByteArray ok = Ok.toLatin1();
    QTest::newRow("Torfresma: three in one packet")
        << LinhaTorfresma << QList<QByteArray>{linhas(r.mid(0, 3))}
        << QStringList{gravada(903, t[0], r[0]), gravada(903, t[1], r[1]), gravada(903, t[2], r[2])}
        << ok + ok + ok;
    QTest::newRow("Torfresma: two 2 ms apart")
        << LinhaTorfresma << QList<QByteArray>{linhas({r[3]}), linhas({r[4]})}
        << QStringList{gravada(903, t[3], r[3]), gravada(903, t[4], r[4])} << ok + ok;
    QTest::newRow("Torfresma: a reading and an error word")
        << LinhaTorfresma << QList<QByteArray>{linhas({r[5], QStringLiteral("ERRO1")})}
        << QStringList{gravada(903, t[5], r[5]),
                       recusada(903, ErroEstacao::ERROR_0024, QStringLiteral("ERRO1"))}
        << ok + "400: " + ErroEstacao::ERROR_0024.toLatin1();

    // The WR rows expect no answer bytes at all; their result shows only in the log.
    const auto w = preEtiquetas(LinhaWR, 1, 3);
    QStringList rw;
    for (qint64 pre : w)
        rw << leitura(12, pre, 5, 12345);
    QTest::newRow("WR: three in one packet")
        << LinhaWR << QList<QByteArray>{linhas(rw)}
        << QStringList{gravada(904, w[0], rw[0]), gravada(904, w[1], rw[1]),
                       gravada(904, w[2], rw[2])}
        << QByteArray();
    // Two equal texts must still give two rows: an unread box has no pre-label, so it can't be
    // told from a repeat and counts each time.
    QTest::newRow("WR: two NO READ together")
        << LinhaWR << QList<QByteArray>{linhas({QStringLiteral("NO READ"), QStringLiteral("NO READ")})}
        << QStringList{recusada(904, ErroEstacao::ERROR_0028, QStringLiteral("NO READ")),
                       recusada(904, ErroEstacao::ERROR_0028, QStringLiteral("NO READ"))}
        << QByteArray();

    const auto a = preEtiquetas(LinhaAplipack, 1, 3);
    QStringList ra, esperadasA;
    for (int i = 0; i < a.size(); ++i) {
        // The message carries the letter code, while the row must hold the pre-label number found
        // through it. Code i + 1 belongs to a[i] because the range starts at 1.
        ra << AplipackSimulator::mensagem(alfa(LinhaAplipack, i + 1), 12, 5, 12.5 + i);
        // The expected reading is rebuilt in grams: i = 0 sends 12.5 and gives
        // "0000000120009021001R1005%12500g". In the pattern the first of the two percent signs
        // stays as text and the second begins the marker %2.
        esperadasA << gravada(902, a[i], QStringLiteral("000000012%1R1005%%2g")
                                             .arg(a[i], 10, 10, QLatin1Char('0'))
                                             .arg(12500 + 1000 * i));
    }
    QTest::newRow("Aplipack: three in one packet")
        << LinhaAplipack << QList<QByteArray>{linhas(ra)} << esperadasA << QByteArray();
    const QString naoLido = AplipackSimulator::naoLido();
    // Unlike the error words of the other two lines, an unread Aplipack box leaves string_plc
    // empty.
    const QString linhaNaoLido = recusada(902, ErroEstacao::ERROR_0023, QString());
    QTest::newRow("Aplipack: two NO LEIDO in one packet")
        << LinhaAplipack << QList<QByteArray>{linhas({naoLido, naoLido})}
        << QStringList{linhaNaoLido, linhaNaoLido} << QByteArray();
    QTest::newRow("Aplipack: two NO LEIDO 2 ms apart")
        << LinhaAplipack << QList<QByteArray>{linhas({naoLido}), linhas({naoLido})}
        << QStringList{linhaNaoLido, linhaNaoLido} << QByteArray();
}

// Each reading of a burst is a box of its own, in order, with its own answer.
void TestConveyorBoxes::leiturasJuntas()
{
    QFETCH(int, linha);
    QFETCH(QList<QByteArray>, pacotes);
    QFETCH(QStringList, linhasEsperadas);
    QFETCH(QByteArray, respostas);

    Esteira esteira(linha);
    QVERIFY(esteira.preparar());
    EstacaoProducao estacao(m_db->database());
    QVERIFY2(iniciar(estacao, linha), qPrintable(estacao.mensagem()));
    QVERIFY(esteira.conectar(estacao));
    // Read after connecting, so rows written while the station started don't count.
    const double antes = ultimaChave();
    for (const QByteArray &p : pacotes) {
        QVERIFY(esteira.enviar(p));
        QThread::msleep(2);
    }
    // Waits for at least the expected number of rows, then lets events run a little longer before
    // comparing exactly. A surplus row or answer would appear in that time and fail the test,
    // where stopping at the first match would miss it.
    QVERIFY2(aguardar(15000, [&] { return linhasDesde(antes).size() >= linhasEsperadas.size(); }),
             qPrintable(linhasDesde(antes).join(QLatin1Char('\n'))));
    QVERIFY(aguardar(5000, [&] { return esteira.respostas().size() >= respostas.size(); }));
    servir(300);
    QCOMPARE(linhasDesde(antes), linhasEsperadas);
    QCOMPARE(esteira.respostas(), respostas);
    parar(estacao);
}

// Two connections send a box at the same moment: each hears its own box's answer.
void TestConveyorBoxes::cadaConexaoSuaResposta()
{
    const quint16 porta = portaLivre();
    // The host is left null because the two clients come from two different loopback addresses,
    // neither of them the default that apontarLinha() would write.
    apontarLinha(LinhaTorfresma, porta, QString());
    const auto t = preEtiquetas(LinhaTorfresma, 20, 20);
    EstacaoProducao estacao(m_db->database());
    QVERIFY2(iniciar(estacao, LinhaTorfresma), qPrintable(estacao.mensagem()));
    ConveyorClientSimulator a, b;
    a.setLocalAddress(QStringLiteral("127.0.0.2"));
    b.setLocalAddress(QStringLiteral("127.0.0.3"));
    QVERIFY(a.connectToStation(QStringLiteral("127.0.0.1"), porta));
    QVERIFY(b.connectToStation(QStringLiteral("127.0.0.1"), porta));
    QVERIFY(aguardar(3000, [&] { return estacao.ligacao()->servidor()->clientes() == 2; }));
    const double antes = ultimaChave();
    const QString boa = leitura(12, t[0], 5, 12345);
    // A number that preEtiquetas() never creates, so this box is refused while the other is
    // recorded. Different outcomes are what make swapped answers visible.
    const QString semPre = leitura(12, 9039999, 5, 12345);
    QVERIFY(a.send(boa));
    QVERIFY(b.send(semPre));
    QVERIFY(aguardar(10000, [&] { return linhasDesde(antes).size() >= 2; }));
    QVERIFY(aguardar(5000, [&] { return !a.answers().isEmpty() && !b.answers().isEmpty(); }));
    servir(300);
    // The rows are expected in the order sent, `a` before `b`, although they come over separate
    // connections.
    QCOMPARE(linhasDesde(antes),
             (QStringList{gravada(903, t[0], boa),
                          recusada(903, ErroEstacao::ERROR_0004, semPre)}));
    QCOMPARE(a.takeAnswers(), Ok.toLatin1());
    QCOMPARE(b.takeAnswers(), "400: " + ErroEstacao::ERROR_0004.toLatin1());
    parar(estacao);
    // Puts the default host back for the tests that follow.
    apontarLinha(LinhaTorfresma, porta);
}

// A burst beyond what one connection may have waiting: every reading still gets one row and
// one answer, the ones beyond the bound refused as such, with a monitor line.
void TestConveyorBoxes::alemDoLimiteDaFila()
{
    // Six more than the limit, so at least one is refused even if the cycle takes a few out while
    // the burst arrives. The numbers used run from 30 to 30 + n - 1 and must stay below 60, where
    // respostaPorLeitura_data() begins; that holds for a limit of up to 24.
    const int n = EsteiraTextoRecebido::LimitePorConexao + 6;
    const auto t = preEtiquetas(LinhaTorfresma, 30, 30 + n - 1);
    QStringList textos;
    for (qint64 pre : t)
        textos << leitura(12, pre, 5, 12345);
    Esteira esteira(LinhaTorfresma);
    QVERIFY(esteira.preparar());
    EstacaoProducao estacao(m_db->database());
    QStringList monitor;
    // With `this` as context, lines emitted in the reading thread are queued to the test's thread.
    // The list needs no lock, but it fills only while events are processed.
    connect(&estacao, &EstacaoProducao::monitor, this, [&](const QString &l) { monitor << l; });
    QVERIFY2(iniciar(estacao, LinhaTorfresma), qPrintable(estacao.mensagem()));
    QVERIFY(esteira.conectar(estacao));
    const double antes = ultimaChave();
    QVERIFY(esteira.enviar(linhas(textos)));
    QVERIFY2(aguardar(60000, [&] { return linhasDesde(antes).size() >= n; }),
             qPrintable(QString::number(linhasDesde(antes).size())));
    servir(500);
    const QStringList escritas = linhasDesde(antes);
    QCOMPARE(escritas.size(), n);
    // Which readings are refused depends on how fast the cycle empties the queue, so the expected
    // answers are built from the rows actually written. The test fixes the order and the pairing
    // of row and answer, not the position of the refusals.
    QByteArray esperadas;
    int recusadas = 0;
    for (int i = 0; i < n; ++i) {
        // In the order sent, each reading once.
        QCOMPARE(escritas[i].section(QLatin1Char('|'), 3), textos[i]);
        // Field 2 of the row is the message. A refused reading keeps its text in string_plc but
        // isn't compared with gravada(), as it was never recorded as a lot.
        if (escritas[i].section(QLatin1Char('|'), 2, 2) == ErroEstacao::ERROR_0029) {
            ++recusadas;
            esperadas += "400: " + ErroEstacao::ERROR_0029.toLatin1();
        } else {
            QCOMPARE(escritas[i], gravada(903, t[i], textos[i]));
            esperadas += Ok.toLatin1();
        }
    }
    QVERIFY(recusadas >= 1);
    // At most six can be refused, n less the limit. More would mean that the station turned
    // readings away while there was still room.
    QVERIFY(recusadas <= n - EsteiraTextoRecebido::LimitePorConexao);
    QVERIFY(aguardar(5000, [&] { return esteira.respostas().size() >= esperadas.size(); }));
    QCOMPARE(esteira.respostas(), esperadas);
    QVERIFY(std::any_of(monitor.cbegin(), monitor.cend(), [](const QString &l) {
        return l.startsWith(QLatin1String("Leitura recusada"));
    }));
    parar(estacao);
}

void TestConveyorBoxes::respostaPorLeitura_data()
{
    QTest::addColumn<int>("linha");
    QTest::addColumn<QStringList>("textos");          // sent in turn
    QTest::addColumn<bool>("novaConexao");            // each text after the first on a new one
    QTest::addColumn<QStringList>("linhasEsperadas"); // per text, "" none
    QTest::addColumn<QStringList>("respostas");       // per text, "" none
    if (!m_db)
        return; // skipped in init()

    const auto t = preEtiquetas(LinhaTorfresma, 60, 62);
    const QString r1 = leitura(12, t[0], 5, 12345);
    const QString r2 = leitura(12, t[1], 5, 12345);
    // Not the number that cadaConexaoSuaResposta() uses: that one is already in the log as
    // refused, and the first sending here must count as new.
    const QString semPre = leitura(12, 9039998, 5, 12345);
    const QString e4 = QStringLiteral("400: ") + ErroEstacao::ERROR_0004;
    QTest::newRow("Torfresma: recorded, sent again") << LinhaTorfresma << QStringList{r1, r1}
                                                    << false
                                                    << QStringList{gravada(903, t[0], r1), ""}
                                                    << QStringList{Ok, Ok};
    QTest::newRow("Torfresma: recorded, sent again on a new connection")
        << LinhaTorfresma << QStringList{r2, r2, r2} << true
        << QStringList{gravada(903, t[1], r2), "", ""} << QStringList{Ok, Ok, Ok};
    QTest::newRow("Torfresma: refused, sent again")
        << LinhaTorfresma << QStringList{semPre, semPre} << false
        << QStringList{recusada(903, ErroEstacao::ERROR_0004, semPre), ""}
        << QStringList{e4, e4};
    // An error word is an unread box each time, never a repeat.
    QTest::newRow("Torfresma: error word twice")
        << LinhaTorfresma << QStringList{"ERRO4", "ERRO4"} << false
        << QStringList{recusada(903, ErroEstacao::ERROR_0027, "ERRO4"),
                       recusada(903, ErroEstacao::ERROR_0027, "ERRO4")}
        << QStringList{"400: " + ErroEstacao::ERROR_0027, "400: " + ErroEstacao::ERROR_0027};
    // Cuts off the last two characters of a zero-weight reading and puts "1e4g" there. A general
    // number parser would read 1e4 as 10000, so this shows that the weight must be plain digits.
    // The pre-label before it is still read, which is why the refused row names it.
    const QString expoente = leitura(12, t[2], 5, 0).chopped(2) + QStringLiteral("1e4g");
    QTest::newRow("Torfresma: weight with an exponent")
        << LinhaTorfresma << QStringList{expoente} << false
        << QStringList{recusada(903, ErroEstacao::ERROR_0002, expoente, t[2])}
        << QStringList{"400: " + ErroEstacao::ERROR_0002};

    const auto w = preEtiquetas(LinhaWR, 60, 60);
    const QString rw = leitura(12, w[0], 5, 12345);
    QTest::newRow("WR: recorded, sent again") << LinhaWR << QStringList{rw, rw} << true
                                             << QStringList{gravada(904, w[0], rw), ""}
                                             << QStringList{"", ""};
}

// Each text gets its row or, sent again because its answer was lost, no row but the answer
// it got the first time.
void TestConveyorBoxes::respostaPorLeitura()
{
    QFETCH(int, linha);
    QFETCH(QStringList, textos);
    QFETCH(bool, novaConexao);
    QFETCH(QStringList, linhasEsperadas);
    QFETCH(QStringList, respostas);

    Esteira esteira(linha);
    QVERIFY(esteira.preparar());
    EstacaoProducao estacao(m_db->database());
    QVERIFY2(iniciar(estacao, linha), qPrintable(estacao.mensagem()));
    QVERIFY(esteira.conectar(estacao));
    for (int i = 0; i < textos.size(); ++i) {
        if (i > 0 && novaConexao)
            QVERIFY(esteira.conectar(estacao)); // the old one is dropped with what it missed
        // Read anew for each text, so a repeat is judged only by what it adds itself.
        const double antes = ultimaChave();
        QVERIFY(esteira.enviar(linhas({textos[i]})));
        // No row can be waited for here, so the station gets 700 ms in which a wrong second row
        // would appear.
        if (linhasEsperadas[i].isEmpty()) {
            servir(700);
            QCOMPARE(linhasDesde(antes), QStringList());
        } else {
            QVERIFY2(aguardar(10000, [&] { return !linhasDesde(antes).isEmpty(); }),
                     qPrintable(textos[i]));
            servir(100);
            QCOMPARE(linhasDesde(antes), QStringList{linhasEsperadas[i]});
        }
        const QByteArray esperada = respostas[i].toLatin1();
        if (esperada.isEmpty())
            servir(300);
        else
            QVERIFY2(aguardar(5000, [&] { return esteira.respostas().size() >= esperada.size(); }),
                     qPrintable(textos[i]));
        servir(100);
        // Taking the answers out leaves nothing for the next turn; otherwise the first answer
        // would pass for the repeat's.
        QCOMPARE(esteira.tomarRespostas(), esperada);
    }
    parar(estacao);
}

// Stopped while it handles a box: the box is finished and its answer sent before the
// connection closes.
void TestConveyorBoxes::paradaNoMeioDaCaixa()
{
    const auto t = preEtiquetas(LinhaTorfresma, 70, 70);
    const QString r = leitura(12, t[0], 5, 12345);
    Esteira esteira(LinhaTorfresma);
    QVERIFY(esteira.preparar());
    EstacaoProducao estacao(m_db->database());
    // Written in the reading thread and polled in the test's thread, hence atomic. It also keeps
    // the stop from being asked for twice.
    std::atomic<bool> lida = false;
    // The stop comes the moment the cycle has taken the reading: the reading thread waits
    // until the window's thread has asked it to stop, then goes on with the box.
    connect(
        &estacao, &EstacaoProducao::monitor, this,
        [&](const QString &l) {
            // Matches the whole monitor text, so a change of wording in the station means the stop
            // is never triggered and the wait for `lida` below times out.
            if (lida || l != QStringLiteral("Valor Retorno GetValue(PLC) valido: ") + r)
                return;
            lida = true;
            // Holds the reading thread until Parar() has run in the test's thread, which must be
            // processing events for that. The direct connection is essential: with a queued one
            // this lambda would run in the test's own thread, and a blocking call to the same
            // thread deadlocks.
            QMetaObject::invokeMethod(
                this, [&] { estacao.Parar(); }, Qt::BlockingQueuedConnection);
        },
        Qt::DirectConnection);
    QVERIFY2(iniciar(estacao, LinhaTorfresma), qPrintable(estacao.mensagem()));
    QVERIFY(esteira.conectar(estacao));
    const double antes = ultimaChave();
    QVERIFY(esteira.enviar(linhas({r})));
    QVERIFY(aguardar(10000, [&] { return lida.load(); }));
    // The lambda already asked for the stop, so parar() isn't used here; only the end is awaited.
    QVERIFY(estacao.AguardarFim(20000));
    servir(300);
    QCOMPARE(linhasDesde(antes), QStringList{gravada(903, t[0], r)});
    QCOMPARE(esteira.respostas(), Ok.toLatin1());
    // Checked after the answer: the connection must close, but only once the answer has gone out.
    QVERIFY(aguardar(3000, [&] { return !esteira.cliente()->isConnected(); }));
}

void TestConveyorBoxes::reenvioDepoisDoReinicio_data()
{
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("primeira");
    QTest::addColumn<QString>("segunda");          // sent to the restarted station
    QTest::addColumn<QString>("linhaSegunda");     // "" none
    QTest::addColumn<QString>("respostaSegunda");  // "" none
    if (!m_db)
        return; // skipped in init()

    const auto t = preEtiquetas(LinhaTorfresma, 80, 81);
    const QString r1 = leitura(12, t[0], 5, 12345);
    QTest::newRow("Torfresma: the same reading") << LinhaTorfresma << r1 << r1 << QString() << Ok;
    const QString r2 = leitura(12, t[1], 5, 12345);
    // One gram more on the same pre-label, 12346 against 12345. That makes it another box claiming
    // a used label, not a repeat, so it is refused and gets its own row.
    const QString r2b = leitura(12, t[1], 5, 12346);
    QTest::newRow("Torfresma: the same pre-label, another weight")
        << LinhaTorfresma << r2 << r2b << recusada(903, ErroEstacao::ERROR_0005, r2b, t[1])
        << QStringLiteral("400: ") + ErroEstacao::ERROR_0005;
    const auto w = preEtiquetas(LinhaWR, 80, 80);
    const QString rw = leitura(12, w[0], 5, 12345);
    QTest::newRow("WR: the same reading") << LinhaWR << rw << rw << QString() << QString();
    // The numbers aren't needed, only the inserted row, which the message below finds by its code.
    preEtiquetas(LinhaAplipack, 80, 80);
    const QString ma = AplipackSimulator::mensagem(alfa(LinhaAplipack, 80), 12, 5, 12.5);
    QTest::newRow("Aplipack: the same message") << LinhaAplipack << ma << ma << QString()
                                                << QString();
}

// The station stops (or dies) after recording a box and before the conveyor heard of it;
// the conveyor sends that reading again to the restarted station: answered as recorded, no
// second row, no error label.
void TestConveyorBoxes::reenvioDepoisDoReinicio()
{
    QFETCH(int, linha);
    QFETCH(QString, primeira);
    QFETCH(QString, segunda);
    QFETCH(QString, linhaSegunda);
    QFETCH(QString, respostaSegunda);

    Esteira esteira(linha);
    QVERIFY(esteira.preparar());
    {
        // The block ends the first station's life before the second is built, so nothing held in
        // its memory can help to recognise the repeat. The conveyor object stays outside and keeps
        // its port.
        EstacaoProducao estacao(m_db->database());
        QVERIFY2(iniciar(estacao, linha), qPrintable(estacao.mensagem()));
        QVERIFY(esteira.conectar(estacao));
        const double antes = ultimaChave();
        QVERIFY(esteira.enviar(linhas({primeira})));
        QVERIFY(aguardar(10000, [&] { return linhasDesde(antes).size() == 1; }));
        QVERIFY(linhasDesde(antes).constFirst().contains(QLatin1String("Gerado Lote Entrada")));
        parar(estacao);
    }
    // Throws away the first answer, which the conveyor in this story never received.
    esteira.tomarRespostas();

    EstacaoProducao estacao(m_db->database());
    QStringList monitor;
    connect(&estacao, &EstacaoProducao::monitor, this, [&](const QString &l) { monitor << l; });
    QVERIFY2(iniciar(estacao, linha), qPrintable(estacao.mensagem()));
    QVERIFY(esteira.conectar(estacao));
    const double antes = ultimaChave();
    QVERIFY(esteira.enviar(linhas({segunda})));
    // A recognised repeat writes no row, and WR and Aplipack send no answer either. The monitor
    // line is then the only sign that the reading was handled and didn't simply fail to arrive.
    if (linhaSegunda.isEmpty()) {
        QVERIFY2(aguardar(10000, [&] {
                     return std::any_of(monitor.cbegin(), monitor.cend(), [](const QString &l) {
                         return l.contains(QLatin1String("respondida como gravada"));
                     });
                 }),
                 qPrintable(monitor.join(QLatin1Char('\n'))));
        servir(300);
        QCOMPARE(linhasDesde(antes), QStringList());
    } else {
        QVERIFY(aguardar(10000, [&] { return !linhasDesde(antes).isEmpty(); }));
        servir(300);
        QCOMPARE(linhasDesde(antes), QStringList{linhaSegunda});
    }
    if (!respostaSegunda.isEmpty())
        QVERIFY(aguardar(5000, [&] { return !esteira.respostas().isEmpty(); }));
    servir(100);
    QCOMPARE(esteira.tomarRespostas(), respostaSegunda.toLatin1());
    parar(estacao);
}

void TestConveyorBoxes::aplipackEmPedacos_data()
{
    QTest::addColumn<QList<QByteArray>>("pedacos"); // sent 300 ms apart
    QTest::addColumn<QString>("linhaEsperada");      // "" none
    if (!m_db)
        return; // skipped in init()

    const auto a = preEtiquetas(LinhaAplipack, 90, 92);
    // Builds the expected row for label `i` with the weight in grams: 12.34 in the message must
    // come out as 12340.
    const auto plc = [&](int i, int gramas) {
        return gravada(902, a[i], QStringLiteral("000000012%1R1005%%2g")
                                      .arg(a[i], 10, 10, QLatin1Char('0'))
                                      .arg(gramas));
    };
    const QByteArray m0 = AplipackSimulator::mensagem(alfa(LinhaAplipack, 90), 12, 5, 12.34).toLatin1();
    // left(24) and mid(24) cover the message with no gap or overlap. The 24 depends on the layout
    // that mensagem() builds and must move if that changes.
    QTest::newRow("cut inside the weight")
        << QList<QByteArray>{m0.left(24), m0.mid(24) + "\r\n"} << plc(0, 12340);
    const QByteArray m1 = AplipackSimulator::mensagem(alfa(LinhaAplipack, 91), 12, 5, 12.34).toLatin1();
    QTest::newRow("whole without a line end") << QList<QByteArray>{m1} << plc(1, 12340);
    const QByteArray m2 = AplipackSimulator::mensagem(alfa(LinhaAplipack, 92), 12, 5, 12.34).toLatin1();
    // The same cut as in the first row, but the rest is never sent, so no lot may come of it.
    QTest::newRow("a fragment that never ends") << QList<QByteArray>{m2.left(24)} << QString();
}

// A message is whole at its line end or once its weight is all there; a fragment waits for
// its rest and is refused when it never comes, never recorded with a wrong weight.
void TestConveyorBoxes::aplipackEmPedacos()
{
    QFETCH(QList<QByteArray>, pedacos);
    QFETCH(QString, linhaEsperada);

    Esteira esteira(LinhaAplipack);
    QVERIFY(esteira.preparar());
    EstacaoProducao estacao(m_db->database());
    QStringList monitor;
    connect(&estacao, &EstacaoProducao::monitor, this, [&](const QString &l) { monitor << l; });
    QVERIFY2(iniciar(estacao, LinhaAplipack), qPrintable(estacao.mensagem()));
    QVERIFY(esteira.conectar(estacao));
    const double antes = ultimaChave();
    for (const QByteArray &p : pedacos) {
        QVERIFY(esteira.enviar(p));
        // The station has to hold a first piece for longer than these 300 ms, or the cut message
        // would be given up before its rest arrives. A lone fragment must in turn be reported
        // within the 5 s waited below.
        servir(300);
    }
    if (linhaEsperada.isEmpty()) {
        QVERIFY(aguardar(5000, [&] {
            return std::any_of(monitor.cbegin(), monitor.cend(), [](const QString &l) {
                return l.contains(QLatin1String("fragmento"));
            });
        }));
        servir(300);
        QCOMPARE(linhasDesde(antes), QStringList());
    } else {
        QVERIFY(aguardar(10000, [&] { return !linhasDesde(antes).isEmpty(); }));
        // Time for a second row to show, in case a message were handled once for its weight and
        // again for what follows it.
        servir(500);
        QCOMPARE(linhasDesde(antes), QStringList{linhaEsperada});
    }
    parar(estacao);
}

// The Q_OBJECT class is defined in this .cpp, so its moc file is included at the end, after the
// definition; without it the program doesn't link.
QTEST_MAIN(TestConveyorBoxes)
#include "tst_conveyor_boxes.moc"
