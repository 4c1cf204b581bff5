// The processes of a line, their work stations and products, and the check made when the
// line editor closes.

#include "FrameworkFixture.h"
#include "LinhaFilhosDados.h"
#include "ModalDriver.h"
#include "db/Query.h"
#include "lines/AbaProcessos.h"
#include "lines/AbaProcessosCampos.h"
#include "lines/AbaProcessosRegras.h"
#include "lines/TF_LinhaProducaoDetalheProcesso.h"
#include "lines/TF_LinhaProducaoDetalheProcessoTerminal.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace LinhaFilhosDados;

namespace {
const QString MsgSequencia = QStringLiteral("Atenção! É obrigatório informar uma sequência!");
const QString MsgProcesso = QStringLiteral("Atenção! É obrigatório informar um Processo!");
const QString MsgAgrupar = QStringLiteral("Atenção! O campo Agrupar deve ser preenchido!");
const QString MsgDuplicado =
    QStringLiteral("Atenção! Este processo já está cadastrado para esta linha de produção!");
// The rule behind the text is spelled out by the rows of fechamento_data().
const QString MsgFechamento = QStringLiteral(
    "Atenção! Para existir uma pesagem de saída marcada como Automática, é necessário ter um "
    "processo seguinte agrupado, cuja a Pesagem de Entrada seja Automática.");
// One text for two causes, an unknown station and one already used on that side of the process.
const QString MsgEstacao =
    QStringLiteral("Estação não cadastrada no Sistema ou já cadastrada para este processo!");
} // namespace

// Tests the processes tab from the single check up to the nested windows: tab, process editor,
// station editor. The datasets hold what each level changes, and the database sees it when
// aplicar() runs inside grava(). Two helpers prepare the starting rows: gravaProcesso() goes
// through the tab and its checks, gravaEstacao() writes directly to the table.
class TestLinhaProcessos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void novoProcessoPeloEditor();
    void recusasAntesDeGravar_data();
    void recusasAntesDeGravar();
    void alterarSemTrocarProcessoNaoTestaDuplicado();
    void codigoDaPesagem_data();
    void codigoDaPesagem();
    void processoDesconhecidoNaoEGravado();
    void estacoesPorLado();
    void estacaoDoProcessoPeloEditor();
    void produtosDaEstacao();
    void excluirProcessoLevaEstacoesEProdutos();
    void fechamento_data();
    void fechamento();
    void fechamentoPelaAba();

private:
    // A process posted into the tab's dataset and written as the editor's save would;
    // returns its key.
    qlonglong gravaProcesso(AbaProcessos &aba, int idProcesso, const QString &entrada,
                            const QString &saida, const QString &agrupar);
    qlonglong gravaEstacao(qlonglong idProcesso, const QString &tipo, int estacao);

    FrameworkFixture m_fx;
    ModalDriver m_modal;
    // Reopened by init() for each run, data rows included, and deleted before the fixture is torn
    // down.
    Query *m_linha = nullptr;
};

void TestLinhaProcessos::initTestCase()
{
    TORVA_VERIFY_DB(if (!m_fx.setUp(QStringLiteral("linhaprocessos"))) return);
}

void TestLinhaProcessos::cleanupTestCase()
{
    delete m_linha;
    m_linha = nullptr;
    m_fx.tearDown();
}

void TestLinhaProcessos::init()
{
    if (!m_fx.db)
        QSKIP("no database");
    TORVA_VERIFY_DB(m_fx.resetData());
    TORVA_VERIFY_DB(recria());
    delete m_linha;
    m_linha = new Query;
    TORVA_VERIFY_DB(abreLinha(*m_linha));
}

// The sequence is not set, so it comes from the default given by append(), which counts on from
// the saved processes. Entry and exit are passed as texts, not as the codes A and M; the
// conversion is part of what is tested. A process id may be used once per line, since the post
// refuses a repeated one.
qlonglong TestLinhaProcessos::gravaProcesso(AbaProcessos &aba, int idProcesso,
                                            const QString &entrada, const QString &saida,
                                            const QString &agrupar)
{
    Query &q = *aba.Q_LinhaProcesso;
    q.append();
    q.fieldByName("ID_PROCESSO").setValue(idProcesso);
    q.fieldByName("DESCRICAO_ENTRADA").setValue(entrada);
    q.fieldByName("DESCRICAO_SAIDA").setValue(saida);
    q.fieldByName("AGRUPAR").setValue(agrupar);
    q.post();
    // Read while the dataset is still on the posted row, before aplicar() gets to work on it.
    const qlonglong id = q.value("ID_LINHA_PRODUCAO_PROCESSO").toLongLong();
    grava([&aba] { aba.aplicar(); });
    return id;
}

