// Rows fetched into a dataset come back exactly as the driver gave them, however they are
// kept: types, nulls against empty text, columns whose values change type, many rows.
#include "DbTestHelpers.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Opens datasets and compares their cells with an independent source: the same SELECT run through
// a plain QSqlQuery, a list of typed values, or a formula on the row number. The first two tests
// use small tables, where type and null handling matter. The last generates its rows in SQL, then
// edits, deletes and cancels under cached updates to see that row positions and old values stay in
// step.
constexpr int ManyRows = 70000; // past several null-bitmap words and the large-array size

// Numbers are compared as a group because the dataset may hold a different numeric type than the
// driver returns; the values themselves are compared as text.
bool isNumber(const QVariant &v)
{
    return v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong
           || v.typeId() == QMetaType::Double;
}

QString manyRowsSql()
{
    // Only %1 is replaced by arg(); the modulo signs are followed by a space and so are left
    // alone. Row i = 35 has both a NULL txt (35 is a multiple of 7) and an empty marca (a multiple
    // of 5).
    return QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
               "SELECT i, CASE WHEN i % 7 = 0 THEN NULL ELSE 'caixa ' || i END AS txt, "
               "i * 0.5 AS metade, CASE WHEN i % 5 = 0 THEN '' ELSE 'x' END AS marca "
               "FROM n ORDER BY i")
        .arg(ManyRows);
}

} // namespace

class TestDbRows : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    Database &db() { return m_db->database(); }

