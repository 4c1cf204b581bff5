// The inputs of a line: the debit account per material family and group.

#include "FrameworkFixture.h"
#include "LinhaFilhosDados.h"
#include "ModalDriver.h"
#include "db/Query.h"
#include "lines/AbaProcessosCampos.h"
#include "lines/GradeInsumos.h"
#include "lines/GradeInsumosRegras.h"
#include "lines/TF_LinhaProducaoDetalheInsumos.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace LinhaFilhosDados;

namespace {
const QString MsgGrupo = QStringLiteral("É obrigatório informar o grupo! Por favor verifique!");
const QString MsgFamilia = QStringLiteral("É obrigatório informar a família! Por favor verifique!");
const QString MsgConta =
    QStringLiteral("É obrigatório informar a conta contábil de débito! Por favor verifique!");
// Covers two cases: a group that is inactive and a group that does not belong to the family given.
const QString MsgInativo =
    QStringLiteral("Atenção! O grupo informado não está ativo! Por favor verifique!");
const QString MsgRepetido =
    QStringLiteral("Atenção! Este grupo já está cadastrado para esta linha de produção!");
} // namespace

// Tests the inputs grid at three levels: the checks made when a row is posted, the lookups for
// accounts and groups, and the whole path through the editor window. Rows entered in the editor
// stay in the grid's dataset until aplicar() runs, so the table is counted on both sides of that
// call.
class TestLinhaInsumos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void recusasAntesDeGravar_data();
    void recusasAntesDeGravar();
    void contaPelaEmpresa_data();
    void contaPelaEmpresa();
    void gruposOferecidos();
    void incluirAlterarExcluirPeloEditor();
    void saidasDoEditor_data();
    void saidasDoEditor();

private:
    void gravaInsumo(GradeInsumos &grade, int familia, int grupo, int conta);

    FrameworkFixture m_fx;
    ModalDriver m_modal;
    Query *m_linha = nullptr;
};

void TestLinhaInsumos::initTestCase()
{
    TORVA_VERIFY_DB(if (!m_fx.setUp(QStringLiteral("linhainsumos"))) return);
}

void TestLinhaInsumos::cleanupTestCase()
{
    delete m_linha;
    m_linha = nullptr;
    m_fx.tearDown();
}

void TestLinhaInsumos::init()
{
    // Comes before the resets, which need the connection. After a skip here the test function
    // itself is not run.
    if (!m_fx.db)
        QSKIP("no database");
    TORVA_VERIFY_DB(m_fx.resetData());
    TORVA_VERIFY_DB(recria());
    delete m_linha;
    m_linha = new Query;
    TORVA_VERIFY_DB(abreLinha(*m_linha));
}

// Saves one input through the grid's own dataset, without going through aplicar(). The post still
// runs the checks, so the family, group and account must form a valid row that is not on the line
// yet. The grid must be open.
void TestLinhaInsumos::gravaInsumo(GradeInsumos &grade, int familia, int grupo, int conta)
{
    Query &q = *grade.Q_Insumos;
    q.append();
    q.fieldByName("CODIGO_FAMILIA").setValue(familia);
    q.fieldByName("CODIGO_GRUPO").setValue(grupo);
    q.fieldByName("CODIGO_CONTA_DEBITO").setValue(conta);
    q.post();
    q.applyUpdates();
    q.commitUpdates();
}

void TestLinhaInsumos::recusasAntesDeGravar_data()
{
    QTest::addColumn<QVariant>("familia");
    QTest::addColumn<QVariant>("grupo");
    QTest::addColumn<QVariant>("conta");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("sem grupo") << QVariant(10) << QVariant() << QVariant(900) << MsgGrupo;
    QTest::newRow("sem família") << QVariant() << QVariant(1) << QVariant(900) << MsgFamilia;
    QTest::newRow("sem conta") << QVariant(10) << QVariant(1) << QVariant() << MsgConta;
    // With nothing filled in, the group is the first thing asked for, before the family and the
    // account.
    QTest::newRow("nada informado") << QVariant() << QVariant() << QVariant() << MsgGrupo;
    QTest::newRow("grupo inativo") << QVariant(10) << QVariant(2) << QVariant(900) << MsgInativo;
    // Group 3 exists in family 10, so the group is looked up together with its family and the pair
    // 20 and 3 is not found.
    QTest::newRow("grupo de outra família") << QVariant(20) << QVariant(3) << QVariant(900)
                                            << MsgInativo;
    // The test saves family 10 with group 1 first, so the same pair is refused as a duplicate.
    QTest::newRow("grupo já na linha") << QVariant(10) << QVariant(1) << QVariant(900)
                                       << MsgRepetido;
    // Group 1 is already on the line, but under family 10. A duplicate is the pair of family and
    // group, so 20 and 1 passes.
    QTest::newRow("aceito") << QVariant(20) << QVariant(1) << QVariant(900) << QString();
}