// Inserts a station for one side of a process, "E" for entry or "S" for exit, without the station
// editor's checks. A tab that is already open must be reopened to count or show it.
qlonglong TestLinhaProcessos::gravaEstacao(qlonglong idProcesso, const QString &tipo, int estacao)
{
    // Static, so the keys go on rising from 80001 through the whole run and two calls never return
    // the same one.
    static qlonglong chave = 80000;
    ++chave;
    Query q;
    q.setSql("INSERT INTO torva_pcp.linha_producao_proc_terminal (id_linha_producao_proc_term,"
             " id_linha_producao_processo, tipo, id_parametro_balanca) VALUES (:k, :p, :t, :e)");
    q.setParam("k", chave);
    q.setParam("p", idProcesso);
    q.setParam("t", tipo);
    q.setParam("e", estacao);
    q.execSQL();
    return chave;
}

void TestLinhaProcessos::novoProcessoPeloEditor()
{
    AbaProcessos aba(*m_linha);
    aba.show();
    TORVA_VERIFY_DB(aba.abrir());
    // Set inside the handler to prove that the editor really opened; without it, a click that
    // opened nothing could pass unnoticed by the checks made in the window.
    bool visto = false;
    m_modal.whenModal([&visto](QWidget *w) {
        auto *d = qobject_cast<TF_LinhaProducaoDetalheProcesso *>(w);
        QVERIFY(d);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        visto = true;
        Query &q = *d->MainTable;
        // Defaults of the first process of a line.
        QCOMPARE(q.value("SEQUENCIA").toInt(), 1);
        QCOMPARE(q.value("AGRUPAR").toString(), QStringLiteral("A"));
        QCOMPARE(q.value("DESCRICAO_ENTRADA").toString(), QStringLiteral("MANUAL"));
        QCOMPARE(q.value("DESCRICAO_SAIDA").toString(), QStringLiteral("MANUAL"));
        QCOMPARE(q.value("GERAR_RESULTADO_CUSTO").toInt(), 1);
        QCOMPARE(q.value("IMPRIMIR_ETIQUETA").toInt(), 0);
        QCOMPARE(q.value("CODIGO_ALMOXARIFADO").toLongLong(), 2);
        QCOMPARE(q.value("DESCRICAO_ALMOXARIFADO").toString(), QStringLiteral("Expedição"));
        QCOMPARE(d->lblLinha->text(), QString::number(Linha));
        d->edtProcesso->edit->setFocus();
        typeText(d->edtProcesso->edit, "2");
        d->cbPesagemSaida->setFocus();
        // Typed in lower case on purpose: the text is free, and it has to end up as the code A in
        // the table.
        d->cbPesagemSaida->setEditText(QStringLiteral("automática"));
        d->chkImprimirEtiqueta->click();
        // Calling click() from code does not move the focus, so the focus is moved by hand. The
        // combo is left that way before the save, as it would be with a mouse click.
        d->edtProcesso->edit->setFocus();
        d->B_Grava->click();
    });
    aba.B_Adiciona->click();
    QVERIFY(!m_modal.timedOut());
    QVERIFY(visto);
    // Kept in the tab until the line editor saves.
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_processo"), 0);
    // The tab reports work to save between the editor's closing and aplicar(), and stops reporting
    // it once the rows are written.
    QVERIFY(aba.pendente());
    VERIFICA_DB(grava([&aba] { aba.aplicar(); }));
    QVERIFY(!aba.pendente());
    VERIFICA_DB({
        Query r;
        r.setSql("SELECT id_linha_producao, id_processo, sequencia, pesagem_entrada,"
                 " pesagem_saida, agrupar, imprimir_etiqueta, codigo_almoxarifado,"
                 " gerar_resultado_custo FROM torva_pcp.linha_producao_processo");
        r.open();
        QCOMPARE(r.recordCount(), 1);
        const QVariantList esperado = {Linha, 2, 1, "M", "A", "A", 1, 2, 1};
        for (int c = 0; c < esperado.size(); ++c)
            QCOMPARE(r.field(c).asString(), esperado[c].toString());
    });
    // Read back into the grid, with the description of the process.
    TORVA_VERIFY_DB(aba.abrir());
    QCOMPARE(aba.Q_LinhaProcesso->recordCount(), 1);
    QCOMPARE(aba.Q_LinhaProcesso->value("DESCRICAO_PROCESSO").toString(), QStringLiteral("Desossa"));
    // The text was entered in lower case and saved as A; what returns is the description that
    // belongs to the code, not the user's spelling.
    QCOMPARE(aba.Q_LinhaProcesso->value("DESCRICAO_SAIDA").toString(), QStringLiteral("Automática"));
    // The next process follows the highest saved sequence.
    TORVA_VERIFY_DB(aba.Q_LinhaProcesso->append());
    // One process is saved with sequence 1, so the new row proposes 2. It is cancelled, as only
    // the default is of interest.
    QCOMPARE(aba.Q_LinhaProcesso->value("SEQUENCIA").toInt(), 2);
    aba.Q_LinhaProcesso->cancel();
}

