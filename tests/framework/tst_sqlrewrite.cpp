// The statement rewrites of the framework: title-click sort, search condition and filter lines.

#include "db/Dialect.h"
#include "framework/LibrarySettings.h"
#include "framework/SqlMarkers.h"
#include "framework/filter/FilterBuilder.h"
#include "framework/search/SearchCondition.h"

#include <QTest>

// Lets a Criterio be stored in a QVariant, which is how Qt Test carries the columns of a data
// table. It must stand at global scope, before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Criterio)

class TestSqlRewrite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sortBy_data();
    void sortBy();
    void searchCondition_data();
    void searchCondition();
    void searchKeepsSortLine();
    void filterLines_data();
    void filterLines();
    void filterErrors_data();
    void filterErrors();
    void filterSplitDropsOldFilterKeepsSort();

private:
    // Created from the kind alone, with no connection, so these tests compare text and need no
    // database. The dialect decides details such as how a literal is written.
    std::unique_ptr<Dialect> m_sqlite = Dialect::create(Dialect::Kind::SQLite);
    std::unique_ptr<Dialect> m_pg = Dialect::create(Dialect::Kind::PostgreSQL);
};

void TestSqlRewrite::initTestCase()
{
    // The filter criteria below give dates as day/month/year text, and this setting must be in
    // place before they are parsed. It is shared static state, so it is set once for the whole
    // run.
    LibrarySettings::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
}

// A statement is a list of lines in which two marker comments separate body, filter and sort. Each
// row gives the list before and after a click on a column title.
void TestSqlRewrite::sortBy_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("after");
    // Missing markers are added, the WHERE one too although there is no filter, so later rewrites
    // find both places.
    QTest::newRow("no markers") << QStringList{"SELECT * FROM t"} << "NOME"
                                << QStringList{"SELECT * FROM t", "/* Clausula WHERE */",
                                               "/* Clausula ORDER BY */", "ORDER BY \"NOME\""};
    QTest::newRow("second click replaces the sort only")
        << QStringList{"SELECT * FROM t", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                       "ORDER BY \"NOME\""}
        << "codigo"
        << QStringList{"SELECT * FROM t", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                       "ORDER BY \"codigo\""};
    // Lines between the two markers pass through unchanged. Whatever followed the ORDER BY marker
    // goes, including a sort on several columns.
    QTest::newRow("filter kept")
        << QStringList{"SELECT * FROM t", "/* Clausula WHERE */", "WHERE ", "  \"a\" = 1",
                       "/* Clausula ORDER BY */", "ORDER BY a.x, a.y"}
        << "b"
        << QStringList{"SELECT * FROM t", "/* Clausula WHERE */", "WHERE ", "  \"a\" = 1",
                       "/* Clausula ORDER BY */", "ORDER BY \"b\""};
    // Inside a quoted identifier a quote is written twice, so a"b becomes "a""b". Here only the
    // ORDER BY marker was missing and is added.
    QTest::newRow("quote in name doubled") << QStringList{"SELECT 1", "/* Clausula WHERE */"}
                                           << "a\"b"
                                           << QStringList{"SELECT 1", "/* Clausula WHERE */",
                                                          "/* Clausula ORDER BY */",
                                                          "ORDER BY \"a\"\"b\""};
}

void TestSqlRewrite::sortBy()
{
    QFETCH(QStringList, before);
    QFETCH(QString, field);
    QFETCH(QStringList, after);
    QCOMPARE(SqlMarkers::sortBy(before, field), after);
}

