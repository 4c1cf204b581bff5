/*
 * Finds the restart interval by trying the environment variable, then the ini file, then the
 * built-in default. An unusable value falls through to the next source.
 */
#include "EsteiraReinicioAsuan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

constexpr int Padrao = 1500000;

// Returns 0 for an unusable value, which cannot clash with a real one since the minimum is 1000.
// "900" and "25 min" both give 0; the upper bound also keeps the cast to int from overflowing.
int valido(const QString &texto)
{
    bool ok = false;
    const qlonglong ms = texto.trimmed().toLongLong(&ok);
    return ok && ms >= 1000 && ms <= 86400000 ? int(ms) : 0;
}

} // namespace

int intervaloReinicioAsuanMs()
{
    if (const int ms = valido(qEnvironmentVariable("TORVA_ASUAN_RESTART_MS")))
        return ms;
    const QString ini =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("torvapcp.ini"));
    if (QFileInfo::exists(ini)) {
        const QString valor = QSettings(ini, QSettings::IniFormat)
                                  .value(QStringLiteral("station/asuan_restart_ms"))
                                  .toString();
        if (const int ms = valido(valor))
            return ms;
    }
    return Padrao;
}