void TestLinhaInsumos::recusasAntesDeGravar()
{
    QFETCH(QVariant, familia);
    QFETCH(QVariant, grupo);
    QFETCH(QVariant, conta);
    QFETCH(QString, mensagem);
    GradeInsumos grade(*m_linha);
    TORVA_VERIFY_DB(grade.abrir());
    TORVA_VERIFY_DB(gravaInsumo(grade, 10, 1, 900));
    Query &q = *grade.Q_Insumos;
    TORVA_VERIFY_DB(q.append());
    // An invalid QVariant stands for a field the user left empty; the three values are written
    // even then, over whatever append() filled in.
    q.fieldByName("CODIGO_FAMILIA").setValue(familia);
    q.fieldByName("CODIGO_GRUPO").setValue(grupo);
    q.fieldByName("CODIGO_CONTA_DEBITO").setValue(conta);
    m_fx.dialogs.clear();
    TORVA_VERIFY_DB(posta(q));
    if (mensagem.isEmpty()) {
        QVERIFY(m_fx.dialogs.texts().isEmpty());
        QCOMPARE(q.state(), Query::State::Browse);
        // The accepted row was posted but not written, so it is discarded here and the table keeps
        // just the input saved at the start.
        q.cancelUpdates();
        return;
    }
    QCOMPARE(m_fx.dialogs.lastText(), mensagem);
    QCOMPARE(q.state(), Query::State::Insert);
    q.cancel();
}

void TestLinhaInsumos::contaPelaEmpresa_data()
{
    QTest::addColumn<QString>("conta");
    QTest::addColumn<int>("empresa");
    QTest::addColumn<qlonglong>("codigo"); // 0: refused
    // The user types the account number, 3101, and the lookup returns the internal code, 900,
    // which is what the input stores.
    QTest::newRow("da empresa") << "3101" << 1 << 900LL;
    QTest::newRow("inativa") << "3102" << 1 << 0LL;
    QTest::newRow("de outra empresa") << "3103" << 1 << 0LL;
    // A branch may use its head office's accounts: company 2 finds 3101 of company 1. The reverse
    // does not hold, as 3103 is refused for company 1 and found for company 2.
    QTest::newRow("da matriz para a filial") << "3101" << 2 << 900LL;
    QTest::newRow("da própria filial") << "3103" << 2 << 902LL;
    QTest::newRow("de empresa sem laço") << "3104" << 2 << 0LL;
    // Text that is not a number must come back as not found, without a database error.
    QTest::newRow("não numérica") << "31x" << 1 << 0LL;
    QTest::newRow("inexistente") << "9999" << 1 << 0LL;
}

void TestLinhaInsumos::contaPelaEmpresa()
{
    QFETCH(QString, conta);
    QFETCH(int, empresa);
    QFETCH(qlonglong, codigo);
    // The result carries a flag and a code. The code is compared only when one is expected, so a
    // refusal is judged by the flag alone.
    GradeInsumosRegras::Achado a;
    TORVA_VERIFY_DB(a = GradeInsumosRegras::buscaConta(conta, empresa));
    QCOMPARE(a.encontrado, codigo != 0);
    if (codigo)
        QCOMPARE(a.codigo.toLongLong(), codigo);
    // The search offers the same accounts.
    VERIFICA_DB({
        Query q;
        q.setSql(GradeInsumosRegras::sqlPesquisaConta(empresa));
        q.open();
        bool oferecida = false;
        for (int r = 0; r < q.recordCount(); ++r)
            oferecida |= q.cell(r, 1).toString() == conta;
        QCOMPARE(oferecida, codigo != 0);
    });
}

