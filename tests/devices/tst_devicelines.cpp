// The port routines against simulated devices: a scale and a code reader on pseudo-terminals
// mapped to COM names, and a network scale on loopback TCP.
#include "FakeDialogService.h"
#include "ReaderSimulator.h"
#include "ScaleSimulator.h"
#include "devices/DataPacket.h"
#include "devices/DeviceWarnings.h"
#include "devices/PortNameMap.h"
#include "devices/PortRoutines.h"
#include "devices/SerialPortSettings.h"
#include "devices/ScaleDecoderSettings.h"
#include "devices/TBalanca.h"
#include "devices/TextRoutines.h"

#include <QSerialPort>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// initTestCase maps COM5 and COM6 to the pseudo-terminals of the simulators, while COM9 keeps a
// path under the temporary directory that does not exist, so opening it fails.
const QString scalePortName = QStringLiteral("COM5");
const QString readerPortName = QStringLiteral("COM6");
const QString absentPortName = QStringLiteral("COM9");

// Fills the scale half of the settings with 9600 8N1 and no flow control. The reader fields keep
// their defaults, so a test that needs both sides has to set them itself.
TParametrizacaoPeriferico scaleSettings(const QString &porta)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.PortaComunicacao = porta;
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    p.Paridade = ppNenhum;
    p.ControleFluxo = cfNenhum;
    return p;
}

// The reader counterpart, which touches only the Leitor fields. Rate, data bits and parity differ
// from those in scaleSettings, so a connection that took the wrong half of the structure shows up
// in the comparisons.
TParametrizacaoPeriferico readerSettings(const QString &porta)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.PortaComunicacaoLeitor = porta;
    p.BitsSegundosLeitor = 19200;
    p.BitsDadosLeitor = 7;
    p.BitsParadaLeitor = 1;
    p.ParidadeLeitor = ppPar;
    p.ControleFluxoLeitor = cfNenhum;
    // Packets run from STX to ETX. ConectarLeitor hands both strings to the DataPacket it is
    // given, so the tests do not set them there.
    p.StringInicioLeitor = QStringLiteral("\x02");
    p.StringFimLeitor = QStringLiteral("\x03");
    return p;
}

// A pseudo-terminal driven straight from the test: the far end is written as fast as a
// streaming scale, or closed as a scale unplugged.
struct RawLine
{
    // -1 marks an end that is not open. closeFarEnd tests for it and puts it back, which lets the
    // destructor run after an explicit close without closing a descriptor twice.
    int master = -1;
    int slave = -1;
    QString path;

    // Creates the pair and leaves both ends open. On failure the descriptors stay at -1 and there
    // is nothing to release.
    bool open()
    {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return false;
        // Raw mode keeps the terminal layer from echoing the bytes back or turning CR into LF,
        // either of which would change the frames. The master is made non-blocking so that a write
        // into a full buffer returns at once; otherwise a writer thread could hang there and never
        // see its stop flag.
        termios tio {};
        ::tcgetattr(slave, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(slave, TCSANOW, &tio);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        // The slave's device name is what the port routines open, by way of a COM name.
        path = QString::fromLocal8Bit(name);
        return true;
    }
    // The line under a COM name, opened by the station's own routine as its scale.
    bool openAsScale(const QString &portName, QSerialPort &port)
    {
        if (!open())
            return false;
        // The override has to be in place before the connection, since ConectarBalanca receives
        // the COM name and not the path.
        PortNameMap::setOverride(portName, path);
        return ConectarBalanca(&port, scaleSettings(portName));
    }
    // Closing the master hangs up the line under a QSerialPort that still has the slave device
    // open, which is how the tests imitate a pulled cable.
    void closeFarEnd()
    {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
        master = slave = -1;
    }
    ~RawLine() { closeFarEnd(); }
};

// Listening on port 0 makes the system choose a free port. The number is read while the probe
// still listens, and the probe closes on return, so a later connection to that number is refused.
quint16 unusedTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // closed again when probe goes
}

} // namespace

