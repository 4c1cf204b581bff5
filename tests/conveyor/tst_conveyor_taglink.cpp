// The "Asuan" conveyor link against the PLC simulator: loading the tag client library,
// set-up failures, the handshake and the readings.
#include "PlcSimulator.h"
#include "station/EsteiraBibliotecaTags.h"
#include "station/EsteiraErros.h"
#include "station/EsteiraTagLink.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each character travels in one data tag, so this reading fills all 32 of them.
const QString Box1 = QStringLiteral("0000000120000012345R1005%012345g"); // 32 characters
// When read after Box1, this one shows whether stale tags leak in: the last two characters of Box1
// are "5g", and a reader that ignored the zeros could return this text with "5g" on its end.
const QString Box2 = QStringLiteral("0000000130000012346R1002%8500g");   // 30: two tags left 0

// The names match the simulator's own tag table. The failure cases change one field of this set at
// a time, so a test starts from parameters that are known to connect.
ParametrosPLC parametrosDemo()
{
    return ParametrosPLC{QStringLiteral("TorvaSim.PLC"), QStringLiteral("Esteira.DTR"),
                         QStringLiteral("Esteira.Leitura"), QStringLiteral("Esteira.DSR")};
}

} // namespace

// Each test drives one link through the calls Aguardando, LerDadosCaixa and Sincronizar, and
// checks both ends: what the link returns and what the simulator saw. The link finds the simulator
// through a tag server file named in an environment variable, so that file has to be written
// before configurar runs.
class TstConveyorTagLink : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every row of a data-driven test as well, so a row may
    // stop or replace the simulator without touching the next one.
    void init();
    void cleanup();

    void loaderMessages_data();
    void loaderMessages();
    void setUpFailures_data();
    void setUpFailures();
    void setUpListsItemsAndAddsThirtyFour();
    void oneBoxPerReadyFlag();
    void readyFlagStuckGivesOneBoxThenEmpty();
    void handshakeFlags();
    void unreadableTags_data();
    void unreadableTags();
    void plcOutageGivesOneRefusal();
    void disconnectReleasesEverything();

private:
    void useTagServerText(const QString &text);
    // A link set up against the simulator, ready for boxes.
    std::unique_ptr<EsteiraTagLink> linkPronto();
    // Reads until a reading or an error comes, or the time runs out.
    QString lerCaixa(EsteiraTagLink &link, QString &vERRO, const QString &anterior,
                     int ms = 3000);

    // Tests may stop it or swap it for another; a swap also needs a new tag server file.
    std::unique_ptr<PlcSimulator> m_plc;
    // Holds the tag server file and doubles as a library folder without a usable library. The
    // directory is deleted when the next init replaces it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Lines the link sent to its monitor callback, gathered only for links made by linkPronto.
    QStringList m_monitor;
};

