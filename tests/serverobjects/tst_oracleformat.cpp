// Pictures, lot numbers, script splitting and demo dates: the parts that need no database.

#include "host/serverobjects/LotNumberFormat.h"
#include "host/serverobjects/OracleFormat.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "host/serverobjects/SqlStatementSplitter.h"

#include <QTest>

// Feeds fixed inputs to the text conversions and compares the results with fixed text, so no slot
// reads the clock or depends on another slot. Qt Test runs a slot once for each row filled in by
// the slot of the same name plus _data, and the test fetches the columns by the names given there,
// so a renamed slot or column must change on both sides. The refusal check has no table because
// its two calls share one expected outcome.
class TestOracleFormat : public QObject
{
    Q_OBJECT
private slots:
    void numberPicture_data();
    void numberPicture();
    void unknownNumberPictureIsRefused();
    void datePicture_data();
    void datePicture();
    void parseDate_data();
    void parseDate();
    void lotNumber_data();
    void lotNumber();
    void splitter_data();
    void splitter();
    void demoDates_data();
    void demoDates();
};

void TestOracleFormat::numberPicture_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("nls");
    QTest::addColumn<QString>("expected");
    // Without FM the width is fixed: seven picture characters plus one place for the sign make
    // eight, so 5 becomes four blanks and 5.00.
    QTest::newRow("sign slot") << 5.0 << "9990.00" << "" << "    5.00";
    QTest::newRow("negative") << -5.0 << "9990.00" << "" << "   -5.00";
    QTest::newRow("leading zero forced") << 0.5 << "990.99" << "" << "   0.50";
    // With 9 in the units place a zero integer part stays blank; the row above has 0 there and
    // prints it. Both results are seven characters wide.
    QTest::newRow("no leading zero") << 0.5 << "999.99" << "" << "    .50";
    QTest::newRow("zero without fraction") << 0.0 << "999" << "" << "   0";
    // The doubles nearest to 2.675 and 1.005 lie just below the half, so rounding the binary value
    // would give 2.67 and 1.00. These two rows demand rounding of the decimal digits.
    QTest::newRow("rounds half up") << 2.675 << "0.00" << "" << " 2.68";
    QTest::newRow("decimal from stored value") << 1.005 << "0.00" << "" << " 1.01";
    // Rounding can add an integer digit: 9.999 becomes 10.00 and must still find its place under
    // the leading 9.
    QTest::newRow("carry") << 9.999 << "90.00" << "" << " 10.00";
    QTest::newRow("groups") << 1234567.891 << "9G999G990D00" << "" << " 1,234,567.89";
    // A group separator with no digit before it turns into a blank, which keeps the width at six:
    // four blanks and 12.
    QTest::newRow("group blank when leading") << 12.0 << "9G999" << "" << "    12";
    QTest::newRow("fill mode") << 1234.5 << "FM999G990D000" << "" << "1,234.500";
    // FM drops trailing zeros under 9 places but not under 0 places, so FM990.99 gives 1.1 while
    // the D000 picture above keeps 1,234.500.
    QTest::newRow("fill trims nines") << 1.1 << "FM990.99" << "" << "1.1";
    QTest::newRow("fill keeps point") << 1.0 << "FM999.99" << "" << "1.";
    QTest::newRow("fill negative") << -3.456 << "FM990.00" << "" << "-3.46";
    // The first NLS character is the decimal mark and the second the group mark. They replace D
    // and G, but not a literal point in the picture, as the third NLS row shows.
    QTest::newRow("nls characters") << 1234.5 << "FM999G990D000"
                                    << "NLS_NUMERIC_CHARACTERS=',.'" << "1.234,500";
    QTest::newRow("nls without quotes") << 1234.5 << "999G990D00"
                                        << "NLS_NUMERIC_CHARACTERS=,." << "   1.234,50";
    QTest::newRow("nls ignores literal point") << 2.5 << "0.00"
                                               << "NLS_NUMERIC_CHARACTERS=',.'" << " 2.50";
    // A number too large for the integer places becomes # in each digit place, never a cut number;
    // sign place and separators stay.
    QTest::newRow("overflow") << 12345.0 << "99" << "" << " ##";
    QTest::newRow("overflow keeps separators") << 123456.0 << "9G999D00" << "" << " #,###.##";
    QTest::newRow("overflow negative") << -123456.0 << "99" << "" << "-##";
    QTest::newRow("box number") << 123.0 << "FM00000000" << "" << "00000123";
}