void TestLinhaProcessos::recusasAntesDeGravar_data()
{
    QTest::addColumn<QVariant>("sequencia");
    QTest::addColumn<QVariant>("processo");
    QTest::addColumn<QVariant>("agrupar");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("sem sequência") << QVariant() << QVariant(3) << QVariant("A") << MsgSequencia;
    QTest::newRow("sem processo") << QVariant(5) << QVariant() << QVariant("A") << MsgProcesso;
    // Two blanks are treated as an empty value.
    QTest::newRow("agrupar vazio") << QVariant(5) << QVariant(3) << QVariant("  ") << MsgAgrupar;
    // With three values missing, the sequence is the one reported, so it is checked first.
    QTest::newRow("sequência antes do processo")
        << QVariant() << QVariant() << QVariant() << MsgSequencia;
    // The sequence and the group differ from the saved row, so the refusal rests on the process
    // alone.
    QTest::newRow("processo já na linha") << QVariant(5) << QVariant(1) << QVariant("B")
                                          << MsgDuplicado;
}

void TestLinhaProcessos::recusasAntesDeGravar()
{
    QFETCH(QVariant, sequencia);
    QFETCH(QVariant, processo);
    QFETCH(QVariant, agrupar);
    QFETCH(QString, mensagem);
    AbaProcessos aba(*m_linha);
    TORVA_VERIFY_DB(aba.abrir());
    TORVA_VERIFY_DB(gravaProcesso(aba, 1, "MANUAL", "MANUAL", "A"));
    Query &q = *aba.Q_LinhaProcesso;
    TORVA_VERIFY_DB(q.append());
    // append() has already filled in defaults such as the sequence, so the nulls are written over
    // them to get a row that really lacks the value.
    q.fieldByName("SEQUENCIA").setValue(sequencia);
    q.fieldByName("ID_PROCESSO").setValue(processo);
    q.fieldByName("AGRUPAR").setValue(agrupar);
    m_fx.dialogs.clear();
    TORVA_VERIFY_DB(posta(q));
    QCOMPARE(q.state(), Query::State::Insert); // the post was refused; the values stay
    QCOMPARE(m_fx.dialogs.lastText(), mensagem);
    // The one row is the process saved at the start of the test; the refused row added nothing.
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_processo"), 1);
    q.cancel();
}

