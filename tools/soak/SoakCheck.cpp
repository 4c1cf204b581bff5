/*
 * Compares what the stations were fed in a soak run with what the database and the printer files
 * hold afterwards. checkSoak() first groups the log rows by pre-label, then matches them with the
 * lot entries, with each station's boxes and printed bytes, and last checks the lots' own totals.
 * Contradictions are added to the faults as text and the check goes on, so one call reports them
 * together. The queries have no filter by run, so rows left from earlier are judged too.
 */
#include "SoakCheck.h"

#include "db/Query.h"
#include "station/ErrosEstacao.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

const QString kRecorded = QStringLiteral("Gerado Lote Entrada");

// What the log says about one pre-label, summed over its rows. A box may have several: a recorded
// row and a label-not-printed row, for example.
struct Rows
{
    int recorded = 0, refused = 0, labelNotPrinted = 0;
    QString boxNumber;
    QSet<int> errors; // codes of its refusal and failure rows
};

// The pre-label a log row is about: its column, else the ten digits after the product in
// the reading the row keeps (the station writes no pre-label for a box it cannot trust).
qint64 preLabelOf(Query &q)
{
    if (!q.field(1).isNull())
        return q.field(1).asLargeInt();
    // The ten digits directly before the R count: "1234567890000012345R" gives 0000012345, so
    // pre-label 12345.
    static const QRegularExpression reading(QStringLiteral("\\d{9}(\\d{10})R"));
    // The blank between the two columns keeps digits at the end of one from joining those at the
    // start of the next.
    const auto m = reading.match(q.field(3).asString() + QLatin1Char(' ') + q.field(4).asString());
    // Rows without a readable pre-label all share the key 0.
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

// A file that cannot be opened reads as empty, so its labels later show up as missing.
QByteArray contentsOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Box selected for sampling: refused on purpose, it goes to the sample table.
constexpr int SelectedForSample = 20;

} // namespace

