// The station running conveyor lines of the demo plant against the conveyor simulators: the
// real start, reading thread, cycle and stop, with the boxes and refusals it writes.

#include "AplipackSimulator.h"
#include "ConveyorClientSimulator.h"
#include "FakeDialogService.h"
#include "PlcSimulator.h"
#include "StationTestHelpers.h"
#include "TestDatabase.h"

#include "db/Query.h"
#include "devices/PortNameMap.h"
#include "framework/WindowRegistry.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "station/ErrosEstacao.h"
#include "station/EstacaoProducao.h"
#include "station/EsteiraBibliotecaTags.h"
#include "station/EsteiraErros.h"
#include "station/EsteiraMensagens.h"
#include "station/EsteiraServidorConversor.h"
#include "station/EsteiraTagLink.h"
#include "station/LigacaoEsteira.h"
#include "station/TF_ProducaoAutomatizada.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The same name goes to the ClientName variable and to each Selecao, and the parameter filter in
// asuanFalhasPartida spells it out again as 'DEMO', so all of these have to change together. The
// line ids below are rows of the demo data and also the first field of the log rows expected
// further down, as in "901||".
const QString Estacao = QStringLiteral("DEMO");
const int LinhaAsuan = 901;
const int LinhaAplipack = 902;
const int LinhaTorfresma = 903;
const int LinhaWR = 904;

// Serves this thread's events until the condition holds or the time runs out.
bool aguardar(int ms, const std::function<bool()> &condicao)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
        // The clock is looked at only after the condition has failed, so a condition that has just
        // become true wins over an expired time, and even a wait of 0 ms tests it once.
        if (relogio.elapsed() > ms)
            return false;
        // Without pending events this call returns at once. The short sleep after it keeps the
        // loop from taking a whole processor while the reading thread works.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// Lets the full time pass with events served, because the condition never holds. The tests use it
// to show that nothing further arrives; a plain sleep would leave queued notices undelivered and
// could hide a surplus one.
void servir(int ms)
{
    aguardar(ms, [] { return false; });
}

// Counts acceptances only: a refusal row of the same pre-label carries another message and is left
// out. A result of 1 therefore means recorded once, while 2 would show a box taken twice.
int gravadas(qint64 pre)
{
    return valor(QStringLiteral("select count(*) from torva_pcp.producao_automatica"
                                " where id_pre_etiqueta = :p and mensagem_erro = 'Gerado Lote Entrada'"),
                 {{QStringLiteral("p"), pre}})
        .toInt();
}

int linhasLog()
{
    return valor(QStringLiteral("select count(*) from torva_pcp.producao_automatica")).toInt();
}

// The log rows written after `desde` (by key), as "line|pre-label|message|string_plc".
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
    for (q.first(); !q.eof(); q.next())
        r << q.field(0).asString() + QLatin1Char('|') + q.field(1).asString() + QLatin1Char('|')
                 + q.field(2).asString() + QLatin1Char('|') + q.field(3).asString();
    return r;
}

// The mark for linhasDesde(), to be taken before the action under test. On an empty table max() is
// null and coalesce turns it into 0, so every later row counts as new.
double ultimaChave()
{
    return valor(QStringLiteral("select coalesce(max(id_producao_automatica), 0)"
                                "  from torva_pcp.producao_automatica"))
        .toDouble();
}

// Writes the connection data of a line into the shared test database, where it stays for the tests
// that follow. The callers do this before they start the station. An empty host is stored as SQL
// null, not as empty text; semHostRespondeQuemMandou depends on that difference.
void apontarLinha(int linha, quint16 porta, const QString &host = QStringLiteral("127.0.0.1"))
{
    exec(QStringLiteral("update torva_pcp.linha_producao set host_automatizacao = :h,"
                        " port_automatizacao = :p where id_linha_producao = :l"),
         {{QStringLiteral("h"), host.isEmpty() ? QVariant() : QVariant(host)},
          {QStringLiteral("p"), porta},
          {QStringLiteral("l"), linha}});
}

// A conveyor client connected from a loopback address of its own ("another machine").
std::unique_ptr<ConveyorClientSimulator> clienteDe(const QString &endereco, quint16 porta)
{
    auto c = std::make_unique<ConveyorClientSimulator>();
    c->setLocalAddress(endereco);
    c->connectToStation(QStringLiteral("127.0.0.1"), porta);
    return c;
}

// Looks for part of a line, so a monitor text may carry a time or an address around the words
// sought.
bool contem(const QStringList &linhas, const QString &trecho)
{
    return std::any_of(linhas.cbegin(), linhas.cend(),
                       [&](const QString &l) { return l.contains(trecho); });
}

// The values the station wrote to one tag, equal neighbours merged: "1010" is ready, busy,
// ready, stopped.
QString escritas(const PlcSimulator &plc, const QString &tag)
{
    QString r;
    for (const auto &w : plc.writes())
        if (w.first == tag) {
            // One character per value, which holds for the 0 and 1 of the handshake tags and for
            // single digits in general.
            const QChar c = QChar(u'0' + int(w.second));
            if (r.isEmpty() || r.back() != c)
                r += c;
        }
    return r;
}

} // namespace

// The tests run in the order of the slots below and share one database, whose log rows are not
// cleared in between. Each test therefore uses pre-labels of its own and counts rows from a mark
// taken with ultimaChave(). A new test needs unused numbers: a pre-label already recorded is
// refused when it comes again with another text.
class TestConveyorStation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void asuanUmaCaixaPorSinal();
    void asuanSinalPreso();
    void asuanTextoRepetido();
    void asuanFalhasPartida_data();
    void asuanFalhasPartida();
    void asuanReinicioSemPerda();
    void asuanReinicioComFimPendente();

    void asuanPlcReiniciado();
    void aplipack();
    void aplipackReconecta();
    void todasUsaPrimeiraLinhaAplipack();

    void conversor_data();
    void conversor();
    void conversorReconecta_data();
    void conversorReconecta();
    void mensagensMalFormadas_data();
    void mensagensMalFormadas();
    void leituraEmPedacos_data();
    void leituraEmPedacos();
    void soAEsteiraDaLinha();
    void semHostRespondeQuemMandou();