// A failed QVERIFY here leaves only this helper, not the calling test. The text may sit in the
// file's buffer until f is destroyed on return, so the file is complete only once the call has
// ended.
void TstConveyorTagLink::useTagServerText(const QString &text)
{
    QFile f(m_dir->filePath("tagservers.conf"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
    qputenv("TORVA_TAGSERVERS", f.fileName().toLocal8Bit());
}

void TstConveyorTagLink::init()
{
    m_monitor.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    m_plc = std::make_unique<PlcSimulator>();
    QVERIFY(m_plc->start());
    QString text = m_plc->tagServerText();
    // The shorter timeout keeps the cases with a dead or silent server well inside the time limits
    // the tests check.
    text.replace(QStringLiteral("timeout_ms = 1000"), QStringLiteral("timeout_ms = 800"));
    useTagServerText(text);
}

void TstConveyorTagLink::cleanup()
{
    m_plc.reset();
    qunsetenv("TORVA_TAGSERVERS");
}

// Returns null when the set-up fails, after printing the reason, so callers check the link before
// using it. The callback captures this test object, and the link therefore must not outlive it.
std::unique_ptr<EsteiraTagLink> TstConveyorTagLink::linkPronto()
{
    auto link = std::make_unique<EsteiraTagLink>([this](const QString &t) { m_monitor << t; });
    const ParametrosPLC p = parametrosDemo();
    const auto r = link->configurar(QStringLiteral(TAGCLIENT_DIR), &p);
    if (r.estado != EsteiraTagLink::Configuracao::Pronta) {
        qWarning() << r.vERRO << r.detalhe;
        return nullptr;
    }
    return link;
}

// An empty reading with an empty vERRO means "no box yet" and leads to another try. The time is
// checked only between calls, so the last call can run past ms. On time-out both the result and
// vERRO are empty, which callers can use to prove that no box came.
QString TstConveyorTagLink::lerCaixa(EsteiraTagLink &link, QString &vERRO,
                                     const QString &anterior, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        const QString leitura = link.LerDadosCaixa(vERRO, anterior);
        if (!leitura.isEmpty() || !vERRO.isEmpty())
            return leitura;
    }
    return QString();
}

void TstConveyorTagLink::loaderMessages_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("carrega");
    QTest::newRow("library beside the executable") << "real" << true;
    QTest::newRow("no library file") << "missing" << false;
    QTest::newRow("file that is no library") << "garbage" << false;
}

void TstConveyorTagLink::loaderMessages()
{
    QFETCH(QString, caso);
    QFETCH(bool, carrega);
    QString pasta = QStringLiteral(TAGCLIENT_DIR);
    // Full path the loader is expected to name in its error. The file exists only in the garbage
    // case.
    const QString falsa = m_dir->filePath(EsteiraBibliotecaTags::nomeArquivo());
    if (caso != "real")
        pasta = m_dir->path();
    if (caso == "garbage") {
        // The inner block closes the file, so its content is on disk before the loader opens it.
        QFile f(falsa);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a shared object");
    }
    EsteiraBibliotecaTags biblioteca;
    QCOMPARE(biblioteca.carregar(pasta), carrega);
    QCOMPARE(biblioteca.carregada(), carrega);
    if (caso == "real") {
        QVERIFY(biblioteca.erro().isEmpty());
        QVERIFY(biblioteca.ConvertFileTimeToVBDate && biblioteca.DisconnectOPC);
        // A call through the loaded pointer proves that it works. The argument counts 100 ns steps
        // from 1601 to 1970-01-01, and 25569 is that same day counted from 1899-12-30.
        QCOMPARE(biblioteca.ConvertFileTimeToVBDate(116444736000000000LL), 25569.0);
    } else if (caso == "missing") {
        QCOMPARE(biblioteca.erro(),
                 QStringLiteral("Ocorreu uma falha na carga da biblioteca dinâmica \"%1\"!")
                     .arg(falsa));
    } else {
        // The system's own reason, naming the file.
        QVERIFY2(biblioteca.erro().contains(falsa), qPrintable(biblioteca.erro()));
        QVERIFY(!biblioteca.erro().startsWith(QStringLiteral("Ocorreu")));
    }
}

void TstConveyorTagLink::setUpFailures_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("vERRO");
    QTest::addColumn<QStringList>("linhas");

    // The states are stored as int, so the enum needs no metatype registration to be a test
    // column.
    const int falhou = int(EsteiraTagLink::Configuracao::Falhou);
    const int semServidor = int(EsteiraTagLink::Configuracao::ServidorNaoConectado);
    const QString e9993 = EsteiraErros::ERROR_9993();
    const QString e9994 = EsteiraErros::ERROR_9994();
    const QString e9996 = EsteiraErros::ERROR_9996();
    QTest::newRow("library missing") << "no library" << falhou << e9994 << QStringList{e9994};
    QTest::newRow("no tag names") << "no parameters" << falhou << e9994 << QStringList{e9994};
    // With an unreachable server both vERRO and the list of logged errors stay empty; the caller
    // can tell the failure only from the state.
    QTest::newRow("unknown server") << "unknown server" << semServidor << QString()
                                    << QStringList{};
    QTest::newRow("server down") << "server down" << semServidor << QString() << QStringList{};
    QTest::newRow("server silent") << "server silent" << semServidor << QString()
                                   << QStringList{};
    QTest::newRow("wrong write tag") << "wrong write tag" << falhou << e9996
                                     << QStringList{e9996};
    QTest::newRow("wrong identifier tag") << "wrong ident tag" << falhou << e9996
                                          << QStringList{e9996};
    // A failure on the data tags logs two errors, first 9996 and then 9993, while vERRO carries
    // only the last one.
    QTest::newRow("wrong data tags") << "wrong data tag" << falhou << e9993
                                     << QStringList{e9996, e9993};
    QTest::newRow("too few data tags") << "short table" << falhou << e9993
                                       << QStringList{e9996, e9993};
}