// The tests share one temporary directory, one dialog recorder and two simulators, set up once in
// initTestCase. The COM name overrides and the installed dialog service are static state, so a
// test that changes a name others rely on has to put it back. Before each test, init empties the
// recorder and removes PORT.INI, which lets a test read the dialogs and the file as its own
// result.
class TestDeviceLines : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void portNameMap();
    void scaleSettingsApplied_data();
    void scaleSettingsApplied();
    void scaleOnMissingDeviceWarns();
    void unknownDeviceWarns();
    void readerPacketsCutByStartAndStop();
    void portIniWrittenOnCloseAndReadWhenUnconfigured();
    void closedPortLeavesPortIniAlone();
    void lerPortaSerialProbesQuietly();
    void simulatedScaleFramesDecode_data();
    void simulatedScaleFramesDecode();
    void networkScaleFramesOverLoopback();
    void networkScaleNotListeningWarns();
    void disconnectSocketsAndServers();
    void flushedScaleKeepsListening();
    void unpluggedScaleDoesNotSpin();

private:
    // The port routines place this file under the system's temporary directory, which initTestCase
    // redirects to m_tmp.
    QString portIniPath() const { return m_tmp.filePath(QStringLiteral("MAROVENT/PORT.INI")); }

    QTemporaryDir m_tmp;
    // DialogService holds a plain pointer to this member, so cleanupTestCase takes it out again
    // before the test object is destroyed.
    FakeDialogService m_dialogs;
    std::unique_ptr<ScaleSimulator> m_scale;
    std::unique_ptr<ReaderSimulator> m_reader;
};

void TestDeviceLines::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    // Both variables are set before the first call into the port routines, so neither PORT.INI nor
    // ports.ini is looked up in the real locations of the machine.
    qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
    qputenv("TORVA_PORTS_INI", QFile::encodeName(m_tmp.filePath(QStringLiteral("ports.ini"))));
    DialogService::install(&m_dialogs);
    // No probe of this machine's own serial ports: every COM name leads nowhere by default.
    for (int n = 1; n <= 20; ++n)
        PortNameMap::setOverride(QStringLiteral("COM%1").arg(n),
                                 m_tmp.filePath(QStringLiteral("absent/ttyCOM%1").arg(n)));

    // The shared scale sends a start character, a status character, six weight digits from
    // position 2 and a closing CR. A weight of 12.5 travels as 012500, that is, with three implied
    // decimals.
    m_scale = std::make_unique<ScaleSimulator>();
    m_scale->setLayout(
        ScaleFrameLayout::parse(QStringLiteral("start=2,end=13,weight=2:6,stab=1")));
    m_scale->setScript(ScaleScript::parse(QStringLiteral("12.5")));
    const QString scaleTty = m_scale->startSerial();
    QVERIFY(!scaleTty.isEmpty());
    // This replaces the absent path set for COM5 in the loop above, so it must come after it. The
    // same holds for the reader's name below.
    PortNameMap::setOverride(scalePortName, scaleTty);

    m_reader = std::make_unique<ReaderSimulator>();
    const QString readerTty = m_reader->startSerial();
    QVERIFY(!readerTty.isEmpty());
    PortNameMap::setOverride(readerPortName, readerTty);
}

// Without this, a warning from an earlier test would break the checks for no dialogs, and a
// PORT.INI left by an earlier disconnection would break closedPortLeavesPortIniAlone.
void TestDeviceLines::init()
{
    m_dialogs.clear();
    QFile::remove(portIniPath());
}

void TestDeviceLines::cleanupTestCase()
{
    DialogService::install(nullptr);
    PortNameMap::clearOverrides();
}