private:
    bool iniciar(EstacaoProducao &estacao, int linha);
    void parar(EstacaoProducao &estacao);
    void escreverServidores(const PlcSimulator &plc);

    // Null when no test database could be created, in which case init() skips each test.
    std::unique_ptr<TestDatabase> m_db;
    FakeDialogService m_dialogs;
    // Holds the tag server list, the redirected LPT1 output and the paths that are meant not to
    // exist, so that a run leaves nothing behind in the user's folders.
    QTemporaryDir m_tmp;
    QString m_arquivoServidores;
};

// The environment is prepared before any station or window exists, because they look up the names
// set here. Paths point into the temporary folder, including a sound file that this test does not
// create.
void TestConveyorStation::initTestCase()
{
    qputenv("ClientName", Estacao.toUtf8());
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    qputenv("TORVA_ERROR_SOUND", QByteArray(m_tmp.filePath("sem-som.wav").toLocal8Bit()));
    m_arquivoServidores = m_tmp.filePath(QStringLiteral("tagservers.conf"));
    qputenv("TORVA_TAGSERVERS", m_arquivoServidores.toLocal8Bit());
    // A missing database is no failure: the method returns early, leaving m_db null, and the tests
    // are reported as skipped.
    m_db = TestDatabase::create(QStringLiteral("conveyorstation"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
    // Messages go to the fake service, which keeps their texts for the checks and spares the run a
    // dialog waiting for somebody to close it.
    DialogService::install(&m_dialogs);
    // Whatever is printed to LPT1 ends in a file instead of at a real port.
    PortNameMap::setOverride(QStringLiteral("LPT1"), m_tmp.filePath(QStringLiteral("LPT1.prn")));
}

void TestConveyorStation::cleanupTestCase()
{
    // The service is taken out while m_dialogs still exists, since the global pointer would
    // otherwise outlive the member it points to.
    DialogService::install(nullptr);
    PortNameMap::clearOverrides();
    m_db.reset();
}

// Runs before each test function and each of its data rows. Clearing the dialogs here lets a test
// treat the last text shown as its own.
void TestConveyorStation::init()
{
    if (!m_db)
        QSKIP("no database");
    m_dialogs.clear();
}

// Each simulator started without a port may get a different one, so the Asuan tests rewrite the
// list before starting the station. The file is truncated, leaving one simulator's entry text, and
// closed on return, so its content is complete when the station reads it.
void TestConveyorStation::escreverServidores(const PlcSimulator &plc)
{
    QFile f(m_arquivoServidores);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(plc.tagServerText().toUtf8());
}

bool TestConveyorStation::iniciar(EstacaoProducao &estacao, int linha)
{
    // The library folder has to be known before Iniciar(), which fails when the library cannot be
    // loaded from it. TAGCLIENT_DIR is a string supplied by the build.
    estacao.setPastaBibliotecaTags(QStringLiteral(TAGCLIENT_DIR));
    EstacaoProducao::Selecao s;
    s.idLinha = linha;
    s.nomeEstacao = Estacao;
    s.data = QDate::currentDate();
    return estacao.Iniciar(s);
}

// Parar() asks for the stop and AguardarFim() waits for it. The end notice is queued to this
// thread, so events are served once more; checks made after this call, such as the count of
// terminou, rely on that.
void TestConveyorStation::parar(EstacaoProducao &estacao)
{
    estacao.Parar();
    QVERIFY(estacao.AguardarFim(20000));
    servir(50); // the queued end of the thread
}

void TestConveyorStation::asuanUmaCaixaPorSinal()
{
    PlcSimulator plc;
    QVERIFY(plc.start());
    escreverServidores(plc);
    EstacaoProducao estacao(m_db->database());
    QVERIFY2(iniciar(estacao, LinhaAsuan), qPrintable(estacao.mensagem()));
    QCOMPARE(estacao.fornecedorEsteira(), QStringLiteral("Asuan"));
    // DSR at 1 is the station's sign that it is ready for a box.
    QVERIFY(aguardar(5000, [&] { return plc.tag(QStringLiteral("Esteira.DSR")) == 1; }));

    const QList<qint64> pres = {9010001, 9010002, 9010003};
    for (qint64 pre : pres)
        plc.queueReading(leitura(12, pre, 5, 12345));
    // Waiting for the last box is enough, because the readings are taken in the order queued. The
    // loop after it then shows that each was recorded exactly once.
    QVERIFY(aguardar(15000, [&] { return gravadas(pres.last()) == 1; }));
    for (qint64 pre : pres)
        QCOMPARE(gravadas(pre), 1);
    QCOMPARE(plc.readingsDelivered(), 3);
    // Waiting again for the next box.
    QVERIFY(aguardar(3000, [&] { return plc.tag(QStringLiteral("Esteira.DSR")) == 1; }));

    parar(estacao);
    QCOMPARE(plc.tag(QStringLiteral("Esteira.DSR")), 0);
    // Ready, busy with each box, stopped.
    QCOMPARE(escritas(plc, QStringLiteral("Esteira.DSR")), QStringLiteral("10101010"));
    // Merged to a single 0: DTR is written during the run, but never with another value.
    QCOMPARE(escritas(plc, QStringLiteral("Esteira.DTR")), QStringLiteral("0"));
}

// Covers a PLC that does not lower its own ready flag after a reading. One box has to stay one row
// however often the station looks at the raised flag.
void TestConveyorStation::asuanSinalPreso()
{
    PlcSimulator plc;
    QVERIFY(plc.start());
    escreverServidores(plc);
    plc.setHoldReady(true);
    EstacaoProducao estacao(m_db->database());
    QVERIFY2(iniciar(estacao, LinhaAsuan), qPrintable(estacao.mensagem()));
    // Taken after the start, so that only rows caused by the reading count.
    const double antes = ultimaChave();
    plc.queueReading(leitura(12, 9010004, 5, 12345));
    QVERIFY(aguardar(10000, [&] { return gravadas(9010004) == 1; }));
    // The flag stays up with the same data: only empty readings follow.
    servir(1500);
    parar(estacao);
    QCOMPARE(linhasDesde(antes).size(), 1);
}

// The PLC offers the previous box again with a fresh ready flag: nothing is recorded, but the
// handshake goes on and the next box still comes.
void TestConveyorStation::asuanTextoRepetido()
{
    PlcSimulator plc;
    QVERIFY(plc.start());
    escreverServidores(plc);
    EstacaoProducao estacao(m_db->database());
    QVERIFY2(iniciar(estacao, LinhaAsuan), qPrintable(estacao.mensagem()));
    const double antes = ultimaChave();
    const QString repetida = leitura(12, 9010021, 5, 12345);
    plc.queueReading(repetida);
    plc.queueReading(repetida);
    plc.queueReading(leitura(12, 9010022, 5, 12345));
    QVERIFY(aguardar(10000, [&] { return gravadas(9010022) == 1; }));
    parar(estacao);
    QCOMPARE(plc.readingsDelivered(), 3);
    QCOMPARE(gravadas(9010021), 1);
    QCOMPARE(linhasDesde(antes).size(), 2);
}

void TestConveyorStation::asuanFalhasPartida_data()
{
    // An empty column name leaves the parameters as they are. An empty notice means that the shown
    // text is not checked, not that nothing may be shown.
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("bibliotecaAusente");
    QTest::addColumn<bool>("plcLigado");
    QTest::addColumn<QStringList>("linhas");  // set-up rows written, in order
    QTest::addColumn<QString>("aviso");       // start of the text shown

    QTest::newRow("wrong identifier tag")
        << "plc_tag_identificador" << "Esteira.NADA" << false << true
        << QStringList{EsteiraErros::ERROR_9996()} << QString();
    QTest::newRow("wrong write tag")
        << "plc_tag_write_item1" << "Esteira.NADA" << false << true
        << QStringList{EsteiraErros::ERROR_9996()} << QString();
    // Two rows in a fixed order, unlike the single row of the two cases before. The comparison
    // covers the order as well.
    QTest::newRow("wrong data tags")
        << "plc_tag_read_item1" << "Esteira.NADA" << false << true
        << QStringList{EsteiraErros::ERROR_9996(), EsteiraErros::ERROR_9993()} << QString();
    // Failures to reach the server are shown to the operator and leave no log row, whereas wrong
    // tags are logged.
    QTest::newRow("unknown server") << "plc_tag_server" << "Outro.PLC" << false << true
                                    << QStringList() << EsteiraErros::ERROR_9995();
    QTest::newRow("server not answering") << QString() << QString() << false << false
                                          << QStringList() << EsteiraErros::ERROR_9995();
    QTest::newRow("library missing")
        << QString() << QString() << true << true << QStringList{EsteiraErros::ERROR_9994()}
        << QStringLiteral("Ocorreu uma falha na carga da biblioteca dinâmica \"");
}

void TestConveyorStation::asuanFalhasPartida()
{
    QFETCH(QString, coluna);
    QFETCH(QString, valor);
    QFETCH(bool, bibliotecaAusente);
    QFETCH(bool, plcLigado);
    QFETCH(QStringList, linhas);
    QFETCH(QString, aviso);

    PlcSimulator plc;
    QVERIFY(plc.start());
    escreverServidores(plc);
    // Stopped only after the list was written, so the station finds an entry for the server but
    // nobody answers there.
    if (!plcLigado)
        plc.stop();
    QString anterior;
    const QString filtro = QStringLiteral(" where codigo_empresa = 1 and estacao = 'DEMO'");
    if (!coluna.isEmpty()) {
        // The global function needs the leading colons, because the fetched test column of the
        // same name hides it here. The column name is joined into the statement because SQL
        // parameters can stand only for values, not for names.
        anterior = ::valor(QStringLiteral("select ") + coluna
                           + QStringLiteral(" from torva_pcp.parametro_balanca") + filtro)
                       .toString();
        exec(QStringLiteral("update torva_pcp.parametro_balanca set ") + coluna
                 + QStringLiteral(" = :v") + filtro,
             {{QStringLiteral("v"), valor}});
    }
    const double antes = ultimaChave();
    EstacaoProducao estacao(m_db->database());
    QString vazia = m_tmp.filePath(QStringLiteral("sem-biblioteca"));
    QDir().mkpath(vazia);
    bool iniciou = false;
    if (bibliotecaAusente) {
        // Built by hand because iniciar() would set the real library folder. The folder used here
        // exists but is empty.
        EstacaoProducao::Selecao s;
        s.idLinha = LinhaAsuan;
        s.nomeEstacao = Estacao;
        s.data = QDate::currentDate();
        estacao.setPastaBibliotecaTags(vazia);
        iniciou = estacao.Iniciar(s);
    } else {
        iniciou = iniciar(estacao, LinhaAsuan);
    }
    // Put back before the first check. A failing QVERIFY leaves the function at once, and the
    // wrong tag would then stay in the shared database and break the Asuan tests that follow.
    if (!coluna.isEmpty())
        exec(QStringLiteral("update torva_pcp.parametro_balanca set ") + coluna
                 + QStringLiteral(" = :v") + filtro,
             {{QStringLiteral("v"), anterior}});

    QVERIFY(!iniciou);
    QVERIFY(!estacao.rodando());
    QStringList esperadas;
    // A set-up failure belongs to the line but to no box, so pre-label and PLC text are empty:
    // "901||", the error text, then "|".
    for (const QString &l : linhas)
        esperadas << QStringLiteral("901||") + l + QLatin1Char('|');
    QCOMPARE(linhasDesde(antes), esperadas);
    if (aviso.isEmpty())
        return;
    QVERIFY2(!m_dialogs.texts().isEmpty(), "nothing shown");
    QVERIFY2(m_dialogs.lastText().startsWith(aviso), qPrintable(m_dialogs.lastText()));
    // The text has to name the full path that was tried, so that the operator can see which file
    // is absent.
    if (bibliotecaAusente)
        QVERIFY(m_dialogs.lastText().contains(
            QDir(vazia).filePath(EsteiraBibliotecaTags::nomeArquivo())));
    if (aviso == EsteiraErros::ERROR_9995())
        QCOMPARE(m_dialogs.shown().last().caption, QStringLiteral(".:: Advertência ::."));
}

void TestConveyorStation::asuanReinicioSemPerda()
{
    PlcSimulator plc;
    QVERIFY(plc.start());
    escreverServidores(plc);
    // Shortens the restart interval to one second, so that several restarts fit into the test. It
    // must stay set until the window has been shown and is removed afterwards, so that windows
    // created later do not inherit it.
    qputenv("TORVA_ASUAN_RESTART_MS", "1000");
    QPointer<TF_ProducaoAutomatizada> janela = qobject_cast<TF_ProducaoAutomatizada *>(
        WindowRegistry::create(QStringLiteral("TF_ProducaoAutomatizada")));
    QVERIFY(janela);
    // However the test ends, the window and its station go before the counters below.
    const std::unique_ptr<QObject, void (*)(QObject *)> guarda(janela.data(), [](QObject *o) {
        auto *j = qobject_cast<TF_ProducaoAutomatizada *>(o);
        j->estacao().Parar();
        j->estacao().AguardarFim(20000);
        delete j;
    });
    janela->estacao().setPastaBibliotecaTags(QStringLiteral(TAGCLIENT_DIR));
    int fins = 0;
    // Each finished reading thread leaves this text in the monitor, which makes it a count of
    // restarts and, at the end, of the final stop.
    connect(&janela->estacao(), &EstacaoProducao::monitor, this, [&](const QString &t) {
        if (t == QLatin1String("Finally do execute \"Terminate\""))
            ++fins;
    });
    janela->show(); // reads the interval again
    QCoreApplication::processEvents();
    qunsetenv("TORVA_ASUAN_RESTART_MS");
    // From here the run is driven through the window's own controls, as an operator would do it,
    // so that the window's restart logic is part of the test.
    auto *combo = janela->findChild<QComboBox *>(QStringLiteral("DBLookupComboBox1"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("Linha Esteira Asuan")));
    auto *btn = janela->findChild<QPushButton *>(QStringLiteral("btnInicio"));
    QVERIFY(btn->isEnabled());
    btn->click();
    QVERIFY(janela->rodando());

    // A steady stream of boxes across the restarts.
    QList<qint64> pres;
    // Sixteen readings, 9010005 to 9010020, queued at once so that boxes are waiting whenever a
    // thread is replaced.
    for (qint64 pre = 9010005; pre <= 9010020; ++pre) {
        pres << pre;
        plc.queueReading(leitura(12, pre, 5, 12345));
    }
    const double antes = ultimaChave();
    QElapsedTimer relogio;
    relogio.start();
    // Both conditions are needed: with the readings taken before a second restart, the test would
    // say nothing about boxes that arrive during one.
    QVERIFY2(aguardar(30000, [&] { return plc.pendingReadings() == 0 && fins >= 2; }),
             qPrintable(QStringLiteral("%1 ends, %2 readings left, running %3")
                            .arg(fins)
                            .arg(plc.pendingReadings())
                            .arg(janela->rodando())));
    QVERIFY(aguardar(10000, [&] { return gravadas(pres.last()) == 1; }));
    const qint64 decorrido = relogio.elapsed();
    btn->click();
    QVERIFY(janela->estacao().AguardarFim(20000));
    servir(50);
    // Each second a new thread, not more often.
    QVERIFY2(fins >= 2 && fins <= decorrido / 1000 + 2,
             qPrintable(QStringLiteral("%1 ends in %2 ms").arg(fins).arg(decorrido)));
    for (qint64 pre : pres)
        QCOMPARE(gravadas(pre), 1);
    // With each box recorded once, an equal number of rows also rules out refusals and duplicates
    // written around a restart.
    QCOMPARE(linhasDesde(antes).size(), pres.size());
    QCOMPARE(plc.readingsDelivered(), pres.size());
    QCOMPARE(plc.tag(QStringLiteral("Esteira.DSR")), 0);
}

// Restarts whose previous thread has already ended: its end notice is still queued when the
// new thread starts, and the new thread may sit at the old one's address. That notice must
// not close the new thread's link nor report the new run as ended.
void TestConveyorStation::asuanReinicioComFimPendente()
{
    PlcSimulator plc;
    QVERIFY(plc.start());
    escreverServidores(plc);
    EstacaoProducao estacao(m_db->database());
    QVERIFY2(iniciar(estacao, LinhaAsuan), qPrintable(estacao.mensagem()));
    int terminadas = 0;
    connect(&estacao, &EstacaoProducao::terminou, this, [&] { ++terminadas; });
    // Repeated ten times because the outcome depends on timing and on where the new thread object
    // is allocated.
    for (int i = 0; i < 10; ++i) {
        estacao.Parar();
        // Waits on the thread itself, which serves no events here. The old end notice therefore
        // stays in the queue while the next start runs, which is the situation wanted; parar()
        // would have delivered it first.
        QVERIFY(estacao.thread()->wait(20000));
        QVERIFY2(iniciar(estacao, LinhaAsuan), qPrintable(estacao.mensagem()));
        // Now the old notice is delivered with the new run active. The three checks after it fail
        // if that notice is taken for the new thread's end.
        servir(30);
        QVERIFY(estacao.rodando());
        QCOMPARE(estacao.fornecedorEsteira(), QStringLiteral("Asuan"));
        QVERIFY(estacao.ligacao()->tagLink()->conectado());
    }
    // None of the ten replaced threads may report an end. The final stop below then brings exactly
    // one, which shows that the signal still works.
    QCOMPARE(terminadas, 0);
    plc.queueReading(leitura(12, 9010030, 5, 12345));
    QVERIFY(aguardar(10000, [&] { return gravadas(9010030) == 1; }));
    parar(estacao);
    QCOMPARE(terminadas, 1);
    QCOMPARE(plc.tag(QStringLiteral("Esteira.DSR")), 0);
}

// The PLC is switched off and on again: the station says so once, not once a look, and
// raises its ready flag again by itself, so the line goes on within seconds.
void TestConveyorStation::asuanPlcReiniciado()
{
    auto plc = std::make_unique<PlcSimulator>();
    // Remembered so that the second simulator can take the same port; the server list written once
    // then stays valid for both.
    const quint16 porta = plc->start();
    QVERIFY(porta);
    escreverServidores(*plc);
    EstacaoProducao estacao(m_db->database());
    QStringList monitor, status;
    connect(&estacao, &EstacaoProducao::monitor, this, [&](const QString &t) { monitor << t; });
    connect(&estacao, &EstacaoProducao::status, this, [&](const QString &t) { status << t; });
    QVERIFY2(iniciar(estacao, LinhaAsuan), qPrintable(estacao.mensagem()));
    plc->queueReading(leitura(12, 9010023, 5, 12345));
    QVERIFY(aguardar(10000, [&] { return gravadas(9010023) == 1; }));
    // The station is idle again before the PLC goes off, so the outage does not fall into the
    // recording of the first box.
    QVERIFY(aguardar(3000, [&] { return plc->tag(QStringLiteral("Esteira.DSR")) == 1; }));

    plc.reset(); // off
    QVERIFY(aguardar(5000, [&] { return contem(monitor, QStringLiteral("PLC sem resposta")); }));
    QVERIFY(aguardar(3000, [&] {
        return !status.isEmpty() && status.last() == EsteiraMensagens::statusSemComunicacaoPLC();
    }));
    servir(1000); // the refusal of the box that was not read
    // The index marks the monitor lines already there. Within the next 1500 ms at most one more
    // may appear, although the station keeps looking for the PLC. The same index later selects the
    // lines about the recovery.
    const qsizetype antes = monitor.size();
    servir(1500);
    QVERIFY2(monitor.size() - antes <= 1, qPrintable(QStringLiteral("%1 lines: %2")
                                                         .arg(monitor.size() - antes)
                                                         .arg(monitor.mid(antes, 5).join(" | "))));

    // On again, with its registers cleared as a PLC that lost power.
    plc = std::make_unique<PlcSimulator>();
    QCOMPARE(plc->start(porta), porta);
    // The new simulator hands over its reading only if the station raises its flag again unasked;
    // the test does nothing to restart the station.
    plc->queueReading(leitura(12, 9010024, 5, 12345));
    QVERIFY2(aguardar(8000, [&] { return gravadas(9010024) == 1; }),
             qPrintable(monitor.mid(antes).join(" | ")));
    QVERIFY(contem(monitor.mid(antes), QStringLiteral("ligação restabelecida")));
    QVERIFY(status.last() != EsteiraMensagens::statusSemComunicacaoPLC());
    parar(estacao);
}

void TestConveyorStation::aplipack()
{
    AplipackSimulator sim;
    const quint16 porta = sim.startTcp();
    QVERIFY(porta);
    apontarLinha(LinhaAplipack, porta);
    EstacaoProducao estacao(m_db->database());
    QVERIFY2(iniciar(estacao, LinhaAplipack), qPrintable(estacao.mensagem()));
    // The roles differ from the converter lines: here the conveyor listens and the station
    // connects to it.
    QVERIFY(aguardar(3000, [&] { return sim.clientCount() == 1; }));

    struct Caso
    {
        QString mensagem;
        QString linha; // the row written, "" none
    };
    // The message carries a box code and a weight in kilograms, while the row holds the reading
    // built from it: 12 becomes "000000012", 5 becomes "005" and 12.34 becomes "12340g". AP00001
    // leads to pre-label 9020001 in the demo data.
    const QString boa = AplipackSimulator::mensagem(QStringLiteral("AP00001"), 12, 5, 12.34);
    const QList<Caso> casos = {
        {boa, QStringLiteral("902|9020001|Gerado Lote Entrada|0000000120009020001R1005%12340g")},
        // The conveyor repeats its message: handled once.
        {boa, QString()},
        {AplipackSimulator::naoLido(), QStringLiteral("902||") + EsteiraErros::ERROR_0023()
                                           + QLatin1Char('|')},
        {AplipackSimulator::mensagem(QStringLiteral("ZZ99999"), 12, 5, 12.34),
         QStringLiteral("902||") + ErroEstacao::ERROR_0004 + QLatin1Char('|')},
        {AplipackSimulator::mensagem(QStringLiteral("AP00002"), 12, 5, 12.5),
         QStringLiteral("902|9020002|Gerado Lote Entrada|0000000120009020002R1005%12500g")},
    };
    for (const Caso &c : casos) {
        const double antes = ultimaChave();
        QVERIFY(sim.sendMessage(c.mensagem));
        if (c.linha.isEmpty()) {
            // Absence can only be shown by waiting, so the repeat gets a fixed time in which a row
            // would have appeared.
            servir(700);
            QCOMPARE(linhasDesde(antes), QStringList());
        } else {
            QVERIFY2(aguardar(10000, [&] { return !linhasDesde(antes).isEmpty(); }),
                     qPrintable(c.mensagem));
            // A little longer after the first row, so that a second one written for the same
            // message would spoil the comparison.
            servir(100);
            QCOMPARE(linhasDesde(antes), QStringList{c.linha});
        }
    }
    parar(estacao);
    QVERIFY(aguardar(3000, [&] { return sim.clientCount() == 0; }));
}

// The conveyor closes the connection, and is not up for a while: the station says so once,
// tries again by itself and reads the next message once the conveyor is back.
void TestConveyorStation::aplipackReconecta()
{
    auto sim = std::make_unique<AplipackSimulator>();
    const quint16 porta = sim->startTcp();
    QVERIFY(porta);
    apontarLinha(LinhaAplipack, porta);
    EstacaoProducao estacao(m_db->database());
    QStringList monitor, status;
    connect(&estacao, &EstacaoProducao::monitor, this, [&](const QString &t) { monitor << t; });
    connect(&estacao, &EstacaoProducao::status, this, [&](const QString &t) { status << t; });
    QVERIFY2(iniciar(estacao, LinhaAplipack), qPrintable(estacao.mensagem()));
    QVERIFY(aguardar(3000, [&] { return sim->clientCount() == 1; }));

    sim.reset(); // the conveyor goes away
    QVERIFY(aguardar(3000, [&] { return contem(monitor, QStringLiteral("Sem conexão")); }));
    QVERIFY(aguardar(3000, [&] {
        return !status.isEmpty() && status.last() == EsteiraMensagens::statusSemConexaoAplipack();
    }));
    const qsizetype antes = monitor.size();
    servir(2500); // several attempts, refused
    // The attempts go on during this time but may add at most one line. A long outage would
    // otherwise fill the monitor with equal texts.
    QVERIFY2(monitor.size() - antes <= 1, qPrintable(monitor.mid(antes).join(" | ")));

    sim = std::make_unique<AplipackSimulator>();
    QCOMPARE(sim->startTcp(porta), porta);
    // The new simulator sees a client without any action by the test, which shows that the
    // attempts never ended.
    QVERIFY(aguardar(5000, [&] { return sim->clientCount() == 1; }));
    QVERIFY(contem(monitor.mid(antes), QStringLiteral("Conectado")));
    QVERIFY(aguardar(3000, [&] {
        return status.last() != EsteiraMensagens::statusSemConexaoAplipack();
    }));
    QVERIFY(sim->sendMessage(AplipackSimulator::mensagem(QStringLiteral("AP00003"), 12, 5, 12.3)));
    QVERIFY(aguardar(10000, [&] { return gravadas(9020003) == 1; }));
    QVERIFY(estacao.rodando());
    parar(estacao);
}

void TestConveyorStation::todasUsaPrimeiraLinhaAplipack()
{
    AplipackSimulator sim;
    const quint16 porta = sim.startTcp();
    QVERIFY(porta);
    apontarLinha(LinhaAplipack, porta);
    EstacaoProducao estacao(m_db->database());
    QVERIFY2(iniciar(estacao, 0), qPrintable(estacao.mensagem()));
    QCOMPARE(estacao.fornecedorEsteira(), QStringLiteral("Aplipack"));
    QVERIFY(aguardar(3000, [&] { return sim.clientCount() == 1; }));
    parar(estacao);
}

void TestConveyorStation::conversor_data()
{
    // The three lists run in parallel: entry i of each belongs to the same text, so they must have
    // equal length.
    QTest::addColumn<int>("linha");
    QTest::addColumn<QStringList>("textos");   // sent in turn
    QTest::addColumn<QStringList>("linhas");   // rows expected per text ("" none)
    QTest::addColumn<QStringList>("respostas"); // answer expected per text ("" none)

    const QString ok = QStringLiteral("200: Transação OK");
    const QString r1 = leitura(12, 9030001, 5, 12345);
    // The same pre-label with a weight of 12400 instead of 12345. It is a different text, so it is
    // not taken for a repeat but refused with ERROR_0005, because the box is already recorded.
    const QString r1b = leitura(12, 9030001, 5, 12400);
    const QString usada = QStringLiteral("400: ") + ErroEstacao::ERROR_0005;
    QTest::newRow("Torfresma")
        << LinhaTorfresma
        << QStringList{r1, r1, r1b, QStringLiteral("ERRO1 ERRO3"), QStringLiteral("ERRO2")}
        << QStringList{QStringLiteral("903|9030001|Gerado Lote Entrada|") + r1, QString(),
                       QStringLiteral("903|9030001|") + ErroEstacao::ERROR_0005
                           + QLatin1Char('|') + r1b,
                       QStringLiteral("903||") + EsteiraErros::ERROR_0024() + QStringLiteral("|ERRO1 ERRO3"),
                       QStringLiteral("903||") + EsteiraErros::ERROR_0025() + QStringLiteral("|ERRO2")}
        // The text again (its answer lost): no row, the same answer again.
        << QStringList{ok, ok, usada,
                       QStringLiteral("400: ") + EsteiraErros::ERROR_0024(),
                       QStringLiteral("400: ") + EsteiraErros::ERROR_0025()};
    const QString w1 = leitura(12, 9040001, 5, 12345);
    const QString w1b = leitura(12, 9040001, 5, 12400);
    // This conveyor gets no answers, so those entries are empty. NO READ twice gives two rows,
    // while a repeated reading gives none: each unread box is an event of its own.
    QTest::newRow("WR Automação")
        << LinhaWR << QStringList{w1, w1, w1b, QStringLiteral("NO READ"), QStringLiteral("NO READ")}
        << QStringList{QStringLiteral("904|9040001|Gerado Lote Entrada|") + w1, QString(),
                       QStringLiteral("904|9040001|") + ErroEstacao::ERROR_0005
                           + QLatin1Char('|') + w1b,
                       QStringLiteral("904||") + EsteiraErros::ERROR_0028() + QStringLiteral("|NO READ"),
                       QStringLiteral("904||") + EsteiraErros::ERROR_0028() + QStringLiteral("|NO READ")}
        << QStringList{QString(), QString(), QString(), QString(), QString()};
}

void TestConveyorStation::conversor()
{
    QFETCH(int, linha);
    QFETCH(QStringList, textos);
    QFETCH(QStringList, linhas);
    QFETCH(QStringList, respostas);

    // The station listens on this line, so a free port is picked and stored before the start; the
    // simulator connects only afterwards.
    const quint16 porta = portaLivre();
    apontarLinha(linha, porta);
    EstacaoProducao estacao(m_db->database());
    QVERIFY2(iniciar(estacao, linha), qPrintable(estacao.mensagem()));
    ConveyorClientSimulator sim;
    QVERIFY(sim.connectToStation(QStringLiteral("127.0.0.1"), porta));
    // A completed connection on the client side does not mean that the station has registered it
    // yet, hence the wait on the server's own count.
    QVERIFY(aguardar(3000, [&] { return estacao.ligacao()->servidor()->clientes() == 1; }));

    for (int i = 0; i < textos.size(); ++i) {
        const double antes = ultimaChave();
        QVERIFY(sim.send(textos[i]));
        if (linhas[i].isEmpty()) {
            servir(700);
            QCOMPARE(linhasDesde(antes), QStringList());
        } else {
            QVERIFY2(aguardar(10000, [&] { return !linhasDesde(antes).isEmpty(); }),
                     qPrintable(textos[i]));
            QCOMPARE(linhasDesde(antes), QStringList{linhas[i]});
        }
        if (respostas[i].isEmpty()) {
            servir(300);
            QCOMPARE(sim.takeAnswers(), QByteArray());
        } else {
            const QByteArray esperada = respostas[i].toLatin1();
            // Waits for the full length, since a TCP answer may come in parts. The short time
            // after it lets surplus bytes arrive, and these would fail the comparison. Taking the
            // answers also empties them for the next text.
            QVERIFY(aguardar(5000, [&] { return sim.answers().size() >= esperada.size(); }));
            servir(100);
            QCOMPARE(sim.takeAnswers(), esperada);
        }
    }
    parar(estacao);
    // Stopped: the server socket is closed.
    ConveyorClientSimulator depois;
    QVERIFY(!depois.connectToStation(QStringLiteral("127.0.0.1"), porta, 500));
}

void TestConveyorStation::conversorReconecta_data()
{
    QTest::addColumn<int>("linha");
    // The first of two consecutive pre-labels; the test uses this number and the next, so both
    // must be free.
    QTest::addColumn<qint64>("pre");
    QTest::addColumn<QString>("resposta");
    QTest::newRow("Torfresma") << LinhaTorfresma << qint64(9030002)
                               << QStringLiteral("200: Transação OK");
    QTest::newRow("WR Automação") << LinhaWR << qint64(9040002) << QString();
}

void TestConveyorStation::conversorReconecta()
{
    QFETCH(int, linha);
    QFETCH(qint64, pre);
    QFETCH(QString, resposta);
    const quint16 porta = portaLivre();
    apontarLinha(linha, porta);
    EstacaoProducao estacao(m_db->database());
    QVERIFY2(iniciar(estacao, linha), qPrintable(estacao.mensagem()));
    ConveyorClientSimulator sim;
    for (qint64 p : {pre, pre + 1}) {
        QVERIFY(sim.connectToStation(QStringLiteral("127.0.0.1"), porta));
        QVERIFY(aguardar(3000, [&] { return estacao.ligacao()->servidor()->clientes() == 1; }));
        QVERIFY(sim.send(leitura(12, p, 5, 12345)));
        QVERIFY(aguardar(10000, [&] { return gravadas(p) == 1; }));
        servir(200);
        QCOMPARE(sim.takeAnswers(), resposta.toLatin1());
        sim.disconnectFromStation();
        // The next round has to begin at 0. Otherwise its wait for one client could be satisfied
        // by the connection that is just closing.
        QVERIFY(aguardar(3000, [&] { return estacao.ligacao()->servidor()->clientes() == 0; }));
    }
    parar(estacao);
}

void TestConveyorStation::mensagensMalFormadas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Two kinds of refusal: a message that is complete but ill-formed gets a log row, while input
    // that cannot be a message is only reported in the monitor.
    QTest::addColumn<QString>("erro"); // the refusal row's error, "" when ignored

    QTest::newRow("too short") << QByteArray("123\r\n") << ErroEstacao::ERROR_0001;
    QTest::newRow("letters for digits")
        << QByteArray("ABCDEFGHI0009030099R1005%12345g\r\n") << ErroEstacao::ERROR_0001;
    QTest::newRow("64 KB without line end") << QByteArray(64 * 1024, '7') << QString();
    QByteArray binario;
    // Every byte value from 0 to 255, including the zero byte and the control characters, so that
    // a binary stream cannot end the thread or reach the log table.
    for (int i = 0; i < 256; ++i)
        binario += char(i);
    QTest::newRow("binary") << binario + "\r\n" << QString();
}

void TestConveyorStation::mensagensMalFormadas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, erro);
    const quint16 porta = portaLivre();
    apontarLinha(LinhaTorfresma, porta);
    EstacaoProducao estacao(m_db->database());
    QStringList monitor;
    connect(&estacao, &EstacaoProducao::monitor, this, [&](const QString &t) { monitor << t; });
    QVERIFY2(iniciar(estacao, LinhaTorfresma), qPrintable(estacao.mensagem()));
    ConveyorClientSimulator sim;
    QVERIFY(sim.connectToStation(QStringLiteral("127.0.0.1"), porta));
    QVERIFY(aguardar(3000, [&] { return estacao.ligacao()->servidor()->clientes() == 1; }));

    const double antes = ultimaChave();
    QVERIFY(sim.sendRaw(bytes));
    if (erro.isEmpty()) {
        QVERIFY(aguardar(5000, [&] {
            return std::any_of(monitor.cbegin(), monitor.cend(), [](const QString &t) {
                // The stem matches both "recusado" and "recusada", in any case.
                return t.contains(QLatin1String("recusad"), Qt::CaseInsensitive);
            });
        }));
        servir(300);
        QCOMPARE(linhasDesde(antes), QStringList());
    } else {
        QVERIFY(aguardar(10000, [&] { return !linhasDesde(antes).isEmpty(); }));
        // Section 2, counted from 0, is the message in "line|pre-label|message|string_plc". The
        // other fields are left out because the text kept for bad input is not the point here.
        QVERIFY2(linhasDesde(antes).constFirst().section(QLatin1Char('|'), 2, 2) == erro,
                 qPrintable(linhasDesde(antes).join(QLatin1Char('\n'))));
    }
    QVERIFY(estacao.rodando());
    // Still serving: the next box of a new connection is recorded.
    static qint64 pre = 9030010;
    ++pre;
    ConveyorClientSimulator outro;
    QVERIFY(outro.connectToStation(QStringLiteral("127.0.0.1"), porta));
    sim.disconnectFromStation();
    QVERIFY(aguardar(3000, [&] { return estacao.ligacao()->servidor()->clientes() == 1; }));
    QVERIFY(outro.send(leitura(12, pre, 5, 12345)));
    QVERIFY(aguardar(10000, [&] { return gravadas(pre) == 1; }));
    parar(estacao);
}

