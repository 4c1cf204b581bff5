#include "TerminalName.h"

#include "AsciiText.h"

#include <QSysInfo>
#include <QtGlobal>

namespace {

// Remote desktop leaves these values when there is no real client name.
bool clientNameUsable(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (trimmed == QLatin1String("Console") || trimmed == QLatin1String("MS Sans Serif"))
        return false;
    if (trimmed.size() <= 3)
        return false;
    if (value.contains(QLatin1Char('?')) || value.contains(QChar(0x00FF)))
        return false;
    return true;
}

} // namespace

QString NomeComputador()
{
    // Windows computer names, which the stations are registered under, hold 15 characters.
    return QSysInfo::machineHostName().left(15);
}

QString NomeTerminalDe(const QString &clientName, bool clientNameSet, const QString &computerName)
{
    const bool useClient = clientNameSet && clientNameUsable(clientName);
    return UpperAscii(useClient ? clientName : computerName);
}

QString NomeTerminal()
{
    const bool set = qEnvironmentVariableIsSet("ClientName");
    return NomeTerminalDe(qEnvironmentVariable("ClientName"), set, NomeComputador());
}