// Checks the order in which a name is resolved: an override first, then ports.ini, then the
// built-in rule for COM and LPT numbers. Other names come back unchanged, and the case of the
// letters does not matter.
void TestDeviceLines::portNameMap()
{
    const QString ini = m_tmp.filePath(QStringLiteral("ports.ini"));
    {
        // The inner block matters: QSettings writes its values to disk at the latest when it is
        // destroyed, and the lookups below read the file.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("ports/com7"), QStringLiteral("/dev/ttyUSB3"));
        s.setValue(QStringLiteral("ports/LPT1"), QStringLiteral("/dev/usb/lp7"));
    }
    QCOMPARE(PortNameMap::settingsFile(), ini);
    QCOMPARE(PortNameMap::devicePath(QStringLiteral("COM12")),
             m_tmp.filePath(QStringLiteral("absent/ttyCOM12"))); // override

    // Both overrides from initTestCase must go, or they would hide the built-in rule for COM12 and
    // the file entry for COM7. The lower-case name removes the entry that was set in capitals.
    PortNameMap::removeOverride(QStringLiteral("com12"));
    PortNameMap::removeOverride(QStringLiteral("COM7"));
    // Device numbers count from zero, so COM12 becomes ttyS11 and LPT2 becomes lp1.
    QCOMPARE(PortNameMap::devicePath(QStringLiteral("COM12")), QStringLiteral("/dev/ttyS11"));
    QCOMPARE(PortNameMap::devicePath(QStringLiteral("lpt2")), QStringLiteral("/dev/usb/lp1"));
    QCOMPARE(PortNameMap::devicePath(QStringLiteral("COM7")), QStringLiteral("/dev/ttyUSB3"));
    QCOMPARE(PortNameMap::devicePath(QStringLiteral("LPT1")), QStringLiteral("/dev/usb/lp7"));
    QCOMPARE(PortNameMap::devicePath(QStringLiteral("/dev/pts/4")), QStringLiteral("/dev/pts/4"));
    QCOMPARE(PortNameMap::devicePath(QStringLiteral("GENERIC")), QStringLiteral("GENERIC"));
    // The file still maps COM7 to ttyUSB3 here, so this shows that the override wins over it.
    PortNameMap::setOverride(QStringLiteral("COM7"), QStringLiteral("/elsewhere"));
    QCOMPARE(PortNameMap::devicePath(QStringLiteral("com7")), QStringLiteral("/elsewhere"));

    // Puts the shared mapping back as initTestCase left it, with COM7 and COM12 on absent paths
    // and no ports.ini.
    QFile::remove(ini);
    for (int n : {7, 12})
        PortNameMap::setOverride(QStringLiteral("COM%1").arg(n),
                                 m_tmp.filePath(QStringLiteral("absent/ttyCOM%1").arg(n)));
}

// The expected columns depend on the values scaleSettingsApplied puts on the port beforehand, 4800
// baud and 6 data bits. Those are what remains when a configured value is not accepted.
void TestDeviceLines::scaleSettingsApplied_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<double>("stopBits");
    QTest::addColumn<int>("paridade");
    QTest::addColumn<int>("fluxo");
    QTest::addColumn<int>("expectedBaud");
    QTest::addColumn<int>("expectedDataBits");
    QTest::addColumn<int>("expectedStop");
    QTest::addColumn<int>("expectedParity");
    QTest::addColumn<int>("expectedFlow");
    QTest::newRow("9600 8N1") << 9600 << 8 << 1.0 << int(ppNenhum) << int(cfNenhum) << 9600 << 8
                              << int(QSerialPort::OneStop) << int(QSerialPort::NoParity)
                              << int(QSerialPort::NoFlowControl);
    // 7200 is not taken over, so the port stays at its earlier 4800, while the other settings of
    // the row still apply.
    QTest::newRow("7200 keeps the rate") << 7200 << 7 << 2.0 << int(ppPar) << int(cfSoftware)
                                         << 4800 << 7 << int(QSerialPort::TwoStop)
                                         << int(QSerialPort::EvenParity)
                                         << int(QSerialPort::SoftwareControl);
    // Two cases in one row: 4 data bits are not accepted and leave the earlier 6, and 0 stop bits
    // become two.
    QTest::newRow("stop bits 0 is two") << 19200 << 4 << 0.0 << int(ppImpar) << int(cfHardware)
                                        << 19200 << 6 << int(QSerialPort::TwoStop)
                                        << int(QSerialPort::OddParity)
                                        << int(QSerialPort::HardwareControl);
    QTest::newRow("stop bits 3 is two") << 115200 << 5 << 3.0 << int(ppMarca) << int(cfNenhum)
                                        << 115200 << 5 << int(QSerialPort::TwoStop)
                                        << int(QSerialPort::MarkParity)
                                        << int(QSerialPort::NoFlowControl);
    // 1.5 stop bits also end as two. In these rows only a value of exactly 1 gives one stop bit.
    QTest::newRow("space parity") << 2400 << 8 << 1.5 << int(ppEspaco) << int(cfNenhum) << 2400
                                  << 8 << int(QSerialPort::TwoStop)
                                  << int(QSerialPort::SpaceParity)
                                  << int(QSerialPort::NoFlowControl);
}