private slots:
    void initTestCase()
    {
        m_db = TestDatabase::create(QStringLiteral("dbrows"));
        if (!m_db)
            return;
        // Both dates are days on which European clocks changed in 2024, when a local hour can be
        // skipped or repeated, so a careless zone conversion may show up as a shifted time.
        TORVA_VERIFY_DB(execAll(db(), {
            "CREATE TABLE lote (id INTEGER, nome VARCHAR(20), peso DOUBLE PRECISION, "
            "criado TIMESTAMP)",
            "INSERT INTO lote VALUES (1, '', 1.5, '2024-03-31 00:30:00')",
            "INSERT INTO lote VALUES (2, NULL, NULL, NULL)",
            "INSERT INTO lote VALUES (3, 'três', -0.25, '2024-10-27 01:30:00.250')",
            "INSERT INTO lote VALUES (4, 'quatro', 0, '2024-10-27 01:30:00.250')",
        }));
    }
    void cleanupTestCase() { m_db.reset(); }

    // Every cell as the driver's own query gives it, with the dataset's conversions: date
    // text to local date-times, timestamps as local wall-clock time.
    void cellsMatchTheDriver()
    {
        Query q(&db());
        q.setSql("SELECT id, nome, peso, criado FROM lote ORDER BY id");
        TORVA_VERIFY_DB(q.open());
        QSqlQuery plain(db().connection());
        // Has to come before exec. It asks the driver for doubles where it might otherwise hand
        // over numbers as text.
        plain.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        QVERIFY(plain.exec("SELECT id, nome, peso, criado FROM lote ORDER BY id"));
        int row = 0;
        // The dataset and the plain query advance together; ORDER BY id is what makes their rows
        // pair up.
        for (q.first(); !q.eof(); q.next(), ++row) {
            QVERIFY(plain.next());
            for (int i = 0; i < 4; ++i) {
                const QVariant mine = q.field(i).value();
                const QVariant theirs = plain.value(i);
                if (theirs.isNull()) {
                    // A null must come back as an invalid QVariant, not as an empty value of some
                    // type.
                    QVERIFY2(!mine.isValid(), qPrintable(QString("%1/%2").arg(row).arg(i)));
                    continue;
                }
                if (i == 3) {
                    // A driver's date-time is rebuilt from its date and time alone, which drops
                    // its zone and reads the clock time as local. Text such as '2024-10-27
                    // 01:30:00.250' gets a T in place of the space and is parsed as ISO.
                    const QDateTime expected =
                        theirs.typeId() == QMetaType::QDateTime
                            ? QDateTime(theirs.toDateTime().date(), theirs.toDateTime().time())
                            : QDateTime::fromString(theirs.toString().replace(' ', 'T'),
                                                    Qt::ISODateWithMs);
                    QVERIFY(expected.isValid());
                    QCOMPARE(mine.typeId(), int(QMetaType::QDateTime));
                    QCOMPARE(mine.toDateTime().timeSpec(), Qt::LocalTime);
                    QCOMPARE(mine.toDateTime(), expected);
                    // QDateTime equality compares instants, so the clock time is checked
                    // separately.
                    QCOMPARE(mine.toDateTime().time(), expected.time());
                    continue;
                }
                QCOMPARE(mine.toString(), theirs.toString());
                // QString treats null and empty text as equal, so the line above can't tell them
                // apart; the '' in row 1 depends on this check.
                QCOMPARE(mine.toString().isNull(), theirs.toString().isNull());
                // The text 1.5 and the number 1.5 look the same to toString(); this catches a
                // number kept as text.
                QCOMPARE(isNumber(mine), isNumber(theirs));
            }
        }
        QCOMPARE(row, 4);
        // Empty text is a value, not a null.
        q.first();
        QVERIFY(!q.fieldByName("nome").isNull());
        QCOMPARE(q.fieldByName("nome").value(), QVariant(QString("")));
        // cell() takes a row and a column, both from zero, without moving the cursor. A row past
        // the end, such as 9, gives an invalid value.
        QCOMPARE(q.cell(2, 1), QVariant(QString("três")));
        QVERIFY(!q.cell(1, 2).isValid());
        QVERIFY(!q.cell(9, 0).isValid());
    }

    // SQLite keeps any value in any column: a column that changes type midway keeps each
    // value with its own type.
    void columnChangingTypeKeepsEachValue()
    {
        if (TestDatabase::backend() != Dialect::Kind::SQLite)
            QSKIP("only SQLite stores values of several types in one column");
        // INTEGER is only a preference in SQLite: 'dez' stays text and 2.5 stays a real, since
        // neither converts to an integer without loss.
        TORVA_VERIFY_DB(execAll(db(), {
            "CREATE TABLE misto (n INTEGER, v INTEGER)",
            "INSERT INTO misto VALUES (1, 10)", "INSERT INTO misto VALUES (2, 'dez')",
            "INSERT INTO misto VALUES (3, 2.5)", "INSERT INTO misto VALUES (4, NULL)",
            "INSERT INTO misto VALUES (5, '')", "INSERT INTO misto VALUES (6, 11)",
        }));
        Query q(&db());
        q.setSql("SELECT v FROM misto ORDER BY n");
        TORVA_VERIFY_DB(q.open());
        const QVariantList expected = {QVariant(qlonglong(10)), QVariant(QString("dez")),
                                       QVariant(2.5), QVariant(), QVariant(QString("")),
                                       QVariant(qlonglong(11))};
        QCOMPARE(q.recordCount(), int(expected.size()));
        for (int r = 0; r < q.recordCount(); ++r) {
            const QVariant v = q.cell(r, 0);
            // Types are compared first because QVariant can call an int and a qlonglong of the
            // same value equal.
            QCOMPARE(v.typeId(), expected.at(r).typeId());
            QCOMPARE(v, expected.at(r));
        }
    }

    void manyRowsKeepValuesThroughEdits()
    {
        Query q(&db());
        q.setSql(manyRowsSql());
        // Edits and deletes stay pending in the dataset, which is what lets cancelUpdates() undo
        // them; this SELECT has no table to write to.
        q.setCachedUpdates(true);
        TORVA_VERIFY_DB(q.open());
        QCOMPARE(q.recordCount(), ManyRows);
        const auto check = [&q](int row) {
            const int i = row + 1;
            const QVariant txt = q.cell(row, 1);
            if (i % 7 == 0)
                QVERIFY2(!txt.isValid(), qPrintable(QString::number(i)));
            else
                QCOMPARE(txt.toString(), QString("caixa %1").arg(i));
            QCOMPARE(q.cell(row, 0).toLongLong(), qlonglong(i));
            QCOMPARE(q.cell(row, 2).toDouble(), i * 0.5);
            QCOMPARE(q.cell(row, 3).toString(), QString(i % 5 == 0 ? "" : "x"));
            QVERIFY(q.cell(row, 3).isValid());
        };
        // The picks straddle multiples of 64 (63/64 and 127/128) and include null texts: row 6 is
        // i = 7, row 62 is i = 63. The last row, i = 70000, has a null txt and an empty marca.
        for (int row : {0, 6, 62, 63, 64, 65, 127, 128, 34999, ManyRows - 1})
            check(row);

        TORVA_VERIFY_DB(q.moveTo(64));
        q.edit();
        q.fieldByName("txt").setValue("mudada");
        q.post();
        QCOMPARE(q.fieldByName("txt").oldValue().toString(), QString("caixa 65"));
        // Removing row 10 (i = 11) moves later rows up by one: the text edited at row 64 is now at
        // 63, and row 10 holds i = 12.
        TORVA_VERIFY_DB(q.moveTo(10));
        q.deleteRecord();
        QCOMPARE(q.recordCount(), ManyRows - 1);
        QCOMPARE(q.cell(63, 1).toString(), QString("mudada"));
        QCOMPARE(q.cell(10, 0).toLongLong(), qlonglong(12));
        QCOMPARE(q.pendingCount(), 2);
        QVERIFY(q.locate({"i"}, {ManyRows}));
        // 69999 rows remain, so the last one has index 69998: recNo() counts from zero.
        QCOMPARE(q.recNo(), ManyRows - 2);

        q.cancelUpdates();
        QCOMPARE(q.recordCount(), ManyRows);
        // The deleted row, the edited row and its neighbours must be back at their first
        // positions, with 'caixa 65' again at row 64.
        for (int row : {10, 63, 64, 65})
            check(row);
    }
};

QTEST_MAIN(TestDbRows)
#include "test_db_rows.moc"
