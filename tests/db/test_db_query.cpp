// Reading: statements, parameters, fields, values and navigation on both backends.
#include "DbTestHelpers.h"

#include <QSignalSpy>
#include <QTest>

// Exercises Query as a reader on a live test database: how statement text and parameters become a
// result, how fields give typed values, how the cursor moves and what errors carry. The slots
// share the table produto and rely on its four rows, so a slot that adds a row deletes it again
// and edits are cancelled. The column criado of row 1 is the exception: the date slots overwrite
// it, each setting its own value before reading. The last slots check that datasets sharing one
// text, or a connection opened anew, do not see each other's values or columns.
class TestDbQuery : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    Database &db() { return m_db->database(); }

private slots:
    void initTestCase()
    {
        m_db = TestDatabase::create(QStringLiteral("dbquery"));
        if (!m_db)
            return;
        // Rows 2 and 3 differ on purpose: one has an empty description, the other a null one.
        // Several counts below depend on these exact rows.
        TORVA_VERIFY_DB(execAll(db(), {
            "CREATE TABLE produto (id INTEGER PRIMARY KEY, descricao VARCHAR(40), "
            "peso NUMERIC(12,3), criado TIMESTAMP)",
            "INSERT INTO produto VALUES (1, 'Picanha', 1.5, NULL)",
            "INSERT INTO produto VALUES (2, '', NULL, NULL)",
            "INSERT INTO produto VALUES (3, NULL, 2.25, NULL)",
            "INSERT INTO produto VALUES (4, 'Alcatra', 3, NULL)",
        }));
    }
    void cleanupTestCase() { m_db.reset(); }

    void repeatedAliasesAreRenamed()
    {
        Query q(&db());
        q.setSql("SELECT 1 AS X1, 2 AS x1, 3 AS X1, 4 AS X2 FROM produto WHERE id = 1");
        TORVA_VERIFY_DB(q.open());
        // Names are compared without case, so x1 repeats X1. The first keeps its name and each
        // repeat gets the next number, while X2 is left alone. The names are put in upper case
        // because PostgreSQL folds unquoted aliases to lower case.
        QCOMPARE(upper(q.fieldNames()), (QStringList{"X1", "X1_1", "X1_2", "X2"}));
        QCOMPARE(q.fieldByName("x1_2").asInteger(), 3);
        QCOMPARE(q.fieldByName("X1_1").asInteger(), 2);
    }

    void namesMatchWithoutCase()
    {
        Query q(&db());
        q.setSql("SELECT id, descricao FROM produto WHERE id = :Codigo OR id = :CODIGO");
        // Both spellings are one parameter, listed under the first one used. A single value
        // therefore fills both places.
        QCOMPARE(q.paramNames(), QStringList{"Codigo"});
        q.param("codigo").setValue(4);
        TORVA_VERIFY_DB(q.open());
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.fieldByName("DESCRICAO").asString(), QString("Alcatra"));
        QCOMPARE(q.value("Descricao").toString(), QString("Alcatra"));
        QVERIFY(q.findField("Id"));
    }

    void nullDiffersFromEmptyText()
    {
        Query q(&db());
        q.setSql("SELECT id, descricao FROM produto WHERE id IN (2, 3) ORDER BY id");
        TORVA_VERIFY_DB(q.open());
        // The rows come ordered by id, so this is row 2 with the empty text; next() leads to row 3
        // with the null.
        QVERIFY(!q.fieldByName("descricao").isNull());
        QCOMPARE(q.fieldByName("descricao").asString(), QString(""));
        q.next();
        QVERIFY(q.fieldByName("descricao").isNull());

        // Both ways: an empty text parameter stays text, a cleared one is null.
        Query w(&db());
        w.setSql("SELECT count(*) FROM produto WHERE descricao = :d");
        // A default QString is null in Qt's terms, yet it is bound as empty text and finds just
        // row 2.
        w.setParam("d", QString());
        TORVA_VERIFY_DB(w.open());
        QCOMPARE(w.field(0).asInteger(), 1);
        w.close();
        // Clearing makes the parameter a real null, and a comparison with null is never true in
        // SQL, so the count drops from 1 to 0. The dataset is closed before it is run again.
        w.param("d").clear();
        TORVA_VERIFY_DB(w.open());
        QCOMPARE(w.field(0).asInteger(), 0);
    }

    void awkwardTextTravelsAsData_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << "O'Brien \"x\" ''";
        QTest::newRow("backslashes") << "C:\\work\\Erro.wav \\'";
        QTest::newRow("sql") << "1'); DROP TABLE produto; --";
        // The text imitates named, question mark and numbered placeholders and a PostgreSQL cast.
        // Since :id is also a real parameter of both statements, a second pass over text already
        // filled in would alter it.
        QTest::newRow("placeholder look-alikes") << ":id ? $1 ::text";
        QTest::newRow("accents") << "Promoção à vácuo";
    }
    void awkwardTextTravelsAsData()
    {
        QFETCH(QString, text);
        Query ins(&db());
        ins.setSql("INSERT INTO produto (id, descricao) VALUES (:id, :texto)");
        ins.setParam("id", 100);
        ins.setParam("texto", text);
        TORVA_VERIFY_DB(ins.execSQL());
        Query q(&db());
        // The text is compared on the server as well as read back, so the stored and the bound
        // form must agree.
        q.setSql("SELECT descricao FROM produto WHERE id = :id AND descricao = :texto");
        q.setParam("id", 100);
        q.setParam("texto", text);
        TORVA_VERIFY_DB(q.open());
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.field(0).asString(), text);
        TORVA_VERIFY_DB(execAll(db(), {"DELETE FROM produto WHERE id = 100"}));
        // The count shows that the extra row is gone and that the table itself survived the text
        // with DROP TABLE in it.
        QCOMPARE(scalar(db(), "SELECT count(*) FROM produto").toInt(), 4);
    }

    void clearedParameterBindsNull()
    {
        Query q(&db());
        q.setSql("SELECT count(*) FROM produto WHERE (:p IS NULL AND descricao IS NULL)");
        // A cleared parameter has a value, namely null, so the open goes through. Both conditions
        // then hold for row 3 alone.
        q.param("p").clear();
        TORVA_VERIFY_DB(q.open());
        QCOMPARE(q.field(0).asInteger(), 1);
    }

    // Values next to an operator: a negative number must stay a number, not start a comment.
    void negativeNumberAfterMinus_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected");
        // 10 minus -5 is 15. Pasted in as bare text it would read 10--5, and SQL takes the two
        // dashes as the start of a comment.
        QTest::newRow("integer") << QVariant(qlonglong(-5)) << 15;
        QTest::newRow("double") << QVariant(-5.0) << 15;
        QTest::newRow("positive") << QVariant(5) << 5;
    }
    void negativeNumberAfterMinus()
    {
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        Query q(&db());
        q.setSql("SELECT 10-:p AS r");
        q.setParam("p", value);
        TORVA_VERIFY_DB(q.open());
        QCOMPARE(q.field(0).asInteger(), expected);
    }

    void parameterWithoutValueIsNamed()
    {
        Query q(&db());
        q.setSql("SELECT * FROM produto WHERE id = :id AND descricao = :falta");
        // The second parameter is left unset on purpose. That is not the same as clearing it: an
        // unset one stops the open, and the message has to name it.
        q.setParam("id", 1);
        try {
            q.open();
            QFAIL("opened with a parameter left without a value");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains("falta"), qPrintable(e.message()));
        }
        // The failed open must not leave the dataset half open.
        QVERIFY(!q.isActive());
        // Asking for a name the statement does not contain throws; it does not add a parameter.
        QVERIFY_THROWS_EXCEPTION(DbError, q.param("nao_existe"));
    }

    void rejectedStatementCarriesDriverText()
    {
        Query q(&db());
        const QString sql = "SELECT nada FROM tabela_que_nao_existe";
        q.setSql(sql);
        try {
            q.open();
            QFAIL("no error");
        } catch (const DbError &e) {
            // The error carries the statement as it was written, and its message includes the
            // driver's own text, so the cause stays visible to whoever catches it.
            QCOMPARE(e.statement(), sql);
            QVERIFY(!e.driverText().isEmpty());
            QVERIFY2(e.message().contains(e.driverText()), qPrintable(e.message()));
            QVERIFY2(e.driverText().contains("tabela_que_nao_existe"), qPrintable(e.driverText()));
        }
        Query x(&db());
        x.setSql("INSERT INTO produto (id) VALUES (1)"); // duplicate key
        QVERIFY_THROWS_EXCEPTION(DbError, x.execSQL());
        // Still four rows: the rejected insert left nothing behind.
        QCOMPARE(scalar(db(), "SELECT count(*) FROM produto").toInt(), 4);
    }

    void unknownFieldIsNamed()
    {
        Query q(&db());
        q.setSql("SELECT id FROM produto");
        TORVA_VERIFY_DB(q.open());
        try {
            // The lookup itself throws, before any value is read, and the message names the field
            // that was asked for.
            q.fieldByName("sem_campo");
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY(e.message().contains("sem_campo"));
        }
    }

    void execSqlCountsRows()
    {
        Query q(&db());
        // The update sets peso to itself, so the data stays as it was while the matched rows are
        // still counted: ids 2, 3 and 4, including the one whose peso is null.
        q.setSql("UPDATE produto SET peso = peso WHERE id >= :de");
        q.setParam("de", 2);
        TORVA_VERIFY_DB(q.execSQL());
        QCOMPARE(q.rowsAffected(), 3);
        // The prepared statement is reused with a new value.
        q.setParam("de", 4);
        TORVA_VERIFY_DB(q.execSQL());
        QCOMPARE(q.rowsAffected(), 1);
    }

    void dateTimeKeepsTimeOfDay()
    {
        const QDateTime when(QDate(2024, 11, 30), QTime(23, 41, 7, 250));
        Query up(&db());
        up.setSql("UPDATE produto SET criado = :quando WHERE id = 1");
        up.setParam("quando", when);
        TORVA_VERIFY_DB(up.execSQL());

        Query q(&db());
        // The condition on criado checks that the stored form and the bound form of the moment are
        // equal down to the millisecond; if either lost the 250, no row would come back.
        q.setSql("SELECT criado, criado AS copia FROM produto WHERE id = 1 AND criado = :quando");
        q.setParam("quando", when);
        TORVA_VERIFY_DB(q.open());
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.fieldByName("criado").asDateTime(), when);
        // SQLite has no date-time storage of its own, so a value read from it has to be turned
        // into one. Both the value and the field's type must say QDateTime.
        QCOMPARE(q.fieldByName("criado").value().typeId(), int(QMetaType::QDateTime));
        QCOMPARE(q.fieldByName("criado").type().id(), int(QMetaType::QDateTime));
    }

    // A day's rows through the dialect's range on the bare column: its first and last
    // millisecond belong to it, the instants just outside do not, whatever time of day the
    // day's value carries.
    void onDayIsTheWholeCalendarDay_data()
    {
        QTest::addColumn<QDateTime>("stored");
        QTest::addColumn<QVariant>("day");
        QTest::addColumn<bool>("inside");
        const QDate d(2024, 11, 30);
        // The day is given with a time of 08:00, so a range counted from the value itself, and not
        // from its midnight, would fail the rows below.
        const QDateTime morning(d, QTime(8, 0));
        QTest::newRow("midnight") << QDateTime(d, QTime(0, 0)) << QVariant(morning) << true;
        QTest::newRow("last ms") << QDateTime(d, QTime(23, 59, 59, 999)) << QVariant(morning)
                                 << true;
        // The upper end is exclusive: midnight of the next day is already outside.
        QTest::newRow("next day") << QDateTime(d.addDays(1), QTime(0, 0)) << QVariant(morning)
                                  << false;
        QTest::newRow("day before") << QDateTime(d.addDays(-1), QTime(23, 59, 59, 999))
                                    << QVariant(morning) << false;
        QTest::newRow("day as a date") << QDateTime(d, QTime(13, 5)) << QVariant(d) << true;
        // The stored moment is almost a full day before the given one, yet both lie on the same
        // calendar day.
        QTest::newRow("day late at night") << QDateTime(d, QTime(0, 0, 1))
                                           << QVariant(QDateTime(d, QTime(23, 59, 59))) << true;
        // Only an hour and a half separates the two moments, but the day changes between them, and
        // the month as well.
        QTest::newRow("month end") << QDateTime(QDate(2024, 12, 1), QTime(0, 30))
                                   << QVariant(QDateTime(d, QTime(23, 0))) << false;
    }

    void onDayIsTheWholeCalendarDay()
    {
        QFETCH(QDateTime, stored);
        QFETCH(QVariant, day);
        QFETCH(bool, inside);
        Query up(&db());
        up.setSql("UPDATE produto SET criado = :quando WHERE id = 1");
        up.setParam("quando", stored);
        TORVA_VERIFY_DB(up.execSQL());
        Query q(&db());
        // onDay builds the condition from a column name and the text of a placeholder. The
        // placeholder becomes an ordinary parameter of the statement and gets its value by name
        // below.
        q.setSql("SELECT count(*) FROM produto WHERE id = 1 AND "
                 + db().dialect().onDay("criado", ":dia"));
        q.setParam("dia", day);
        TORVA_VERIFY_DB(q.open());
        QCOMPARE(q.field(0).asInteger(), inside ? 1 : 0);
    }

    void serverTimeIsADateTime()
    {
        Query q(&db());
        q.setSql(db().dialect().serverTimeSql());
        TORVA_VERIFY_DB(q.open());
        const QDateTime now = q.field(0).asDateTime();
        QVERIFY(now.isValid());
        // The server's clock and zone, not necessarily this process's.
        QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 15 * 3600);
        // A server time that had lost its time of day would read as midnight.
        QVERIFY(now.time() != QTime(0, 0));
    }

    // The counterpart of the date-time slot: the column is declared as text, so its content must
    // not be taken for a date however much it looks like one.
    void textThatLooksLikeADateStaysText()
    {
        execAll(db(), {"CREATE TABLE nota (id INTEGER, texto VARCHAR(30))",
                       "INSERT INTO nota VALUES (1, '2024-01-02 03:04:05')"});
        Query q(&db());
        q.setSql("SELECT texto FROM nota");
        TORVA_VERIFY_DB(q.open());
        QCOMPARE(q.field(0).value().typeId(), int(QMetaType::QString));
    }

    void navigation()
    {
        Query q(&db());
        q.setSql("SELECT id FROM produto ORDER BY id");
        QStringList scrolls;
        // Notes the id of the current row each time the cursor reports a move, the one made by the
        // open included.
        q.afterScroll = [&](Query &s) { scrolls << s.field(0).asString(); };
        TORVA_VERIFY_DB(q.open());
        QVERIFY(q.bof() && !q.eof());
        QCOMPARE(q.recNo(), 0);
        q.last();
        // Going to the last row already sets eof, although the cursor still stands on a valid row.
        QVERIFY(q.eof());
        q.next(); // already at the end: nothing moves
        QCOMPARE(q.recNo(), 3);
        q.first();
        int seen = 0;
        // Arriving at the last row through next() does not set eof; the further next() that finds
        // no row does. That is why the loop sees all four rows and ends with the cursor still on
        // record 3.
        while (!q.eof()) {
            ++seen;
            q.next();
        }
        QCOMPARE(seen, 4);
        QCOMPARE(q.recNo(), 3);
        q.prior();
        QCOMPARE(q.field(0).asInteger(), 3);
        // On success the cursor stands on the row found: id 2 is record 1. A search without a
        // match returns false and leaves the cursor there.
        QVERIFY(q.locate({"ID"}, {2}));
        QCOMPARE(q.recNo(), 1);
        QVERIFY(!q.locate({"id"}, {99}));
        QCOMPARE(q.recNo(), 1);
        // The first report comes from the open, on id 1, and the last one from the successful
        // locate.
        QCOMPARE(scrolls.first(), QString("1"));
        QCOMPARE(scrolls.last(), QString("2"));

        Query empty(&db());
        empty.setSql("SELECT id FROM produto WHERE id < 0");
        TORVA_VERIFY_DB(empty.open());
        QVERIFY(empty.isEmpty() && empty.eof() && empty.bof());
        // Without rows there is no current record: the number is -1, bof and eof are both true, a
        // field reads as null, and deleting is an error.
        QCOMPARE(empty.recNo(), -1);
        QVERIFY(empty.field(0).isNull());
        QVERIFY_THROWS_EXCEPTION(DbError, empty.deleteRecord());
    }

    void changingTextKeepsParameterValues()
    {
        Query q(&db());
        q.setSql("SELECT id FROM produto WHERE id = :id");
        q.setParam("id", 4);
        // The new text spells the parameter ID, and the value given to id carries over because
        // names match without case.
        q.setSql("SELECT id, descricao FROM produto WHERE id = :ID");
        TORVA_VERIFY_DB(q.open());
        QCOMPARE(q.field(0).asInteger(), 4);
    }

    void signalsForModels()
    {
        Query q(&db());
        q.setSql("SELECT id, descricao FROM produto ORDER BY id");
        // The spies are set up before the open, so the reset it sends is counted.
        QSignalSpy reset(&q, &Query::reset);
        QSignalSpy changed(&q, &Query::rowChanged);
        TORVA_VERIFY_DB(q.open());
        QCOMPARE(reset.count(), 1);
        q.edit();
        q.fieldByName("descricao").setValue("Maminha");
        // Entering edit and setting one field give a single rowChanged between them.
        QCOMPARE(changed.count(), 1);
        q.cancel();
        QCOMPARE(q.fieldByName("descricao").asString(), QString("Picanha"));
    }

    void settingAFieldOutsideEditIsAnError()
    {
        Query q(&db());
        q.setSql("SELECT id, peso FROM produto ORDER BY id");
        TORVA_VERIFY_DB(q.open());
        // The dataset is open but not in edit, and a field refuses a value in that state.
        QVERIFY_THROWS_EXCEPTION(DbError, q.fieldByName("peso").setValue(1));
        q.edit();
        // Text that is no number is refused for a numeric field, while the edit stays open: the
        // next line sets a text that does convert.
        QVERIFY_THROWS_EXCEPTION(DbError, q.fieldByName("peso").setValue("abc"));
        q.fieldByName("peso").setValue("2.5");
        QCOMPARE(q.fieldByName("peso").asFloat(), 2.5);
        q.cancel();
    }

    // Datasets made one per use run the same texts over and over; whatever a backend keeps
    // between them must never show one dataset's values, columns or state to the next.
    void sameTextInFreshDatasets()
    {
        const QString sql = "SELECT id, descricao FROM produto WHERE id = :id";
        // The first id comes back after another one, so a statement kept from an earlier run must
        // take the new value each time.
        for (int id : {1, 4, 1}) {
            Query q(&db());
            q.setSql(sql);
            q.param("id").setValue(id);
            TORVA_VERIFY_DB(q.open());
            QCOMPARE(q.fieldByName("id").asInteger(), id);
        }
        // Two live datasets with one text, the outer one still holding its statement.
        Query a(&db()), b(&db());
        a.setSql(sql);
        b.setSql(sql);
        a.param("id").setValue(1);
        b.param("id").setValue(4);
        TORVA_VERIFY_DB(a.open());
        TORVA_VERIFY_DB(b.open());
        QCOMPARE(a.fieldByName("descricao").asString(), QString("Picanha"));
        QCOMPARE(b.fieldByName("descricao").asString(), QString("Alcatra"));
        // A failed run leaves nothing behind for the next dataset.
        {
            // This dataset lives in its own block, so it is destroyed before the next one runs the
            // very same text.
            Query bad(&db());
            bad.setSql("INSERT INTO produto (id, descricao) VALUES (:id, 'x')");
            bad.param("id").setValue(1);
            QVERIFY_THROWS_EXCEPTION(DbError, bad.execSQL());
        }
        Query again(&db());
        again.setSql("INSERT INTO produto (id, descricao) VALUES (:id, 'x')");
        again.param("id").setValue(99);
        TORVA_VERIFY_DB(again.execSQL());
        // One affected row shows that neither the failed run's key 1 nor its error state carried
        // over.
        QCOMPARE(again.rowsAffected(), 1);
        TORVA_VERIFY_DB(execAll(db(), {"DELETE FROM produto WHERE id = 99"}));
    }

    void sameTextSeesChangedColumns()
    {
        TORVA_VERIFY_DB(execAll(db(), {"CREATE TABLE muda (a INTEGER)",
                                       "INSERT INTO muda VALUES (1)"}));
        // Each call makes a new dataset with the same text, so stale columns could come just from
        // something kept between datasets.
        auto columns = [this]() {
            Query q(&db());
            q.setSql("SELECT * FROM muda");
            q.open();
            return upper(q.fieldNames());
        };
        QCOMPARE(columns(), QStringList{"A"});
        TORVA_VERIFY_DB(execAll(db(), {"ALTER TABLE muda ADD COLUMN b INTEGER"}));
        // The star is resolved when a statement is prepared. One prepared before the ALTER TABLE
        // and used again would know column A alone.
        QCOMPARE(columns(), (QStringList{"A", "B"}));
        TORVA_VERIFY_DB(execAll(db(), {"DROP TABLE muda"}));
    }

    void sameTextOnAConnectionOpenedAgain()
    {
        const QString sql = "SELECT descricao FROM produto WHERE id = :id";
        Query q(&db());
        q.setSql(sql);
        q.param("id").setValue(1);
        TORVA_VERIFY_DB(q.open());
        q.close();
        // An attached connection is not the test's to close, and closing it is the whole point of
        // the rest of the slot.
        if (db().isAttached())
            QSKIP("the connection belongs to the host");
        // Prepared statements live and die with their connection, so anything kept for this text
        // is useless once the connection is closed. The new dataset must prepare it again and give
        // the row for id 4.
        db().close();
        TORVA_VERIFY_DB(db().open());
        Query r(&db());
        r.setSql(sql);
        r.param("id").setValue(4);
        TORVA_VERIFY_DB(r.open());
        QCOMPARE(r.fieldByName("descricao").asString(), QString("Alcatra"));
    }
};

QTEST_MAIN(TestDbQuery)
#include "test_db_query.moc"