void TestDeviceLines::scaleSettingsApplied()
{
    QFETCH(int, baud);
    QFETCH(int, dataBits);
    QFETCH(double, stopBits);
    QFETCH(int, paridade);
    QFETCH(int, fluxo);
    TParametrizacaoPeriferico p = scaleSettings(scalePortName);
    p.BitsSegundos = baud;
    p.BitsDados = dataBits;
    p.BitsParada = stopBits;
    p.Paridade = TParidadePeriferico(paridade);
    p.ControleFluxo = TControleFluxo(fluxo);

    QSerialPort port;
    // Neither 4800 baud nor 6 data bits is configured by any row, so finding them after the
    // connection means the configured value was skipped.
    port.setBaudRate(4800);
    port.setDataBits(QSerialPort::Data6);
    QVERIFY(ConectarBalanca(&port, p));
    QVERIFY(port.isOpen());
    // The port reports the COM name and not the pseudo-terminal path it was opened on.
    QCOMPARE(portNameOf(port), scalePortName);
    QTEST(int(port.baudRate()), "expectedBaud");
    QTEST(int(port.dataBits()), "expectedDataBits");
    QTEST(int(port.stopBits()), "expectedStop");
    QTEST(int(port.parity()), "expectedParity");
    QTEST(int(port.flowControl()), "expectedFlow");
    QVERIFY(m_dialogs.texts().isEmpty());
    DesconectarDispositivo(&port);
    QVERIFY(!port.isOpen());
}

// A configured port that cannot be opened must return false, leave the port closed and show the
// warning, for the scale and for the reader alike.
void TestDeviceLines::scaleOnMissingDeviceWarns()
{
    QSerialPort port;
    QVERIFY(!ConectarBalanca(&port, scaleSettings(absentPortName)));
    QVERIFY(!port.isOpen());
    // One failed connection shows exactly one dialog, so the user is not warned twice for the same
    // port.
    QCOMPARE(m_dialogs.shown().size(), 1);
    QCOMPARE(m_dialogs.shown().at(0).text,
             QStringLiteral("Porta de Comunicação parametrizada \"COM9\" não existe ou está "
                            "indisponível."));
    QCOMPARE(m_dialogs.shown().at(0).caption, QStringLiteral(".:: Advertência ::."));
    QCOMPARE(m_dialogs.shown().at(0).icon, DialogService::Icon::Warning);

    m_dialogs.clear();
    TParametrizacaoPeriferico reader = readerSettings(absentPortName);
    QVERIFY(!ConectarLeitor(&port, nullptr, reader));
    QCOMPARE(m_dialogs.lastText(), DeviceWarnings::portaInexistente(absentPortName));

    m_dialogs.clear();
    // A configured station with an empty reader port still gets the warning, with an empty name in
    // it. An unconfigured one takes its port from PORT.INI instead, as a later test shows.
    reader.PortaComunicacaoLeitor.clear();
    QVERIFY(!ConectarLeitor(&port, nullptr, reader));
    QCOMPARE(m_dialogs.lastText(), DeviceWarnings::portaInexistente(QString()));
}

// Objects of a kind the routines do not handle are refused with a message instead of being cast
// blindly: a server as scale, a socket as reader, and a null pointer.
void TestDeviceLines::unknownDeviceWarns()
{
    const QString text = QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o "
                                        "suporte técnico!");
    QTcpServer server;
    QVERIFY(!ConectarBalanca(&server, scaleSettings(scalePortName)));
    QCOMPARE(m_dialogs.lastText(), text);
    m_dialogs.clear();
    QTcpSocket socket;
    TParametrizacaoPeriferico p = readerSettings(readerPortName);
    QVERIFY(!ConectarLeitor(&socket, nullptr, p));
    QCOMPARE(m_dialogs.lastText(), text);
    m_dialogs.clear();
    QVERIFY(!ConectarBalanca(nullptr, p));
    QCOMPARE(m_dialogs.lastText(), text);
}