void TestOracleFormat::numberPicture()
{
    QFETCH(double, value);
    QFETCH(QString, picture);
    QFETCH(QString, nls);
    QFETCH(QString, expected);
    const auto text = OracleFormat::number(value, picture, nls);
    QVERIFY(text.has_value());
    QCOMPARE(*text, expected);
}

void TestOracleFormat::unknownNumberPictureIsRefused()
{
    // An unknown element and a second decimal point both give an empty result instead of partly
    // formatted text.
    QVERIFY(!OracleFormat::number(1, QStringLiteral("99X9")).has_value());
    QVERIFY(!OracleFormat::number(1, QStringLiteral("9.9.9")).has_value());
}

void TestOracleFormat::datePicture_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full") << "DD/MM/YYYY HH24:MI:SS" << "05/03/2024 07:08:09";
    QTest::newRow("short year") << "DD/MM/YY" << "05/03/24";
    QTest::newRow("compact") << "YYYYMMDD" << "20240305";
    QTest::newRow("twelve hours") << "HH:MI AM" << "07:08 AM";
    QTest::newRow("month name") << "DD-MON-YYYY" << "05-MAR-2024";
    // The month name is padded to nine characters, the length of September, so March gets four
    // trailing blanks.
    QTest::newRow("month name case") << "Month" << "March    ";
    QTest::newRow("fill mode") << "FMDD/MM" << "5/03";
    QTest::newRow("quoted text") << "DD \"de\" MM" << "05 de 03";
    // 2024 is a leap year: 31 + 29 + 5 = 65, written with three digits.
    QTest::newRow("day of year") << "DDD" << "065";
}

void TestOracleFormat::datePicture()
{
    QFETCH(QString, picture);
    QFETCH(QString, expected);
    const QDateTime value(QDate(2024, 3, 5), QTime(7, 8, 9));
    QCOMPARE(OracleFormat::dateTime(value, picture), expected);
}

void TestOracleFormat::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("expected"); // empty: refused
    QTest::newRow("date and time") << "15/03/2024 13:45:10" << "DD/MM/YYYY HH24:MI:SS"
                                   << "2024-03-15 13:45:10";
    // Parsing is looser than formatting: one digit is accepted where the picture has two letters.
    QTest::newRow("single digits") << "5/3/2024" << "DD/MM/YYYY" << "2024-03-05 00:00:00";
    QTest::newRow("short year") << "05/01/24" << "DD/MM/YY" << "2024-01-05 00:00:00";
    QTest::newRow("month name") << "05-mar-2024" << "DD-MON-YYYY" << "2024-03-05 00:00:00";
    // AM in the picture stands for either half of the day, so 01:30 PM is read as 13:30.
    QTest::newRow("afternoon") << "15/03/2024 01:30 PM" << "DD/MM/YYYY HH:MI AM"
                               << "2024-03-15 13:30:00";
    QTest::newRow("no such day") << "31/02/2024" << "DD/MM/YYYY" << "";
    QTest::newRow("trailing text") << "15/03/2024x" << "DD/MM/YYYY" << "";
    QTest::newRow("not a date") << "abc" << "DD/MM/YYYY" << "";
}

void TestOracleFormat::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QString, picture);
    QFETCH(QString, expected);
    const auto value = OracleFormat::parseDateTime(text, picture);
    // Refused input has no value to read, so the row ends here, before the result is dereferenced.
    if (expected.isEmpty()) {
        QVERIFY(!value.has_value());
        return;
    }
    QVERIFY(value.has_value());
    QCOMPARE(OracleFormat::stored(*value), expected);
}

