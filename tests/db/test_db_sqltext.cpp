// Parameter parsing and dialect texts: no database needed.
#include "db/Dialect.h"
#include "db/ParamParser.h"
#include "db/SqlLexer.h"
#include "db/SqlValues.h"

#include <QTest>

// Feeds fixed SQL texts to the parser, the splitter, the dialects and the date reader, and
// compares the exact results, so a change of even one space in generated SQL fails here. Most
// tests are pairs: the _data method fills a table and the method of the same name runs once for
// each row. The slots share no state and can run in any order. Dialects are created from their
// kind alone, which is why both backends can be checked in one run.
class TestDbSqlText : public QObject
{
    Q_OBJECT
private slots:
    // positional is the text with a ? for each parameter, occurrences names them in the order of
    // those marks, and names lists each distinct one once. Binding by position needs the first two
    // to agree in number and order.
    void parameters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("positional");
        QTest::addColumn<QStringList>("occurrences");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << "select * from t where a = :a and b = :B"
                               << "select * from t where a = ? and b = ?"
                               << QStringList{"a", "B"} << QStringList{"a", "B"};
        // Names match in any letter case and keep the first spelling: three marks and three
        // occurrences, but the single name Id.
        QTest::newRow("repeated, any case")
            << "select :Id, :ID, :id" << "select ?, ?, ?" << QStringList{"Id", "ID", "id"}
            << QStringList{"Id"};
        // The doubled quote in 'it''s :z' does not end the text, so :z is still inside it and only
        // :w counts.
        QTest::newRow("quoted texts") << "select ':x', \":y\", 'it''s :z', :w"
                                      << "select ':x', \":y\", 'it''s :z', ?"
                                      << QStringList{"w"} << QStringList{"w"};
        // A double colon is a cast and must be taken as a whole, or date would be read as a
        // parameter.
        QTest::newRow("casts") << "select :a::date, x::text" << "select ?::date, x::text"
                               << QStringList{"a"} << QStringList{"a"};
        QTest::newRow("comments") << "select 1 -- :no\n/* :nor */ , :yes"
                                  << "select 1 -- :no\n/* :nor */ , ?" << QStringList{"yes"}
                                  << QStringList{"yes"};
        // The colon of := has no name after it and stays as it is; the ones in the time are
        // protected by their quotes.
        QTest::newRow("assignment and time text")
            << "x := 1; select '10:30:00', :p_1" << "x := 1; select '10:30:00', ?"
            << QStringList{"p_1"} << QStringList{"p_1"};
        // Everything between the $$ marks is passed on untouched, including :inside, and parsing
        // resumes after the closing mark.
        QTest::newRow("dollar body") << "do $$ begin :inside; end $$; select :after"
                                     << "do $$ begin :inside; end $$; select ?"
                                     << QStringList{"after"} << QStringList{"after"};
        QTest::newRow("positional names") << "select a from t where k = :1 or j = :2"
                                          << "select a from t where k = ? or j = ?"
                                          << QStringList{"1", "2"} << QStringList{"1", "2"};
        // A quote that is never closed runs to the end of the text: nothing is replaced and the
        // parser reports no parameters.
        QTest::newRow("unterminated quote") << "select ':a" << "select ':a" << QStringList{}
                                            << QStringList{};
        // In an E text a backslash escapes the next character. In E'it\'s :x' the middle quote is
        // therefore content, while in e'\\' the second backslash is the escaped one and the quote
        // after it closes the text.
        QTest::newRow("escape string") << "select E'it\\'s :x', e'\\\\', :y"
                                       << "select E'it\\'s :x', e'\\\\', ?"
                                       << QStringList{"y"} << QStringList{"y"};
        QTest::newRow("word ending in e before a quote") << "select type':x'"
                                                         << "select type':x'" << QStringList{}
                                                         << QStringList{};
        // A colon within brackets separates slice bounds, so [:n:3] comes out unchanged and n is
        // in neither list; k, outside the brackets, still is.
        QTest::newRow("array slice") << "select arr[1:2], arr[:n:3] from t where k = :k"
                                     << "select arr[1:2], arr[:n:3] from t where k = ?"
                                     << QStringList{"k"} << QStringList{"k"};
        QTest::newRow("cast after a parameter") << "select :a::numeric::text"
                                                << "select ?::numeric::text" << QStringList{"a"}
                                                << QStringList{"a"};
    }
    void parameters()
    {
        QFETCH(QString, sql);
        QFETCH(QString, positional);
        QFETCH(QStringList, occurrences);
        QFETCH(QStringList, names);
        const ParsedSql p = ParamParser::parse(sql);
        QCOMPARE(p.positional, positional);
        QCOMPARE(p.occurrences, occurrences);
        QCOMPARE(p.names, names);
    }

    // Parameters standing alone in Oracle-style polymorphic calls, and what else in the call
    // gives the server a type: what decides their type on PostgreSQL.
    void polymorphicCalls()
    {
        const ParsedSql p = ParamParser::parse(
            "select nvl(:a, 'x'), oracle.decode(upper(:b), :c, :r, 2), nvl(:d, 0),"
            " decode(col, :e, 'y', :f), nvl(:g || 'x', NULL), nvl2(:h, 1.5, :i), (:j)");
        // One entry per occurrence: the index of its polymorphic call, or -1. :b sits inside
        // upper() and :g in an expression, so neither stands alone; :r and :f are a result and a
        // default of decode, not values it compares; :j is in bare parentheses. :h and :i share
        // call 4.
        QCOMPARE(p.calls, (QList<int>{0, -1, 1, -1, 2, 3, -1, -1, 4, 4, -1}));
        // Six polymorphic calls are written but five are kept: nvl(:g || 'x', NULL) has no
        // parameter standing alone.
        QCOMPARE(p.polymorphicCalls.size(), 5);
        // A quoted 'x' gives no type by itself, unlike the upper() call or the column in the calls
        // marked typed. A number literal is reported through numberType instead: 0 gives integer
        // and 1.5 gives numeric.
        QCOMPARE(p.polymorphicCalls[0].typed, false);  // nvl(:a, 'x')
        QCOMPARE(p.polymorphicCalls[1].typed, true);   // decode(upper(:b), :c, ...)
        QCOMPARE(p.polymorphicCalls[2].numberType, QString("integer")); // nvl(:d, 0)
        QCOMPARE(p.polymorphicCalls[3].typed, true);   // decode(col, :e, 'y', :f)
        QCOMPARE(p.polymorphicCalls[4].numberType, QString("numeric")); // nvl2(:h, 1.5, :i)
    }

    void statementSplitting_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("plain") << "select 1; select 2;" << QStringList{"select 1", "select 2"};
        // Only the semicolon after "from t" separates. Those in the quoted text, the escape text,
        // the quoted identifier and both comments do not, and the comments stay with the statement
        // that follows them.
        QTest::newRow("semicolons inside")
            << "select ';', E'\\';', \";\" from t; -- a;b\n/* c; */ select 2"
            << QStringList{"select ';', E'\\';', \";\" from t", "-- a;b\n/* c; */ select 2"};
        QTest::newRow("dollar body") << "do $f$ begin x; y; end $f$; select 3"
                                     << QStringList{"do $f$ begin x; y; end $f$", "select 3"};
        // A piece with nothing but comments or spaces is dropped, so no empty statement reaches
        // the caller.
        QTest::newRow("comment-only pieces") << "select 1; -- end\n;  ;"
                                             << QStringList{"select 1"};
    }
    void statementSplitting()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(SqlLexer::splitStatements(script), statements);
    }

    void blankStatements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("blank");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("comment only") << "/* inserido para permitir inserir */" << true;
        // The line comment ends at the line break, so the semicolon is outside it; a lone
        // separator also counts as blank.
        QTest::newRow("line comment") << "  -- nothing\n ;" << true;
        QTest::newRow("statement") << "/* c */ delete from t" << false;
    }
    void blankStatements()
    {
        QFETCH(QString, sql);
        QFETCH(bool, blank);
        QCOMPARE(ParamParser::isBlank(sql), blank);
    }

    void routineNames_data()
    {
        QTest::addColumn<QString>("oracle");
        QTest::addColumn<QString>("postgres");
        QTest::addColumn<QString>("sqlite");
        // Names become lower case. PostgreSQL keeps the first part as the schema and joins the
        // rest with underscores; SQLite joins all the parts, since its functions have no schema.
        QTest::newRow("package") << "TORVA.PKG_TORVA.SET_EMPRESA" << "torva.pkg_torva_set_empresa"
                                 << "torva_pkg_torva_set_empresa";
        QTest::newRow("two parts") << "TORVA.SET_NLS_PARAMETERS" << "torva.set_nls_parameters"
                                   << "torva_set_nls_parameters";
    }
    void routineNames()
    {
        QFETCH(QString, oracle);
        QFETCH(QString, postgres);
        QFETCH(QString, sqlite);
        const auto pg = Dialect::create(Dialect::Kind::PostgreSQL);
        const auto lite = Dialect::create(Dialect::Kind::SQLite);
        QCOMPARE(pg->routineName(oracle), postgres);
        QCOMPARE(lite->routineName(oracle), sqlite);
    }

    void dialectTexts()
    {
        const auto pg = Dialect::create(Dialect::Kind::PostgreSQL);
        const auto lite = Dialect::create(Dialect::Kind::SQLite);
        QCOMPARE(pg->callSql("TORVA.PKG_TORVA.SET_EMPRESA", {"empresa"}),
                 "SELECT torva.pkg_torva_set_empresa(:empresa)");
        // Arguments may be given with or without the colon: "a" gains one and ":b" does not get a
        // second.
        QCOMPARE(lite->callSql("TORVA.PKG_X.Y", {"a", ":b"}), "SELECT torva_pkg_x_y(:a, :b)");
        QCOMPARE(pg->nextValueSql("TORVA_PCP.SEQ_LOTE_ENTRADA"),
                 "SELECT nextval('torva_pcp.seq_lote_entrada')");
        // SQLite has no built-in nextval, so this text needs a function of that name registered on
        // the connection.
        QCOMPARE(lite->nextValueSql("TORVA_PCP.SEQ_LOTE_ENTRADA"),
                 "SELECT nextval('torva_pcp.seq_lote_entrada')");
        // A half-open range takes in the whole day at any precision: for 2024-03-09 it accepts
        // 23:59:59.999 and refuses midnight of the 10th. The column itself stays outside any
        // function, so an index on it can be used.
        QCOMPARE(pg->onDay("a", ":d"), "(a >= CAST(:d AS date) AND a < (CAST(:d AS date) + 1))");
        QCOMPARE(lite->onDay("a", ":d"), "(a >= date(:d) AND a < date(:d, '+1 day'))");
        QCOMPARE(lite->stringLiteral("O'Brien"), "'O''Brien'");
        const QDateTime dt(QDate(2024, 3, 9), QTime(7, 5, 3, 120));
        // Each part is padded with zeros, and milliseconds have three digits. SQLite gets plain
        // text because it has no date-time type; PostgreSQL gets the same text with the type in
        // front.
        QCOMPARE(lite->dateLiteral(dt), "'2024-03-09 07:05:03.120'");
        QCOMPARE(pg->dateLiteral(dt), "TIMESTAMP '2024-03-09 07:05:03.120'");
    }

    void isoDateTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: not a date-time
        // A date alone means midnight. 2024 is a leap year, so the 29th is valid here, while the
        // same day in 2023 is refused below.
        QTest::newRow("date") << "2024-02-29" << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
        QTest::newRow("seconds") << "2024-02-29 23:59:58"
                                 << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58));
        QTest::newRow("millis") << "2024-02-29T01:02:03.045"
                                << QDateTime(QDate(2024, 2, 29), QTime(1, 2, 3, 45));
        // Microseconds are cut off, not rounded: .045678 gives 45 ms, where rounding would give
        // 46.
        QTest::newRow("micros") << "2024-02-29 01:02:03.045678"
                                << QDateTime(QDate(2024, 2, 29), QTime(1, 2, 3, 45));
        QTest::newRow("bad day") << "2023-02-29" << QDateTime();
        // Its first ten characters form a valid date, 0001-02-03; the leftover -04 must make the
        // whole text fail.
        QTest::newRow("code") << "0001-02-03-04" << QDateTime();
        QTest::newRow("text") << "abcd-ef-gh" << QDateTime();
    }
    void isoDateTimes()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QDateTime got;
        // The validity of the expected value doubles as the expected return. got is compared only
        // on success, so nothing is assumed about it after a failure.
        QCOMPARE(SqlValues::parseIsoDateTime(text, got), expected.isValid());
        if (expected.isValid())
            QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TestDbSqlText)
#include "test_db_sqltext.moc"
