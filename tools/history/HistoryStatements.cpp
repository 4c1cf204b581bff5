/*
 * Builds the SQL text that writes a history inside the database, one INSERT for each set of a
 * day's rows, and runs none of it. day() gets the day's first keys from keysOf(), and the builders
 * add a row number j from numbers() to them, so rows of different tables meet without a lookup.
 * boxes() and samples() are shared row sources: statements that select from the same one see the
 * same lines, products and weights. The statements of prepare() have to run on the connection
 * before those of day(), and those of endSession() after them; finish() refreshes the planner's
 * statistics.
 */
#include "HistoryStatements.h"

#include "db/Dialect.h"
#include "station/ErrosEstacao.h"

namespace {

// A day's boxes are spread over sixteen hours from six in the morning.
constexpr qint64 ShiftStartMs = 6LL * 3600 * 1000;
// Divided by the day's boxes this gives their spacing: 4800 boxes are 12 000 ms apart, the last
// one just before ten at night.
constexpr qint64 ShiftMs = 16LL * 3600 * 1000;
// The box tare the demo's items carry, in grams.
constexpr int TareGrams = 450;

QString n(qint64 v)
{
    return QString::number(v);
}

// Pseudo-random values of a box: the box's number times a large odd constant, some digits
// of it. The same box gives the same values on both backends.
QString mix(const QString &x, const char *multiplier, int divisor, int modulo)
{
    // Works from left to right in integers: the division drops the low digits and the remainder
    // keeps some of those above. For x = 1, multiplier 2654435761, divisor 1000 and modulo 100
    // that is 2654435 and then 35. x has to be a 64-bit value, and with this multiplier the
    // product fits up to an x of about 3.4 billion.
    return QStringLiteral("((%1 * %2) / %3 % %4)")
        .arg(x, QLatin1String(multiplier))
        .arg(divisor)
        .arg(modulo);
}

// refusals() compares this with RefusedPerThousand. The multiplier ends in 761, which shares no
// factor with 1000, so a thousand boxes in a row go through each value from 0 to 999 once and
// refusals keep an even share.
QString refusedPick(const QString &x)
{
    return mix(x, "2654435761", 1, 1000);
}

// Takes digits above the three that refusedPick() uses, so being refused does not settle the
// reason: x = 1000 and x = 2000 both pick 0 but get the kinds 61 and 22.
QString refusalKind(const QString &x)
{
    return mix(x, "2654435761", 1000, 100);
}

} // namespace

// The keys are those of the day's row 0. Statements that add the same row number to the same field
// mean the same box, which is what ties pre-label, lot entry and log row together.
struct HistoryStatements::DayKeys
{
    int index = 0;
    HistoryPlan::Day day;
    qint64 hash = 0;      // pseudo-random stream position of the day's first box
    qint64 order = 0;     // the day's order of the first line
    qint64 preLabel = 0;  // pre-label of the day's first box
    qint64 lotEntry = 0;
    qint64 logRow = 0;    // refusal key of the day's first box (its record key is one more)
    qint64 boxNumber = 0;
    qint64 lot = 0;
    qint64 lotBoxes = 0;  // boxes of the lot product in the day
    qint64 samplePreLabel = 0;
    qint64 sampleLogRow = 0;
    qint64 spacingMs = 0; // between two boxes of the day
    qint64 carcass = 0;
    qint64 carcasses = 0;
};

// The remainder keeps the seed small, as it is added to the stream position that mix() multiplies.
// Seeds that differ by a multiple of 1 000 003 give the same values.
HistoryStatements::HistoryStatements(const Dialect &dialect, const HistoryPlant &plant,
                                     const HistoryPlan &plan, const HistoryKeys &keys,
                                     quint32 seed)
    : m_dialect(dialect), m_plant(plant), m_plan(plan), m_keys(keys), m_seed(seed % 1000003)
{
}

// Works each start out from the index, the plan and the reserved keys alone, with no query and no
// running counter. A day's statements are therefore the same whenever they are built, and the
// ranges of neighbouring days join without overlapping.
HistoryStatements::DayKeys HistoryStatements::keysOf(int index) const
{
    DayKeys k;
    k.index = index;
    k.day = m_plan.days().at(index);
    const qint64 lines = m_plant.lines.size();
    const int samples = m_plan.samplesPerLot();
    // Goes on behind the boxes and samples of earlier fills, so a further fill with the same seed
    // does not start the same values over. Another seed only shifts the stream: seed 2 begins
    // where seed 1 has its second box.
    k.hash = m_keys.earlier + k.day.firstBox + m_seed;
    k.order = m_keys.order + index * lines;
    k.preLabel = m_keys.preLabel + k.day.firstBox;
    k.lotEntry = m_keys.lotEntry + k.day.firstBox;
    k.logRow = m_keys.logRow + 2 * k.day.firstBox;
    k.boxNumber = m_keys.boxNumber + k.day.firstBox;
    k.lot = m_keys.lot + k.day.firstLot;
    k.lotBoxes = m_plan.lotBoxes(k.day.boxes);
    // Samples are numbered behind all boxes of the fill, not just the day's. With 1000 boxes, 3
    // samples a lot and 4 lots before this day, the first sample is 1012 past the fill's first
    // pre-label and, as a box takes two log rows, 2012 past its first log row.
    k.samplePreLabel = m_keys.preLabel + m_plan.boxes() + k.day.firstLot * samples;
    k.sampleLogRow = m_keys.logRow + 2 * m_plan.boxes() + k.day.firstLot * samples;
    k.spacingMs = ShiftMs / std::max<qint64>(1, k.day.boxes);
    // A carcass for every ten boxes.
    k.carcass = m_keys.carcass + k.day.firstBox / 10;
    // Subtracts rounded running totals: 7 boxes before the day and 5 in it give 12 / 10 - 7 / 10 =
    // 1. The first key uses the same quotient, so the days' carcasses follow on without gaps.
    k.carcasses = (k.day.firstBox + k.day.boxes) / 10 - k.day.firstBox / 10;
    return k;
}

