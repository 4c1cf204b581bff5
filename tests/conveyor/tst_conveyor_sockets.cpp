// The socket sides of the conveyor links against the conveyor simulators on loopback: the
// Aplipack client, the Torfresma / WR server with its answers, and the readings the reading
// thread takes from them.
#include "AplipackSimulator.h"
#include "ConveyorClientSimulator.h"
#include "station/EsteiraClienteAplipack.h"
#include "station/EsteiraErros.h"
#include "station/EsteiraFornecedor.h"
#include "station/EsteiraLeituraConversor.h"
#include "station/EsteiraMensagens.h"
#include "station/EsteiraServidorConversor.h"
#include "station/EsteiraTextoRecebido.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <future>

namespace {

// Two different readings, so that a test can see one replace the other in the last text. They are
// built before main runs and are not changed.
const QString Box1 = ConveyorClientSimulator::leitura(12, 12345, 5, 12345);
const QString Box2 = ConveyorClientSimulator::leitura(13, 12346, 2, 8500);

} // namespace

// Runs the station's socket classes against simulators over loopback. Data goes from the simulator
// through the client or server into an EsteiraTextoRecebido, where the reader picks it up, and
// answers go back through responder. Client, server and simulators live on the test's thread, so
// nothing moves unless its event loop runs: the QTRY macros and lerNoFio see to that. init gives
// each test and each data row a new server and conveyor and an empty text.
class TstConveyorSockets : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aplipackMessagesReachTheLastText();
    void aplipackMalformedIsRefused_data();
    void aplipackMalformedIsRefused();
    void serverAnswersByteForByte_data();
    void serverAnswersByteForByte();
    void serverAnswersFromTheReadingThread();
    void serverServesAReconnectingClient();
    void serverRefusesMalformedAndGoesOn();
    void conveyorReadings_data();
    void conveyorReadings();
    void conveyorReadingStopsWhenAsked();
    void readingEqualToThePreviousIsEmpty();

private:
    // Runs the server's event loop while the reading thread waits for its reading.
    EsteiraLeituraConversor::Leitura lerNoFio(EsteiraLeituraConversor &leitor,
                                              const QString &anterior, int ms = 3000);

    // Declared before the server, which keeps a pointer to it, so it is destroyed after the
    // server. It lasts for the whole run and is cleared in init.
    EsteiraTextoRecebido m_texto;
    std::unique_ptr<EsteiraServidorConversor> m_servidor;
    std::unique_ptr<ConveyorClientSimulator> m_esteira;
};

void TstConveyorSockets::init()
{
    m_texto.limpar();
    m_servidor = std::make_unique<EsteiraServidorConversor>(&m_texto);
    // A short pause keeps the tests quick; it is the silence after which pending text may count as
    // ended.
    m_servidor->setPausaFimMensagem(50);
    // Port 0 lets the system choose a free port, which the tests then ask for with porta(). Runs
    // side by side do not collide.
    QVERIFY(m_servidor->abrir(0, QHostAddress::LocalHost));
    m_esteira = std::make_unique<ConveyorClientSimulator>();
}

void TstConveyorSockets::cleanup()
{
    m_esteira.reset();
    m_servidor.reset();
}

