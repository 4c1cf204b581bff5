// Editing: states, events, cached updates written through update statements, transactions.
#include "DbTestHelpers.h"

#include <QTest>

namespace {

// Statements for the three kinds of change to one row. The parameter names differ in case from the
// selected fields (:ID, :Descricao) and the old-value prefix appears both as :OLD_ and :old_, so
// tests that apply changes through them also depend on names being matched without regard to case.
UpdateSql linhaUpdates()
{
    UpdateSql u;
    u.insertSql = "INSERT INTO linha (id, descricao, ativo) VALUES (:ID, :DESCRICAO, :ATIVO)";
    // The key appears twice because it can change itself: :ID is the new value, :OLD_ID the one
    // last known to be in the table. Changing 1 to 10 must run as SET id = 10 WHERE id = 1; with
    // :ID in the condition it would look for row 10 and find none.
    u.modifySql = "UPDATE linha SET id = :ID, descricao = :Descricao, ativo = :ativo "
                  "WHERE id = :OLD_ID";
    u.deleteSql = "DELETE FROM linha WHERE id = :old_id";
    return u;
}

} // namespace

// The tests share one database, and init() rebuilds linha with the same three rows before each of
// them, so a test may leave the table in any state. Most compare two views of the data: what the
// dataset holds in memory (state, pending count, field values) and what tableRows() reads back
// from the table.
class TestDbCached : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Needs m_db to be set. init() skips the test when it is null, so test bodies can call this
    // without checking.
    Database &db() { return m_db->database(); }

    // Rows of the table as "id:descricao" in key order.
    QStringList tableRows()
    {
        // A fresh query reads the stored rows, so changes still pending in another dataset do not
        // show. It uses the same connection as the tests, so inside an open transaction it does
        // see rows that are written but not yet committed.
        Query q(&db());
        q.setSql("SELECT id, descricao FROM linha ORDER BY id");
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString() + ":" + q.field(1).asString();
        return out;
    }

    // The dataset comes back open on its first row, id 1 'Desossa'; tests that call edit()
    // straight away rely on that. With cached false, post() and deleteRecord() run their statement
    // at once instead of leaving the change for applyUpdates().
    std::unique_ptr<Query> openLinhas(bool cached = true)
    {
        auto q = std::make_unique<Query>(&db());
        q->setSql("SELECT id, descricao, ativo FROM linha ORDER BY id");
        q->setCachedUpdates(cached);
        q->setUpdateSql(linhaUpdates());
        q->open();
        return q;
    }