void TestSqlRewrite::searchCondition_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("line");
    // LIKE conditions compare the column cast to text, so the expected lines for those operators
    // share this expression.
    const QString asText = "CAST(\"Descrição\" AS VARCHAR(4000))";
    // The text is trimmed, folded and quoted: " d'água " becomes 'D''áGUA' between the two %
    // signs. The á stays small because SQLite's built-in UPPER folds ASCII letters only, and the
    // literal has to fold the same way as the column.
    QTest::newRow("contains, upper, quote doubled")
        << "Contendo" << " d'água " << 0 << "WHERE UPPER(" + asText + ") LIKE '%D''áGUA%'";
    QTest::newRow("starts, lower") << "Iniciado" << "ABC" << 1
                                   << "WHERE LOWER(" + asText + ") LIKE 'abc%'";
    QTest::newRow("ends, identical") << "Finalizado" << "Xy" << 2
                                     << "WHERE " + asText + " LIKE '%Xy'";
    // A comparison in identical mode uses the bare column with no cast, and the value is still
    // written as a quoted literal.
    QTest::newRow("comparison, identical") << "<>" << "5" << 2
                                           << "WHERE \"Descrição\" <> '5'";
    // The leading quote is doubled, so the literal begins with three quotes: one that opens it and
    // two that stand for the character.
    QTest::newRow("injection stays a literal")
        << "=" << "' OR 1=1 --" << 2 << "WHERE \"Descrição\" = ''' OR 1=1 --'";
}

void TestSqlRewrite::searchCondition()
{
    QFETCH(QString, op);
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(QString, line);
    // The mode numbers convert straight to CaseMode: 0 upper, 1 lower, 2 identical.
    QCOMPARE(SearchCondition::whereLine("Descrição", op, text,
                                        SearchCondition::CaseMode(mode), *m_sqlite),
             line);
}

// A second search replaces the first condition instead of adding to it, and the sort line survives
// both. A new sort in turn keeps the condition.
void TestSqlRewrite::searchKeepsSortLine()
{
    const QStringList start{"SELECT * FROM (", "x", ") T", "/* Clausula WHERE */",
                            "/* Clausula ORDER BY */", "ORDER BY \"b\""};
    const QStringList once = SqlMarkers::withSearchCondition(start, "WHERE c1");
    const QStringList twice = SqlMarkers::withSearchCondition(once, "WHERE c2");
    QCOMPARE(twice, (QStringList{"SELECT * FROM (", "x", ") T", "/* Clausula WHERE */",
                                 "WHERE c2", "/* Clausula ORDER BY */", "ORDER BY \"b\""}));
    // mid(4) skips the three body lines and the WHERE marker, leaving the condition and the sort
    // part.
    QCOMPARE(SqlMarkers::searchSortBy(twice, "a").mid(4),
             (QStringList{"WHERE c2", "/* Clausula ORDER BY */", "ORDER BY \"a\""}));
}

// Each criterion becomes one line. The first has no connector, only two spaces, while later ones
// start with AND for "E" or OR for "OU".
void TestSqlRewrite::filterLines_data()
{
    QTest::addColumn<QList<Criterio>>("criteria");
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<QStringList>("lines");
    const QStringList head{"/* Clausula WHERE */", "WHERE "};
    // The field's type decides the literal: NOME is text, so its value is trimmed and quoted,
    // while the 10 for CODIGO stands bare.
    QTest::newRow("text contains with quote, or number")
        << QList<Criterio>{{"E", "NOME", "CONTENDO", " d'Oeste ", ""},
                           {"OU", "CODIGO", "MAIOR", "10", ""}}
        << false
        << head + QStringList{"  \"NOME\" LIKE '%d''Oeste%'", "OR  \"CODIGO\" > 10"};
    // A date typed without a time is written as midnight, in ISO order and with PostgreSQL's
    // TIMESTAMP keyword.
    QTest::newRow("dates between, postgres")
        << QList<Criterio>{{"E", "DATA", "ENTRE", "01/01/2024", "31/01/2024"}} << true
        << head + QStringList{"  \"DATA\" BETWEEN TIMESTAMP '2024-01-01 00:00:00.000' AND "
                              "TIMESTAMP '2024-01-31 00:00:00.000'"};
    QTest::newRow("list of numbers, null")
        << QList<Criterio>{{"E", "PESO", "DENTRO", "1, 2.5", ""},
                           {"E", "NOME", "NULO", "", ""}}
        << false << head + QStringList{"  \"PESO\" IN (1, 2.5)", "AND  \"NOME\" IS NULL "};
    QTest::newRow("field name matched without case, written as returned")
        << QList<Criterio>{{"E", "nome", "INICIADO", "A", ""}} << false
        << head + QStringList{"  \"NOME\" LIKE 'A%'"};
    // Without criteria there is no marker and no WHERE line either, just an empty list.
    QTest::newRow("none") << QList<Criterio>{} << false << QStringList{};
}

