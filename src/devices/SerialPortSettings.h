#pragma once

#include "TParametrizacaoPeriferico.h"

#include <QString>
#include <span>

class QSerialPort;

// A serial port known by the plant's port name ("COM5"): the port opens the device path the
// name maps to (PortNameMap) and remembers the name, which is what settings files and the
// database keep.
void setPortByName(QSerialPort &port, const QString &portName);
QString portNameOf(const QSerialPort &port);

// Line settings as the peripheral settings give them. A baud rate outside validRates, or data
// bits outside 5..8, leaves the port's value as it is. Stop bits: 1, 1.5, anything else 2.
struct SerialLineSettings
{
    int bitsSegundos = 0;
    int bitsDados = 0;
    double bitsParada = 0;
    TParidadePeriferico paridade = ppNenhum;
    TControleFluxo controleFluxo = cfNenhum;
};
void applySerialSettings(QSerialPort &port, const SerialLineSettings &settings,
                         std::span<const int> validRates);

// The baud rates the settings screens offer for a scale and for a code reader.
std::span<const int> scaleBaudRates();
std::span<const int> readerBaudRates();

// The port's name and line settings in an INI file, and back. Loading a missing file, or a
// missing key, leaves the port's value as it is. Returns false when the file is unusable.
bool storePortSettings(const QSerialPort &port, const QString &iniFile);
bool loadPortSettings(QSerialPort &port, const QString &iniFile);

// "PORT.INI" in the module's temporary folder; empty when that folder cannot be made.
QString defaultPortSettingsFile();