void TestOracleFormat::lotNumber_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default") << "" << "240315-007";
    QTest::newRow("product and sequence") << "YYMMDD-PPPPP-SSS" << "240315-00123-007";
    // The number of letters is a minimum width: 123 under PP is written whole, while under PPPPP
    // it becomes 00123.
    QTest::newRow("never cut") << "PP/S" << "123/7";
    QTest::newRow("day of year") << "YYYYDDD.SS" << "2024075.07";
}

void TestOracleFormat::lotNumber()
{
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(LotNumberFormat::format(QDate(2024, 3, 15), QStringLiteral("123"), 7, format),
             expected);
}

void TestOracleFormat::splitter_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("plain") << "SELECT 1; SELECT 2;" << QStringList{"SELECT 1", "SELECT 2"};
    // A doubled quote does not end the literal, and the last statement counts even without a
    // closing semicolon.
    QTest::newRow("quotes") << "INSERT INTO t VALUES ('a;b', 'it''s;'); SELECT \"x;\""
                            << QStringList{"INSERT INTO t VALUES ('a;b', 'it''s;')",
                                           "SELECT \"x;\""};
    // Leading comments stay with the statement after them, but a comment with nothing after it
    // makes no statement.
    QTest::newRow("comments") << "-- one; two\nSELECT 1; /* a; b */ SELECT 2;\n-- end;"
                              << QStringList{"-- one; two\nSELECT 1", "/* a; b */ SELECT 2"};
    QTest::newRow("dollar body") << "CREATE FUNCTION f() AS $fn$ BEGIN x; y; END $fn$; SELECT 3"
                                 << QStringList{"CREATE FUNCTION f() AS $fn$ BEGIN x; y; END $fn$",
                                                "SELECT 3"};
    // Only the tag that opened a body closes it, so the inner $q$ pair and its semicolons remain
    // part of the DO block.
    QTest::newRow("nested dollar tags")
        << "DO $$ BEGIN EXECUTE $q$ a; $q$; END $$;"
        << QStringList{"DO $$ BEGIN EXECUTE $q$ a; $q$; END $$"};
    // $1 must not be taken for a dollar tag, or the semicolon behind it would be swallowed.
    QTest::newRow("positional parameter") << "SELECT $1; SELECT 2"
                                          << QStringList{"SELECT $1", "SELECT 2"};
}

void TestOracleFormat::splitter()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QCOMPARE(SqlStatementSplitter::split(script), statements);
}

void TestOracleFormat::demoDates_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("today") << "VALUES ({{TODAY}})" << "VALUES ('2024-03-15')";
    // The offset is in days and crosses months: 15 March 2024 minus 20 is 24 February, as that
    // February has 29 days.
    QTest::newRow("plus and minus") << "({{TODAY+1}}, {{TODAY-20}})"
                                    << "('2024-03-16', '2024-02-24')";
    QTest::newRow("now") << "({{NOW}})" << "('2024-03-15 13:45:10')";
    // Outside a literal the marker brings its own quotes; inside one it gives the bare date. The
    // doubled quote in between checks that the literal state is still right for the last marker.
    QTest::newRow("inside a literal") << "('{{TODAY}} 06:00:00', 'it''s', {{TODAY}})"
                                      << "('2024-03-15 06:00:00', 'it''s', '2024-03-15')";
    QTest::newRow("untouched") << "SELECT '{{OTHER}}'" << "SELECT '{{OTHER}}'";
}

void TestOracleFormat::demoDates()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    const QDateTime now(QDate(2024, 3, 15), QTime(13, 45, 10));
    QCOMPARE(SchemaInstaller::substituteDates(sql, now), expected);
}

QTEST_GUILESS_MAIN(TestOracleFormat)
#include "tst_oracleformat.moc"