// A row source g whose j runs from 0 to count - 1, with no rows for a count of 0. On SQLite the
// numbers come from the table prepare() fills, so prepare() must have been given at least the
// largest count a statement asks for; rows beyond it would be left out without an error.
QString HistoryStatements::numbers(const QString &count) const
{
    if (m_dialect.isPostgreSQL())
        return QStringLiteral("generate_series(0, %1 - 1) g(j)").arg(count);
    return QStringLiteral("(SELECT j FROM temp.torva_historia_numeros WHERE j < %1) g")
        .arg(count);
}

// On SQLite the number table only grows: holding 0 to 99, it gets 100 to 149 for a count of 150,
// and nothing for a count of 50, because the outer condition drops the starting row. Negative
// cache sizes are in KiB, here 256 MiB and 32 MiB.
QStringList HistoryStatements::prepare(qint64 count) const
{
    // Compiling the statements' expressions costs more than running them.
    if (m_dialect.isPostgreSQL())
        return {QStringLiteral("SET jit = off")};
    // A chunk's pages stay in memory until it commits instead of spilling (with a journal
    // flush each time) on the way.
    return {QStringLiteral("PRAGMA torva_pcp.cache_size = -262144"),
            QStringLiteral("PRAGMA torva_pec.cache_size = -32768"),
            QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS torva_historia_numeros"
                           " (j INTEGER PRIMARY KEY)"),
            QStringLiteral("INSERT INTO temp.torva_historia_numeros (j)"
                           " WITH RECURSIVE s(j) AS (SELECT COALESCE(MAX(j), -1) + 1"
                           "                           FROM temp.torva_historia_numeros"
                           "                         UNION ALL SELECT j + 1 FROM s"
                           "                          WHERE j + 1 < %1)"
                           " SELECT j FROM s WHERE j < %1")
                .arg(std::max<qint64>(1, count))};
}

// Ends the settings of prepare(): jit returns to the session's default, and the caches go to 2000
// KiB whatever they were before. The number table is not dropped, so a later prepare() on the same
// connection just tops it up.
QStringList HistoryStatements::endSession() const
{
    if (m_dialect.isPostgreSQL())
        return {QStringLiteral("RESET jit")};
    return {QStringLiteral("PRAGMA torva_pcp.cache_size = -2000"),
            QStringLiteral("PRAGMA torva_pec.cache_size = -2000")};
}

// The tables day() writes to. finish() walks this list, so a table added to day() has to be added
// here to get its statistics refreshed.
QStringList HistoryStatements::tables()
{
    return {
        QStringLiteral("torva_pcp.tabela_pcp"),     QStringLiteral("torva_pcp.item_tabela_pcp"),
        QStringLiteral("torva_pcp.pre_etiqueta"),   QStringLiteral("torva_pcp.lote_separacao"),
        QStringLiteral("torva_pcp.lote_entrada"),
        QStringLiteral("torva_pcp.producao_automatica"),
        QStringLiteral("torva_pec.lote_abate"),     QStringLiteral("torva_pec.carcaca_pesagem"),
        QStringLiteral("torva_pec.pesagem_desossa")};
}

// Belongs after the last day's rows, as statistics taken earlier would describe the tables without
// them.
QStringList HistoryStatements::finish() const
{
    const QStringList tables = HistoryStatements::tables();
    // SQLite: a sample of each index is enough for the planner and keeps this quick on big
    // tables.
    QStringList s;
    // Goes ahead of the ANALYZE statements because it holds only for those run after it.
    if (m_dialect.isSQLite())
        s << QStringLiteral("PRAGMA analysis_limit = 1000");
    for (const QString &t : tables)
        s << QStringLiteral("ANALYZE ") + t;
    return s;
}

// milliseconds is an SQL expression, often a sum, hence the brackets around it. A Julian day
// begins at noon, so half a day is taken off to reach midnight: 2451545 for 1 January 2000 becomes
// 2451544.5.
QString HistoryStatements::timeAt(const QDate &day, const QString &milliseconds) const
{
    if (m_dialect.isPostgreSQL())
        return QStringLiteral("(TIMESTAMP '%1' + (%2) * INTERVAL '1 millisecond')")
            .arg(day.toString(Qt::ISODate), milliseconds);
    // Julian day of the day's midnight plus the milliseconds, written as the station writes
    // its times.
    return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1 + (%2) / 86400000.0)")
        .arg(QString::number(double(day.toJulianDay()) - 0.5, 'f', 1), milliseconds);
}

QString HistoryStatements::dayStart(const QDate &day, int addDays) const
{
    return m_dialect.dateLiteral(day.addDays(addDays).startOfDay());
}

