#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What a simulated scale sends, one entry per frame.
struct ScaleReading
{
    enum class Kind { Weight, Disconnect, Raw };
    Kind kind = Kind::Weight;
    double weight = 0;
    bool stable = true;
    QByteArray raw; // Kind::Raw: sent as is (garbage, a broken frame)
};

struct ScaleScript
{
    QList<ScaleReading> readings;
    bool repeatLast = true; // after the end, keep sending the last reading (an idle scale)

    // "0~,5.2~,12.5,12.5,!disconnect,#AB12,settle:12.5:4:0.05" : a number is a stable
    // weight, '~' marks it unstable, "!disconnect" drops the line's clients, '#' sends the
    // rest as raw bytes, "settle:TARGET:STEPS:NOISE" puts a box on (see settling()).
    // Throws std::invalid_argument on a bad entry.
    static ScaleScript parse(const QString &text);

    // A box put on the scale: `steps` unstable readings closing in on the target with noise
    // of the given size, then `stableFrames` stable readings of the target. Deterministic
    // for a given seed.
    static ScaleScript settling(double target, int steps, double noise, int stableFrames,
                                quint32 seed = 1);
};