void TestDeviceLines::readerPacketsCutByStartAndStop()
{
    QSerialPort port;
    DataPacket packet;
    TParametrizacaoPeriferico p = readerSettings(readerPortName);
    QVERIFY(ConectarLeitor(&port, &packet, p));
    QCOMPARE(port.baudRate(), 19200);
    QCOMPARE(port.dataBits(), QSerialPort::Data7);
    QCOMPARE(port.parity(), QSerialPort::EvenParity);
    // ConectarLeitor has copied the start and stop strings from the settings into the packet,
    // which is what the cutting below relies on.
    QCOMPARE(packet.startString(), QStringLiteral("\x02"));
    QCOMPARE(packet.stopString(), QStringLiteral("\x03"));
    QSignalSpy spy(&packet, &DataPacket::packet);

    const QString first = ReaderSimulator::padReading(QStringLiteral("1234567"));
    const QString second = ReaderSimulator::padReading(QStringLiteral("7654321"));
    // With empty framing the simulator sends the text as given, so the test can place the start
    // and stop characters itself and split a reading between two sends.
    m_reader->setFraming("", "");
    m_reader->sendReading(QStringLiteral("noise before"));
    // The first reading is cut after ten characters and completed by the next send. The packet
    // must join the two parts, and drop both the noise before the start character and the junk
    // after the stop character.
    m_reader->sendReading(u'\x02' + first.left(10));
    m_reader->sendReading(first.mid(10) + u'\x03' + QStringLiteral("junk"));
    // From here the simulator adds the start and stop characters itself, so the second reading
    // arrives as one ordinary frame.
    m_reader->setFraming("\x02", "\x03");
    m_reader->sendReading(second);
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 5000);
    // The packet text includes the start and stop characters; removing them is left to the
    // receiver.
    QCOMPARE(spy.at(0).at(0).toString(), u'\x02' + first + u'\x03');
    QCOMPARE(spy.at(1).at(0).toString(), u'\x02' + second + u'\x03');
    DesconectarDispositivo(&port);
}

// Follows PORT.INI through its round trip: disconnecting an open port writes it, and a station
// without configuration reads it back.
void TestDeviceLines::portIniWrittenOnCloseAndReadWhenUnconfigured()
{
    {
        QSerialPort port;
        TParametrizacaoPeriferico p = readerSettings(readerPortName);
        QVERIFY(ConectarLeitor(&port, nullptr, p));
        DesconectarDispositivo(&port);
        QVERIFY(!port.isOpen());
    }
    QVERIFY(QFileInfo::exists(portIniPath()));

    // An unconfigured station's reader takes the file's port and settings, and opens.
    TParametrizacaoPeriferico unconfigured;
    QSerialPort reader;
    QVERIFY(ConectarLeitor(&reader, nullptr, unconfigured));
    QVERIFY(reader.isOpen());
    // The connection also fills in the settings passed to it, so the caller learns which port was
    // taken from the file.
    QCOMPARE(unconfigured.PortaComunicacaoLeitor, readerPortName);
    QCOMPARE(reader.baudRate(), 19200);
    QCOMPARE(reader.dataBits(), QSerialPort::Data7);
    QCOMPARE(reader.parity(), QSerialPort::EvenParity);
    reader.close(); // directly: the file must stay as it is for the scale below

    // Its scale takes the file's settings too, but stays closed without a configured port.
    QSerialPort scale;
    QVERIFY(!ConectarBalanca(&scale, unconfigured));
    QVERIFY(!scale.isOpen());
    // The rate was applied although the port never opened, so the settings of the file are taken
    // over before the absence of a port name ends the attempt.
    QCOMPARE(scale.baudRate(), 19200);
    // An unconfigured scale port is no error, so this path stays silent, unlike a configured port
    // that is missing.
    QVERIFY(m_dialogs.texts().isEmpty());
}

// The port has a name but was never opened. Disconnecting it must not write the file, or a port
// that never worked would become the default of an unconfigured station.
void TestDeviceLines::closedPortLeavesPortIniAlone()
{
    QSerialPort port;
    setPortByName(port, scalePortName);
    DesconectarDispositivo(&port);
    QVERIFY(!QFileInfo::exists(portIniPath()));
}