private slots:
    void initTestCase()
    {
        m_db = TestDatabase::create(QStringLiteral("dbcached"));
    }
    void init()
    {
        // A skip here also keeps the test function itself from running, which is what protects
        // db() from a null m_db.
        if (!m_db)
            QSKIP("no database");
        // The table is dropped first because the test before may have changed or emptied it. Tests
        // lean on both constraints: the primary key makes a duplicate id fail, and NOT NULL makes
        // a cleared descricao fail.
        TORVA_VERIFY_DB(execAll(db(), {
            "DROP TABLE IF EXISTS linha",
            "CREATE TABLE linha (id INTEGER PRIMARY KEY, descricao VARCHAR(40) NOT NULL, "
            "ativo INTEGER)",
            "INSERT INTO linha VALUES (1, 'Desossa', 1)",
            "INSERT INTO linha VALUES (2, 'Abate', 1)",
            "INSERT INTO linha VALUES (3, 'Embalagem', 0)",
        }));
    }
    void cleanupTestCase() { m_db.reset(); }

    // All handlers write to one log that is compared as a whole at the end, so a missing, repeated
    // or misplaced event fails the test.
    void eventsComeInClassicOrder()
    {
        auto q = std::make_unique<Query>(&db());
        q->setSql("SELECT id, descricao, ativo FROM linha ORDER BY id");
        q->setCachedUpdates(true);
        QStringList log;
        // Builds a handler that holds the log by reference and the name as a bare pointer, so
        // names must be string literals, which live as long as the program.
        const auto rec = [&log](const char *name) {
            return [&log, name](Query &) { log << QString::fromLatin1(name); };
        };
        // The handlers have to be in place before open(), because beforeOpen, afterOpen and the
        // first afterScroll fire inside that call.
        q->beforeOpen = rec("beforeOpen");
        q->afterOpen = rec("afterOpen");
        q->afterScroll = rec("afterScroll");
        q->beforeInsert = rec("beforeInsert");
        q->afterInsert = rec("afterInsert");
        q->beforeEdit = rec("beforeEdit");
        q->afterEdit = rec("afterEdit");
        q->beforePost = rec("beforePost");
        q->afterPost = rec("afterPost");
        q->beforeCancel = rec("beforeCancel");
        q->afterCancel = rec("afterCancel");
        q->beforeDelete = rec("beforeDelete");
        q->afterDelete = rec("afterDelete");
        q->afterClose = rec("afterClose");

        q->open();
        q->append();
        q->fieldByName("id").setValue(9);
        q->fieldByName("descricao").setValue("Nova");
        q->post();
        q->edit();
        q->cancel();
        q->first();
        q->deleteRecord();
        q->close();
        // afterScroll follows where the current row becomes another one: open, append, first and
        // delete. Posting the new row and cancelling an edit stay on the same row, so they add
        // none.
        const QStringList expected = {
            "beforeOpen", "afterOpen", "afterScroll",                // open
            "beforeInsert", "afterInsert", "afterScroll",            // append
            "beforePost", "afterPost",                               // post
            "beforeEdit", "afterEdit", "beforeCancel", "afterCancel", // edit, cancel
            "afterScroll",                                           // first
            "beforeDelete", "afterDelete", "afterScroll",            // delete
            "afterClose",
        };
        QCOMPARE(log, expected);
    }

    void afterInsertSetsDefaults()
    {
        auto q = openLinhas();
        // The handler runs inside insert(), when the new row already accepts values, so defaults
        // are there when insert() returns. The id is left out on purpose of the check below: a
        // field nobody sets stays null.
        q->afterInsert = [](Query &s) {
            s.fieldByName("ativo").setValue(1);
            s.fieldByName("descricao").setValue("Sem nome");
        };
        q->insert();
        QCOMPARE(q->state(), Query::State::Insert);
        QCOMPARE(q->fieldByName("ativo").asInteger(), 1);
        QCOMPARE(q->fieldByName("descricao").asString(), QString("Sem nome"));
        QVERIFY(q->fieldByName("id").isNull());
        QVERIFY(q->isModified()); // a default counts as something to save
        q->cancel();
        // Cancelling an insert removes the new row altogether, so only the three read from the
        // table are left.
        QCOMPARE(q->recordCount(), 3);
    }

    void abortInBeforePostKeepsTheRow_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::newRow("insert") << true;
        QTest::newRow("edit") << false;
    }
    void abortInBeforePostKeepsTheRow()
    {
        QFETCH(bool, inserting);
        auto q = openLinhas();
        // The exception leaves through post() before the row is stored. The caller gets it
        // unchanged, and the row must stay as the user typed it so that it can be corrected and
        // posted again.
        q->beforePost = [](Query &s) {
            if (s.fieldByName("descricao").asString().isEmpty())
                throw AbortSilently();
        };
        if (inserting) {
            q->append();
            q->fieldByName("id").setValue(7);
        } else {
            q->edit();
        }
        q->fieldByName("descricao").setValue("");
        QVERIFY_THROWS_EXCEPTION(AbortSilently, q->post());
        QCOMPARE(q->state(), inserting ? Query::State::Insert : Query::State::Edit);
        QCOMPARE(q->fieldByName("descricao").asString(), QString(""));
        // An empty string and null are different values; the refused empty text must come back as
        // the former.
        QVERIFY(!q->fieldByName("descricao").isNull());
        if (inserting)
            QCOMPARE(q->fieldByName("id").asInteger(), 7);
        // A refused post must not have queued a change, neither for the insert nor for the edit.
        QCOMPARE(q->pendingCount(), 0);
        // The same row, still in its Insert or Edit state, now passes the handler. One change is
        // pending in both cases, since 'Ok' also differs from the 'Desossa' the edit began with.
        q->fieldByName("descricao").setValue("Ok");
        q->post();
        QCOMPARE(q->state(), Query::State::Browse);
        QCOMPARE(q->pendingCount(), 1);
    }

    void appliedUpdatesReachTheTable()
    {
        auto q = openLinhas();
        q->append();
        q->fieldByName("id").setValue(4);
        q->fieldByName("descricao").setValue("Miúdos");
        q->post();
        // The key field is given as "id" here and as "ID" further down; both must find the column.
        QVERIFY(q->locate({"id"}, {2}));
        q->edit();
        q->fieldByName("descricao").setValue("Abate bovino");
        q->post();
        QVERIFY(q->locate({"ID"}, {3}));
        q->deleteRecord();
        // One insert (4), one modification (2) and one deletion (3) are waiting. The table still
        // shows its first contents, which proves that posting alone wrote nothing.
        QCOMPARE(q->pendingCount(), 3);
        QCOMPARE(tableRows(), (QStringList{"1:Desossa", "2:Abate", "3:Embalagem"}));
        TORVA_VERIFY_DB(q->applyUpdates());
        QCOMPARE(tableRows(), (QStringList{"1:Desossa", "2:Abate bovino", "4:Miúdos"}));
        // The count drops as soon as the changes are applied, before commitUpdates() is called.
        QCOMPARE(q->pendingCount(), 0);
        TORVA_VERIFY_DB(q->commitUpdates());
        QCOMPARE(q->updateStatus(), Query::UpdateKind::Unmodified);
    }

    void keyChangeUpdatesByOldKey()
    {
        auto q = openLinhas();
        QVERIFY(q->locate({"id"}, {1}));
        q->edit();
        q->fieldByName("id").setValue(10);
        q->post();
        // Posting does not move the old value: it stays 1 until the change is applied, because
        // :OLD_ID has to find the row under the key the table still has.
        QCOMPARE(q->fieldByName("id").oldValue().toInt(), 1);
        QCOMPARE(q->updateStatus(), Query::UpdateKind::Modified);
        TORVA_VERIFY_DB(q->applyUpdates());
        q->commitUpdates();
        QCOMPARE(tableRows(), (QStringList{"2:Abate", "3:Embalagem", "10:Desossa"}));
        // The applied value is the old one of the next change.
        QCOMPARE(q->fieldByName("id").oldValue().toInt(), 10);
        // The second change must run as SET id = 11 WHERE id = 10. Had the old value stayed at 1
        // after the first save, the statement would match no row.
        q->edit();
        q->fieldByName("id").setValue(11);
        q->post();
        TORVA_VERIFY_DB(q->applyUpdates());
        QCOMPARE(tableRows(), (QStringList{"2:Abate", "3:Embalagem", "11:Desossa"}));
    }

    void cancelUpdatesRestoresEverything()
    {
        auto q = openLinhas();
        QVERIFY(q->locate({"id"}, {2}));
        q->deleteRecord();
        q->append();
        q->fieldByName("id").setValue(5);
        q->fieldByName("descricao").setValue("Nova");
        q->post();
        q->first();
        q->edit();
        q->fieldByName("descricao").setValue("Mudada");
        q->post();
        // Three read, less one deleted, plus one added, is three again. The count is therefore the
        // same before and after cancelling, and only comparing the rows below shows that they were
        // restored.
        QCOMPARE(q->recordCount(), 3);
        q->cancelUpdates();
        QCOMPARE(q->pendingCount(), 0);
        QCOMPARE(q->recordCount(), 3);
        QStringList rows;
        for (q->first(); !q->eof(); q->next())
            rows << q->fieldByName("id").asString() + ":" + q->fieldByName("descricao").asString();
        QCOMPARE(rows, (QStringList{"1:Desossa", "2:Abate", "3:Embalagem"}));
        q->applyUpdates(); // nothing left to write
        QCOMPARE(tableRows(), (QStringList{"1:Desossa", "2:Abate", "3:Embalagem"}));
    }

    void rollbackUndoesAppliedUpdates()
    {
        auto q = openLinhas();
        QVERIFY(q->locate({"id"}, {3}));
        q->deleteRecord();
        q->first();
        q->edit();
        q->fieldByName("descricao").setValue("Alterada");
        q->post();
        // The transaction belongs to the caller here, so applyUpdates() writes inside it and the
        // caller decides whether the rows stay.
        TORVA_VERIFY_DB(db().startTransaction());
        QVERIFY(db().inTransaction());
        TORVA_VERIFY_DB(q->applyUpdates());
        QCOMPARE(tableRows(), (QStringList{"1:Alterada", "2:Abate"}));
        // The changes count as saved once applied, even though the transaction is still open; the
        // rollback below has to bring them back.
        QCOMPARE(q->pendingCount(), 0);
        TORVA_VERIFY_DB(db().rollback());
        QVERIFY(!db().inTransaction());
        QCOMPARE(tableRows(), (QStringList{"1:Desossa", "2:Abate", "3:Embalagem"}));
        // The changes wait to be saved again, and a retry writes them once.
        QCOMPARE(q->pendingCount(), 2);
        TORVA_VERIFY_DB(db().startTransaction());
        TORVA_VERIFY_DB(q->applyUpdates());
        TORVA_VERIFY_DB(db().commit());
        QCOMPARE(tableRows(), (QStringList{"1:Alterada", "2:Abate"}));
        QCOMPARE(q->pendingCount(), 0);
        // After the commit nothing may be written a second time. Repeating the deletion of row 3,
        // for instance, would find no row and fail.
        q->applyUpdates();
        QCOMPARE(tableRows(), (QStringList{"1:Alterada", "2:Abate"}));
    }

    void failedApplyLeavesEverythingPending()
    {
        auto q = openLinhas();
        q->first();
        q->edit();
        q->fieldByName("descricao").setValue("Primeira");
        q->post();
        q->append();
        q->fieldByName("id").setValue(2); // duplicate key: the insert fails
        q->fieldByName("descricao").setValue("Repetida");
        q->post();
        QVERIFY_THROWS_EXCEPTION(DbError, q->applyUpdates());
        QCOMPARE(q->pendingCount(), 2);
        // No transaction was open before the call, so none may be left open after the failure.
        QVERIFY(!db().inTransaction());
        // All or nothing: the first change did not stay in the table either.
        QCOMPARE(tableRows(), (QStringList{"1:Desossa", "2:Abate", "3:Embalagem"}));
        // The current row is still the appended one. Although it was posted once, it remains a
        // pending insert: with id 8 it becomes a new row, and row 2 keeps its own text.
        q->edit();
        q->fieldByName("id").setValue(8);
        q->post();
        TORVA_VERIFY_DB(q->applyUpdates());
        QCOMPARE(tableRows(),
                 (QStringList{"1:Primeira", "2:Abate", "3:Embalagem", "8:Repetida"}));
    }

    // Another station changed the table between reading and saving: the statement written
    // for the row finds none (or several) and the save fails instead of passing for done.
    void rowChangedElsewhereFailsTheSave_data()
    {
        // The column elsewhere is the statement run behind the dataset's back; deleting chooses
        // between removing and editing row 1, and cached between saving in a batch and saving at
        // once.
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<bool>("cached");
        QTest::newRow("modify, row deleted") << "DELETE FROM linha WHERE id = 1" << false << true;
        QTest::newRow("delete, row deleted") << "DELETE FROM linha WHERE id = 1" << true << true;
        // The row still exists, but under id 9, so a statement looking for id 1 matches nothing,
        // just as if the row had been deleted.
        QTest::newRow("modify, key changed") << "UPDATE linha SET id = 9 WHERE id = 1" << false
                                             << true;
        QTest::newRow("post without cached updates")
            << "DELETE FROM linha WHERE id = 1" << false << false;
        QTest::newRow("delete without cached updates")
            << "DELETE FROM linha WHERE id = 1" << true << false;
    }
    void rowChangedElsewhereFailsTheSave()
    {
        QFETCH(QString, elsewhere);
        QFETCH(bool, deleting);
        QFETCH(bool, cached);
        auto q = openLinhas(cached);
        if (cached) { // a change that must not stay behind when the batch fails
            QVERIFY(q->locate({"id"}, {2}));
            q->edit();
            q->fieldByName("descricao").setValue("Antes");
            q->post();
        }
        TORVA_VERIFY_DB(execAll(db(), {elsewhere}));
        // Taken after the outside change, so the comparison at the end shows that the failed save
        // added nothing of its own, including the edit to row 2 in the cached cases.
        const QStringList table = tableRows();
        // The search runs over the rows already read, so row 1 is found although the table no
        // longer has it.
        QVERIFY(q->locate({"id"}, {1}));
        // The error comes from a different call in each case: applyUpdates() when cached,
        // otherwise post() or deleteRecord() itself. Catching it by hand also allows its message
        // to be checked.
        try {
            if (deleting) {
                q->deleteRecord();
            } else {
                q->edit();
                q->fieldByName("descricao").setValue("Depois");
                q->post();
            }
            if (cached)
                q->applyUpdates();
            QFAIL("saving a row changed elsewhere passed for done");
        } catch (const DbError &e) {
            QVERIFY2(e.message().startsWith("Falha na atualização"), qPrintable(e.message()));
        }
        QCOMPARE(tableRows(), table);
        // Both the edit to row 2 and the change to row 1 must still be waiting. Without cached
        // updates there is no batch to count.
        if (cached)
            QCOMPARE(q->pendingCount(), 2);
        QVERIFY(!db().inTransaction());
    }

    // A batch that fails inside the caller's transaction is undone whole, and only the batch:
    // what the caller wrote before stays, and the transaction can still commit.
    void failedBatchInCallersTransactionIsAllOrNothing()
    {
        auto q = openLinhas();
        q->first();
        q->edit();
        q->fieldByName("descricao").setValue("Primeira");
        q->post();
        q->append();
        q->fieldByName("id").setValue(2); // duplicate key: the insert fails
        q->fieldByName("descricao").setValue("Repetida");
        q->post();
        TORVA_VERIFY_DB(db().startTransaction());
        TORVA_VERIFY_DB(execAll(db(), {"INSERT INTO linha VALUES (7, 'Do chamador', 1)"}));
        QVERIFY_THROWS_EXCEPTION(DbError, q->applyUpdates());
        // The failure must not end a transaction that the batch did not start.
        QVERIFY(db().inTransaction());
        QCOMPARE(q->pendingCount(), 2);
        // Reading here checks more than the rows. PostgreSQL refuses further statements in a
        // transaction after an error until it is rolled back, at least to a savepoint, so a
        // successful read also shows that the caller can go on working.
        TORVA_VERIFY_DB(QCOMPARE(tableRows(), (QStringList{"1:Desossa", "2:Abate",
                                                           "3:Embalagem", "7:Do chamador"})));
        TORVA_VERIFY_DB(db().commit());
        QCOMPARE(tableRows(),
                 (QStringList{"1:Desossa", "2:Abate", "3:Embalagem", "7:Do chamador"}));
    }

    void withoutCachedUpdatesPostWritesAtOnce()
    {
        auto q = openLinhas(false);
        q->append();
        q->fieldByName("id").setValue(6);
        q->fieldByName("descricao").setValue("Direta");
        q->post();
        // The row is in the table with no call to applyUpdates().
        QCOMPARE(tableRows().last(), QString("6:Direta"));
        q->first();
        q->deleteRecord();
        QCOMPARE(tableRows().first(), QString("2:Abate"));
        // A refused write keeps the row in its state with the user's values.
        q->first();
        q->edit();
        // clear() makes the field null, which the table refuses, so the error comes from the
        // database during post().
        q->fieldByName("descricao").clear(); // NOT NULL column
        QVERIFY_THROWS_EXCEPTION(DbError, q->post());
        QCOMPARE(q->state(), Query::State::Edit);
        QVERIFY(q->fieldByName("descricao").isNull());
        q->cancel();
        // Cancelling returns to the values the row had before the edit. Row 1 was deleted above,
        // so the first row is now 'Abate'.
        QCOMPARE(q->fieldByName("descricao").asString(), QString("Abate"));
    }

    void commentOnlyStatementsKeepChangesInMemory()
    {
        Query q(&db());
        q.setSql("SELECT id, descricao FROM linha ORDER BY id");
        q.setCachedUpdates(true);
        UpdateSql u;
        // A text holding only a comment is accepted as a statement that writes nothing, and the
        // check for a row not found does not apply to it. An empty text is different:
        // missingUpdateStatementIsAnError expects that to fail.
        u.insertSql = "/* inserido para permitir inserir */";
        u.modifySql = "/* alterado para permitir alterar */";
        u.deleteSql = "/* excluido para permitir excluir */";
        q.setUpdateSql(u);
        q.open();
        q.append();
        q.fieldByName("id").setValue(99);
        q.fieldByName("descricao").setValue("Só na memória");
        q.post();
        q.first();
        q.deleteRecord();
        TORVA_VERIFY_DB(q.applyUpdates());
        // Both counts are three, but for different rows: memory has lost 1 and gained 99, while
        // the table still has its first three. The check on the first table row tells them apart.
        QCOMPARE(q.recordCount(), 3);
        QCOMPARE(tableRows().size(), 3);
        QCOMPARE(tableRows().first(), QString("1:Desossa"));
    }

    void missingUpdateStatementIsAnError()
    {
        auto q = openLinhas();
        UpdateSql u = linhaUpdates();
        u.deleteSql.clear();
        // Replaces the statements openLinhas() gave to the query, which is already open by then.
        // Deleting in memory still works; the missing text matters only when the change is
        // applied.
        q->setUpdateSql(u);
        q->first();
        q->deleteRecord();
        QVERIFY_THROWS_EXCEPTION(DbError, q->applyUpdates());
        QCOMPARE(q->pendingCount(), 1);
        QCOMPARE(tableRows().size(), 3);

        auto direct = openLinhas(false);
        direct->setUpdateSql(u);
        // With nothing cached the deletion needs its statement at once, so the error comes from
        // deleteRecord() and the row stays in the dataset.
        QVERIFY_THROWS_EXCEPTION(DbError, direct->deleteRecord());
        QCOMPARE(direct->recordCount(), 3);
    }

    void postingWithoutChangeLeavesNothingPending()
    {
        auto q = openLinhas();
        q->edit();
        // Entering edit is no change by itself.
        QVERIFY(!q->isModified());
        q->fieldByName("descricao").setValue("X");
        QVERIFY(q->isModified());
        // Setting the first value again clears the modified mark, so it depends on how the values
        // compare and not on whether setValue() was called. Posting such a row queues nothing.
        q->fieldByName("descricao").setValue("Desossa"); // undone
        QVERIFY(!q->isModified());
        q->post();
        QCOMPARE(q->pendingCount(), 0);
        QCOMPARE(q->updateStatus(), Query::UpdateKind::Unmodified);
    }

    void movingPostsTheEdit()
    {
        auto q = openLinhas();
        q->edit();
        q->fieldByName("descricao").setValue("Trocada");
        // Leaving a row that is being edited posts it first, so the text is kept without a call to
        // post().
        q->next();
        QCOMPARE(q->state(), Query::State::Browse);
        QCOMPARE(q->pendingCount(), 1);
        q->first();
        QCOMPARE(q->fieldByName("descricao").asString(), QString("Trocada"));
    }

    void updateStatementWithUnknownFieldIsNamed()
    {
        auto q = openLinhas();
        UpdateSql u = linhaUpdates();
        // No selected field is called CODIGO. Posting still succeeds because the statement is not
        // used until applyUpdates(), and the message must then name the parameter.
        u.modifySql = "UPDATE linha SET descricao = :descricao WHERE id = :OLD_CODIGO";
        q->setUpdateSql(u);
        q->edit();
        q->fieldByName("descricao").setValue("Y");
        q->post();
        try {
            q->applyUpdates();
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains("OLD_CODIGO"), qPrintable(e.message()));
        }
        // The change stays pending, so it can be saved once the statement is put right.
        QCOMPARE(q->pendingCount(), 1);
    }
};

// Because the Q_OBJECT class is defined in this .cpp, the generated .moc has to be included after
// it; without that the meta-object code would be missing when linking.
QTEST_MAIN(TestDbCached)
#include "test_db_cached.moc"