EsteiraLeituraConversor::Leitura
TstConveyorSockets::lerNoFio(EsteiraLeituraConversor &leitor, const QString &anterior, int ms)
{
    std::atomic<bool> parar = false;
    // launch::async is needed: a deferred call would start no thread, wait_for would never report
    // ready, and the loop below would not end.
    auto futuro = std::async(std::launch::async, [&] {
        return leitor.LerDadosCaixa(anterior, [&] { return parar.load(); }, 5);
    });
    QElapsedTimer clock;
    clock.start();
    while (futuro.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        // The flag asks the reader to stop; the loop still waits for it to return, because the
        // reader uses parar and the arguments by reference.
        if (clock.elapsed() > ms)
            parar = true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // get() also passes on an exception thrown in the reading thread.
    return futuro.get();
}

void TstConveyorSockets::aplipackMessagesReachTheLastText()
{
    AplipackSimulator aplipack;
    const quint16 porta = aplipack.startTcp();
    QVERIFY(porta);
    // A text of its own, so that the server from init has no part in this test.
    EsteiraTextoRecebido texto;
    EsteiraClienteAplipack cliente(&texto);
    cliente.conectar(QStringLiteral("127.0.0.1"), porta);
    QVERIFY(cliente.aguardarConexao(2000));
    // Being connected on the client's side does not mean that the simulator has accepted yet;
    // without this the first message could be sent to nobody.
    QTRY_COMPARE(aplipack.clientCount(), 1);

    const QString m1 = AplipackSimulator::mensagem("AB12345", 12, 5, 12.34);
    // 2 + 7 + 1 + 6 + 3 + 1 + 5: prefix, code, separator, product, pieces, separator and weight.
    QCOMPARE(m1.size(), 25);
    QVERIFY(aplipack.sendMessage(m1));
    // ler() returns the text without removing it, which is why it can be asked again and again
    // until the message is there.
    QTRY_COMPARE(texto.ler(), m1);
    QVERIFY(aplipack.sendMessage(AplipackSimulator::naoLido()));
    QTRY_COMPARE(texto.ler(), AplipackSimulator::naoLido());

    // A conveyor that sends no line end: the pause after the message ends it.
    aplipack.setLineEnd(QByteArray());
    cliente.setPausaFimMensagem(50);
    const QString m2 = AplipackSimulator::mensagem("ZZ00001", 7, 1, 5.2);
    QVERIFY(aplipack.sendMessage(QStringLiteral("   ") + m2));
    QTRY_COMPARE(texto.ler(), m2); // trimmed
    cliente.desconectar();
    QVERIFY(!cliente.ativo());
}

void TstConveyorSockets::aplipackMalformedIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The length is given because the first byte is a NUL, which would otherwise make the array
    // empty.
    QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe\r\n", 6);
    // The data arrives in several reads but counts as one message up to its line end, so one
    // refusal is expected, not one per read.
    QTest::newRow("64 KB without a line end") << QByteArray(64 * 1024, '9') + "\r\n";
}

void TstConveyorSockets::aplipackMalformedIsRefused()
{
    QFETCH(QByteArray, bytes);
    AplipackSimulator aplipack;
    const quint16 porta = aplipack.startTcp();
    EsteiraTextoRecebido texto;
    EsteiraClienteAplipack cliente(&texto);
    QSignalSpy recusas(&cliente, &EsteiraClienteAplipack::mensagemRecusada);
    cliente.conectar(QStringLiteral("127.0.0.1"), porta);
    QVERIFY(cliente.aguardarConexao(2000));
    QTRY_COMPARE(aplipack.clientCount(), 1);
    QVERIFY(aplipack.sendRaw(bytes));
    QTRY_COMPARE(recusas.count(), 1);
    // A refused message leaves no trace in the text, so the reader cannot take part of it for a
    // box.
    QVERIFY(texto.ler().isEmpty());
    // The link goes on with the next good message.
    const QString m = AplipackSimulator::mensagem("AB12345", 12, 5, 12.34);
    QVERIFY(aplipack.sendMessage(m));
    QTRY_COMPARE(texto.ler(), m);
}

void TstConveyorSockets::serverAnswersByteForByte_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("200") << EsteiraMensagens::respostaCaixaGravada(EsteiraFornecedor::Torfresma())
                         << QByteArray("200: Transa\xe7\xe3o OK");
    QTest::newRow("400") << EsteiraMensagens::respostaCaixaRecusada(
        EsteiraFornecedor::Torfresma(), EsteiraErros::ERROR_0024())
                         << QByteArray("400: ERROR_0024: Timeout do leitor (ERRO1) Torfresma");
    // The general failure is the case in which WR gets an answer too; the detail follows the error
    // text after a hyphen.
    QTest::newRow("500") << EsteiraMensagens::respostaFalhaGeral(
        EsteiraFornecedor::WRAutomacao(), EsteiraErros::ERROR_9999(), QStringLiteral("falhou"))
                         << QByteArray("500: ERROR_9999: Erro geral-falhou");
}