// expr has to fit the width, as a longer number is cut at different ends: lpad() drops its last
// digits, substr() its first. The brackets in the SQLite form are needed because || binds tighter
// than +, so the zeros would otherwise be joined to the first term of a sum only.
QString HistoryStatements::pad(const QString &expr, int width) const
{
    if (m_dialect.isPostgreSQL())
        return QStringLiteral("lpad(CAST(%1 AS VARCHAR(20)), %2, '0')").arg(expr).arg(width);
    return QStringLiteral("substr('%1' || (%2), -%3)")
        .arg(QString(width, QLatin1Char('0')), expr)
        .arg(width);
}

QString HistoryStatements::text(const QString &value) const
{
    return m_dialect.stringLiteral(value);
}

// Turns the line list into a CASE on a line's place in it. There is no ELSE, so a place outside
// the list gives NULL. The value goes in with the last arg(), so a percent sign inside it is not
// taken for a place marker.
QString HistoryStatements::caseOfLine(const QString &index,
                                      const std::function<QString(int)> &value) const
{
    QString s = QStringLiteral("CASE ") + index;
    for (int i = 0; i < m_plant.lines.size(); ++i)
        s += QStringLiteral(" WHEN %1 THEN %2").arg(i).arg(value(i));
    return s + QStringLiteral(" END");
}

// index may itself be an expression, such as g.j % 3; it is the place in the product list, not the
// product's key.
QString HistoryStatements::caseOfProduct(const QString &index,
                                         const std::function<QString(int)> &value) const
{
    QString s = QStringLiteral("CASE ") + index;
    for (int i = 0; i < m_plant.products.size(); ++i)
        s += QStringLiteral(" WHEN %1 THEN %2").arg(i).arg(value(i));
    return s + QStringLiteral(" END");
}

// With 12 000 ms between boxes, box 100 is at 21 600 000 + 1 200 000 ms, twenty past six.
// Pre-labels, lot entries and records all use this, so a box has one time in the three tables.
QString HistoryStatements::boxTime(const DayKeys &k, const QString &j) const
{
    return timeAt(k.day.date, QStringLiteral("%1 + (%2) * %3").arg(n(ShiftStartMs), j,
                                                                   n(k.spacingMs)));
}

// The arguments are SQL expressions, product with its leading zeros already and grams with the
// tare included. Product 12345, pre-label 2000000007, 7 pieces and 20450 g read
// 0000123452000000007R1007%20450g.
QString HistoryStatements::reading(const QString &product, const QString &preLabel,
                                   const QString &pieces, const QString &grams) const
{
    // Product, pre-label, the marks and an unread character, pieces, "%", grams and "g".
    return QStringLiteral("%1 || %2 || 'R10' || %3 || '%' || CAST(%4 AS VARCHAR(20)) || 'g'")
        .arg(product, pad(preLabel, 10), pad(pieces, 2), grams);
}

// Every box of the day with its line (li), product (pi), place among the day's boxes of the
// lot product (k), stream position (x), net grams and pieces.
QString HistoryStatements::boxes(const DayKeys &k) const
{
    const qint64 lines = m_plant.lines.size();
    const qint64 products = m_plant.products.size();
    const QString grams = caseOfProduct(QStringLiteral("b.pi"), [this](int p) {
        return n(qRound64(m_plant.products[p].netKg * 1000));
    });
    // With 2 lines and 3 products, box 9 gets li 1, pi (9 / 2) % 3 = 1 and k (9 / 6) * 2 + 1 = 3.
    // k counts within the box's own product, and has to agree with HistoryPlan::lotBoxes(). The
    // inner select names pi and x so that the outer one can use them, and x is cast because the
    // products in mix() outgrow 32 bits. Net grams stray up to 1000 either way; pieces run from 3
    // to 10.
    return QStringLiteral(
               "(SELECT b.j, b.li, b.pi, b.k, b.x,"
               "        %1 + %2 - 1000 gramas,"
               "        3 + %3 pecas"
               "   FROM (SELECT g.j, g.j % %4 li, (g.j / %4) % %5 pi,"
               "                (g.j / %6) * %4 + g.j % %4 k,"
               "                CAST(%7 AS BIGINT) + g.j x"
               "           FROM %8) b) c")
        .arg(grams, mix(QStringLiteral("b.x"), "1103515245", 1000, 2001),
             mix(QStringLiteral("b.x"), "69069", 100, 8), n(lines), n(products),
             n(lines * products), n(k.hash), numbers(n(k.day.boxes)));
}

// The order matters: lots() adds up weights from the pre-labels, so those of boxes and samples
// come before it. The plant must have a line and a product, since items() divides by their number.
// A day without boxes still gets orders, items and deboning weighings.
QVector<HistoryStatements::Statement> HistoryStatements::day(int index) const
{
    const DayKeys k = keysOf(index);
    QVector<Statement> s{{Table::Orders, orders(k)}, {Table::Items, items(k)}};
    if (k.day.boxes > 0)
        s << Statement{Table::PreLabels, preLabels(k)};
    if (k.day.lots > 0 && m_plan.samplesPerLot() > 0)
        s << Statement{Table::Samples, samplePreLabels(k)};
    if (k.day.lots > 0)
        s << Statement{Table::Lots, lots(k)};
    if (k.day.boxes > 0)
        s << Statement{Table::LotEntries, lotEntries(k)} << Statement{Table::Records, records(k)}
          << Statement{Table::Refusals, refusals(k)};
    if (k.day.lots > 0 && m_plan.samplesPerLot() > 0)
        s << Statement{Table::SampleRefusals, sampleRefusals(k)};
    // Carcasses name the day's slaughter lot, so they are written only where that lot is.
    if (m_plant.cattlePurchase > 0) {
        s << Statement{Table::SlaughterLots, slaughterLot(k)};
        if (k.carcasses > 0)
            s << Statement{Table::Carcasses, carcasses(k)};
    }
    s << Statement{Table::Deboning, deboning(k)};
    return s;
}