void TstConveyorTagLink::setUpFailures()
{
    QFETCH(QString, caso);
    QFETCH(int, estado);
    QFETCH(QString, vERRO);
    QFETCH(QStringList, linhas);

    ParametrosPLC p = parametrosDemo();
    QString pasta = QStringLiteral(TAGCLIENT_DIR);
    // Points at p rather than a copy, so the changes made to p below still reach configurar.
    const ParametrosPLC *parametros = &p;
    if (caso == "no library")
        pasta = m_dir->path();
    else if (caso == "no parameters")
        parametros = nullptr;
    else if (caso == "unknown server")
        p.TagServer = QStringLiteral("Outro.PLC");
    else if (caso == "server down")
        m_plc->stop();
    else if (caso == "server silent")
        m_plc->setSilent(true);
    else if (caso == "wrong write tag")
        p.TagWrite = QStringLiteral("Esteira.DRS");
    else if (caso == "wrong ident tag")
        p.TagIdent = QStringLiteral("");
    else if (caso == "wrong data tag")
        p.TagRead = QStringLiteral("Esteira.Dados");
    else if (caso == "short table") {
        // The new simulator is built before the old one is destroyed. The tag server file must
        // then be rewritten, or the link would still be sent to the old simulator.
        m_plc = std::make_unique<PlcSimulator>(QStringLiteral("[TorvaSim.PLC]\n"
                                                              "tag Esteira.DSR = 0\n"
                                                              "tag Esteira.DTR = 1\n"
                                                              "tags Esteira.Leitura = 10 31\n"));
        QVERIFY(m_plc->start());
        useTagServerText(m_plc->tagServerText());
    }

    EsteiraTagLink link;
    QElapsedTimer clock;
    clock.start();
    const auto r = link.configurar(pasta, parametros);
    QCOMPARE(int(r.estado), estado);
    QCOMPARE(r.vERRO, vERRO);
    QCOMPARE(r.errosRegistrados, linhas);
    // Measured over configurar alone. The silent server is the telling case, because there the
    // link has to give up by its own timeout.
    QVERIFY2(clock.elapsed() < 3000, "a set-up failure must not hang the window");
    if (caso == "no library")
        QVERIFY(r.detalhe.contains(EsteiraBibliotecaTags::nomeArquivo()));
    // Releasing must also work after a set-up that stopped halfway or never loaded the library.
    link.DesconectarThread();
    QVERIFY(!link.conectado());
}

void TstConveyorTagLink::setUpListsItemsAndAddsThirtyFour()
{
    auto link = linkPronto();
    QVERIFY(link);
    QVERIFY(link->conectado());
    // 34 is the 32 data tags plus Esteira.DSR and Esteira.DTR.
    QCOMPARE(link->itensServidor().size(), 34);
    QCOMPARE(link->itensServidor().first(), QStringLiteral("Esteira.DSR"));
    QCOMPARE(link->mynumselecteditems(), 34);
}