void TestSqlRewrite::filterLines()
{
    QFETCH(QList<Criterio>, criteria);
    QFETCH(bool, postgres);
    QFETCH(QStringList, lines);
    // The names and types a query would return. A criterion is matched against these names, and
    // the output uses the spelling given here, so "nome" comes out as "NOME".
    const QList<FilterBuilder::FieldInfo> fields{{"NOME", QMetaType::fromType<QString>()},
                                                 {"CODIGO", QMetaType::fromType<qlonglong>()},
                                                 {"PESO", QMetaType::fromType<double>()},
                                                 {"DATA", QMetaType::fromType<QDateTime>()}};
    QCOMPARE(FilterBuilder::whereLines(criteria, fields, postgres ? *m_pg : *m_sqlite), lines);
}

// Each criterion must be refused before any SQL is built from it. The field name and operator have
// to be known ones, and the value has to be readable as the field's type; a wrong date has its own
// message.
void TestSqlRewrite::filterErrors_data()
{
    QTest::addColumn<Criterio>("criterion");
    QTest::addColumn<QString>("message");
    const QString invalid = "Erro no Critério de Seleção!";
    // The text has the right shape, but February has no day 31, so it fails as a date.
    QTest::newRow("bad date") << Criterio{"E", "DATA", "IGUAL", "31/02/2024", ""}
                              << "Data Inválida!\n\rFormato válido : DD/MM/AAAA";
    QTest::newRow("number with text") << Criterio{"E", "CODIGO", "IGUAL", "1;DROP", ""}
                                      << invalid;
    QTest::newRow("number contains") << Criterio{"E", "CODIGO", "CONTENDO", "1", ""} << invalid;
    QTest::newRow("unknown field") << Criterio{"E", "X\" OR 1=1 --", "IGUAL", "1", ""}
                                   << invalid;
    // Operators are the Portuguese words, such as CONTENDO; an SQL keyword is not accepted in
    // their place.
    QTest::newRow("unknown operator") << Criterio{"E", "NOME", "LIKE", "1", ""} << invalid;
}

void TestSqlRewrite::filterErrors()
{
    QFETCH(Criterio, criterion);
    QFETCH(QString, message);
    const QList<FilterBuilder::FieldInfo> fields{{"NOME", QMetaType::fromType<QString>()},
                                                 {"CODIGO", QMetaType::fromType<int>()},
                                                 {"DATA", QMetaType::fromType<QDateTime>()}};
    try {
        // The returned lines do not matter here. Reaching the next statement means nothing was
        // thrown, and that fails the test.
        FilterBuilder::whereLines({criterion}, fields, *m_sqlite);
        QFAIL("accepted");
    } catch (const FilterError &e) {
        QCOMPARE(e.message(), message);
    }
}

// The old filter and its marker appear in neither part. Since whereLines starts with its own WHERE
// marker, new filter lines fit between body and sortPart without repeating it.
void TestSqlRewrite::filterSplitDropsOldFilterKeepsSort()
{
    const auto split = SqlMarkers::splitForFilter(
        {"SELECT * FROM t", "/* Clausula WHERE */", "WHERE ", "  \"a\" = 1",
         "/* Clausula ORDER BY */", "ORDER BY \"b\""});
    QCOMPARE(split.body, QStringList{"SELECT * FROM t"});
    QCOMPARE(split.sortPart, (QStringList{"/* Clausula ORDER BY */", "ORDER BY \"b\""}));
}

QTEST_MAIN(TestSqlRewrite)
#include "tst_sqlrewrite.moc"
