/*
 * Moves serial line settings between the station's parameters, a QSerialPort and an INI file.
 * Parameters go to the port through applySerialSettings, while storePortSettings and
 * loadPortSettings write and read the file using the same key names and texts. Values that are
 * missing or not recognised mostly leave the port's current setting in place. The configured port
 * name travels as a property on the port object, beside the device path that Qt opens.
 */
#include "SerialPortSettings.h"

#include "PastaTemporaria.h"
#include "PortNameMap.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QSettings>
#include <algorithm>

namespace {

// Qt keeps just the device name, so the configured name is held here: after COM1 is set with the
// default mapping, portName() gives "ttyS0".
const char *const portNameProperty = "torvaPortName";
const QString group = QStringLiteral("ComPort");

QString parityText(QSerialPort::Parity p)
{
    switch (p) {
    case QSerialPort::EvenParity: return QStringLiteral("Even");
    case QSerialPort::OddParity: return QStringLiteral("Odd");
    case QSerialPort::MarkParity: return QStringLiteral("Mark");
    case QSerialPort::SpaceParity: return QStringLiteral("Space");
    default: return QStringLiteral("None");
    }
}

// The texts must match parityText exactly, case included. Anything else, an empty string too,
// gives the fallback.
QSerialPort::Parity parityFromText(const QString &t, QSerialPort::Parity fallback)
{
    if (t == QStringLiteral("None")) return QSerialPort::NoParity;
    if (t == QStringLiteral("Even")) return QSerialPort::EvenParity;
    if (t == QStringLiteral("Odd")) return QSerialPort::OddParity;
    if (t == QStringLiteral("Mark")) return QSerialPort::MarkParity;
    if (t == QStringLiteral("Space")) return QSerialPort::SpaceParity;
    return fallback;
}

QString flowText(QSerialPort::FlowControl f)
{
    switch (f) {
    case QSerialPort::HardwareControl: return QStringLiteral("Hardware");
    case QSerialPort::SoftwareControl: return QStringLiteral("Software");
    default: return QStringLiteral("None");
    }
}

QSerialPort::FlowControl flowFromText(const QString &t, QSerialPort::FlowControl fallback)
{
    if (t == QStringLiteral("None")) return QSerialPort::NoFlowControl;
    if (t == QStringLiteral("Hardware")) return QSerialPort::HardwareControl;
    if (t == QStringLiteral("Software")) return QSerialPort::SoftwareControl;
    return fallback;
}

QString stopText(QSerialPort::StopBits s)
{
    switch (s) {
    case QSerialPort::OneAndHalfStop: return QStringLiteral("1.5");
    case QSerialPort::TwoStop: return QStringLiteral("2");
    default: return QStringLiteral("1");
    }
}

} // namespace

void setPortByName(QSerialPort &port, const QString &portName)
{
    // Both values are set together so that portNameOf and the opened device agree. Calling
    // setPortName directly would leave an older configured name behind.
    port.setProperty(portNameProperty, portName);
    port.setPortName(PortNameMap::devicePath(portName));
}

QString portNameOf(const QSerialPort &port)
{
    // A port that was never named through setPortByName has no such property and reports Qt's own
    // name.
    const QVariant name = port.property(portNameProperty);
    return name.isValid() ? name.toString() : port.portName();
}

std::span<const int> scaleBaudRates()
{
    // The array is static because the returned span merely points at it and must stay valid after
    // the call.
    static constexpr int rates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                    19200, 38400, 56000, 57600, 115200, 128000, 256000};
    return rates;
}

std::span<const int> readerBaudRates()
{
    static constexpr int rates[] = {2400, 4800, 9600, 14400, 19200, 38400};
    return rates;
}