void TstConveyorTagLink::oneBoxPerReadyFlag()
{
    auto link = linkPronto();
    QVERIFY(link);
    m_plc->queueReading(Box1);
    m_plc->queueReading(Box2);

    QString anterior;
    QStringList caixas;
    // One turn of the normal cycle: announce waiting, read, then acknowledge. The reading just
    // taken is handed to the next call as the previous one, which is how the link recognises a
    // repeat.
    for (int i = 0; i < 2; ++i) {
        link->Aguardando();
        QString vERRO;
        const QString leitura = lerCaixa(*link, vERRO, anterior);
        QVERIFY2(vERRO.isEmpty(), qPrintable(vERRO));
        link->Sincronizar();
        caixas << leitura;
        anterior = leitura;
    }
    // Tags after the end of a shorter reading hold 0 and are no part of it.
    QCOMPARE(caixas, (QStringList{Box1, Box2}));
    QCOMPARE(m_plc->readingsDelivered(), 2);
    // Nothing more queued: the flag stays 0 and readings are empty.
    link->Aguardando();
    QString vERRO;
    // The short limit is enough to show that nothing arrives, and the test need not sit through
    // the default 3 seconds.
    QCOMPARE(lerCaixa(*link, vERRO, anterior, 300), QString());
    QVERIFY(vERRO.isEmpty());
    QVERIFY(m_monitor.contains(QStringLiteral("String Lida Atual = ") + Box2));
}

void TstConveyorTagLink::readyFlagStuckGivesOneBoxThenEmpty()
{
    auto link = linkPronto();
    QVERIFY(link);
    // Keeps Esteira.DTR at 1 even after Sincronizar clears it, as the check inside the loop
    // confirms. The flag alone then no longer tells a new box from the old one.
    m_plc->setHoldReady(true);
    m_plc->queueReading(Box1);
    link->Aguardando();
    QString vERRO;
    QString anterior = lerCaixa(*link, vERRO, QString());
    QCOMPARE(anterior, Box1);
    link->Sincronizar();
    for (int i = 0; i < 5; ++i) {
        link->Aguardando();
        QCOMPARE(m_plc->tag("Esteira.DTR"), 1LL);
        // Calls the link directly, since a single call must already answer empty. Through lerCaixa
        // each of the five turns would wait out its whole 3 seconds.
        QCOMPARE(link->LerDadosCaixa(vERRO, anterior), QString());
        QVERIFY(vERRO.isEmpty());
        link->Sincronizar();
    }
    QCOMPARE(m_plc->readingsDelivered(), 1);
}

void TstConveyorTagLink::handshakeFlags()
{
    auto link = linkPronto();
    QVERIFY(link);
    // Drops whatever was recorded during set-up, so that the list compared below begins with the
    // first Aguardando.
    m_plc->clearWrites();
    m_plc->queueReading(Box1);
    link->Aguardando();
    QCOMPARE(m_plc->tag("Esteira.DSR"), 1LL); // waiting
    QString vERRO;
    QCOMPARE(lerCaixa(*link, vERRO, QString()), Box1);
    link->Sincronizar();
    QCOMPARE(m_plc->tag("Esteira.DSR"), 0LL); // processing
    QCOMPARE(m_plc->tag("Esteira.DTR"), 0LL);
    link->Aguardando();
    link->Parar();
    QCOMPARE(m_plc->tag("Esteira.DSR"), 0LL); // stopped

    using W = QPair<QString, long long>;
    // In order: Aguardando sets DSR to 1, Sincronizar clears DSR and then DTR, the second
    // Aguardando sets DSR again and Parar clears it. Reading the box adds no write of its own, and
    // the comparison also fails if the order changes.
    const QList<W> esperado = {W{"Esteira.DSR", 1}, W{"Esteira.DSR", 0}, W{"Esteira.DTR", 0},
                               W{"Esteira.DSR", 1}, W{"Esteira.DSR", 0}};
    QCOMPARE(m_plc->writes(), esperado);
    QVERIFY(m_monitor.contains(QStringLiteral("DSR: Esteira.DSR = 1")));
    QVERIFY(m_monitor.contains(QStringLiteral("DTR: Esteira.Leitura = 0")));
}