// One order for each line, whose place is the row number: the second line's order is k.order + 1.
// Items, pre-labels and log rows work out the same sum to name it.
QString HistoryStatements::orders(const DayKeys &k) const
{
    return QStringLiteral(
               "INSERT INTO torva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa,"
               " id_linha_producao, descricao, data_programacao, situacao, prioridade, origem,"
               " operacao, producao_conjunta, tara, data_criacao, usuario_criacao)"
               " SELECT %1 + g.j, %2, %3, %4, %5, 'A', 1, 'P', 'P', 0, 0, %6, 'GERENTE'"
               "   FROM %7")
        .arg(n(k.order), n(m_plant.company),
             caseOfLine(QStringLiteral("g.j"), [this](int l) { return n(m_plant.lines[l].id); }),
             caseOfLine(QStringLiteral("g.j"),
                        [this](int l) {
                            return text(QStringLiteral("Produção do dia - linha %1")
                                            .arg(m_plant.lines[l].id));
                        }),
             dayStart(k.day.date), dayStart(k.day.date, -1), numbers(n(m_plant.lines.size())));
}

QString HistoryStatements::items(const DayKeys &k) const
{
    const qint64 products = m_plant.products.size();
    // An even share, rounded down and written as both planned and produced quantity: 100 boxes
    // over 2 lines and 3 products make 16. An empty day gets 1.
    const qint64 perItem = std::max<qint64>(1, k.day.boxes / (m_plant.lines.size() * products));
    const QString p = QStringLiteral("g.j % ") + n(products);
    return QStringLiteral(
               "INSERT INTO torva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp,"
               " sequencial_produto, situacao, quantidade, percentual_tolerancia,"
               " quantidade_produzida, tipo_unidade_medida, prioridade_producao, data_etiqueta,"
               " data_abate, dias_congelamento, id_idioma, id_parametro_lote, id_ordem_venda,"
               " sexo, limite_minimo_peso, limite_maximo_peso, qtd_minima_pecas,"
               " qtd_maxima_pecas, tara_embalagem, tara_op, fator_rastreabilidade_desossa,"
               " data_criacao)"
               " SELECT (%1 + g.j / %2) * 10 + %3 + 1, %1 + g.j / %2, %4, 'C', %5, 0, %5, 'U',"
               "        %3 + 1, %6, %7, 0, 14, 1, %8, 'M', 5.000, 30.000, 1, 20, 0.450, 0, 1, %9"
               "   FROM %10")
        .arg(n(k.order), n(products), p,
             caseOfProduct(p, [this](int i) { return n(m_plant.products[i].sequence); }),
             n(perItem), dayStart(k.day.date), dayStart(k.day.date, -2),
             caseOfProduct(p,
                           [this](int i) {
                               const qint64 ov = m_plant.products[i].salesOrder;
                               return ov > 0 ? n(ov) : QStringLiteral("NULL");
                           }),
             dayStart(k.day.date, -1), numbers(n(m_plant.lines.size() * products)));
}

QString HistoryStatements::preLabels(const DayKeys &k) const
{
    // Only boxes of the lot product carry weight, pieces, lot and sequence on the pre-label.
    // Without such a product the condition is false for each row and these columns stay NULL.
    const int lotProduct = m_plant.lotProduct;
    const QString inLot = lotProduct >= 0 ? QStringLiteral("c.pi = ") + n(lotProduct)
                                          : QStringLiteral("1 = 0");
    // A lot of 46 boxes with 3 samples has a gap of 16, so samples hold the sequences 1, 17 and
    // 33. The box at place 0 has one sample before it and gets 2, place 14 gets 16, and place 15
    // has two before it and gets 18. Place 45 would count four, is held to 3 and gets 49, the
    // lot's last.
    const int samples = m_plan.samplesPerLot();
    const QString place = QStringLiteral("c.k % ") + n(m_plan.boxesPerLot());
    // Samples sit before some boxes of the lot and push their sequences on.
    const QString samplesBefore =
        samples == 0 ? QStringLiteral("0")
                     : QStringLiteral("CASE WHEN (%1) / %2 + 1 > %3 THEN %3"
                                      " ELSE (%1) / %2 + 1 END")
                           .arg(place, n(m_plan.sampleGap() - 1), n(samples));
    // The last-label mark goes to a lot's last place and also to the day's last box of the lot
    // product, because a lot does not run on into the next day. Dividing by 1000.0 keeps the
    // decimals an integer division would lose.
    return QStringLiteral(
               "INSERT INTO torva_pcp.pre_etiqueta (id_pre_etiqueta, id_alfa,"
               " sequencial_produto, id_tabela_pcp, id_item_tabela_pcp, id_linha_producao,"
               " peso_liquido, tara, pecas, id_lote_separacao, data_criacao, sequencia_etiqueta,"
               " amostra, amostra_automatica, ultima_etiqueta_lote, data_impressao,"
               " usuario_criacao)"
               " SELECT %1 + c.j, 'HI' || CAST(%1 + c.j AS VARCHAR(20)), %2, %3 + c.li,"
               "        (%3 + c.li) * 10 + c.pi + 1, %4,"
               "        CASE WHEN %5 THEN c.gramas / 1000.0 END,"
               "        CASE WHEN %5 THEN 0.450 END,"
               "        CASE WHEN %5 THEN c.pecas END,"
               "        CASE WHEN %5 THEN %6 + c.k / %7 END,"
               "        CASE WHEN %5 THEN %8 END,"
               "        CASE WHEN %5 THEN %9 + 1 + %10 END,"
               "        'N', 0,"
               "        CASE WHEN %5 AND (%9 = %7 - 1 OR c.k = %11 - 1) THEN 1 ELSE 0 END,"
               "        %12, 'OPERADOR'"
               "   FROM %13")
        .arg(n(k.preLabel),
             caseOfProduct(QStringLiteral("c.pi"),
                           [this](int i) { return n(m_plant.products[i].sequence); }),
             n(k.order),
             caseOfLine(QStringLiteral("c.li"), [this](int l) { return n(m_plant.lines[l].id); }),
             inLot, n(k.lot), n(m_plan.boxesPerLot()), boxTime(k, QStringLiteral("c.j")),
             place, samplesBefore, n(k.lotBoxes), dayStart(k.day.date, -1), boxes(k));
}