void TestDeviceLines::lerPortaSerialProbesQuietly()
{
    // The probe needs a scale that is already sending, so the stream starts before the call.
    m_scale->start(10);
    QSerialPort port;
    DataPacket packet;
    packet.setComPort(&port);
    QSignalSpy spy(&packet, &DataPacket::packet);
    const QString read = LerPortaSerial(&port, scalePortName);
    // The text read may start or end in the middle of a frame, so only the digits of 12.5 are
    // looked for.
    QVERIFY2(read.contains(QStringLiteral("012500")), qPrintable(read));
    QVERIFY(port.isOpen());
    // The packet is attached to the same port, yet the bytes read by the probe must not reach its
    // listeners as weighings.
    QCOMPARE(spy.size(), 0);
    // The port is still open on COM5 from the first probe. Probing a name that leads nowhere gives
    // an empty text and leaves the port closed.
    QVERIFY(LerPortaSerial(&port, absentPortName).isEmpty());
    QVERIFY(!port.isOpen());
    m_scale->stop();
}

void TestDeviceLines::simulatedScaleFramesDecode_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("inicio");
    QTest::addColumn<int>("fim");
    QTest::addColumn<int>("protocolo");
    QTest::addColumn<int>("formaEnvio");

    // Position 1 carries S for a stable weight and M for a moving one; the digits follow from
    // position 2.
    QTest::newRow("stability character")
        << "start=2,end=13,length=12,weight=2:6,decimals=3,stab=1:S:M"
        << "settle:12.5:4:0.2,12.5" << 2 << 13 << 0 << 0;
    QTest::newRow("weighing number") << "start=2,end=13,seq=1:4,weight=1:6,decimals=3"
                                     << "5~,12.5" << 2 << 13 << 0 << 1;
    // The frame ends in CR and LF. The packet is cut at the LF, code 10, and the CR left before it
    // goes when the text is trimmed. An inicio of 0 means there is no start character.
    QTest::newRow("bracketed") << "end=13:10,bracketed,decimals=1" << "9.5~,12.5" << 0 << 10 << 2
                               << 0;
}

// The station's path for a serial scale: packets cut by one-character start and stop strings,
// trimmed, decoded.
void TestDeviceLines::simulatedScaleFramesDecode()
{
    QFETCH(QString, layout);
    QFETCH(QString, script);
    QFETCH(int, inicio);
    QFETCH(int, fim);
    QFETCH(int, protocolo);
    QFETCH(int, formaEnvio);

    // Each row needs its own layout and script, so it runs a simulator of its own and leaves the
    // shared one alone.
    ScaleSimulator scale;
    scale.setLayout(ScaleFrameLayout::parse(layout));
    scale.setScript(ScaleScript::parse(script));
    const QString tty = scale.startSerial();
    QVERIFY(!tty.isEmpty());
    PortNameMap::setOverride(QStringLiteral("COM8"), tty);

    TParametrizacaoPeriferico p = scaleSettings(QStringLiteral("COM8"));
    p.CaracterInicio = inicio;
    p.CaracterFim = fim;
    p.PosicoesInicioPeso = 2;
    p.TamanhoString = 6;
    p.NumeroDecimais = 3;
    p.PosicoesInicioEstab = 1;
    p.CaracterEstab = QStringLiteral("S");
    TBalanca decoder;
    configurarBalancaGenerica(decoder, p);
    // These come after the general configuration so that the values of the row are the ones that
    // stay in the decoder.
    decoder.setProtocoloCapturaPeso(qint16(protocolo));
    decoder.setFormaEnvioPeso(qint16(formaEnvio));
    decoder.setPosicaoInicioIndicadorPesagem(1);

    QSerialPort port;
    DataPacket packet;
    packet.setComPort(&port);
    // 0 has to become an empty string: a string holding the character 0 would be a start mark that
    // the scale never sends.
    packet.setStartString(inicio ? QString(QChar(inicio)) : QString());
    packet.setStopString(fim ? QString(QChar(fim)) : QString());
    QList<double> weights;
    bool stable = false;
    connect(&packet, &DataPacket::packet, this, [&](const QString &frame) {
        decoder.processarString(QVariant(trimBlanksAndControls(frame)));
        weights << decoder.Peso();
        stable = decoder.PesoEstavel();
    });
    // The port is open before the scale starts, so the first packets come from the start of the
    // script. The check on the first weight below depends on this.
    QVERIFY(ConectarBalanca(&port, p));
    scale.start(5);
    // Waits for at least eight decoded frames, the last one at 12.5 and stable, so a single lucky
    // frame is not enough.
    QTRY_VERIFY_WITH_TIMEOUT(weights.size() >= 8 && weights.last() == 12.5 && stable, 5000);
    scale.stop();
    // Applies to the rows with formaEnvio 0, whose first weight must differ from 12.5. The row
    // with formaEnvio 1 passes whatever came first.
    QVERIFY2(weights.first() != 12.5 || formaEnvio, "the box settles before its weight shows");
    DesconectarDispositivo(&port);
    // The simulator ends with this row, so COM8 goes back to a path that does not exist.
    PortNameMap::setOverride(QStringLiteral("COM8"), m_tmp.filePath(QStringLiteral("absent/8")));
}