// The duplicate test must run when the process is changed, not at each save: the row's own process
// is already on the line and would otherwise count as its own duplicate.
void TestLinhaProcessos::alterarSemTrocarProcessoNaoTestaDuplicado()
{
    AbaProcessos aba(*m_linha);
    TORVA_VERIFY_DB(aba.abrir());
    TORVA_VERIFY_DB(gravaProcesso(aba, 1, "MANUAL", "MANUAL", "A"));
    TORVA_VERIFY_DB(gravaProcesso(aba, 2, "MANUAL", "MANUAL", "A"));
    TORVA_VERIFY_DB(aba.abrir());
    Query &q = *aba.Q_LinhaProcesso;
    // The first row is process 1, as the later query on id_processo = 1 confirms.
    q.first();
    q.edit();
    q.fieldByName("AGRUPAR").setValue("B");
    m_fx.dialogs.clear();
    TORVA_VERIFY_DB(posta(q));
    QCOMPARE(q.state(), Query::State::Browse);
    QVERIFY(m_fx.dialogs.texts().isEmpty());
    VERIFICA_DB(grava([&aba] { aba.aplicar(); }));
    QCOMPARE(m_fx.scalar("SELECT agrupar FROM torva_pcp.linha_producao_processo"
                         " WHERE id_processo = 1").toString(),
             QStringLiteral("B"));
    // Changing it to the other process of the line is refused.
    q.edit();
    // Still on the same row, which is process 1. Process 2 belongs to the other row, so this
    // change does meet a duplicate.
    q.fieldByName("ID_PROCESSO").setValue(2);
    TORVA_VERIFY_DB(posta(q));
    QCOMPARE(m_fx.dialogs.lastText(), MsgDuplicado);
    q.cancel();
}

void TestLinhaProcessos::codigoDaPesagem_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("codigo");
    QTest::newRow("automática") << "AUTOMÁTICA" << "A";
    // Differs from the row above in case and in the last letter, and still gives A.
    QTest::newRow("minúsculas") << "automático" << "A";
    QTest::newRow("manual") << "MANUAL" << "M";
    // The beginning of the word is not enough: "AUTO" falls back to manual.
    QTest::newRow("curto demais") << "AUTO" << "M";
    QTest::newRow("vazio") << "" << "M";
    // Unknown text is not refused; it becomes M, the same as an empty one.
    QTest::newRow("qualquer outro") << "BALANÇA" << "M";
}

void TestLinhaProcessos::codigoDaPesagem()
{
    QFETCH(QString, texto);
    QFETCH(QString, codigo);
    AbaProcessos aba(*m_linha);
    TORVA_VERIFY_DB(aba.abrir());
    // The same text goes into entry and exit, so one data row covers the conversion of both
    // columns.
    TORVA_VERIFY_DB(gravaProcesso(aba, 3, texto, texto, "A"));
    VERIFICA_DB({
        QCOMPARE(m_fx.scalar("SELECT pesagem_entrada FROM torva_pcp.linha_producao_processo")
                     .toString(),
                 codigo);
        QCOMPARE(m_fx.scalar("SELECT pesagem_saida FROM torva_pcp.linha_producao_processo")
                     .toString(),
                 codigo);
    });
}

void TestLinhaProcessos::processoDesconhecidoNaoEGravado()
{
    AbaProcessos aba(*m_linha);
    aba.show();
    TORVA_VERIFY_DB(aba.abrir());
    m_modal.whenModal([this](QWidget *w) {
        auto *d = qobject_cast<TF_LinhaProducaoDetalheProcesso *>(w);
        QVERIFY(d);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        d->edtProcesso->edit->setFocus();
        typeText(d->edtProcesso->edit, "99");
        m_fx.dialogs.clear();
        // The focus is still in the process edit, so its exit has not checked the code yet. The
        // save has to look it up itself and stay in the window when it is not found.
        d->B_Grava->click();
        QCOMPARE(m_fx.dialogs.lastText(),
                 QStringLiteral("Processo não cadastrado no sistema! Por favor, verifique! "));
        QVERIFY(d->isVisible()); // the window stays with the user's values
        QCOMPARE(d->edtProcesso->edit->text(), QStringLiteral("99"));
        d->B_Sair->click(); // leaving is allowed; the new row is dropped
        QVERIFY(!d->isVisible());
    });
    aba.B_Adiciona->click();
    QVERIFY(!m_modal.timedOut());
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_processo"), 0);
}

