// Data-aware controls bound to fields of a real dataset of each backend.

#include "FrameworkFixture.h"
#include "ModalDriver.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/forms/DataAwareControls.h"

#include <QRadioButton>
#include <QTest>

// Each test gets two known rows, new controls and a newly opened query from init(), while the
// fixture lasts for the whole run. The tests drive the controls and read the dataset, or move the
// dataset and read the controls.
class TestDataAware : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void controlsShowCurrentRowAndFollowScrolling();
    void userChangesReachFieldsInEditState();
    void emptyTextAndClearedDateWriteNull();
    void closedDatasetShowsNothingAndWritesNothing();

private:
    void bindAll(Query &q);

    FrameworkFixture m_fx;
    std::unique_ptr<Query> m_q;
    std::unique_ptr<Query> m_companies;
    std::unique_ptr<QWidget> m_window;
    // These plain pointers are children of m_window, which deletes them; they hold until the next
    // init() or the cleanup.
    TDBEdit *m_chave = nullptr;
    TDBMemo *m_memo = nullptr;
    TDBDateEdit *m_data = nullptr;
    TDBRadioGroup *m_especie = nullptr;
    TDBLookupComboBox *m_empresa = nullptr;
    TDBCheckBox *m_flag = nullptr;
};

void TestDataAware::initTestCase()
{
    TORVA_VERIFY_DB(if (!m_fx.setUp(QStringLiteral("dataaware"))) return);
}

void TestDataAware::cleanupTestCase()
{
    // The window goes first because its controls are bound to the queries, and the queries go
    // before the fixture closes down.
    m_window.reset();
    m_q.reset();
    m_companies.reset();
    m_fx.tearDown();
}

void TestDataAware::init()
{
    if (!m_fx.db)
        QSKIP("no database");
    // The two rows differ in all six bound columns, so a control that fails to follow the
    // scrolling is noticed. The second row's memo text holds a real line break.
    TORVA_VERIFY_DB({
        m_fx.exec("DELETE FROM torva_fis.inconsistencia_contabilizacao");
        m_fx.exec("INSERT INTO torva_fis.inconsistencia_contabilizacao"
                  " (id_inconsistencia_contabilizacao, codigo_empresa, data, chave, especie,"
                  "  descricao_erro, usuario)"
                  " VALUES (1, 1, '2026-12-01 00:00:00', 'K-1', 'NF', 'linha 1', '1')");
        m_fx.exec("INSERT INTO torva_fis.inconsistencia_contabilizacao"
                  " (id_inconsistencia_contabilizacao, codigo_empresa, data, chave, especie,"
                  "  descricao_erro, usuario)"
                  " VALUES (2, 2, '2026-12-02 00:00:00', 'K-2', 'CT', 'a\nb', '0')");
    });
    m_window = std::make_unique<QWidget>();
    m_chave = new TDBEdit(m_window.get());
    m_memo = new TDBMemo(m_window.get());
    m_data = new TDBDateEdit(m_window.get());
    // Captions and stored values pair up by position: index 0 shows "Nota" and stands for NF,
    // index 1 shows "Conhecimento" and stands for CT.
    m_especie = new TDBRadioGroup("Espécie", {"Nota", "Conhecimento"}, {"NF", "CT"},
                                  m_window.get());
    m_empresa = new TDBLookupComboBox(m_window.get());
    m_flag = new TDBCheckBox("Usuário", m_window.get());
    m_q = std::make_unique<Query>();
    m_q->setSql("SELECT * FROM torva_fis.inconsistencia_contabilizacao"
                " ORDER BY id_inconsistencia_contabilizacao");
    m_q->setCachedUpdates(true);
    m_companies = std::make_unique<Query>();
    m_companies->setSql("SELECT codigo_empresa, razao_social FROM torva_fis.empresa");
    TORVA_VERIFY_DB({
        m_q->open();
        m_companies->open();
    });
    // Needs the companies open, and comes before bindAll() so that the combo has its names when it
    // gets its field.
    m_empresa->setListSource(*m_companies, "codigo_empresa", "razao_social");
    bindAll(*m_q);
}