void TstConveyorTagLink::unreadableTags_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("vERRO");
    QTest::newRow("PLC gone") << "down" << EsteiraErros::ERROR_9996();
    QTest::newRow("data tag beyond a character") << "big code" << EsteiraErros::ERROR_9997();
    QTest::newRow("control codes left out") << "control" << QString();
}

void TstConveyorTagLink::unreadableTags()
{
    QFETCH(QString, caso);
    QFETCH(QString, vERRO);
    auto link = linkPronto();
    QVERIFY(link);
    QString erro;
    QElapsedTimer clock;
    clock.start();
    if (caso == "down") {
        m_plc->stop();
        QCOMPARE(link->LerDadosCaixa(erro, QString()), QString());
        QVERIFY(clock.elapsed() < 2000);
    } else {
        // Sets the ready flag and the tags by hand instead of queueing a box, because a queued
        // text could not carry a code such as 300.
        m_plc->setTag("Esteira.DTR", 1);
        for (int i = 0; i < 32; ++i)
            m_plc->setTag(QStringLiteral("Esteira.Leitura[%1]").arg(i), '7');
        // One code too large for a character spoils the whole reading: the result is empty and the
        // error is 9997. In the control case 10 and 0x85 are skipped without an error, so 32 tags
        // give 30 sevens.
        m_plc->setTag("Esteira.Leitura[5]", caso == "big code" ? 300 : 10);
        m_plc->setTag("Esteira.Leitura[6]", caso == "big code" ? '7' : 0x85);
        const QString leitura = link->LerDadosCaixa(erro, QString());
        QCOMPARE(leitura, caso == "big code" ? QString() : QString(30, u'7'));
    }
    QCOMPARE(erro, vERRO);
}

void TstConveyorTagLink::plcOutageGivesOneRefusal()
{
    auto link = linkPronto();
    QVERIFY(link);
    // Taken before the stop so that the simulator can return on the same port, where the link that
    // is already set up expects it.
    const quint16 porta = m_plc->port();
    m_plc->stop();
    QStringList erros;
    for (int i = 0; i < 4; ++i) {
        QString vERRO;
        // Uses the link directly because lerCaixa would keep retrying on the silent refusals and
        // hide them.
        QCOMPARE(link->LerDadosCaixa(vERRO, QString()), QString());
        erros << vERRO;
    }
    // Only the first failed read of an outage carries the error; the next three return empty with
    // no message, so a polling caller is not flooded.
    QCOMPARE(erros, (QStringList{EsteiraErros::ERROR_9996(), "", "", ""}));

    // The PLC comes back: the same link reads again, and a new outage is reported again.
    QCOMPARE(m_plc->start(porta), porta);
    // A successful reading ends the outage, and after it the next failure is reported afresh.
    m_plc->queueReading(Box1);
    link->Aguardando();
    QString vERRO;
    QCOMPARE(lerCaixa(*link, vERRO, QString()), Box1);
    QVERIFY(vERRO.isEmpty());
    m_plc->stop();
    link->LerDadosCaixa(vERRO, QString());
    QCOMPARE(vERRO, EsteiraErros::ERROR_9996());
}

void TstConveyorTagLink::disconnectReleasesEverything()
{
    auto link = linkPronto();
    QVERIFY(link);
    link->DesconectarThread();
    QVERIFY(!link->conectado());
    // The added items are gone too, not just the connection.
    QCOMPARE(link->mynumselecteditems(), 0);
    // Writes and reads after the release change nothing and fail quietly.
    m_plc->clearWrites();
    link->Aguardando();
    QString vERRO;
    QCOMPARE(link->LerDadosCaixa(vERRO, QString()), QString());
    QCOMPARE(vERRO, EsteiraErros::ERROR_9996());
    QVERIFY(m_plc->writes().isEmpty());
    // A second release must be harmless.
    link->DesconectarThread();
}

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TstConveyorTagLink)
#include "tst_conveyor_taglink.moc"