// A station may serve a process once as entry and once as exit. Station 11 is saved as entry, so
// it is gone from the entry offer, leaving 12, while the exit still offers both.
void TestLinhaProcessos::estacoesPorLado()
{
    AbaProcessos aba(*m_linha);
    TORVA_VERIFY_DB(aba.abrir());
    qlonglong p = 0;
    TORVA_VERIFY_DB(p = gravaProcesso(aba, 1, "MANUAL", "MANUAL", "A"));
    TORVA_VERIFY_DB(gravaEstacao(p, "E", 11));
    // Runs the search for one side and returns the station ids in the order of the query, so the
    // comparison covers the sorting as well. It captures p by reference and is called after p has
    // its key.
    const auto oferecidas = [&](const QString &tipo) {
        QList<qlonglong> ids;
        Query q;
        q.setSql(AbaProcessosRegras::sqlPesquisaEstacao(tipo, p));
        q.open();
        for (q.first(); !q.eof(); q.next())
            ids << q.field(0).asLargeInt();
        return ids;
    };
    VERIFICA_DB({
        // Used as the entry station: still offered for the exit, not again for the entry.
        QCOMPARE(oferecidas("E"), QList<qlonglong>{12});
        QCOMPARE(oferecidas("S"), (QList<qlonglong>{12, 11})); // by alias
        QString estacao, alias;
        QVERIFY(!AbaProcessosRegras::estacaoDisponivel(11, "E", p, &estacao, &alias));
        QVERIFY(AbaProcessosRegras::estacaoDisponivel(11, "S", p, &estacao, &alias));
        QCOMPARE(estacao, QStringLiteral("PC-RECEPCAO"));
        QCOMPARE(alias, QStringLiteral("Balança Recepção"));
        QVERIFY(!AbaProcessosRegras::estacaoDisponivel(99, "S", p, &estacao, &alias));
    });
    // The side letter reaching the search statement is always one of the two.
    QVERIFY(AbaProcessosRegras::sqlPesquisaEstacao("S' OR 1=1 --", p).contains("t.tipo = 'E'"));
}

// Three station windows open one after another inside a single process window. Each handler is
// armed just before its own click, because whenModal() waits for the window that opens next.
void TestLinhaProcessos::estacaoDoProcessoPeloEditor()
{
    AbaProcessos aba(*m_linha);
    aba.show();
    TORVA_VERIFY_DB(aba.abrir());
    qlonglong p = 0;
    TORVA_VERIFY_DB(p = gravaProcesso(aba, 1, "MANUAL", "MANUAL", "A"));
    TORVA_VERIFY_DB(gravaEstacao(p, "E", 11));
    // The station was inserted by SQL, so the tab is read again before the editor works on its
    // rows.
    TORVA_VERIFY_DB(aba.abrir());
    // Exit page, a station typed by hand, saved; then the entry page refuses the used one.
    m_modal.whenModal([this](QWidget *w) {
        auto *d = qobject_cast<TF_LinhaProducaoDetalheProcesso *>(w);
        QVERIFY(d);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QCOMPARE(d->Q_Terminais->recordCount(), 1); // entry page first
        d->pgTerminais->setCurrentIndex(1);
        // Changing the page switches the same dataset to the other side: one station on the entry
        // page, none on the exit page.
        QCOMPARE(d->Q_Terminais->recordCount(), 0);
        m_modal.whenModal([](QWidget *t) {
            auto *e = qobject_cast<TF_LinhaProducaoDetalheProcessoTerminal *>(t);
            QVERIFY(e);
            e->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(e));
            // The side is already set when the window opens, following the button that was
            // clicked; the user does not choose it.
            QCOMPARE(e->MainTable->value("TIPO").toString(), QStringLiteral("S"));
            e->edtEstacao->edit->setFocus();
            typeText(e->edtEstacao->edit, "11");
            e->B_Grava->click();
        });
        d->B_IncluiSaida->click();
        QCOMPARE(d->Q_Terminais->recordCount(), 1);
        QCOMPARE(d->Q_Terminais->value("NOME_ALIAS").toString(), QStringLiteral("Balança Recepção"));
        d->pgTerminais->setCurrentIndex(0);
        m_modal.whenModal([this](QWidget *t) {
            auto *e = qobject_cast<TF_LinhaProducaoDetalheProcessoTerminal *>(t);
            QVERIFY(e);
            e->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(e));
            e->edtEstacao->edit->setFocus();
            typeText(e->edtEstacao->edit, "11");
            m_fx.dialogs.clear();
            e->B_Grava->click();
            QCOMPARE(m_fx.dialogs.lastText(), MsgEstacao);
            QVERIFY(e->isVisible());
            // The refused station must leave no computer name on screen from the lookup.
            QVERIFY(e->edtNomeComputador->text().isEmpty());
            // The window stayed open after the refusal, so it is closed by hand; otherwise the
            // click that opened it would never return.
            e->B_Sair->click();
        });
        d->B_IncluiEntrada->click();
        // Altering a station without changing it is accepted.
        m_modal.whenModal([this](QWidget *t) {
            auto *e = qobject_cast<TF_LinhaProducaoDetalheProcessoTerminal *>(t);
            QVERIFY(e);
            e->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(e));
            // The edited row already holds station 11 as entry. Saving it unchanged must not be
            // taken for a second use, so the row is left out of its own check.
            QCOMPARE(e->edtEstacao->edit->text(), QStringLiteral("11"));
            e->edtEstacao->edit->setFocus();
            m_fx.dialogs.clear();
            e->B_Grava->click();
            QVERIFY(m_fx.dialogs.texts().isEmpty());
            QVERIFY(!e->isVisible());
        });
        d->B_AlteraEntrada->click();
        // Leaving the process editor does not drop the stations saved in it: the table still has 1
        // row here and gets the second with aplicar().
        d->B_Sair->click();
    });
    aba.B_Modifica->click();
    QVERIFY(!m_modal.timedOut());
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_proc_terminal"), 1);
    VERIFICA_DB(grava([&aba] { aba.aplicar(); }));
    VERIFICA_DB({
        Query r;
        r.setSql("SELECT tipo, id_parametro_balanca, id_linha_producao_processo"
                 " FROM torva_pcp.linha_producao_proc_terminal ORDER BY tipo");
        r.open();
        QCOMPARE(r.recordCount(), 2);
        QCOMPARE(r.field(0).asString(), QStringLiteral("E"));
        r.next();
        QCOMPARE(r.field(0).asString(), QStringLiteral("S"));
        QCOMPARE(r.field(1).asLargeInt(), 11);
        QCOMPARE(r.field(2).asLargeInt(), p);
    });
    // The tab shows the stations of the current process on both sides.
    QCOMPARE(aba.Q_TerminaisEntrada->recordCount(), 1);
    QCOMPARE(aba.Q_TerminaisSaida->recordCount(), 1);
}