void applySerialSettings(QSerialPort &port, const SerialLineSettings &s,
                         std::span<const int> validRates)
{
    // A rate outside the list is skipped without an error and the port keeps its present one:
    // 115200 is applied for a scale but not for a reader.
    if (std::find(validRates.begin(), validRates.end(), s.bitsSegundos) != validRates.end())
        port.setBaudRate(s.bitsSegundos);
    if (s.bitsDados >= 5 && s.bitsDados <= 8)
        port.setDataBits(QSerialPort::DataBits(s.bitsDados));
    // Linux has no setting for one and a half stop bits: the UART sends 1.5 when asked for two
    // with five data bits, the only size 1.5 is used with.
    if (s.bitsParada == 1)
        port.setStopBits(QSerialPort::OneStop);
    else
        port.setStopBits(QSerialPort::TwoStop);
    // The switch has no default, so a value outside these cases leaves the parity as it was.
    switch (s.paridade) {
    case ppNenhum: port.setParity(QSerialPort::NoParity); break;
    case ppPar: port.setParity(QSerialPort::EvenParity); break;
    case ppImpar: port.setParity(QSerialPort::OddParity); break;
    case ppMarca: port.setParity(QSerialPort::MarkParity); break;
    case ppEspaco: port.setParity(QSerialPort::SpaceParity); break;
    }
    switch (s.controleFluxo) {
    case cfNenhum: port.setFlowControl(QSerialPort::NoFlowControl); break;
    case cfHardware: port.setFlowControl(QSerialPort::HardwareControl); break;
    case cfSoftware: port.setFlowControl(QSerialPort::SoftwareControl); break;
    }
}

bool storePortSettings(const QSerialPort &port, const QString &iniFile)
{
    QSettings ini(iniFile, QSettings::IniFormat);
    ini.beginGroup(group);
    // The configured name is stored, not the device path, so a later load maps it again and
    // follows any change in the mapping.
    ini.setValue(QStringLiteral("Port"), portNameOf(port));
    ini.setValue(QStringLiteral("BaudRate"), port.baudRate());
    ini.setValue(QStringLiteral("DataBits"), int(port.dataBits()));
    ini.setValue(QStringLiteral("StopBits"), stopText(port.stopBits()));
    ini.setValue(QStringLiteral("Parity"), parityText(port.parity()));
    ini.setValue(QStringLiteral("FlowControl"), flowText(port.flowControl()));
    ini.endGroup();
    // Writing is forced now because the status can report a failed write only after it has been
    // tried.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

bool loadPortSettings(QSerialPort &port, const QString &iniFile)
{
    if (iniFile.isEmpty() || !QFileInfo::exists(iniFile))
        return false;
    QSettings ini(iniFile, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return false;
    ini.beginGroup(group);
    // The name is replaced only when the key exists; otherwise the port keeps the one it has.
    if (ini.contains(QStringLiteral("Port")))
        setPortByName(port, ini.value(QStringLiteral("Port")).toString());
    bool ok = false;
    // A missing or non-numeric entry clears ok and the rate stays. The rate lists are not
    // consulted here, so any positive number passes.
    const int rate = ini.value(QStringLiteral("BaudRate")).toInt(&ok);
    if (ok && rate > 0)
        port.setBaudRate(rate);
    const int bits = ini.value(QStringLiteral("DataBits")).toInt(&ok);
    if (ok && bits >= 5 && bits <= 8)
        port.setDataBits(QSerialPort::DataBits(bits));
    const QString stop = ini.value(QStringLiteral("StopBits")).toString();
    // "1.5" is loaded as two stop bits, the same choice applySerialSettings makes. A missing or
    // unknown text changes nothing.
    if (stop == QStringLiteral("1"))
        port.setStopBits(QSerialPort::OneStop);
    else if (stop == QStringLiteral("1.5") || stop == QStringLiteral("2"))
        port.setStopBits(QSerialPort::TwoStop);
    // The port's present parity is the fallback, so an absent key has no effect.
    port.setParity(parityFromText(ini.value(QStringLiteral("Parity")).toString(), port.parity()));
    port.setFlowControl(
        flowFromText(ini.value(QStringLiteral("FlowControl")).toString(), port.flowControl()));
    // True means the file could be read, not that it held any of the settings.
    return true;
}

QString defaultPortSettingsFile()
{
    try {
        return PastaTemporaria() + QStringLiteral("PORT.INI");
    } catch (...) {
        // An empty name is what loadPortSettings takes as no file, so a failure to create the
        // folder just leaves the port's settings unchanged.
        return QString();
    }
}