void TestDeviceLines::networkScaleFramesOverLoopback()
{
    ScaleSimulator scale;
    scale.setLayout(ScaleFrameLayout::parse(QStringLiteral("start=2,end=13,weight=2:6,stab=1")));
    const quint16 port = scale.startTcp();
    QVERIFY(port);

    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = QStringLiteral("I");
    p.balancaIP = QStringLiteral("127.0.0.1");
    p.balancaIpPorta = port;
    QTcpSocket socket;
    QVERIFY(!ConectarBalanca(&socket, p)); // connecting goes on in the background
    QVERIFY(AguardarConexaoBalanca(&socket));
    // The client can be connected before the server has accepted it. The chunks below need a
    // registered client, so the test waits for the count.
    QTRY_COMPARE_WITH_TIMEOUT(scale.clientCount(), 1, 5000);
    QVERIFY(m_dialogs.texts().isEmpty());

    TBalanca decoder;
    decoder.setCaracterInicioString(2);
    decoder.setTamanhoBuffer(8); // "S012500" and the closing CR
    // Positions count from 1 after the start character: in S012500 the status is at 1 and the
    // digits fill 2 to 7. With three decimals they give 12.5.
    decoder.setPosicaoInicioPeso(2);
    decoder.setTamanhoPeso(6);
    decoder.setCasasDecimaisPeso(3);
    QList<double> weights;
    qsizetype received = 0;
    connect(&socket, &QTcpSocket::readyRead, this, [&] {
        const QByteArray bytes = socket.readAll();
        received += bytes.size();
        // The decoder keeps incomplete input between calls and returns an empty string until a
        // frame is whole.
        const QString frame = decoder.geraStringLeitura(QString::fromLatin1(bytes));
        if (!frame.isEmpty()) {
            decoder.processarString(QVariant(frame));
            weights << decoder.Peso();
        }
        // Input without a frame, such as the 300 bytes of garbage, must not make the kept text
        // grow past its limit.
        QVERIFY(decoder.stringSerial().size() <= TBalanca::TamanhoMaximoStringSerial);
    });

    // Garbage, then frames cut at awkward places, each arriving on its own.
    const QList<QByteArray> chunks = {QByteArray(300, 'x'), "\x02S01", "2500\r\x02S",
                                      "013000\r", "\x02", "S014250\r"};
    // Traced through: the garbage gives nothing, S01 with 2500 gives 12.5, S with 013000 gives
    // 13.0, and the lone start character with S014250 gives 14.25.
    qsizetype sent = 0;
    for (const QByteArray &chunk : chunks) {
        scale.sendRaw(chunk);
        sent += chunk.size();
        // Each chunk read before the next is sent: the chunking is what is under test.
        QTRY_COMPARE_WITH_TIMEOUT(received, sent, 5000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(weights, (QList<double>{12.5, 13.0, 14.25}), 5000);
    DesconectarDispositivo(&socket);
    QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
}

void TestDeviceLines::networkScaleNotListeningWarns()
{
    const quint16 port = unusedTcpPort();
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaIP = QStringLiteral("127.0.0.1");
    p.balancaIpPorta = port;
    QTcpSocket socket;
    QVERIFY(!ConectarBalanca(&socket, p));
    // A refusal is known only after the wait. ConectarBalanca returns false for a socket even when
    // the connection later succeeds, so its result alone tells nothing.
    QVERIFY(!AguardarConexaoBalanca(&socket));
    QCOMPARE(m_dialogs.lastText(),
             QStringLiteral("Porta de Comunicação parametrizada \"127.0.0.1:%1\" não existe ou "
                            "está indisponível.")
                 .arg(port));
}

void TestDeviceLines::disconnectSocketsAndServers()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(client.waitForConnected(5000));
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 5000);
    // The accepted socket is a child of the server and is owned by it, so the test does not delete
    // it.
    QTcpSocket *accepted = server.nextPendingConnection();
    QVERIFY(accepted);

    // Disconnecting the server must also close the connections it has accepted, not only stop it
    // listening; the accepted socket is checked for that.
    DesconectarDispositivo(&server);
    QVERIFY(!server.isListening());
    QCOMPARE(accepted->state(), QAbstractSocket::UnconnectedState);
    DesconectarDispositivo(&client);
    QCOMPARE(client.state(), QAbstractSocket::UnconnectedState);
    DesconectarDispositivo(&client); // already closed: nothing happens
    QVERIFY(m_dialogs.texts().isEmpty());
}

