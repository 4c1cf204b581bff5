#include "LibrarySettings.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// Guards the format: worker threads format dates while the UI thread may set it.
QMutex &formatMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &formatValue()
{
    static QString format = QStringLiteral("dd/MM/yyyy");
    return format;
}

} // namespace

QString LibrarySettings::shortDateFormat()
{
    QMutexLocker lock(&formatMutex());
    return formatValue();
}

void LibrarySettings::setShortDateFormat(const QString &format)
{
    QMutexLocker lock(&formatMutex());
    formatValue() = format;
}

QString LibrarySettings::formatShortDate(const QDate &date)
{
    return date.toString(shortDateFormat());
}

QDate LibrarySettings::parseShortDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), shortDateFormat());
}