void TstConveyorSockets::serverAnswersByteForByte()
{
    QFETCH(QString, resposta);
    QFETCH(QByteArray, bytes);
    QVERIFY(m_esteira->connectToStation("127.0.0.1", m_servidor->porta()));
    QTRY_COMPARE(m_servidor->clientes(), 1);
    QVERIFY(m_esteira->send(Box1));
    QTRY_COMPARE(m_texto.ler(), Box1);
    m_servidor->responder(resposta);
    // The bytes must match exactly: no line end or other terminator is added to an answer.
    QTRY_COMPARE(m_esteira->answers(), bytes);
}

void TstConveyorSockets::serverAnswersFromTheReadingThread()
{
    QVERIFY(m_esteira->connectToStation("127.0.0.1", m_servidor->porta()));
    QTRY_COMPARE(m_servidor->clientes(), 1);
    QVERIFY(m_esteira->send(Box1));
    QTRY_COMPARE(m_texto.ler(), Box1);
    // In operation the answer comes from the reading thread, while a Qt socket may be used only
    // from the thread it lives in. responder therefore has to work when called from a foreign
    // thread.
    QThread *thread = QThread::create([this] {
        m_servidor->responder(
            EsteiraMensagens::respostaCaixaGravada(EsteiraFornecedor::Torfresma()));
    });
    thread->start();
    // Waits with the event loop running. A plain thread->wait() would stop the loop that the
    // server's socket depends on.
    QTRY_VERIFY(thread->isFinished());
    delete thread;
    QTRY_COMPARE(m_esteira->answers(), QByteArray("200: Transa\xe7\xe3o OK"));
}

void TstConveyorSockets::serverServesAReconnectingClient()
{
    QVERIFY(m_esteira->connectToStation("127.0.0.1", m_servidor->porta()));
    QTRY_COMPARE(m_servidor->clientes(), 1);
    m_esteira->disconnectFromStation();
    // The server must have noticed the disconnection first, or the next answer would not be the
    // case with nobody connected.
    QTRY_COMPARE(m_servidor->clientes(), 0);
    // An answer with nobody connected goes nowhere and breaks nothing.
    m_servidor->responder(QStringLiteral("200: Transação OK"));

    QVERIFY(m_esteira->connectToStation("127.0.0.1", m_servidor->porta()));
    QTRY_COMPARE(m_servidor->clientes(), 1);
    // answers() collects what has arrived so far; emptying it makes the comparison below show the
    // new answer alone.
    m_esteira->takeAnswers();
    QVERIFY(m_esteira->send(Box2));
    QTRY_COMPARE(m_texto.ler(), Box2);
    m_servidor->responder(QStringLiteral("400: x"));
    QTRY_COMPARE(m_esteira->answers(), QByteArray("400: x"));

    // The conveyor connects again without the old connection having closed (a half-open
    // link): the new one replaces it, and the answer to what it sends goes to it.
    ConveyorClientSimulator segunda;
    QVERIFY(segunda.connectToStation("127.0.0.1", m_servidor->porta()));
    QTRY_VERIFY(!m_esteira->isConnected());
    QCOMPARE(m_servidor->clientes(), 1);
    QVERIFY(segunda.send(Box1));
    QTRY_COMPARE(m_texto.ler(), Box1);
    EsteiraTextoRecebido::Recebido recebido;
    // retirar takes out one entry at a time and returns false when none is left, so recebido keeps
    // the last one, with the connection it came from in origem.
    while (m_texto.retirar(recebido)) {
    } // the newest is the one just sent
    m_servidor->responder(QStringLiteral("B"), recebido.origem);
    QTRY_COMPARE(segunda.answers(), QByteArray("B"));
    // The old conveyor still has its earlier answer and nothing more, so B went to the sender of
    // the message alone.
    QCOMPARE(m_esteira->answers(), QByteArray("400: x"));
}

