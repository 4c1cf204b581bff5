/*
 * Plans the boxes of a station and builds the text its reader will deliver. planStation() uses no
 * randomness, so the same arguments give the same boxes. It walks the indexes once, carrying the
 * last pre-label that should be recorded, the next refusal and the next weight from box to box.
 * Index i takes products[i % size], the rule SoakPlant::prepare() uses for its pre-label rows, so
 * the two must change together, and products must not be empty.
 */
#include "SoakPlan.h"

namespace {

// Gross weights of good boxes, kg; the items accept 5 to 30 kg net.
const QList<double> kGoodWeights = {12.345, 23.870, 18.215, 15.640, 21.905, 9.480, 27.150};

} // namespace

QString kindName(SoakBox::Kind kind)
{
    switch (kind) {
    case SoakBox::Kind::Good: return QStringLiteral("good");
    case SoakBox::Kind::UnknownPreLabel: return QStringLiteral("unknown pre-label");
    case SoakBox::Kind::UsedPreLabel: return QStringLiteral("used pre-label");
    case SoakBox::Kind::OverWeight: return QStringLiteral("over weight");
    case SoakBox::Kind::UnderWeight: return QStringLiteral("under weight");
    case SoakBox::Kind::WrongLength: return QStringLiteral("reading of 24 characters");
    case SoakBox::Kind::ScaleSilent: return QStringLiteral("silent scale");
    case SoakBox::Kind::ScaleGarbage: return QStringLiteral("scale garbage");
    case SoakBox::Kind::ReaderBurst: return QStringLiteral("reader burst");
    case SoakBox::Kind::ReaderFragments: return QStringLiteral("reader fragments");
    case SoakBox::Kind::ScaleUnplugged: return QStringLiteral("scale unplugged");
    }
    return {};
}

// The parts add up to 9 + 10 + 3 + 2 + 1 = 25 characters: product 1234, pre-label 9100000007 and 5
// pieces give 0000012349100000007R1005%. The widths are minimums, so a longer number lengthens the
// text and is not cut.
QString boxReading(const QString &productCode, qint64 preLabel, int pieces)
{
    return QStringLiteral("%1%2R10%3%")
        .arg(productCode.toLongLong(), 9, 10, QLatin1Char('0'))
        .arg(preLabel, 10, 10, QLatin1Char('0'))
        .arg(pieces, 2, 10, QLatin1Char('0'));
}

QList<SoakBox> planStation(int station, const SoakPlanOptions &options,
                           const QStringList &products)
{
    // One refusal in five boxes, of each kind in turn; device faults among them when asked.
    QList<SoakBox::Kind> refusals = {SoakBox::Kind::UnknownPreLabel, SoakBox::Kind::UsedPreLabel,
                                     SoakBox::Kind::OverWeight, SoakBox::Kind::UnderWeight,
                                     SoakBox::Kind::WrongLength};
    if (options.deviceFaults)
        refusals << SoakBox::Kind::ScaleSilent << SoakBox::Kind::ScaleUnplugged
                 << SoakBox::Kind::ScaleGarbage << SoakBox::Kind::ReaderBurst
                 << SoakBox::Kind::ReaderFragments;
    QList<SoakBox> boxes;
    qint64 lastGood = 0;
    QString lastGoodProduct;
    int refusal = 0, good = 0;
    const qint64 base = FirstPreLabel + station * PerStation;
    for (int i = 0; i < options.boxes; ++i) {
        SoakBox b;
        b.station = station;
        b.index = i;
        // Indexes 4, 9, 14 and so on take the next kind; five kinds come round in 25 boxes, ten in
        // 50.
        b.kind = (i % 5 == 4) ? refusals.at(refusal++ % refusals.size()) : SoakBox::Kind::Good;
        if (b.kind == SoakBox::Kind::UsedPreLabel && lastGood == 0)
            b.kind = SoakBox::Kind::Good;
        const QString product = products.at(i % products.size());
        b.preLabel = base + i;
        QString productCode = product;
        if (b.kind == SoakBox::Kind::UnknownPreLabel)
            b.preLabel = base + UnknownOffset + i;
        // Box 9 is the first of these and repeats the pre-label and product of box 8, so the
        // product still fits the pre-label and the reuse is what gets it refused.
        if (b.kind == SoakBox::Kind::UsedPreLabel) {
            b.preLabel = lastGood;
            productCode = lastGoodProduct;
        }
        b.reading = boxReading(productCode, b.preLabel, 5 + i % 4);
        if (b.kind == SoakBox::Kind::WrongLength)
            b.reading.chop(1);
        switch (b.kind) {
        case SoakBox::Kind::OverWeight: b.gross = 45.000; break;
        case SoakBox::Kind::UnderWeight: b.gross = 2.000; break;
        // good moves on only here, so over and under weight boxes use up no weight; the eighth box
        // to get here starts again at 12.345.
        default: b.gross = kGoodWeights.at(good++ % kGoodWeights.size()); break;
        }
        if (b.expectRecorded()) {
            lastGood = b.preLabel;
            lastGoodProduct = productCode;
        }
        boxes.append(b);
    }
    return boxes;
}
