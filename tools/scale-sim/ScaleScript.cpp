/*
 * Builds the list of readings that a simulated scale plays, from a comma-separated text or from a
 * target weight. parse() handles one entry at a time and hands "settle:" entries to settling(),
 * whose readings it adds in place, so one entry may yield several frames.
 */
#include "ScaleScript.h"

#include <QRandomGenerator>
#include <QStringList>
#include <cmath>
#include <stdexcept>

ScaleScript ScaleScript::parse(const QString &text)
{
    ScaleScript script;
    const QStringList entries = text.split(u',', Qt::SkipEmptyParts);
    for (const QString &raw : entries) {
        const QString entry = raw.trimmed();
        ScaleReading r;
        if (entry == QStringLiteral("!disconnect")) {
            r.kind = ScaleReading::Kind::Disconnect;
        } else if (entry.startsWith(QStringLiteral("settle:"))) {
            const QStringList f = entry.split(u':');
            bool ok[3] = {};
            const double target = f.value(1).toDouble(&ok[0]);
            const int steps = f.value(2).toInt(&ok[1]);
            const double noise = f.value(3).toDouble(&ok[2]);
            if (f.size() != 4 || !ok[0] || !ok[1] || !ok[2])
                throw std::invalid_argument(("bad script entry: " + entry).toStdString());
            // One stable reading closes the run: "settle:12.5:4:0.05" adds four unstable readings
            // and then 12.5, five in all.
            script.readings += settling(target, steps, noise, 1).readings;
            continue;
        } else if (entry.startsWith(u'#')) {
            r.kind = ScaleReading::Kind::Raw;
            // The text was already split at commas and trimmed, so raw bytes given this way can
            // hold no comma and no blank at the end.
            r.raw = entry.mid(1).toLatin1();
        } else {
            QString number = entry;
            if (number.endsWith(u'~')) {
                r.stable = false;
                number.chop(1);
            }
            bool ok = false;
            r.weight = number.toDouble(&ok);
            if (!ok)
                throw std::invalid_argument(("bad script entry: " + entry).toStdString());
        }
        script.readings.append(r);
    }
    return script;
}

ScaleScript ScaleScript::settling(double target, int steps, double noise, int stableFrames,
                                  quint32 seed)
{
    ScaleScript script;
    QRandomGenerator random(seed);
    for (int i = 1; i <= steps; ++i) {
        // Each step halves the distance left: for 12.5 the readings without noise are 6.25, 9.375,
        // 10.938 and 11.719.
        const double approach = target * (1.0 - std::pow(0.5, i));
        // Maps the random value from 0..1 to -1..1, so the noise goes both ways.
        const double jitter = noise * (random.generateDouble() * 2.0 - 1.0);
        script.readings.append({ScaleReading::Kind::Weight,
                                std::round((approach + jitter) * 1000.0) / 1000.0, false, {}});
    }
    for (int i = 0; i < stableFrames; ++i)
        script.readings.append({ScaleReading::Kind::Weight, target, true, {}});
    return script;
}
