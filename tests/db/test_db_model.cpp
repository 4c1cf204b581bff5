// The grid's model over a dataset: display texts, edits through the dataset, resets.
#include "DbTestHelpers.h"
#include "db/QueryModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// Puts a QueryModel over a Query on a live test database and checks what the model shows, how a
// cell edit reaches the dataset, and which model signals follow when rows come, go or close. The
// slots share the two caixa rows inserted at the start. Edits and new rows are made with cached
// updates on and are never applied here, so each slot again finds the same two rows. The dataset
// is the source of truth: changes made on it directly must show up in the model without a call on
// the model.
class TestDbModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    Database &db() { return m_db->database(); }

private slots:
    void initTestCase()
    {
        m_db = TestDatabase::create(QStringLiteral("dbmodel"));
        // db() dereferences m_db, so the setup must stop here when no database was made.
        if (!m_db)
            return;
        TORVA_VERIFY_DB(execAll(db(), {
            "CREATE TABLE caixa (id INTEGER, peso NUMERIC(10,3), pesado TIMESTAMP, "
            "obs VARCHAR(10))",
            "INSERT INTO caixa VALUES (1, 12.5, '2024-06-01 14:05:09', NULL)",
            "INSERT INTO caixa VALUES (2, 8, NULL, 'quebrada')",
        }));
    }
    // The queries are locals of their slots, so they are gone before the database they point to is
    // released.
    void cleanupTestCase() { m_db.reset(); }

    void showsRowsAndFormatsDateTimes()
    {
        Query q(&db());
        q.setSql("SELECT id, peso, pesado, obs FROM caixa ORDER BY id");
        // The model is built on a closed dataset, so the rows must reach it through the open that
        // follows, not through its constructor.
        QueryModel model(&q);
        QCOMPARE(model.rowCount(), 0);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        TORVA_VERIFY_DB(q.open());
        QVERIFY(resets.count() >= 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.data(model.index(0, 2)).toString(), QString("01/06/2024 14:05:09"));
        // The column has three decimals, yet 12.5 is shown as it is and not padded to 12.500.
        QCOMPARE(model.data(model.index(0, 1)).toString(), QString("12.5"));
        QCOMPARE(model.data(model.index(0, 3)).toString(), QString(""));
        // A null displays as empty text, but the edit role still gives a null, so the two cases
        // can be told apart.
        QVERIFY(model.data(model.index(0, 3), Qt::EditRole).isNull());
        QCOMPARE(model.data(model.index(1, 3)).toString(), QString("quebrada"));
        // The caption is set by field name, matched without regard to case: PESO finds the column
        // created as peso.
        model.setCaption("PESO", "Peso (kg)");
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Peso (kg)"));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString().toUpper(), QString("ID"));
    }

    void editingACellEditsTheDataset()
    {
        Query q(&db());
        q.setSql("SELECT id, obs FROM caixa ORDER BY id");
        q.setCachedUpdates(true);
        q.open();
        QueryModel model(&q);
        QVERIFY(!model.setData(model.index(1, 1), "x")); // read-only by default
        model.setReadOnly(false);
        QVERIFY(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.setData(model.index(1, 1), "inteira"));
        // Writing to a cell of row 1 first moves the dataset there (records count from 0) and puts
        // it in Edit; the value is still unposted here.
        QCOMPARE(q.recNo(), 1);
        QCOMPARE(q.state(), Query::State::Edit);
        QCOMPARE(changed.count(), 1);
        q.post();
        QCOMPARE(model.data(model.index(1, 1)).toString(), QString("inteira"));
        // The appended row counts at once, before any post, and cancel takes it away again: 2, 3,
        // 2.
        q.append();
        QCOMPARE(model.rowCount(), 3);
        q.cancel();
        QCOMPARE(model.rowCount(), 2);
        q.close();
        QCOMPARE(model.rowCount(), 0);
    }

    // Rows that come and go are told one by one: a reset would lose the grid's selection,
    // current row and scroll.
    void rowsComeAndGoWithoutReset()
    {
        Query q(&db());
        q.setSql("SELECT id, obs FROM caixa ORDER BY id");
        q.setCachedUpdates(true);
        TORVA_VERIFY_DB(q.open());
        QueryModel model(&q);
        // The tester listens to the model's signals and fails the test when they disagree with the
        // row counts and indexes it reads.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

        q.append();
        QCOMPARE(inserted.count(), 1);
        // Argument 1 of rowsInserted is the first new row. With rows 0 and 1 present, append lands
        // at 2.
        QCOMPARE(inserted.last().at(1).toInt(), 2);
        q.cancel();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.last().at(1).toInt(), 2);
        q.first();
        // insert puts the new row before the current one, so after first() it lands at 0 and
        // pushes the others down.
        q.insert();
        q.fieldByName("id").setValue(9);
        q.post();
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(inserted.last().at(1).toInt(), 0);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QString("9"));
        // The ids now run 9, 1, 2. Deleting record 1 removes id 1 and leaves two rows.
        q.moveTo(1);
        q.deleteRecord();
        QCOMPARE(removed.count(), 2);
        QCOMPARE(removed.last().at(1).toInt(), 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(resets.count(), 0);
        q.close();
        QCOMPARE(resets.count(), 1);
    }

    // Whatever the dataset throws while the grid edits stays inside the model.
    void exceptionsStayInsideTheModel()
    {
        Query q(&db());
        q.setSql("SELECT id, obs FROM caixa ORDER BY id");
        q.setCachedUpdates(true);
        TORVA_VERIFY_DB(q.open());
        QueryModel model(&q);
        model.setReadOnly(false);
        q.beforePost = [](Query &) { throw AbortSilently(); };
        // The dataset is not editing yet, so nothing has to be posted first and the throwing
        // handler is not reached.
        QVERIFY(model.setData(model.index(0, 1), "a"));
        // Moving to another row posts this one, and the handler stops it silently.
        QVERIFY(!model.setData(model.index(1, 1), "b"));
        // The refused move leaves the dataset where it was: still on row 0, still in Edit, with
        // the typed value kept.
        QCOMPARE(q.state(), Query::State::Edit);
        QCOMPARE(q.recNo(), 0);
        QCOMPARE(q.fieldByName("obs").asString(), QString("a"));
        // A plain standard exception must be held back as well, not just the library's silent
        // abort.
        q.beforePost = [](Query &) { throw std::runtime_error("regra"); };
        QVERIFY(!model.setData(model.index(1, 1), "b"));
        q.beforePost = nullptr;
        // Same row, so no post is involved: here it is the conversion of the text to the integer
        // id that fails.
        QVERIFY(!model.setData(model.index(0, 0), "não é número"));
        q.cancel();
        QCOMPARE(q.fieldByName("obs").isNull(), true);
    }
};

QTEST_MAIN(TestDbModel)
#include "test_db_model.moc"