void TestLinhaInsumos::gruposOferecidos()
{
    GradeInsumos grade(*m_linha);
    TORVA_VERIFY_DB(grade.abrir());
    // Takes group 1 of family 10 off the offer. Family 20 is queried afterwards and still has one
    // group to offer, since groups are left out per family.
    TORVA_VERIFY_DB(gravaInsumo(grade, 10, 1, 900));
    VERIFICA_DB({
        Query q;
        q.setSql(GradeInsumosRegras::sqlPesquisaGrupo(10, Linha));
        q.open();
        // Group 1 is configured, group 2 inactive: only 3 remains.
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.field(0).asInteger(), 3);
        q.setSql(GradeInsumosRegras::sqlPesquisaGrupo(20, Linha));
        q.open();
        QCOMPARE(q.recordCount(), 1);
    });
}

void TestLinhaInsumos::incluirAlterarExcluirPeloEditor()
{
    GradeInsumos grade(*m_linha);
    grade.show();
    TORVA_VERIFY_DB(grade.abrir());
    // Armed before the button is clicked, because the click blocks until the editor closes. The
    // window is activated first: focus changes and typed keys depend on it being the active one.
    m_modal.whenModal([](QWidget *w) {
        auto *d = qobject_cast<TF_LinhaProducaoDetalheInsumos *>(w);
        QVERIFY(d);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QCOMPARE(d->focusWidget(), d->edtFamilia->edit);
        typeText(d->edtFamilia->edit, "10");
        // Leaving the family edit is what starts its lookup, so the description can be checked
        // only after the focus has moved on. The group and account edits work the same way.
        d->edtGrupo->edit->setFocus();
        QCOMPARE(d->edtFamilia->descricao->text(), QStringLiteral("Embalagens"));
        typeText(d->edtGrupo->edit, "3");
        d->edtConta->edit->setFocus();
        QCOMPARE(d->edtGrupo->descricao->text(), QStringLiteral("Etiquetas"));
        typeText(d->edtConta->edit, "3101");
        d->B_Grava->click();
    });
    grade.B_Adiciona->click();
    QVERIFY(!m_modal.timedOut());
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_contabil"), 0); // until the editor saves
    VERIFICA_DB(grava([&grade] { grade.aplicar(); }));
    VERIFICA_DB({
        Query r;
        r.setSql("SELECT id_linha_producao, codigo_familia, codigo_grupo, codigo_conta_debito"
                 " FROM torva_pcp.linha_producao_contabil");
        r.open();
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.field(0).asLargeInt(), Linha);
        QCOMPARE(r.field(1).asInteger(), 10);
        QCOMPARE(r.field(2).asInteger(), 3);
        QCOMPARE(r.field(3).asInteger(), 900);
    });
    // The grid is not reopened by the test, yet it shows the account's description and number, so
    // these columns are already filled for the row just written.
    QCOMPARE(grade.Q_Insumos->recordCount(), 1);
    QCOMPARE(grade.Q_Insumos->value("DESC_CONTA").toString(), QStringLiteral("Consumo embalagens"));
    // The number shown is 3101 while the stored code is 900; the two columns must not be mixed up.
    QCOMPARE(grade.Q_Insumos->value("CONTA").toInt(), 3101);

    // Alter: another group of the family.
    m_modal.whenModal([](QWidget *w) {
        auto *d = qobject_cast<TF_LinhaProducaoDetalheInsumos *>(w);
        QVERIFY(d);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QCOMPARE(d->edtConta->edit->text(), QStringLiteral("3101"));
        d->edtGrupo->edit->setFocus();
        // Without the selection the typed "1" would be added to the "3" already there instead of
        // replacing it.
        d->edtGrupo->edit->selectAll();
        typeText(d->edtGrupo->edit, "1");
        // Moves the focus away so that the new group is looked up before the save.
        d->edtConta->edit->setFocus();
        d->B_Grava->click();
    });
    grade.B_Modifica->click();
    QVERIFY(!m_modal.timedOut());
    VERIFICA_DB(grava([&grade] { grade.aplicar(); }));
    TORVA_VERIFY_DB(QCOMPARE(m_fx.scalar("SELECT codigo_grupo FROM torva_pcp.linha_producao_contabil")
                                 .toInt(),
                             1));
    QCOMPARE(grade.Q_Insumos->value("DESC_GRUPO").toString(), QStringLiteral("Caixas"));

    // Answers are queued ahead of each click. With No the row stays in the table; after Yes it
    // leaves the table once aplicar() has run.
    m_fx.dialogs.queueAnswer(DialogService::No);
    grade.B_Exclui->click();
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_contabil"), 1);
    m_fx.dialogs.queueAnswer(DialogService::Yes);
    grade.B_Exclui->click();
    VERIFICA_DB(grava([&grade] { grade.aplicar(); }));
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_contabil"), 0);
    QCOMPARE(grade.Q_Insumos->recordCount(), 0);
}