void TestLinhaProcessos::produtosDaEstacao()
{
    AbaProcessos aba(*m_linha);
    TORVA_VERIFY_DB(aba.abrir());
    qlonglong p = 0, t = 0;
    TORVA_VERIFY_DB(p = gravaProcesso(aba, 1, "MANUAL", "MANUAL", "A"));
    // Entry side, so that the station is on the page the process editor shows first.
    TORVA_VERIFY_DB(t = gravaEstacao(p, "E", 12));
    TORVA_VERIFY_DB(aba.abrir());
    TF_LinhaProducaoDetalheProcesso &proc = *aba.F_Processo;
    // The windows are not opened, so the chain is linked by hand from the outside in. The process
    // form needs its row before OnShow() can load the stations, and the station form needs that
    // dataset before its own OnShow().
    proc.MainTable = aba.Q_LinhaProcesso;
    TF_LinhaProducaoDetalheProcessoTerminal &term = *proc.F_Terminal;
    TORVA_VERIFY_DB(proc.OnShow());
    Query &terminais = *proc.Q_Terminais;
    QCOMPARE(terminais.value("ID_LINHA_PRODUCAO_PROC_TERM").toLongLong(), t);
    term.MainTable = &terminais;
    TORVA_VERIFY_DB(term.OnShow());
    TORVA_VERIFY_DB(term.IncluiProduto("P-200"));
    // The product included last becomes the current one, which is why the checks below read P-100
    // and not P-200.
    TORVA_VERIFY_DB(term.IncluiProduto("P-100"));
    QCOMPARE(term.Q_Produto->recordCount(), 2);
    QCOMPARE(term.Q_Produto->value("CODIGO_PRODUTO").toString(), QStringLiteral("P-100"));
    QCOMPARE(term.Q_Produto->value("DESCRICAO").toString(), QStringLiteral("Picanha"));
    QCOMPARE(term.Q_Produto->value("CODIGO_UNIDADE_MEDIDA").toString(), QStringLiteral("KG"));
    // The same product twice stays once.
    TORVA_VERIFY_DB(term.IncluiProduto("P-100"));
    QCOMPARE(term.Q_Produto->recordCount(), 2);
    // The count lives in the station row and follows the inclusions at once, while the product
    // table is still empty. After the write, the same 2 is read back from the database.
    QCOMPARE(terminais.value("QUANTIDADE_PRODUTOS").toInt(), 2);
    QCOMPARE(m_fx.count("torva_pcp.linha_proc_terminal_produto"), 0);
    VERIFICA_DB(grava([&aba] { aba.aplicar(); }));
    VERIFICA_DB({
        // Products already on the station are not offered again.
        Query q;
        q.setSql(AbaProcessosRegras::sqlPesquisaProduto(t));
        q.open();
        QCOMPARE(q.recordCount(), 0);
        terminais.close();
        terminais.open();
        QCOMPARE(terminais.value("QUANTIDADE_PRODUTOS").toInt(), 2);
    });
    // Excluding asks first; No keeps the product.
    m_fx.dialogs.queueAnswer(DialogService::No);
    TORVA_VERIFY_DB(term.ExcluirProdutosClick());
    QCOMPARE(m_fx.count("torva_pcp.linha_proc_terminal_produto"), 2);
    m_fx.dialogs.queueAnswer(DialogService::Yes);
    // Takes out the selected product and leaves the other, whose number is 502.
    TORVA_VERIFY_DB(term.ExcluirProdutosClick());
    QCOMPARE(m_fx.dialogs.lastText(), QStringLiteral("Deseja excluir o(s) registro(s) selecionado(s)?"));
    VERIFICA_DB(grava([&aba] { aba.aplicar(); }));
    TORVA_VERIFY_DB(QCOMPARE(m_fx.scalar("SELECT sequencial_produto"
                                         " FROM torva_pcp.linha_proc_terminal_produto")
                                 .toLongLong(),
                             502));
    // The work on products can leave the station row in edit, so an open edit is cancelled before
    // the forms go away.
    if (terminais.state() != Query::State::Browse)
        terminais.cancel();
}