// The day's samples: lot (lote), which of its samples (s), the line (li) and the day's box
// (jj) each is weighed before.
QString HistoryStatements::samples(const DayKeys &k) const
{
    const qint64 lines = m_plant.lines.size();
    const int perLot = m_plan.samplesPerLot();
    // The place, among the day's lot-product boxes, of the box a sample comes before: sample 1 of
    // lot 2, with 46 boxes and a gap of 16, has 2 * 46 + 15 = 107. A day's last lot may be short,
    // so the place is held to the last such box, and several samples may then share it.
    const QString slot = QStringLiteral("(g.j / %1) * %2 + (g.j % %1) * %3")
                             .arg(n(perLot), n(m_plan.boxesPerLot()),
                                  n(m_plan.sampleGap() - 1));
    return QStringLiteral(
               "(SELECT a.j, a.lote, a.s, a.kk % %1 li,"
               "        (a.kk / %1) * %2 + %1 * %3 + a.kk % %1 jj"
               "   FROM (SELECT g.j, g.j / %4 lote, g.j % %4 s,"
               "                CASE WHEN %5 > %6 THEN %6 ELSE %5 END kk"
               "           FROM %7) a) sa")
        .arg(n(lines), n(lines * m_plant.products.size()), n(m_plant.lotProduct), n(perLot),
             slot, n(k.lotBoxes - 1), numbers(n(k.day.lots * perLot)));
}

// Called only for days with lots, which exist only with a lot product, so lotProduct is a valid
// index here. A sample has the product's exact net weight and is weighed a second before its box;
// sampleRefusals() repeats weight, pieces and time and has to match.
QString HistoryStatements::samplePreLabels(const DayKeys &k) const
{
    const HistoryPlant::Product &p = m_plant.products[m_plant.lotProduct];
    const QString weighed = timeAt(k.day.date, QStringLiteral("%1 + sa.jj * %2 - 1000")
                                                   .arg(n(ShiftStartMs), n(k.spacingMs)));
    // 600 000 ms, ten minutes, after the time of that box.
    const QString collected = timeAt(k.day.date, QStringLiteral("%1 + sa.jj * %2 + 600000")
                                                     .arg(n(ShiftStartMs), n(k.spacingMs)));
    return QStringLiteral(
               "INSERT INTO torva_pcp.pre_etiqueta (id_pre_etiqueta, id_alfa,"
               " sequencial_produto, id_tabela_pcp, id_item_tabela_pcp, id_linha_producao,"
               " peso_liquido, tara, pecas, id_lote_separacao, data_criacao, sequencia_etiqueta,"
               " amostra, amostra_automatica, user_separacao_amostra, data_separacao_amostra,"
               " ultima_etiqueta_lote, data_coleta_amostra, data_impressao, usuario_criacao)"
               " SELECT %1 + sa.j, 'HI' || CAST(%1 + sa.j AS VARCHAR(20)), %2, %3 + sa.li,"
               "        (%3 + sa.li) * 10 + %4 + 1, %5, %6, 0.450, 5, %7 + sa.lote, %8,"
               "        1 + sa.s * %9, 'S', 1, 'TORVA', %8, 0, %10, %11, 'OPERADOR'"
               "   FROM %12")
        .arg(n(k.samplePreLabel), n(p.sequence), n(k.order), n(m_plant.lotProduct),
             caseOfLine(QStringLiteral("sa.li"),
                        [this](int l) { return n(m_plant.lines[l].id); }),
             QString::number(p.netKg, 'f', 3), n(k.lot), weighed, n(m_plan.sampleGap()),
             collected, dayStart(k.day.date, -1), samples(k));
}