void TestConveyorStation::leituraEmPedacos_data()
{
    QTest::addColumn<QList<QByteArray>>("pedacos"); // sent 400 ms apart
    QTest::addColumn<qint64>("pre");
    QTest::addColumn<bool>("gravada");
    const QByteArray r = leitura(12, 9030020, 5, 12345).toLatin1();
    // The reading is 31 characters long, as in "0000000120009030020R1005%12345g". Cutting after 28
    // leaves "%123" at the end, with "45g" still to come; taken as it stands, the piece would give
    // a wrong weight.
    QTest::newRow("weight's last digits after the pause")
        << QList<QByteArray>{r.left(28), r.mid(28) + "\r\n"} << qint64(9030020) << true;
    // No line end follows, so the closing "g" has to be enough for the station to take the
    // reading.
    const QByteArray r2 = leitura(12, 9030021, 5, 12345).toLatin1();
    QTest::newRow("whole reading without a line end")
        << QList<QByteArray>{r2} << qint64(9030021) << true;
    const QByteArray r3 = leitura(12, 9030022, 5, 12345).toLatin1();
    QTest::newRow("a fragment that never ends") << QList<QByteArray>{r3.left(28)}
                                                << qint64(9030022) << false;
}

// A reading is whole at its line end or when its format ends it (the weight's "g"); a
// fragment is never taken for a box.
void TestConveyorStation::leituraEmPedacos()
{
    QFETCH(QList<QByteArray>, pedacos);
    QFETCH(qint64, pre);
    QFETCH(bool, gravada);
    const quint16 porta = portaLivre();
    apontarLinha(LinhaTorfresma, porta);
    EstacaoProducao estacao(m_db->database());
    QStringList monitor;
    connect(&estacao, &EstacaoProducao::monitor, this, [&](const QString &t) { monitor << t; });
    QVERIFY2(iniciar(estacao, LinhaTorfresma), qPrintable(estacao.mensagem()));
    ConveyorClientSimulator sim;
    QVERIFY(sim.connectToStation(QStringLiteral("127.0.0.1"), porta));
    QVERIFY(aguardar(3000, [&] { return estacao.ligacao()->servidor()->clientes() == 1; }));
    const double antes = ultimaChave();
    for (const QByteArray &p : pedacos) {
        QVERIFY(sim.sendRaw(p));
        // The pause keeps the pieces from arriving as one block and gives the station time to look
        // at an incomplete reading.
        servir(400);
    }
    if (gravada) {
        QVERIFY(aguardar(10000, [&] { return gravadas(pre) == 1; }));
        QVERIFY(aguardar(3000, [&] { return !sim.answers().isEmpty(); }));
        servir(300);
        QCOMPARE(linhasDesde(antes),
                 QStringList{QStringLiteral("903|%1|Gerado Lote Entrada|").arg(pre)
                             + leitura(12, pre, 5, 12345)});
        // The answer is Latin-1: one byte each for the two accented letters, where UTF-8 would
        // send two. Converters compare bytes, so the encoding is part of the expected result.
        QCOMPARE(sim.takeAnswers(), QByteArray("200: Transa\xe7\xe3o OK"));
    } else {
        // An unfinished reading is reported in the monitor, but brings neither a log row nor an
        // answer.
        QVERIFY(aguardar(5000, [&] { return contem(monitor, QStringLiteral("fragmento")); }));
        servir(300);
        QCOMPARE(linhasDesde(antes), QStringList());
        QCOMPARE(sim.takeAnswers(), QByteArray());
    }
    parar(estacao);
}