void TstConveyorSockets::serverRefusesMalformedAndGoesOn()
{
    QSignalSpy recusas(m_servidor.get(), &EsteiraServidorConversor::mensagemRecusada);
    QVERIFY(m_esteira->connectToStation("127.0.0.1", m_servidor->porta()));
    // There is no line end, so the refusal must come from the length while the message is still
    // open.
    QVERIFY(m_esteira->sendRaw(QByteArray(64 * 1024, '1')));
    QTRY_VERIFY(recusas.count() >= 1);
    // The first CR LF closes the oversized message and must not count as a new one; the garbage
    // line then makes the second refusal.
    QVERIFY(m_esteira->sendRaw(QByteArray("\r\n\x02garbage\x03\r\n")));
    QTRY_COMPARE(recusas.count(), 2);
    QVERIFY(m_texto.ler().isEmpty());
    QVERIFY(m_esteira->send(Box1));
    QTRY_COMPARE(m_texto.ler(), Box1);

    // Every slot taken by clients that send nothing: a new connection is still served, in
    // the place of the one quiet the longest.
    std::vector<std::unique_ptr<ConveyorClientSimulator>> ociosas;
    for (int i = 0; i < EsteiraServidorConversor::MaximoClientes; ++i) {
        ociosas.push_back(std::make_unique<ConveyorClientSimulator>());
        ociosas.back()->setLocalAddress(QStringLiteral("127.0.0.%1").arg(2 + i));
        QVERIFY(ociosas.back()->connectToStation("127.0.0.1", m_servidor->porta()));
        // The gap gives the clients clearly different idle times, so which of them has been quiet
        // the longest is not left to chance.
        QTest::qWait(20);
    }
    // With m_esteira there was one connection more than MaximoClientes. It spoke last before the
    // idle ones arrived, so it is the one that had to leave.
    QTRY_COMPARE(m_servidor->clientes(), EsteiraServidorConversor::MaximoClientes);
    QTRY_VERIFY(!m_esteira->isConnected()); // quiet the longest once the slots were full
    ConveyorClientSimulator nova;
    QVERIFY(nova.connectToStation("127.0.0.1", m_servidor->porta()));
    QVERIFY(nova.send(Box2));
    QTRY_COMPARE(m_texto.ler(), Box2);
    QCOMPARE(m_servidor->clientes(), EsteiraServidorConversor::MaximoClientes);
    // The first idle client connected before the others and has sent nothing since, so its place
    // went to the new connection.
    QTRY_VERIFY(!ociosas.front()->isConnected());
}

void TstConveyorSockets::conveyorReadings_data()
{
    QTest::addColumn<QString>("fornecedor");
    // The three lists run in parallel: entry i of leituras and erros is the result for text i.
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<QStringList>("leituras");
    QTest::addColumn<QStringList>("erros");

    const QString t = EsteiraFornecedor::Torfresma();
    const QString w = EsteiraFornecedor::WRAutomacao();
    QTest::newRow("two boxes") << t << QStringList{Box1, Box2} << QStringList{Box1, Box2}
                               << QStringList{"", ""};
    // The trailing blanks do not make Box2 a new text. Box1 is reported again at the end because
    // the comparison is with the last reading, not with all earlier ones.
    QTest::newRow("same text again is handled once")
        << t << QStringList{Box1, Box2, Box2 + "  ", Box1} << QStringList{Box1, Box2, "", Box1}
        << QStringList{"", "", "", ""};
    QTest::newRow("ERRO1 and ERRO3") << t << QStringList{"ERRO3 ERRO1", Box1}
                                     << QStringList{"ERRO3 ERRO1", Box1}
                                     << QStringList{EsteiraErros::ERROR_0024(), ""};
    // An error word is reported again even though it equals the previous reading: two failures in
    // a row are two boxes.
    QTest::newRow("error word twice") << t << QStringList{"ERRO2", "ERRO2"}
                                      << QStringList{"ERRO2", "ERRO2"}
                                      << QStringList{EsteiraErros::ERROR_0025(),
                                                     EsteiraErros::ERROR_0025()};
    QTest::newRow("WR no read") << w << QStringList{"NO READ", Box1}
                                << QStringList{"NO READ", Box1}
                                << QStringList{EsteiraErros::ERROR_0028(), ""};
    QTest::newRow("WR ignores ERRO words") << w << QStringList{"ERRO1"} << QStringList{"ERRO1"}
                                           << QStringList{""};
}

