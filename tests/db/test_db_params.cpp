// Parameter values on both backends: typed where the server needs a type, never able to
// change the statement, refused when they cannot be stored.
#include "DbTestHelpers.h"
#include "db/SqlValues.h"
#include "host/serverobjects/ServerObjects.h"

#include <QTest>
#include <cmath>

namespace {

// Sends values of many types as parameters through Query and checks that the same statement gives
// the same answer whichever backend the test database runs on. One data-driven slot covers
// functions, nulls and comparisons with typed columns; the others store awkward text and
// non-finite numbers and read the table back. The Oracle-style functions have to be in place
// before those statements run, which the setup takes care of. Stamp carries 250 milliseconds so
// that a value cut to whole seconds on its way would no longer match.
const QDateTime Stamp(QDate(2024, 3, 5), QTime(14, 30, 15, 250));

} // namespace

// The slots share two tables: tipos holds one row that is only read, while texto is emptied by
// each slot before it writes, so their order does not matter.
class TestDbParams : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    Database &db() { return m_db->database(); }

    // Chooses whether PostgreSQL reads a backslash in a plain quoted literal as itself (on) or as
    // an escape (off). The setting lasts for the session, so whoever turns it off must turn it on
    // again. On SQLite this does nothing.
    void setStandardStrings(bool on)
    {
        if (db().dialect().isPostgreSQL())
            execAll(db(), {QStringLiteral("SET standard_conforming_strings = %1")
                               .arg(on ? "on" : "off")});
    }