// Takes the lots from the pre-labels already written, so the produced weight is the true sum of
// boxes and samples. Pre-labels without a lot, those of other products, fall out. Sequences follow
// the keys: with k.lot 500 and a first sequence of 3, lot 501 gets 4.
QString HistoryStatements::lots(const DayKeys &k) const
{
    const HistoryPlant::Product &p = m_plant.products[m_plant.lotProduct];
    // Without samples this is one below the start of the range, and BETWEEN then matches nothing.
    const qint64 lastSample = k.samplePreLabel + k.day.lots * m_plan.samplesPerLot() - 1;
    return QStringLiteral(
               "INSERT INTO torva_pcp.lote_separacao (id_lote_separacao, codigo_empresa,"
               " data_lote, sequencial_produto, sequencia_lote, peso_limite_lote,"
               " peso_produzido, total_amostras, situacao)"
               " SELECT pe.id_lote_separacao, %1, %2, %3, %4 + pe.id_lote_separacao - %5, %6,"
               "        SUM(pe.peso_liquido), %7, 'F'"
               "   FROM torva_pcp.pre_etiqueta pe"
               "  WHERE (pe.id_pre_etiqueta BETWEEN %8 AND %9"
               "         OR pe.id_pre_etiqueta BETWEEN %10 AND %11)"
               "    AND pe.id_lote_separacao IS NOT NULL"
               "  GROUP BY pe.id_lote_separacao")
        .arg(n(m_plant.company), dayStart(k.day.date), n(p.sequence),
             n(k.day.firstLotSequence), n(k.lot), QString::number(m_plant.lotLimitKg, 'f', 3),
             n(m_plan.samplesPerLot()), n(k.preLabel), n(k.preLabel + k.day.boxes - 1),
             n(k.samplePreLabel), n(lastSample));
}

// Each box gets an entry, whether it was refused first or not. Its number is the running number in
// eight digits and the line's factory code in three: 1234 on a line with code 7 becomes
// 00001234007.
QString HistoryStatements::lotEntries(const DayKeys &k) const
{
    const QString species = m_plant.movementSpecies.isEmpty()
                                ? QStringLiteral("NULL")
                                : text(m_plant.movementSpecies);
    return QStringLiteral(
               "INSERT INTO torva_pcp.lote_entrada (id_lote_entrada, numero_caixa,"
               " data_producao, sequencial_produto, peso, tipo_movimento, especie_movimento,"
               " data_validade, quantidade, tipo_embalagem, tara_total, estorno, segunda_via,"
               " reprocessamento, reimpressao, producao, liberado, codigo_almoxarifado,"
               " tara_embalagem, tara_caixa, data_etiqueta, usuario_criacao, data_criacao,"
               " id_idioma, data_impressa, sexo, origem, nome_terminal, id_tabela_pcp,"
               " id_item_tabela_pcp, id_parametro_lote, id_linha_producao, codigo_sif,"
               " utiliza_processo_producao, peso_recipiente, qtde_vara, tara_total_vara,"
               " id_ordem_venda, data_abate)"
               " SELECT %1 + c.j, %2 || %3, %4, %5, c.gramas / 1000.0, %6, %7, %8, c.pecas, '1',"
               "        0.450, 0, 0, 0, 0, 1, 0, %9, 0.450, 0.450, %10, 'TORVA', %10, 14, %4,"
               "        'M', 'P', 'DEMO', %11 + c.li, (%11 + c.li) * 10 + c.pi + 1, 1, %12,"
               "        %13, 0, 0, 0, 0, %14, %15"
               "   FROM %16")
        .arg(n(k.lotEntry), pad(n(k.boxNumber) + QStringLiteral(" + c.j"), 8),
             caseOfLine(QStringLiteral("c.li"),
                        [this](int l) {
                            return text(QStringLiteral("%1").arg(m_plant.lines[l].factoryCode,
                                                                 3, 10, QLatin1Char('0')));
                        }),
             dayStart(k.day.date),
             caseOfProduct(QStringLiteral("c.pi"),
                           [this](int i) { return n(m_plant.products[i].sequence); }),
             n(m_plant.productionMovement), species,
             caseOfProduct(QStringLiteral("c.pi"),
                           [this, &k](int i) {
                               return dayStart(k.day.date, m_plant.products[i].validityDays);
                           }),
             caseOfLine(QStringLiteral("c.li"),
                        [this](int l) {
                            // HistoryPlant::read() turned a missing storage into 0; here it
                            // becomes NULL again.
                            const qint64 storage = m_plant.lines[l].storage;
                            return storage > 0 ? n(storage) : QStringLiteral("NULL");
                        }),
             boxTime(k, QStringLiteral("c.j")), n(k.order),
             caseOfLine(QStringLiteral("c.li"), [this](int l) { return n(m_plant.lines[l].id); }),
             text(m_plant.inspectionNumber),
             caseOfProduct(QStringLiteral("c.pi"),
                           [this](int i) {
                               const qint64 ov = m_plant.products[i].salesOrder;
                               return ov > 0 ? n(ov) : QStringLiteral("NULL");
                           }),
             dayStart(k.day.date, -2), boxes(k));
}

// Fills a code up to nine characters with zeros; a longer one stays whole.
QString HistoryStatements::productCode(const QString &index) const
{
    return caseOfProduct(index, [this](int i) {
        return text(m_plant.products[i].code.rightJustified(9, QLatin1Char('0')));
    });
}