// Gives the first process a station with a product and the second a station of its own. Deleting
// the first must remove its two levels of children and leave the other process's station alone.
void TestLinhaProcessos::excluirProcessoLevaEstacoesEProdutos()
{
    AbaProcessos aba(*m_linha);
    TORVA_VERIFY_DB(aba.abrir());
    qlonglong p1 = 0, p2 = 0;
    TORVA_VERIFY_DB(p1 = gravaProcesso(aba, 1, "MANUAL", "MANUAL", "A"));
    TORVA_VERIFY_DB(p2 = gravaProcesso(aba, 2, "MANUAL", "MANUAL", "A"));
    VERIFICA_DB({
        const qlonglong t1 = gravaEstacao(p1, "E", 11);
        gravaEstacao(p2, "S", 12);
        m_fx.exec(QStringLiteral("INSERT INTO torva_pcp.linha_proc_terminal_produto"
                                 " (id_linha_proc_terminal_produto, sequencial_produto,"
                                 " id_linha_producao_proc_term) VALUES (1, 501, %1)")
                      .arg(t1));
        aba.abrir();
    });
    m_fx.dialogs.queueAnswer(DialogService::No);
    TORVA_VERIFY_DB(aba.ExcluiClick());
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_processo"), 2);
    m_fx.dialogs.queueAnswer(DialogService::Yes);
    TORVA_VERIFY_DB(aba.ExcluiClick()); // the first process
    // Confirming changes the tab and not the table, so both processes are still counted until
    // aplicar() runs.
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_processo"), 2);
    VERIFICA_DB(grava([&aba] { aba.aplicar(); }));
    VERIFICA_DB({
        QCOMPARE(m_fx.count("torva_pcp.linha_producao_processo"), 1);
        QCOMPARE(m_fx.scalar("SELECT id_linha_producao_processo"
                             " FROM torva_pcp.linha_producao_proc_terminal").toLongLong(),
                 p2);
        QCOMPARE(m_fx.count("torva_pcp.linha_proc_terminal_produto"), 0);
    });
    QCOMPARE(aba.Q_LinhaProcesso->recordCount(), 1);
}