// The check box sits on usuario, which the test rows fill with '1' for ticked and '0' for not
// ticked.
void TestDataAware::bindAll(Query &q)
{
    m_chave->setDataField(&q, "chave");
    m_memo->setDataField(&q, "descricao_erro");
    m_data->setDataField(&q, "data");
    m_especie->setDataField(&q, "especie");
    m_empresa->setDataField(&q, "codigo_empresa");
    m_flag->setDataField(&q, "usuario");
}

void TestDataAware::controlsShowCurrentRowAndFollowScrolling()
{
    QCOMPARE(m_chave->text(), QStringLiteral("K-1"));
    QCOMPARE(m_memo->toPlainText(), QStringLiteral("linha 1"));
    QCOMPARE(m_data->date(), QDate(2026, 12, 1));
    QCOMPARE(m_especie->itemIndex(), 0);
    QCOMPARE(m_empresa->currentText(), QStringLiteral("Matriz"));
    QVERIFY(m_flag->isChecked());
    // No refresh is called between this step and the checks: the controls must follow the dataset
    // by themselves.
    m_q->next();
    QCOMPARE(m_chave->text(), QStringLiteral("K-2"));
    QCOMPARE(m_memo->toPlainText(), QStringLiteral("a\nb"));
    QCOMPARE(m_data->date(), QDate(2026, 12, 2));
    QCOMPARE(m_especie->itemIndex(), 1);
    QCOMPARE(m_empresa->currentText(), QStringLiteral("Filial Sul"));
    QVERIFY(!m_flag->isChecked());
}

void TestDataAware::userChangesReachFieldsInEditState()
{
    // Typing alone must put the dataset in Edit state; nothing calls edit() here. The key goes in
    // after the existing text, so K-1 becomes K-1X.
    typeText(m_chave, "X");
    QCOMPARE(m_q->state(), Query::State::Edit);
    QCOMPARE(m_q->value("chave").toString(), QStringLiteral("K-1X"));
    QCOMPARE(m_chave->text(), QStringLiteral("K-1X")); // not rewritten under the caret
    m_memo->setPlainText("várias\nlinhas");
    m_data->setDate(QDate(2027, 1, 15));
    // The second button stands for CT, while the row starts with NF.
    m_especie->findChildren<QRadioButton *>().at(1)->click();
    m_empresa->setCurrentIndex(1);
    // Qt sends activated() for a user's choice but not for setCurrentIndex(), so the test sends it
    // itself.
    emit m_empresa->activated(1);
    // The row starts ticked, so one click must write "0".
    m_flag->click();
    QCOMPARE(m_q->value("descricao_erro").toString(), QStringLiteral("várias\nlinhas"));
    // The control holds a date alone, and the field must get midnight as its time.
    QCOMPARE(m_q->value("data").toDateTime(), QDateTime(QDate(2027, 1, 15), QTime(0, 0)));
    QCOMPARE(m_q->value("especie").toString(), QStringLiteral("CT"));
    QCOMPARE(m_q->value("codigo_empresa").toInt(), 2);
    QCOMPARE(m_q->value("usuario").toString(), QStringLiteral("0"));
    // Dropping the edit must also bring the stored values back into the controls.
    m_q->cancel();
    QCOMPARE(m_chave->text(), QStringLiteral("K-1"));
    QCOMPARE(m_especie->itemIndex(), 0);
}

void TestDataAware::emptyTextAndClearedDateWriteNull()
{
    // Deleting the whole text must leave a null field, not an empty string; clearing the date
    // likewise.
    m_chave->selectAll();
    QTest::keyClick(m_chave, Qt::Key_Delete);
    m_data->clearDate();
    QVERIFY(m_q->fieldByName("chave").isNull());
    QVERIFY(m_q->fieldByName("data").isNull());
    m_q->cancel();
}

void TestDataAware::closedDatasetShowsNothingAndWritesNothing()
{
    // The controls stay bound to the closed query and must turn blank, with index -1 meaning no
    // choice.
    m_q->close();
    QCOMPARE(m_chave->text(), QString());
    QCOMPARE(m_empresa->currentIndex(), -1);
    QCOMPARE(m_especie->itemIndex(), -1);
    typeText(m_chave, "Z"); // nothing to write to: no error, nothing changes
    QCOMPARE(m_fx.dialogs.shown().size(), 0);
}

QTEST_MAIN(TestDataAware)
#include "tst_dataaware.moc"