// The second key of each box's pair of log rows, one past its refusal; where a box was not
// refused, the first key stays unused. The reading has the gross grams, the lot entry the net
// weight.
QString HistoryStatements::records(const DayKeys &k) const
{
    return QStringLiteral(
               "INSERT INTO torva_pcp.producao_automatica (id_producao_automatica,"
               " id_linha_producao, id_pre_etiqueta, id_lote_entrada, data_producao,"
               " data_criacao, usuario_criacao, string_plc, mensagem_erro, id_tabela_pcp,"
               " origem_automatica)"
               " SELECT %1 + 2 * c.j + 1, %2, %3 + c.j, %4 + c.j, %5, %6, 'TORVA', %7, %8,"
               "        %9 + c.li, 1"
               "   FROM %10")
        .arg(n(k.logRow),
             caseOfLine(QStringLiteral("c.li"), [this](int l) { return n(m_plant.lines[l].id); }),
             n(k.preLabel), n(k.lotEntry), dayStart(k.day.date), boxTime(k, QStringLiteral("c.j")),
             reading(productCode(QStringLiteral("c.pi")), n(k.preLabel) + QStringLiteral(" + c.j"),
                     QStringLiteral("c.pecas"), QStringLiteral("c.gramas + ") + n(TareGrams)),
             text(ErroEstacao::GeradoLoteEntrada), n(k.order), boxes(k));
}

// The refusal mix of a plant, per hundred refusals: over and under weight, no weight, a box
// read again after it was recorded, an unknown pre-label, no pre-label read, a reading of the
// wrong length. Each refused box is put back and recorded.
QString HistoryStatements::refusals(const DayKeys &k) const
{
    const QString pre = n(k.preLabel) + QStringLiteral(" + r.j");
    // Over weight means 30 500 to 35 499 g net and under weight 2000 to 4499 g, outside the 5 to
    // 30 kg that items() writes. The tare is added to every kind, so minus the tare comes out as
    // 0. A box of 20 300 g with kind 10 becomes 30 800 and reads 31 250.
    const QString grams = QStringLiteral(
                              "CASE WHEN r.kind < 25 THEN 30500 + r.gramas % 5000"
                              "     WHEN r.kind < 45 THEN 2000 + r.gramas % 2500"
                              "     WHEN r.kind < 60 THEN -%1"
                              "     ELSE r.gramas END + %1")
                              .arg(n(TareGrams));
    // 99999 lies far below PreLabelBase, so it is no pre-label of the fill; the kinds 85 to 92
    // read ten zeros.
    const QString preRead = QStringLiteral("CASE WHEN r.kind < 75 THEN %1"
                                           "     WHEN r.kind < 85 THEN 99999 ELSE 0 END")
                                .arg(pre);
    const QString code = productCode(QStringLiteral("r.pi"));
    // Stops after the pieces, without the weight: 24 characters for a nine-character code.
    const QString readerText = QStringLiteral("%1 || %2 || 'R10' || %3")
                                   .arg(code, pad(pre, 10), pad(QStringLiteral("r.pecas"), 2));
    // The bounds of kind return in the weight, the pre-label and the INSERT below and have to move
    // together. Of a hundred refusals they give 25 over weight, 20 under, 15 without weight, 15
    // read again, 10 unknown, 8 unread and 7 of the wrong length.
    const QString message =
        QStringLiteral("CASE WHEN r.kind < 25 THEN %1 WHEN r.kind < 45 THEN %2"
                       "     WHEN r.kind < 60 THEN %3 WHEN r.kind < 75 THEN %4"
                       "     WHEN r.kind < 85 THEN %5 WHEN r.kind < 93 THEN %6"
                       "     ELSE %7 || ': ' || %8 END")
            .arg(text(ErroEstacao::ERROR_0009), text(ErroEstacao::ERROR_0008),
                 text(ErroEstacao::ERROR_0002), text(ErroEstacao::ERROR_0005),
                 text(ErroEstacao::ERROR_0004), text(ErroEstacao::ERROR_0001),
                 text(ErroEstacao::ERROR_0019), readerText);
    const QString at = QStringLiteral("%1 + r.j * %2").arg(n(ShiftStartMs), n(k.spacingMs));
    // A refusal comes two seconds before the box's record, but a second reading, kind 60 to 74,
    // two seconds after it. Only kinds below 75 name the pre-label, and only those below 45 the
    // order. The inner select works kind out once, so all columns of a row agree on it.
    return QStringLiteral(
               "INSERT INTO torva_pcp.producao_automatica (id_producao_automatica,"
               " id_linha_producao, id_pre_etiqueta, id_lote_entrada, data_producao,"
               " data_criacao, usuario_criacao, string_plc, mensagem_erro, id_tabela_pcp,"
               " origem_automatica)"
               " SELECT %1 + 2 * r.j, %2, CASE WHEN r.kind < 75 THEN %3 END, NULL,"
               "        CASE WHEN r.kind < 45 THEN %4 END,"
               "        CASE WHEN r.kind >= 60 AND r.kind < 75 THEN %5 ELSE %6 END, 'TORVA',"
               "        CASE WHEN r.kind >= 93 THEN %7 ELSE %8 END, %9,"
               "        CASE WHEN r.kind < 45 THEN %10 + r.li END, 1"
               "   FROM (SELECT c.j, c.li, c.pi, c.gramas, c.pecas, %11 kind"
               "           FROM %12"
               "          WHERE %13 < %14) r")
        .arg(n(k.logRow),
             caseOfLine(QStringLiteral("r.li"), [this](int l) { return n(m_plant.lines[l].id); }),
             pre, dayStart(k.day.date), timeAt(k.day.date, at + QStringLiteral(" + 2000")),
             timeAt(k.day.date, at + QStringLiteral(" - 2000")), text(ErroEstacao::LeituraZerada),
             reading(code, preRead, QStringLiteral("r.pecas"), grams), message, n(k.order),
             refusalKind(QStringLiteral("c.x")), boxes(k), refusedPick(QStringLiteral("c.x")),
             n(RefusedPerThousand));
}