// The line names its conveyor: the station listens where it reaches it, strangers are
// refused (however many), and the conveyor is served.
void TestConveyorStation::soAEsteiraDaLinha()
{
    const quint16 porta = portaLivre();
    apontarLinha(LinhaTorfresma, porta);
    EstacaoProducao estacao(m_db->database());
    QStringList monitor;
    connect(&estacao, &EstacaoProducao::monitor, this, [&](const QString &t) { monitor << t; });
    QVERIFY2(iniciar(estacao, LinhaTorfresma), qPrintable(estacao.mensagem()));
    EsteiraServidorConversor *servidor = estacao.ligacao()->servidor();
    QCOMPARE(servidor->enderecoEscuta(), QHostAddress(QHostAddress::LocalHost));

    const double antes = ultimaChave();
    std::vector<std::unique_ptr<ConveyorClientSimulator>> estranhos;
    for (int i = 0; i < EsteiraServidorConversor::MaximoClientes + 2; ++i)
        estranhos.push_back(clienteDe(QStringLiteral("127.0.0.%1").arg(2 + i), porta));
    QVERIFY(aguardar(3000, [&] {
        return contem(monitor, QStringLiteral("Conexão recusada de 127.0.0.2"));
    }));
    for (auto &e : estranhos)
        e->send(leitura(12, 9030023, 5, 12345));
    servir(500);
    QCOMPARE(servidor->clientes(), 0);

    ConveyorClientSimulator esteira;
    QVERIFY(esteira.connectToStation(QStringLiteral("127.0.0.1"), porta));
    QVERIFY(aguardar(3000, [&] { return servidor->clientes() == 1; }));
    QVERIFY(esteira.send(leitura(12, 9030024, 5, 12345)));
    QVERIFY(aguardar(10000, [&] { return gravadas(9030024) == 1; }));
    QVERIFY(aguardar(3000, [&] { return !esteira.answers().isEmpty(); }));
    QCOMPARE(esteira.takeAnswers(), QByteArray("200: Transa\xe7\xe3o OK"));
    QCOMPARE(gravadas(9030023), 0);
    // The conveyor's box is the only row: strangers do not even leave a refusal in the log table.
    QCOMPARE(linhasDesde(antes).size(), 1);
    parar(estacao);
}