SoakCheckResult checkSoak(const QList<SoakStationRun> &stations)
{
    SoakCheckResult r;
    QHash<qint64, Rows> byPreLabel;
    QHash<qint64, int> entryUses; // lot entry -> recorded rows naming it
    {
        Query q;
        // The LEFT JOIN keeps log rows that name no lot entry; an inner join would drop the
        // refusals, and their boxes would look lost.
        q.setSql(QStringLiteral("SELECT pa.id_producao_automatica, pa.id_pre_etiqueta,"
                                " pa.id_lote_entrada, pa.string_plc, pa.mensagem_erro,"
                                " le.numero_caixa"
                                "  FROM torva_pcp.producao_automatica pa"
                                "  LEFT JOIN torva_pcp.lote_entrada le"
                                "    ON le.id_lote_entrada = pa.id_lote_entrada"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            Rows &rows = byPreLabel[preLabelOf(q)];
            const QString message = q.field(4).asString();
            // The message alone is not enough: a row with this text but no lot entry falls through
            // to the refusals.
            if (message == kRecorded && !q.field(2).isNull()) {
                ++rows.recorded;
                ++r.recorded;
                ++entryUses[q.field(2).asLargeInt()];
                rows.boxNumber = q.field(5).asString().trimmed();
            } else if (message.startsWith(QLatin1String("ERROR_9992"))) {
                ++rows.labelNotPrinted;
                ++r.labelNotPrintedRows;
            } else {
                ++rows.refused;
                ++r.refusedRows;
                rows.errors.insert(ErroEstacao::codigoErro(message));
            }
        }
    }
    QSet<qint64> entries;
    {
        Query q;
        q.setSql(QStringLiteral("SELECT id_lote_entrada FROM torva_pcp.lote_entrada"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            entries.insert(q.field(0).asLargeInt());
    }
    // Checks the link both ways: each entry named by the log must exist and be named once, and
    // below, each existing entry must be named at all.
    for (auto it = entryUses.cbegin(); it != entryUses.cend(); ++it) {
        if (!entries.contains(it.key()))
            r.faults << QStringLiteral("log row names lot entry %1, which does not exist").arg(it.key());
        if (it.value() > 1)
            r.faults << QStringLiteral("lot entry %1 named by %2 recorded rows").arg(it.key()).arg(it.value());
    }
    for (qint64 e : std::as_const(entries))
        if (!entryUses.contains(e))
            r.faults << QStringLiteral("lot entry %1 has no log row").arg(e);
    for (auto it = byPreLabel.cbegin(); it != byPreLabel.cend(); ++it)
        if (it.value().recorded > 1) {
            // Counts pre-labels, not surplus rows: one recorded three times adds 1.
            ++r.doubled;
            r.faults << QStringLiteral("pre-label %1 recorded %2 times").arg(it.key()).arg(it.value().recorded);
        }

    for (int s = 0; s < stations.size(); ++s) {
        const SoakStationRun &run = stations.at(s);
        QByteArray printed;
        for (const QString &f : run.printerFiles)
            printed += contentsOf(f);
        // Judged only after the loop, since a missing label cannot be tied to a particular kill.
        // With 2 kills, 2 missing labels are tolerated and counted; 3 are a fault and none of them
        // is counted as lost to kills.
        int missingLabels = 0;
        for (const SoakBox &b : run.boxes) {
            // value() gives empty Rows for a box without any log row, so such a box counts as lost
            // below.
            const Rows rows = byPreLabel.value(b.preLabel);
            const QString what = QStringLiteral("station %1 box %2 (%3, pre-label %4)")
                                     .arg(s).arg(b.index).arg(kindName(b.kind)).arg(b.preLabel);
            if (b.expectRecorded()) {
                // Only the sampling code excuses a box that should have been recorded; one refused
                // with other codes alone counts as lost.
                if (rows.recorded == 0 && rows.errors.contains(SelectedForSample)) {
                    ++r.sampled;
                } else if (rows.recorded == 0) {
                    ++r.lost;
                    r.faults << what + QStringLiteral(": not recorded");
                }
                // Boxes recorded more than once were reported above, so their labels are not
                // examined.
                if (rows.recorded == 1) {
                    const bool labelled =
                        !rows.boxNumber.isEmpty() && printed.contains(rows.boxNumber.toLatin1());
                    if (labelled) {
                        ++r.labels;
                        // The two contradict each other: the box number is in the printer output,
                        // but the log says it was not printed.
                        if (rows.labelNotPrinted > 0)
                            r.faults << what + QStringLiteral(": label printed, yet a label-not-printed row");
                    } else if (rows.labelNotPrinted == 0) {
                        ++missingLabels;
                    }
                    if (b.printerDown && rows.labelNotPrinted == 0)
                        r.faults << what + QStringLiteral(": printer port down, no label-not-printed row");
                }
            } else if (b.kind == SoakBox::Kind::UsedPreLabel) {
                // The pre-label may rightly have a recorded row from its first use, so recorded
                // rows are no fault here; only the refusal of the second use is required.
                if (rows.refused == 0) {
                    ++r.lost;
                    r.faults << what + QStringLiteral(": no refusal row");
                }
            } else {
                if (rows.recorded > 0)
                    r.faults << what + QStringLiteral(": a refused box was recorded");
                if (rows.refused == 0) {
                    ++r.lost;
                    r.faults << what + QStringLiteral(": no refusal row");
                }
            }
        }
        // A station killed between the commit and the label loses that label (it is printed
        // after the commit); anything more is a fault.
        if (missingLabels > 0 && missingLabels <= run.kills)
            r.labelsLostToKills += missingLabels;
        else if (missingLabels > 0)
            r.faults << QStringLiteral("station %1: %2 recorded boxes have no label in its port"
                                       " file and no label-not-printed row")
                            .arg(s).arg(missingLabels);
    }

    // Lots: within their limit, their weight the sum of their boxes, one number per day.
    QHash<qint64, double> boxWeight;
    {
        Query q;
        q.setSql(QStringLiteral("SELECT id_lote_separacao, SUM(peso_liquido)"
                                "  FROM torva_pcp.pre_etiqueta"
                                " WHERE id_lote_separacao IS NOT NULL GROUP BY id_lote_separacao"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            boxWeight.insert(q.field(0).asLargeInt(), q.field(1).asFloat());
    }
    QSet<QString> sequences;
    Query q;
    q.setSql(QStringLiteral("SELECT id_lote_separacao, codigo_empresa, data_lote, sequencial_produto,"
                            "       sequencia_lote, peso_limite_lote, peso_produzido"
                            "  FROM torva_pcp.lote_separacao"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        ++r.lots;
        const qint64 id = q.field(0).asLargeInt();
        // A lot's number counts over every product of its date.
        const QString seq = QStringLiteral("%1/%2")
                                .arg(q.field(2).asDateTime().date().toString(Qt::ISODate),
                                     q.field(4).asString());
        if (sequences.contains(seq))
            r.faults << QStringLiteral("lot sequence %1 used twice").arg(seq);
        sequences.insert(seq);
        const double limit = q.field(5).asFloat();
        const double produced = q.field(6).asFloat();
        // A limit of 0 or less is not checked. The margin absorbs floating-point error: with a
        // limit of 1000, 1000.0004 passes and 1000.001 is a fault.
        if (limit > 0 && produced > limit + 0.0005)
            r.faults << QStringLiteral("lot %1 holds %2 kg, over its limit of %3 kg").arg(id).arg(produced).arg(limit);
        // A lot without boxes is missing from the hash and gives 0, so it must also say it holds
        // about 0 kg.
        const double sum = boxWeight.value(id);
        // Allows a difference of one gram: 500.001 against 500 passes, 500.002 does not.
        if (qAbs(sum - produced) > 0.0015)
            r.faults << QStringLiteral("lot %1 says %2 kg, its boxes weigh %3 kg").arg(id).arg(produced).arg(sum);
    }
    return r;
}