// One row for each sample and no record to follow, as a sample gets no lot entry. The keys start
// behind the pairs of all the fill's boxes.
QString HistoryStatements::sampleRefusals(const DayKeys &k) const
{
    const HistoryPlant::Product &p = m_plant.products[m_plant.lotProduct];
    return QStringLiteral(
               "INSERT INTO torva_pcp.producao_automatica (id_producao_automatica,"
               " id_linha_producao, id_pre_etiqueta, id_lote_entrada, data_producao,"
               " data_criacao, usuario_criacao, string_plc, mensagem_erro, id_tabela_pcp,"
               " origem_automatica)"
               " SELECT %1 + sa.j, %2, %3 + sa.j, NULL, %4, %5, 'TORVA', %6, %7, %8 + sa.li, 1"
               "   FROM %9")
        .arg(n(k.sampleLogRow),
             caseOfLine(QStringLiteral("sa.li"),
                        [this](int l) { return n(m_plant.lines[l].id); }),
             n(k.samplePreLabel), dayStart(k.day.date),
             timeAt(k.day.date, QStringLiteral("%1 + sa.jj * %2 - 1000")
                                    .arg(n(ShiftStartMs), n(k.spacingMs))),
             reading(text(p.code.rightJustified(9, QLatin1Char('0'))),
                     n(k.samplePreLabel) + QStringLiteral(" + sa.j"), QStringLiteral("5"),
                     n(qRound64(p.netKg * 1000) + TareGrams)),
             text(ErroEstacao::ERROR_0020), n(k.order), samples(k));
}

// One lot a day, keyed by the day's index, so that carcasses() and deboning() can name it without
// a query.
QString HistoryStatements::slaughterLot(const DayKeys &k) const
{
    return QStringLiteral("INSERT INTO torva_pec.lote_abate (id_lote_abate,"
                          " id_ordem_compra_gado, data, sequencia, numero_lote, integral,"
                          " situacao_lote, rastreado, habilitado_ue, qtde_graxa_boi,"
                          " qtde_graxa_vaca)"
                          " VALUES (%1, %2, %3, 1, %1, 1, 'F', 1, 1, 0, 0)")
        .arg(n(m_keys.slaughterLot + k.index), n(m_plant.cattlePurchase),
             dayStart(k.day.date));
}

// Carcass numbers start again each day: row 41 has 83 and 84, at 121 and 120 kg. The space after
// the remainder sign is needed, as arg() would read a percent sign directly before 40 as a place
// marker.
QString HistoryStatements::carcasses(const DayKeys &k) const
{
    return QStringLiteral(
               "INSERT INTO torva_pec.carcaca_pesagem (id_carcaca_pesagem,"
               " id_classificacao_pesagem, carcaca1, carcaca2, peso1, peso2,"
               " id_qualidade_carcaca, id_tipificacao_gado, id_lote_abate, id_especie_gado,"
               " id_tipificacao_carcaca, id_endereco_almoxarifado, origem, modificado, tara,"
               " nome_terminal)"
               " SELECT %1 + g.j, 1, 2 * g.j + 1, 2 * g.j + 2, 120 + g.j % 40,"
               "        119 + g.j % 40, 1, 1, %2, 1, 1, 100, 'B', 0, 0.600, 'DEMO'"
               "   FROM %3")
        .arg(n(k.carcass), n(m_keys.slaughterLot + k.index), numbers(n(k.carcasses)));
}

// Heads entering each of the day's orders, in three weighings.
QString HistoryStatements::deboning(const DayKeys &k) const
{
    // Row g.j belongs to line g.j / 3 and is its weighing g.j % 3. The three bring 20, 25 and 30
    // heads at 120.5 each, so 2410, 3012.5 and 3615. They start at 18 000 000 ms, five in the
    // morning, a minute apart, an hour ahead of the first box.
    const qint64 lines = m_plant.lines.size();
    // Without a purchase order day() writes no slaughter lot, so there is no key to name.
    const QString slaughterLot = m_plant.cattlePurchase > 0
                                     ? n(m_keys.slaughterLot + k.index)
                                     : QStringLiteral("NULL");
    return QStringLiteral(
               "INSERT INTO torva_pec.pesagem_desossa (id_pesagem_desossa, id_tabela_pcp,"
               " id_lote_abate, sequencial_produto, quantidade, peso, data_pesagem)"
               " SELECT %1 + g.j, %2 + g.j / 3, %3, NULL, 20 + g.j % 3 * 5,"
               "        (20 + g.j % 3 * 5) * 120.5, %4"
               "   FROM %5")
        .arg(n(m_keys.deboning + k.index * lines * 3), n(k.order), slaughterLot,
             timeAt(k.day.date, QStringLiteral("18000000 + g.j * 60000")),
             numbers(n(lines * 3)));
}