// No host on the line: any peer is served, each answer goes back on the connection that
// sent the box, and idle clients never take the conveyor's place.
void TestConveyorStation::semHostRespondeQuemMandou()
{
    const quint16 porta = portaLivre();
    apontarLinha(LinhaTorfresma, porta, QString());
    EstacaoProducao estacao(m_db->database());
    QVERIFY2(iniciar(estacao, LinhaTorfresma), qPrintable(estacao.mensagem()));
    EsteiraServidorConversor *servidor = estacao.ligacao()->servidor();
    // Without a host there is no address to listen towards, so the server must not be bound to
    // loopback.
    QVERIFY(!servidor->enderecoEscuta().isLoopback()); // every interface

    std::vector<std::unique_ptr<ConveyorClientSimulator>> ociosos;
    for (int i = 0; i < EsteiraServidorConversor::MaximoClientes; ++i)
        ociosos.push_back(clienteDe(QStringLiteral("127.0.0.%1").arg(2 + i), porta));
    // All places are taken before the conveyor comes, which makes it one connection more than the
    // limit.
    QVERIFY(aguardar(3000, [&] {
        return servidor->clientes() == EsteiraServidorConversor::MaximoClientes;
    }));

    ConveyorClientSimulator esteira;
    QVERIFY(esteira.connectToStation(QStringLiteral("127.0.0.1"), porta));
    QVERIFY(esteira.send(leitura(12, 9030025, 5, 12345)));
    QVERIFY(aguardar(10000, [&] { return gravadas(9030025) == 1; }));
    QVERIFY(aguardar(3000, [&] { return !esteira.answers().isEmpty(); }));
    QCOMPARE(esteira.takeAnswers(), QByteArray("200: Transa\xe7\xe3o OK"));
    // Time for an answer sent to the wrong connection to arrive before the idle clients are
    // checked.
    servir(200);
    for (auto &o : ociosos)
        QCOMPARE(o->takeAnswers(), QByteArray());
    // The idle clients and the conveyor together are one more than the limit, yet the count stays
    // at it: the newcomer is served without the limit being raised.
    QCOMPARE(servidor->clientes(), EsteiraServidorConversor::MaximoClientes);
    parar(estacao);
    // Gives the line its host again, because the null would otherwise remain in the shared
    // database.
    apontarLinha(LinhaTorfresma, porta);
}

// Creates the application object that the window in asuanReinicioSemPerda needs. The class is
// declared in this source file, so its generated meta-object code is included right after.
QTEST_MAIN(TestConveyorStation)
#include "tst_conveyor_station.moc"
