/*
 * Turns a configured port name into a device path by asking three sources in turn: program
 * overrides, the INI file, then the numbered defaults. Names are trimmed and put in upper case
 * before the lookup, and each source that finds nothing hands over to the next. The overrides are
 * the shared mutable state, and one mutex guards them.
 */
#include "PortNameMap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>

namespace {

QMutex overridesMutex; // guards overrides: label threads and the station look names up
QHash<QString, QString> overrides;

QString key(const QString &portName)
{
    return portName.trimmed().toUpper();
}

QString fromSettingsFile(const QString &name)
{
    // The name must already be in the form key() gives, since only the INI key is converted below.
    // An empty value counts as not mapped.
    const QString file = PortNameMap::settingsFile();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return QString();
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("ports"));
    // INI keys are case-sensitive here: accept the name as configured in any case.
    const QStringList keys = ini.childKeys();
    for (const QString &k : keys) {
        if (k.toUpper() == name)
            return ini.value(k).toString().trimmed();
    }
    return QString();
}

QString defaultPath(const QString &name)
{
    static const QRegularExpression numbered(QStringLiteral("^(COM|LPT)([0-9]{1,3})$"));
    const QRegularExpressionMatch m = numbered.match(name);
    if (!m.hasMatch())
        return QString();
    // Numbering starts at 1 for ports and at 0 for devices: COM3 gives /dev/ttyS2 and LPT1 gives
    // /dev/usb/lp0. COM0 has no device and is refused.
    const int n = m.captured(2).toInt();
    if (n < 1)
        return QString();
    if (m.captured(1) == QStringLiteral("COM"))
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    return QStringLiteral("/dev/usb/lp%1").arg(n - 1);
}

} // namespace

QString PortNameMap::settingsFile()
{
    const QString fromEnv = qEnvironmentVariable("TORVA_PORTS_INI");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // Qt knows the executable's folder only once an application object exists; before that there
    // is no default file.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QString();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("ports.ini"));
}

QString PortNameMap::devicePath(const QString &portName)
{
    const QString name = key(portName);
    if (name.isEmpty() || portName.startsWith(u'/'))
        return portName;
    {
        // The inner block frees the mutex before the settings file is read, so disk access does
        // not hold up other threads.
        QMutexLocker lock(&overridesMutex);
        const auto it = overrides.constFind(name);
        if (it != overrides.constEnd())
            return it.value();
    }
    QString path = fromSettingsFile(name);
    if (path.isEmpty())
        path = defaultPath(name);
    return path.isEmpty() ? portName : path;
}

void PortNameMap::setOverride(const QString &portName, const QString &devicePath)
{
    QMutexLocker lock(&overridesMutex);
    overrides.insert(key(portName), devicePath);
}

void PortNameMap::removeOverride(const QString &portName)
{
    QMutexLocker lock(&overridesMutex);
    overrides.remove(key(portName));
}

void PortNameMap::clearOverrides()
{
    QMutexLocker lock(&overridesMutex);
    overrides.clear();
}
