#pragma once

#include <QString>

// The station name of the system: the client machine's name inside a remote desktop session
// (environment variable "ClientName"), else this computer's name; letters a-z upper-cased.
QString NomeTerminal();

// The rule itself, for a given client name (isSet false when the variable is absent) and
// computer name.
QString NomeTerminalDe(const QString &clientName, bool clientNameSet, const QString &computerName);

// This computer's name as the system knows it (at most 15 characters).
QString NomeComputador();