private slots:
    void initTestCase()
    {
        // Oracle-style functions: registered SQLite functions, orafce on PostgreSQL.
        ServerObjects::registerSqliteFunctions();
        m_db = TestDatabase::create(QStringLiteral("dbparams"));
        if (!m_db)
            return;
        if (db().dialect().isPostgreSQL()) {
            TORVA_VERIFY_DB(execAll(db(), {"CREATE EXTENSION IF NOT EXISTS orafce"}));
            // A QSqlDatabase is a handle, so this copy still refers to the connection the tests
            // use, and what is set up through it holds for them. The extension is created first.
            QSqlDatabase c = db().connection();
            ServerObjects::setUpConnection(c);
        }
        TORVA_VERIFY_DB(execAll(db(), {
            "CREATE TABLE tipos (n NUMERIC(10,2), i INTEGER, s VARCHAR(20), d TIMESTAMP, "
            "dd DATE)",
            "INSERT INTO tipos VALUES (2.5, 7, 'abc', '2024-03-05 14:30:15.250', "
            "'2024-03-05')",
            "CREATE TABLE texto (s VARCHAR(80), n NUMERIC(10,2))",
        }));
    }
    void cleanupTestCase() { m_db.reset(); }

    // One statement, one parameter ":p", the value it gives.
    void parameterBehavesAlike_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        // A null without any type, as opposed to the null of type double used in some rows: the
        // first tells the server nothing about what the parameter is.
        const QVariant null;
        QTest::newRow("to_char of a date-time")
            << "SELECT to_char(:p, 'DD/MM/YYYY') AS r" << QVariant(Stamp) << QVariant("05/03/2024");
        QTest::newRow("to_char of a date")
            << "SELECT to_char(:p, 'DD/MM/YYYY') AS r" << QVariant(QDate(2024, 3, 5))
            << QVariant("05/03/2024");
        QTest::newRow("nvl of text") << "SELECT nvl(:p, 'x') AS r" << QVariant("abc")
                                     << QVariant("abc");
        QTest::newRow("nvl of null") << "SELECT nvl(:p, 'x') AS r" << null << QVariant("x");
        QTest::newRow("nvl of a number") << "SELECT nvl(:p, 0) AS r" << QVariant(5)
                                         << QVariant(5);
        // The null carries a numeric type here, and the default 0 must still come through.
        QTest::newRow("nvl of a null number")
            << "SELECT nvl(:p, 0) AS r" << QVariant(QMetaType(QMetaType::Double)) << QVariant(0);
        QTest::newRow("nvl of null, number default") << "SELECT nvl(:p, 0) AS r" << null
                                                     << QVariant(0);
        // The default is a column, so the result has to fit the type of s, and the null gives way
        // to the stored abc.
        QTest::newRow("nvl of null, column default")
            << "SELECT nvl(:p, s) AS r FROM tipos" << null << QVariant("abc");
        QTest::newRow("nvl of text, column default")
            << "SELECT nvl(:p, s) AS r FROM tipos" << QVariant("xyz") << QVariant("xyz");
        // Neither the function nor the NULL beside it says what :p is; the type can come just from
        // the value itself.
        QTest::newRow("nvl of a date-time")
            << "SELECT to_char(nvl(:p, NULL), 'DD/MM/YYYY') AS r" << QVariant(Stamp)
            << QVariant("05/03/2024");
        QTest::newRow("decode of text, match")
            << "SELECT decode(:p, 'A', 'um', 'outro') AS r" << QVariant("A") << QVariant("um");
        QTest::newRow("decode of text, no match")
            << "SELECT decode(:p, 'A', 'um', 'outro') AS r" << QVariant("B")
            << QVariant("outro");
        // A null matches none of the listed values, so decode falls through to its last argument.
        QTest::newRow("decode of null") << "SELECT decode(:p, 'A', 'um', 'outro') AS r" << null
                                        << QVariant("outro");
        QTest::newRow("decode of a null number")
            << "SELECT decode(:p, 1, 'um', 'outro') AS r" << QVariant(QMetaType(QMetaType::Double))
            << QVariant("outro");
        QTest::newRow("decode of a number")
            << "SELECT decode(:p, 1, 'um', 'outro') AS r" << QVariant(1) << QVariant("um");
        QTest::newRow("coalesce of null") << "SELECT coalesce(:p, 'x') AS r" << null
                                          << QVariant("x");
        QTest::newRow("coalesce of text") << "SELECT coalesce(:p, 'x') AS r" << QVariant("y")
                                          << QVariant("y");
        // The value goes out as a date without a time and is expected back as a date-time at
        // midnight.
        QTest::newRow("a date comes back as a date-time")
            << "SELECT :p AS r" << QVariant(QDate(2024, 3, 5))
            << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QTest::newRow("a date-time comes back whole") << "SELECT :p AS r" << QVariant(Stamp)
                                                      << QVariant(Stamp);
        QTest::newRow("null test") << "SELECT CASE WHEN :p IS NULL THEN 1 ELSE 0 END AS r"
                                   << null << QVariant(1);
        // Against columns of each type.
        const QString count = "SELECT count(*) AS r FROM tipos WHERE ";
        QTest::newRow("numeric = double") << count + "n = :p" << QVariant(2.5) << QVariant(1);
        QTest::newRow("integer = integer") << count + "i = :p" << QVariant(7) << QVariant(1);
        // A double bound against an integer column must still compare by value: 7.0 finds the row
        // with 7.
        QTest::newRow("integer = double") << count + "i = :p" << QVariant(7.0) << QVariant(1);
        QTest::newRow("varchar = text") << count + "s = :p" << QVariant("abc") << QVariant(1);
        QTest::newRow("timestamp = date-time") << count + "d = :p" << QVariant(Stamp)
                                               << QVariant(1);
        // The date stands for its midnight, so the stored 14:30:15.250 of the same day counts as
        // later.
        QTest::newRow("timestamp >= date") << count + "d >= :p" << QVariant(QDate(2024, 3, 5))
                                           << QVariant(1);
        QTest::newRow("date = date") << count + "dd = :p" << QVariant(QDate(2024, 3, 5))
                                     << QVariant(1);
        // The same rule the other way round: dd counts as midnight and lies before Stamp.
        QTest::newRow("date < date-time") << count + "dd < :p" << QVariant(Stamp) << QVariant(1);
        QTest::newRow("numeric in nvl") << count + "nvl(n, 0) = :p" << QVariant(2.5)
                                        << QVariant(1);
        // The parameter is the value searched for, not the expression tested. For s = abc decode
        // gives 1, so the one row is counted.
        QTest::newRow("varchar in decode")
            << count + "decode(s, :p, 1, 0) = 1" << QVariant("abc") << QVariant(1);
    }
    void parameterBehavesAlike()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        Query q(&db());
        q.setSql(sql);
        q.setParam("p", value);
        TORVA_VERIFY_DB(q.open());
        const QVariant got = q.field(0).value();
        // For date-times the type is checked too, so a text that merely reads like the right
        // moment does not pass.
        if (expected.typeId() == QMetaType::QDateTime)
            QCOMPARE(got.typeId(), int(QMetaType::QDateTime));
        QVERIFY2(SqlValues::sameValue(got, expected),
                 qPrintable(SqlValues::textOf(got) + " <> " + SqlValues::textOf(expected)));
    }

    // Text with quotes and backslashes is stored as it is, whatever the server's string
    // settings; the statement it travels in stays the statement it was.
    void textCannotChangeTheStatement_data()
    {
        QTest::addColumn<bool>("standardStrings");
        QTest::addColumn<QString>("text");
        // The text holds a backslash followed by a quote. Where a backslash escapes, doubling the
        // quote is not enough: the server takes the backslash and first quote as one character and
        // the second quote as the end of the text, and the rest would run as SQL.
        const QString evil = "abc\\'); DROP TABLE texto; --";
        QTest::newRow("backslash quote, standard strings") << true << evil;
        QTest::newRow("backslash quote, backslash escapes") << false << evil;
        // With escapes on, a lone backslash at the end would swallow the closing quote of the
        // literal.
        QTest::newRow("trailing backslash, backslash escapes") << false << "abc\\";
        // The text holds two backslashes in a row; read as an escape they would come back as one,
        // which the comparison would show.
        QTest::newRow("quotes, backslash escapes") << false << "O'Brien ''\\\\' x";
    }
    void textCannotChangeTheStatement()
    {
        QFETCH(bool, standardStrings);
        QFETCH(QString, text);
        TORVA_VERIFY_DB(setStandardStrings(standardStrings));
        // A failed check returns from the slot early, so the setting is restored by a guard and
        // not by a last line.
        const auto restore = qScopeGuard([&] { setStandardStrings(true); });
        TORVA_VERIFY_DB(execAll(db(), {"DELETE FROM texto"}));
        Query ins(&db());
        ins.setSql("INSERT INTO texto (s) VALUES (:s)");
        ins.setParam("s", text);
        TORVA_VERIFY_DB(ins.execSQL());
        QCOMPARE(scalar(db(), "SELECT s FROM texto").toString(), text);
        // Literals the framework writes itself (filters) are just as safe.
        const QString literal = db().dialect().stringLiteral(text);
        // The literal is tried twice under the same server setting: compared with the stored text,
        // then read back by itself.
        QCOMPARE(scalar(db(), "SELECT count(*) FROM texto WHERE s = " + literal).toInt(), 1);
        QCOMPARE(scalar(db(), "SELECT " + literal).toString(), text);
    }

    void nonFiniteNumbersAreRefused_data()
    {
        QTest::addColumn<double>("number");
        QTest::newRow("NaN") << std::nan("");
        // HUGE_VAL is positive infinity for a double.
        QTest::newRow("infinity") << HUGE_VAL;
        QTest::newRow("minus infinity") << -HUGE_VAL;
    }
    void nonFiniteNumbersAreRefused()
    {
        QFETCH(double, number);
        TORVA_VERIFY_DB(execAll(db(), {"DELETE FROM texto"}));
        Query ins(&db());
        ins.setSql("INSERT INTO texto (s, n) VALUES ('x', :n)");
        ins.setParam("n", number);
        // The backends would not agree on such values: PostgreSQL's NUMERIC can hold NaN, while
        // SQLite stores it as null. The refusal has to come as a DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, ins.execSQL());
        // The table was emptied above, so a count of 0 proves that no row was written, not even
        // one with a null.
        QCOMPARE(scalar(db(), "SELECT count(*) FROM texto").toInt(), 0);
    }
};

QTEST_MAIN(TestDbParams)
#include "test_db_params.moc"