// Each row fills the edits up to the one that should be refused and leaves the later ones empty.
void TestLinhaInsumos::saidasDoEditor_data()
{
    QTest::addColumn<QString>("familia");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("conta");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("família desconhecida") << "77" << "" << "" << "Família não está cadastrada.";
    QTest::newRow("grupo inativo") << "10" << "2" << ""
                                   << "Grupo não está cadastrado ou não está ativo.";
    QTest::newRow("grupo de outra família") << "20" << "3" << ""
                                            << "Grupo não está cadastrado ou não está ativo.";
    QTest::newRow("conta inativa") << "10" << "1" << "3102"
                                   << "Conta Contabil não está ativa ou não está cadastrada.";
    QTest::newRow("conta de outra empresa") << "10" << "1" << "3104"
                                            << "Conta Contabil não está ativa ou não está cadastrada.";
}

void TestLinhaInsumos::saidasDoEditor()
{
    QFETCH(QString, familia);
    QFETCH(QString, grupo);
    QFETCH(QString, conta);
    QFETCH(QString, aviso);
    GradeInsumos grade(*m_linha);
    grade.show();
    TORVA_VERIFY_DB(grade.abrir());
    m_modal.whenModal([&](QWidget *w) {
        auto *d = qobject_cast<TF_LinhaProducaoDetalheInsumos *>(w);
        QVERIFY(d);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        m_fx.dialogs.clear();
        typeText(d->edtFamilia->edit, familia);
        d->edtGrupo->edit->setFocus();
        typeText(d->edtGrupo->edit, grupo);
        d->edtConta->edit->setFocus();
        typeText(d->edtConta->edit, conta);
        // Going back to the family edit makes the account edit lose the focus, which starts the
        // last of the lookups. In rows with an empty account the earlier warning must still be the
        // last one shown, so leaving an empty edit adds none.
        d->edtFamilia->edit->setFocus();
        QCOMPARE(m_fx.dialogs.lastText(), aviso);
        // The refused code is cleared, the description with it.
        Query &q = *d->MainTable;
        // Picks the column of the last edit that was filled, the one refused. With "10", "2" and
        // an empty account it is CODIGO_GRUPO.
        const QString campo = !conta.isEmpty() ? "CODIGO_CONTA_DEBITO"
            : !grupo.isEmpty()                 ? "CODIGO_GRUPO"
                                               : "CODIGO_FAMILIA";
        QVERIFY(q.fieldByName(campo).isNull());
        d->B_Grava->click(); // refused before writing: something required is missing
        QVERIFY(d->isVisible());
        // Answers are used up in the order they are queued, so the Ok for the warning has to go in
        // before the No for the question about saving.
        if (!conta.isEmpty()) // the account edit has the focus again: its exit warns first
            m_fx.dialogs.queueAnswer(DialogService::Ok);
        m_fx.dialogs.queueAnswer(DialogService::No); // leave without saving
        d->B_Sair->click();
    });
    grade.B_Adiciona->click();
    QVERIFY(!m_modal.timedOut());
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_contabil"), 0);
}

// QTEST_MAIN supplies main() and runs the private slots; those ending in _data feed the test of
// the same name and are not run as tests.
QTEST_MAIN(TestLinhaInsumos)
#include "tst_linhainsumos.moc"
