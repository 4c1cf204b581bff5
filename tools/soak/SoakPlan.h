#pragma once

#include <QList>
#include <QString>

// The boxes one station of the soak is given: mostly good ones, refusals of several kinds
// mixed in, and the device faults asked for.
struct SoakBox
{
    enum class Kind {
        Good,
        UnknownPreLabel,
        UsedPreLabel,
        OverWeight,
        UnderWeight,
        WrongLength,
        ScaleSilent,  // the scale sends nothing during the weighing window
        ScaleGarbage, // the scale sends bytes that are no frame
        ReaderBurst,  // the same code read three times in a row
        ReaderFragments, // the reading arrives in pieces
        ScaleUnplugged,  // the scale's line goes away before the box; plugged in again after
    };
    int station = 0;
    int index = 0;
    Kind kind = Kind::Good;
    qint64 preLabel = 0;
    QString reading;
    double gross = 0;
    int attempts = 0;
    bool printerDown = false; // the label port refuses writes while this box is handled

    bool expectRecorded() const
    {
        return kind == Kind::Good || kind == Kind::ReaderBurst || kind == Kind::ReaderFragments;
    }
    // The ten digits the station's texts carry for this box.
    QString key() const { return QStringLiteral("%1").arg(preLabel, 10, 10, QLatin1Char('0')); }
};

QString kindName(SoakBox::Kind kind);

struct SoakPlanOptions
{
    int boxes = 50;
    bool deviceFaults = false; // scale silent/garbage/unplugged, reader bursts/fragments
};

// Pre-labels of station s are FirstPreLabel + s * PerStation + i; unknown ones (never issued)
// sit UnknownOffset above.
constexpr qint64 FirstPreLabel = 9100000000LL;
constexpr qint64 PerStation = 1000000LL;
constexpr qint64 UnknownOffset = 500000LL;

// The box text: product (9 digits), pre-label (10), marks, pieces (2), separator.
QString boxReading(const QString &productCode, qint64 preLabel, int pieces);

// products: the product code of each item of the soak's order, in item order.
QList<SoakBox> planStation(int station, const SoakPlanOptions &options,
                           const QStringList &products);
