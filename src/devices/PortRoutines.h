#pragma once

#include "TParametrizacaoPeriferico.h"

#include <QString>

class DataPacket;
class QObject;
class QSerialPort;
class QTcpSocket;

// Closing, configuring and opening the station's devices. A device is a QSerialPort, a
// QTcpSocket (network scale, conveyor client) or a QTcpServer (conveyor server); each routine
// decides by the device's class what to do. None raises for a missing device: it shows a
// warning (DeviceWarnings) and answers false.

// Closes a device that is open. A serial port's settings are kept in "PORT.INI" first.
void DesconectarDispositivo(QObject *device);

// Stores a serial port's settings in folder + file (folder empty: PastaTemporaria()).
// Errors are ignored.
void GravarConfiguracaoPorta(QObject *device, const QString &pasta, const QString &arquivo);

// Whether the port name leads to a serial device that can be opened for reading and writing.
bool PortaSerialExiste(const QString &nomePorta);

// Serial port: applies the scale's settings (or those of "PORT.INI" for an unconfigured
// station) and opens it; true when it opened. Client socket: starts connecting to the network
// scale and answers false (see AguardarConexaoBalanca).
bool ConectarBalanca(QObject *device, const TParametrizacaoPeriferico &parametros);

// Applies the code reader's settings to the port (an unconfigured station takes "PORT.INI",
// port name included, which is written back to PortaComunicacaoLeitor), binds the packet
// splitter with the reader's start and stop strings and opens the port.
bool ConectarLeitor(QObject *device, DataPacket *packet, TParametrizacaoPeriferico &parametros);

// Gives a network scale's connection up to two short waits (processing events) to come up.
bool AguardarConexaoBalanca(QTcpSocket *socket);

// Opens the port under the given name and returns what it sends within about 124 ms (empty
// when nothing came or the port cannot be opened). The port stays open.
QString LerPortaSerial(QSerialPort *port, const QString &nomePorta);