void TestDeviceLines::flushedScaleKeepsListening()
{
    // The station flushes the scale's input once per box from its reading thread while the
    // scale streams. A flush that lands between a read wake-up and the read used to leave the
    // port deaf for good; here flushes come thousands of times faster than boxes.
    RawLine line;
    QSerialPort port;
    QVERIFY(line.openAsScale(QStringLiteral("COM7"), port));

    qint64 received = 0;
    QElapsedTimer sinceLastData;
    sinceLastData.start();
    // Restarted on each read, so the elapsed time is the length of the current silence. The timer
    // already runs before the first byte, so a line that never speaks counts as silent too.
    connect(&port, &QSerialPort::readyRead, this, [&] {
        received += port.readAll().size();
        sinceLastData.restart();
    });
    std::atomic<bool> stop {false};
    // The result of the write is ignored on purpose: the master is non-blocking, and a frame lost
    // to a full buffer does not matter here.
    std::thread scale([&] {
        while (!stop) {
            (void)::write(line.master, "ST,GS,+00012.345kg\r\n", 20);
            ::usleep(300);
        }
    });
    std::thread station([&] {
        while (!stop) {
            // The port belongs to the main thread and may be used only there, so the second thread
            // queues the flush, and the event loop below runs it between reads.
            QMetaObject::invokeMethod(
                &port, [&port] { port.clear(QSerialPort::Input); }, Qt::QueuedConnection);
            ::usleep(200);
        }
    });
    QElapsedTimer run;
    run.start();
    qint64 longestSilence = 0;
    while (run.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        longestSilence = qMax(longestSilence, sinceLastData.elapsed());
    }
    // Both threads are stopped and joined before any check. A failing check returns from the test,
    // and destroying a thread that is still joinable would end the whole program.
    stop = true;
    scale.join();
    station.join();
    // Runs the flushes still queued while the port is open.
    QCoreApplication::processEvents();
    QVERIFY(received > 0);
    QVERIFY2(longestSilence < 1000,
             qPrintable(QStringLiteral("the scale went silent for %1 ms").arg(longestSilence)));
    DesconectarDispositivo(&port);
}

void TestDeviceLines::unpluggedScaleDoesNotSpin()
{
    // A scale whose line hangs up is let go: its errors stay few instead of a read failing
    // at full speed, and the port ends closed (its boxes are refused for no weight).
    RawLine line;
    QSerialPort port;
    QVERIFY(line.openAsScale(QStringLiteral("COM8"), port));
    int errors = 0;
    connect(&port, &QSerialPort::errorOccurred, this, [&](QSerialPort::SerialPortError e) {
        // The signal is also emitted with NoError when the error state is reset, and that must not
        // be counted.
        if (e != QSerialPort::NoError)
            ++errors;
    });
    QVERIFY(::write(line.master, "ST,GS,+00001.000kg\r\n", 20) == 20);
    // Proves the line carried data before it is cut, so the errors counted later come from the
    // hang-up.
    QTRY_VERIFY_WITH_TIMEOUT(port.bytesAvailable() > 0, 2000);
    port.readAll();
    line.closeFarEnd();
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QVERIFY2(errors <= 3, qPrintable(QStringLiteral("%1 read errors in 500 ms").arg(errors)));
    // Nothing in this test has closed the port by now; it must have been closed in answer to the
    // hang-up.
    QVERIFY(!port.isOpen());
    DesconectarDispositivo(&port); // already closed: nothing happens
}

// Runs with a core application only: the ports, sockets and timers need an event loop but no
// display.
QTEST_GUILESS_MAIN(TestDeviceLines)
#include "tst_devicelines.moc"