void TstConveyorSockets::conveyorReadings()
{
    QFETCH(QString, fornecedor);
    QFETCH(QStringList, textos);
    QFETCH(QStringList, leituras);
    QFETCH(QStringList, erros);

    QVERIFY(m_esteira->connectToStation("127.0.0.1", m_servidor->porta()));
    QTRY_COMPARE(m_servidor->clientes(), 1);
    EsteiraLeituraConversor leitor(fornecedor, &m_texto);
    QString anterior;
    for (int i = 0; i < textos.size(); ++i) {
        // A new spy for each text, so its count starts at 0 and 1 means that this very message has
        // arrived before the reading begins.
        QSignalSpy recebida(m_servidor.get(), &EsteiraServidorConversor::mensagemRecebida);
        QVERIFY(m_esteira->send(textos[i]));
        QTRY_COMPARE(recebida.count(), 1);
        const bool nada = leituras[i].isEmpty() && erros[i].isEmpty();
        const auto r = lerNoFio(leitor, anterior, nada ? 300 : 3000);
        QCOMPARE(r.leitura, leituras[i]);
        QCOMPARE(r.vERRO, erros[i]);
        // What the cycle keeps: the reading handled, valid or refused.
        if (!r.leitura.isEmpty())
            anterior = r.leitura;
        // An error removes the text, so the same error is not reported twice for one message,
        // while a second message with the same word still counts.
        if (!r.vERRO.isEmpty())
            QVERIFY(m_texto.ler().isEmpty());
    }
}

void TstConveyorSockets::conveyorReadingStopsWhenAsked()
{
    EsteiraLeituraConversor leitor(EsteiraFornecedor::Torfresma(), &m_texto);
    m_texto.definir(QStringLiteral("   ")); // nothing but blanks: keeps waiting
    QElapsedTimer clock;
    clock.start();
    // Blanks count as no message, so the reader goes on waiting until the flag is raised after 200
    // ms. The check on the clock leaves room for a slow machine.
    const auto r = lerNoFio(leitor, QString(), 200);
    QVERIFY(r.leitura.isEmpty() && r.vERRO.isEmpty());
    QVERIFY(clock.elapsed() < 2000);
}

void TstConveyorSockets::readingEqualToThePreviousIsEmpty()
{
    // A message equal to the last box handled: no box, at once, but known as a repeat.
    EsteiraLeituraConversor leitor(EsteiraFornecedor::WRAutomacao(), &m_texto);
    m_texto.definir(QStringLiteral("  ") + Box1);
    QElapsedTimer clock;
    clock.start();
    const auto r = lerNoFio(leitor, Box1);
    QVERIFY(r.leitura.isEmpty() && r.vERRO.isEmpty());
    // Without this flag the empty result would look the same as a reading that ran out of time.
    QVERIFY(r.repetida);
    QVERIFY(clock.elapsed() < 1000);
    // The text is kept without its leading blanks, the form in which it was compared with the
    // previous reading.
    QCOMPARE(leitor.vControleValor, Box1);
}

// The sockets need an event loop but no windows, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstConveyorSockets)
#include "tst_conveyor_sockets.moc"