// The rule under test looks at the first process. If its exit is automatic, the next process with
// the same group letter must have an automatic entry. The true or false at the end of each row
// says whether the line may be closed.
void TestLinhaProcessos::fechamento_data()
{
    // Processes in sequence as "entry exit group" triples.
    QTest::addColumn<QStringList>("processos");
    QTest::addColumn<bool>("fecha");
    QTest::newRow("sem processos") << QStringList{} << true;
    QTest::newRow("tudo manual") << QStringList{"M M A", "M M A"} << true;
    // The first exit is manual, so nothing more is asked; the automatic exit of the last process
    // has no follower and is accepted.
    QTest::newRow("saída automática só no último passo") << QStringList{"M M A", "M A A"} << true;
    QTest::newRow("seguinte com entrada automática") << QStringList{"M A A", "A M A"} << true;
    QTest::newRow("seguinte com entrada manual") << QStringList{"M A A", "M M A"} << false;
    // The process of group B in between is passed over, and the third one, again in group A and
    // with an automatic entry, meets the rule.
    QTest::newRow("seguinte do mesmo grupo depois de outro grupo")
        << QStringList{"M A A", "M M B", "A M A"} << true;
    // The second entry is automatic but belongs to group B, so the first process has no follower
    // in its own group.
    QTest::newRow("nenhum seguinte no grupo") << QStringList{"M A A", "A M B"} << false;
    // The automatic entry that counts is the follower's. Here that one is manual, and the first
    // process's own A does not make up for it.
    QTest::newRow("entrada automática no primeiro não o isenta")
        << QStringList{"A A A", "M M A"} << false;
    // The second process has an automatic exit followed by a manual entry, which would fail as a
    // first process. The first one is satisfied by the second, and the check ends there.
    QTest::newRow("só o primeiro é testado") << QStringList{"M A A", "A A A", "M M A"} << true;
}

void TestLinhaProcessos::fechamento()
{
    QFETCH(QStringList, processos);
    QFETCH(bool, fecha);
    AbaProcessos aba(*m_linha);
    TORVA_VERIFY_DB(aba.abrir());
    int processo = 0;
    // The processes are numbered from 1 in list order, so none repeats, and their default
    // sequences follow the same order. "M A B" would become manual entry, automatic exit and group
    // B.
    for (const QString &p : processos) {
        const QStringList c = p.split(' ');
        const auto texto = [](const QString &k) {
            return k == "A" ? QStringLiteral("AUTOMÁTICA") : QStringLiteral("MANUAL");
        };
        TORVA_VERIFY_DB(gravaProcesso(aba, ++processo, texto(c[0]), texto(c[1]), c[2]));
    }
    QString aviso;
    // The check exists in two forms, by the line's key and over the rows of an open dataset, and
    // they must agree; an empty text means the line may be closed.
    TORVA_VERIFY_DB(aviso = AbaProcessosRegras::verificaFechamento(Linha));
    QCOMPARE(aviso, fecha ? QString() : MsgFechamento);
    // The same over the rows the editor holds.
    QCOMPARE(AbaProcessosRegras::verificaFechamento(*aba.Q_LinhaProcesso),
             fecha ? QString() : MsgFechamento);
}

void TestLinhaProcessos::fechamentoPelaAba()
{
    AbaProcessos aba(*m_linha);
    TORVA_VERIFY_DB(aba.abrir());
    TORVA_VERIFY_DB(gravaProcesso(aba, 1, "MANUAL", "AUTOMÁTICA", "A"));
    TORVA_VERIFY_DB(gravaProcesso(aba, 2, "MANUAL", "MANUAL", "A"));
    m_fx.dialogs.clear();
    // Starts as true, so a false afterwards can only come from podeFechar().
    bool pode = true;
    TORVA_VERIFY_DB(pode = aba.podeFechar());
    QVERIFY(!pode);
    QCOMPARE(m_fx.dialogs.lastText(), MsgFechamento);
    // A pending change of the process being edited is posted first: entry made automatic.
    Query &q = *aba.Q_LinhaProcesso;
    // Process 2 is the last row and the follower of process 1 in group A, so making its entry
    // automatic repairs the very pair that was refused.
    q.last();
    q.edit();
    q.fieldByName("DESCRICAO_ENTRADA").setValue("AUTOMÁTICA");
    // The row is left in edit on purpose. podeFechar() has to post it before checking, as the
    // return to browse shows; otherwise it would judge the old manual entry and refuse again.
    TORVA_VERIFY_DB(pode = aba.podeFechar());
    QVERIFY(pode);
    QCOMPARE(q.state(), Query::State::Browse);
}

QTEST_MAIN(TestLinhaProcessos)
#include "tst_linhaprocessos.moc"
