// The indicators of a line and their items: the limit of seven, the indicators offered,
// ranges that may not overlap, colours.

#include "FrameworkFixture.h"
#include "LinhaFilhosDados.h"
#include "ModalDriver.h"
#include "db/Query.h"
#include "lines/AbaIndicadores.h"
#include "lines/AbaIndicadoresCor.h"
#include "lines/AbaIndicadoresNumero.h"
#include "lines/AbaIndicadoresRegras.h"
#include "lines/TF_LinhaProducaoDetalheIndicadores.h"
#include "lines/TF_LinhaProducaoDetalheIndicadoresItens.h"
#include "framework/forms/DataAwareControls.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace LinhaFilhosDados;

namespace {
// Compared whole with the dialog's last text, so a change of wording or accents on the form's side
// must be made here too.
const QString MsgCor = QStringLiteral("É Necessário informar a Cor");
// Builds the overlap text around one word, "Inicial" or "Final", which tells the user which limit
// was refused. The blanks that join the parts are inside the literals, so they count in the
// comparison.
QString msgFaixa(const QString &palavra)
{
    return QStringLiteral("Atenção! A Faixa ") + palavra
        + QStringLiteral(" informada já está dentro de outro intervalo de faixa cadastrado."
                         " Por favor verifique.");
}
} // namespace

// Exercises the indicators tab and its editor against a test database. Each test builds its own
// tab from m_linha, posts rows into the tab's datasets and then writes them by running aplicar()
// inside grava(). Several tests count table rows before and after that call, because a post alone
// must not reach the tables.
class TestLinhaIndicadores : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void seteIndicadoresNoMaximo();
    void indicadoresOferecidos();
    void proximaFaixa();
    void faixasSobrepostas_data();
    void faixasSobrepostas();
    void corObrigatoria_data();
    void corObrigatoria();
    void indicadorComItensPeloEditor();
    void excluirIndicadorLevaItens();
    void corGuardadaComoNumero();

private:
    qlonglong gravaIndicador(AbaIndicadores &aba, int idIndicador);
    void gravaItem(qlonglong idLinhaIndicador, qlonglong chave, double inicial, double final_);

    FrameworkFixture m_fx;
    ModalDriver m_modal;
    // Owned by the test class: init() replaces it for each run and cleanupTestCase() deletes it.
    // The tabs are local to the test functions, so they are gone before the row they were built
    // from.
    Query *m_linha = nullptr;
};

void TestLinhaIndicadores::initTestCase()
{
    // A setUp() that returns false ends in a plain return, not in a failed check. init() looks at
    // m_fx.db by itself and skips the tests when there is no connection.
    TORVA_VERIFY_DB(if (!m_fx.setUp(QStringLiteral("linhaindicadores"))) return);
}

void TestLinhaIndicadores::cleanupTestCase()
{
    // The query goes before tearDown(), so it does not outlive the fixture's database.
    delete m_linha;
    m_linha = nullptr;
    m_fx.tearDown();
}

void TestLinhaIndicadores::init()
{
    // A skip raised in init() keeps the test function from running, so the resets below and the
    // test body need no further check for a missing database.
    if (!m_fx.db)
        QSKIP("no database");
    TORVA_VERIFY_DB(m_fx.resetData());
    TORVA_VERIFY_DB(recria());
    // Qt Test calls init() again for each row of a data-driven test, so the line is reopened over
    // the rebuilt data there too. On the first call the pointer is null and the delete does
    // nothing.
    delete m_linha;
    m_linha = new Query;
    TORVA_VERIFY_DB(abreLinha(*m_linha));
}

// Adds one indicator through the tab's dataset and writes it at once. The tab must already be
// open. The new row's key is read after post() and before aplicar(), while the dataset still
// stands on that row, and is returned so that items can be attached to it.
qlonglong TestLinhaIndicadores::gravaIndicador(AbaIndicadores &aba, int idIndicador)
{
    Query &q = *aba.Q_Indicadores;
    q.append();
    q.fieldByName("ID_INDICADOR").setValue(idIndicador);
    q.post();
    const qlonglong id = q.value("ID_LINHA_PRODUCAO_INDICADOR").toLongLong();
    grava([&aba] { aba.aplicar(); });
    return id;
}

// Writes an item straight into the table, past the editor's checks for overlap and colour. The
// caller picks the key, so a test can locate the row later, and the colour is fixed at 255, which
// is red. A dataset that is already open has to be read again to show the row.
void TestLinhaIndicadores::gravaItem(qlonglong idLinhaIndicador, qlonglong chave, double inicial,
                                     double final_)
{
    Query q;
    q.setSql("INSERT INTO torva_pcp.linha_producao_indicador_item"
             " (id_linha_producao_indicador_it, id_linha_producao_indicador, limite_inicial,"
             " limite_final, cor) VALUES (:k, :i, :a, :b, 255)");
    q.setParam("k", chave);
    q.setParam("i", idLinhaIndicador);
    q.setParam("a", inicial);
    q.setParam("b", final_);
    q.execSQL();
}

void TestLinhaIndicadores::seteIndicadoresNoMaximo()
{
    AbaIndicadores aba(*m_linha);
    TORVA_VERIFY_DB(aba.abrir());
    QVERIFY(aba.B_Inclui->isEnabled());
    // Six rows leave one place free, so the button must still be enabled after the reopening. The
    // seventh row takes that place and the button must go off.
    for (int i = 1; i <= 6; ++i)
        TORVA_VERIFY_DB(gravaIndicador(aba, i));
    TORVA_VERIFY_DB(aba.abrir());
    QVERIFY(aba.B_Inclui->isEnabled());
    TORVA_VERIFY_DB(gravaIndicador(aba, 7));
    TORVA_VERIFY_DB(aba.abrir());
    QCOMPARE(aba.Q_Indicadores->recordCount(), 7);
    QVERIFY(!aba.B_Inclui->isEnabled());
    // Written at once and read back with the view's texts.
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_indicador"), 7);
    // gravaIndicador() sets nothing but the indicator's id, so these two texts can only have come
    // from reading the row back in abrir().
    QCOMPARE(aba.Q_Indicadores->value("DESCRICAO_INDICADOR").toString(), QStringLiteral("Rendimento"));
    QCOMPARE(aba.Q_Indicadores->value("DESCRICAO_TIPO").toString(), QStringLiteral("Segmentos"));
    // The answer is queued before the click because ExcluiClick() asks for confirmation while it
    // runs. The button must come back with the deletion itself; the tab is not reopened here.
    m_fx.dialogs.queueAnswer(DialogService::Yes);
    TORVA_VERIFY_DB(aba.ExcluiClick());
    QCOMPARE(aba.Q_Indicadores->recordCount(), 6);
    QVERIFY(aba.B_Inclui->isEnabled());
}

void TestLinhaIndicadores::indicadoresOferecidos()
{
    AbaIndicadores aba(*m_linha);
    TORVA_VERIFY_DB(aba.abrir());
    TORVA_VERIFY_DB(gravaIndicador(aba, 1));
    TORVA_VERIFY_DB(gravaIndicador(aba, 2));
    TORVA_VERIFY_DB(aba.abrir());
    TF_LinhaProducaoDetalheIndicadores &ed = *aba.F_Indicadores;
    // Collects the ids from the first column of the editor's list. It is called again after each
    // OnShow(), since the list depends on the row being edited.
    const auto oferecidos = [&ed] {
        QList<int> ids;
        Query &l = *ed.Q_Indicadores;
        for (int r = 0; r < l.recordCount(); ++r)
            ids << l.cell(r, 0).toInt();
        return ids;
    };
    // A new row: the line's indicators are not offered; it takes the first free one.
    Query &q = *aba.Q_Indicadores;
    // The row has to be in insert state and handed over as MainTable before OnShow(), which builds
    // the list and writes the chosen indicator into that row. With 1 and 2 taken, it writes 3.
    TORVA_VERIFY_DB(q.append());
    ed.MainTable = &q;
    TORVA_VERIFY_DB(ed.OnShow());
    QCOMPARE(oferecidos(), (QList<int>{3, 4, 5, 6, 7, 8}));
    QCOMPARE(q.value("ID_INDICADOR").toInt(), 3);
    QCOMPARE(ed.cbIndicador->currentText(), QStringLiteral("Perdas"));
    q.cancel();
    // Altering the second: its own indicator stays offered and chosen.
    q.locate({"ID_INDICADOR"}, {2});
    // With the second row in edit, its own indicator 2 returns to the list, while 1 stays out
    // because another row of the line uses it.
    q.edit();
    TORVA_VERIFY_DB(ed.OnShow());
    QCOMPARE(oferecidos(), (QList<int>{2, 3, 4, 5, 6, 7, 8}));
    QCOMPARE(q.value("ID_INDICADOR").toInt(), 2);
    QCOMPARE(ed.cbIndicador->currentText(), QStringLiteral("Peso caixa"));
    QCOMPARE(ed.tipoAtual(), 2);
    // Ranges show their start and end columns, segments their name and lower limit.
    QVERIFY(ed.grdItens->isColumnHidden(2));
    QVERIFY(!ed.grdItens->isColumnHidden(4));
    QVERIFY(!ed.grdItens->isColumnHidden(5));
    q.cancel();
}

// The next range starts 0.001 after the highest saved end, or at 0 when there are no items. With
// ends 14.999 and 25.5 the result is 25.501.
void TestLinhaIndicadores::proximaFaixa()
{
    AbaIndicadores aba(*m_linha);
    TORVA_VERIFY_DB(aba.abrir());
    qlonglong i = 0;
    TORVA_VERIFY_DB(i = gravaIndicador(aba, 2));
    TORVA_VERIFY_DB(QCOMPARE(AbaIndicadoresRegras::proximaFaixa(i), 0.0));
    TORVA_VERIFY_DB(gravaItem(i, 9001, 0, 14.999));
    TORVA_VERIFY_DB(gravaItem(i, 9002, 15, 25.5));
    TORVA_VERIFY_DB(QCOMPARE(AbaIndicadoresRegras::proximaFaixa(i), 25.501));
}

void TestLinhaIndicadores::faixasSobrepostas_data()
{
    QTest::addColumn<double>("inicial");
    QTest::addColumn<double>("final_");
    // Decides the path in the test: 0 appends a row, another value locates the saved item with
    // that key and edits it.
    QTest::addColumn<qlonglong>("chave"); // 0: a new item
    QTest::addColumn<QString>("mensagem");
    // Saved: [0, 10] (key 9001) and [20, 30] (key 9002).
    QTest::newRow("início dentro de outra") << 5.0 << 15.0 << 0LL << msgFaixa("Inicial");
    // The start, 15, lies in the gap, but the end, 25, falls inside [20, 30], so the end is the
    // one reported.
    QTest::newRow("fim dentro de outra") << 15.0 << 25.0 << 0LL << msgFaixa("Final");
    // Neither 12 nor 35 lies inside a saved range, yet [20, 30] is enclosed. Testing the two
    // limits alone would miss it; the case is reported as an error of the end.
    QTest::newRow("engole outra") << 12.0 << 35.0 << 0LL << msgFaixa("Final");
    // Limits are inclusive: 10 already belongs to [0, 10], and the next start allowed is 10.001.
    QTest::newRow("toca o fim de outra") << 10.0 << 15.0 << 0LL << msgFaixa("Inicial");
    // Both limits are inside [20, 30]; the start is reported, so it takes precedence over the end.
    QTest::newRow("inteira dentro de outra") << 22.0 << 25.0 << 0LL << msgFaixa("Inicial");
    QTest::newRow("no vão") << 10.001 << 19.999 << 0LL << QString();
    QTest::newRow("depois de todas") << 30.001 << 40.0 << 0LL << QString();
    // The edited item must be left out of the comparison, otherwise [0, 12] would collide with its
    // own saved [0, 10].
    QTest::newRow("a própria faixa alterada") << 0.0 << 12.0 << 9001LL << QString();
    QTest::newRow("alterada até a outra") << 0.0 << 20.0 << 9001LL << msgFaixa("Final");
}

void TestLinhaIndicadores::faixasSobrepostas()
{
    QFETCH(double, inicial);
    QFETCH(double, final_);
    QFETCH(qlonglong, chave);
    QFETCH(QString, mensagem);
    AbaIndicadores aba(*m_linha);
    TORVA_VERIFY_DB(aba.abrir());
    qlonglong i = 0;
    TORVA_VERIFY_DB(i = gravaIndicador(aba, 2));
    TORVA_VERIFY_DB(gravaItem(i, 9001, 0, 10));
    TORVA_VERIFY_DB(gravaItem(i, 9002, 20, 30));
    TF_LinhaProducaoDetalheIndicadores &ed = *aba.F_Indicadores;
    ed.MainTable = aba.Q_Indicadores;
    // The editor is driven without opening its window: the indicator row is put in edit and
    // OnShow() is called by hand to load the items. The edit is dropped again at the end of the
    // test.
    aba.Q_Indicadores->edit();
    TORVA_VERIFY_DB(ed.OnShow());
    Query &itens = *ed.Q_IndicadoresItens;
    if (chave) {
        QVERIFY(itens.locate({"ID_LINHA_PRODUCAO_INDICADOR_IT"}, {chave}));
        itens.edit();
    } else {
        TORVA_VERIFY_DB(itens.append());
        // A new item has no colour yet, and a missing colour is refused too. Setting one leaves
        // the ranges as the sole reason for a refusal. An altered item already has the 255 from
        // gravaItem().
        itens.fieldByName("COR").setValue(65280);
    }
    itens.fieldByName("LIMITE_INICIAL").setValue(inicial);
    itens.fieldByName("LIMITE_FINAL").setValue(final_);
    m_fx.dialogs.clear();
    TORVA_VERIFY_DB(posta(itens));
    if (mensagem.isEmpty()) {
        QVERIFY(m_fx.dialogs.texts().isEmpty());
        QCOMPARE(itens.state(), Query::State::Browse);
        VERIFICA_DB(grava([&aba] { aba.aplicar(); }));
        // Two items were saved beforehand, so altering one leaves 2 and a new one makes 3.
        QCOMPARE(m_fx.count("torva_pcp.linha_producao_indicador_item"), chave ? 2 : 3);
    } else {
        QCOMPARE(m_fx.dialogs.lastText(), mensagem);
        // A refused row stays in insert or in edit, depending on the path taken above, so the
        // check is just that it is not back in browse.
        QVERIFY(itens.state() != Query::State::Browse);
        itens.cancel();
    }
    aba.Q_Indicadores->cancel();
}

void TestLinhaIndicadores::corObrigatoria_data()
{
    QTest::addColumn<int>("indicador");
    QTest::newRow("segmentos") << 1;
    QTest::newRow("faixas") << 2;
}

void TestLinhaIndicadores::corObrigatoria()
{
    QFETCH(int, indicador);
    AbaIndicadores aba(*m_linha);
    TORVA_VERIFY_DB(aba.abrir());
    TORVA_VERIFY_DB(gravaIndicador(aba, indicador));
    TF_LinhaProducaoDetalheIndicadores &ed = *aba.F_Indicadores;
    ed.MainTable = aba.Q_Indicadores;
    TORVA_VERIFY_DB(ed.OnShow());
    Query &itens = *ed.Q_IndicadoresItens;
    TORVA_VERIFY_DB(itens.append());
    // The segment name serves indicator 1 and the end limit serves indicator 2. Filling both lets
    // one body test the two kinds, with the colour as the one value missing.
    itens.fieldByName("DESCRICAO_SEGMENTO").setValue("Meta");
    itens.fieldByName("LIMITE_INICIAL").setValue(1.0);
    itens.fieldByName("LIMITE_FINAL").setValue(2.0);
    TORVA_VERIFY_DB(posta(itens));
    QCOMPARE(m_fx.dialogs.lastText(), MsgCor);
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_indicador_item"), 0);
    // The refused row is still open, so the same row is completed and posted again. It reaches the
    // table at aplicar(), not at this second post.
    itens.fieldByName("COR").setValue(255);
    m_fx.dialogs.clear();
    TORVA_VERIFY_DB(posta(itens));
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_indicador_item"), 0);
    VERIFICA_DB(grava([&aba] { aba.aplicar(); }));
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_indicador_item"), 1);
}

void TestLinhaIndicadores::indicadorComItensPeloEditor()
{
    AbaIndicadores aba(*m_linha);
    aba.show();
    TORVA_VERIFY_DB(aba.abrir());
    TORVA_VERIFY_DB(gravaIndicador(aba, 1));
    TORVA_VERIFY_DB(aba.abrir());
    // The handler is armed before IncluiClick(), which does not return until the modal window
    // closes. A QVERIFY that fails in here leaves the handler alone, not the test function, hence
    // the check of timedOut() afterwards.
    m_modal.whenModal([this](QWidget *w) {
        auto *d = qobject_cast<TF_LinhaProducaoDetalheIndicadores *>(w);
        QVERIFY(d);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        // Choose "Peso caixa" (weight ranges) instead of the first free one.
        const int idx = d->cbIndicador->findText(QStringLiteral("Peso caixa"));
        QVERIFY(idx >= 0);
        d->cbIndicador->setCurrentIndex(idx);
        // QComboBox emits activated() for a user's choice, not for setCurrentIndex(), so the
        // signal is sent by hand to run the editor's handler.
        emit d->cbIndicador->activated(idx);
        QCOMPARE(d->MainTable->value("ID_INDICADOR").toInt(), 2);
        QCOMPARE(d->tipoAtual(), 2);
        QVERIFY(d->cbIndicador->isEnabled());
        // Arms the handler for the next item window. The values are captured by copy because the
        // window opens after this lambda has returned. The start limit is not typed: the form
        // proposes 0 for the first item and 15 after the end of 14.999.
        const auto item = [this](double final_, const QColor &cor) {
            m_modal.whenModal([final_, cor](QWidget *t) {
                auto *e = qobject_cast<TF_LinhaProducaoDetalheIndicadoresItens *>(t);
                QVERIFY(e);
                e->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(e));
                QVERIFY(e->pnlFaixa->isVisible());
                QVERIFY(!e->pnlSegmento->isVisible());
                e->edtFaixaFinal->setFocus();
                // The field takes a decimal comma, so 14.999 is typed as "14,999".
                typeText(e->edtFaixaFinal, QString::number(final_, 'f', 3).replace('.', ','));
                e->cbCor->escolhe(cor);
                e->B_Grava->click();
            });
        };
        item(14.999, Qt::red);
        d->B_IncluiItem->click(); // saves the indicator first, then the item
        item(25, Qt::green);
        d->B_IncluiItem->click();
        QCOMPARE(d->Q_IndicadoresItens->recordCount(), 2);
        // The indicator has items now: its kind can no longer change.
        QVERIFY(!d->cbIndicador->isEnabled());
        d->B_Grava->click();
    });
    aba.IncluiClick();
    QVERIFY(!m_modal.timedOut());
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_indicador_item"), 0);
    VERIFICA_DB(grava([&aba] { aba.aplicar(); }));
    VERIFICA_DB({
        Query r;
        r.setSql("SELECT i.limite_inicial, i.limite_final, i.cor, li.id_indicador,"
                 " li.id_linha_producao"
                 " FROM torva_pcp.linha_producao_indicador_item i"
                 " JOIN torva_pcp.linha_producao_indicador li"
                 " ON li.id_linha_producao_indicador = i.id_linha_producao_indicador"
                 " ORDER BY i.limite_inicial");
        r.open();
        QCOMPARE(r.recordCount(), 2);
        QCOMPARE(r.field(0).asFloat(), 0.0);
        QCOMPARE(r.field(1).asFloat(), 14.999);
        QCOMPARE(r.field(2).asLargeInt(), 255LL); // red as 0x00BBGGRR
        QCOMPARE(r.field(3).asInteger(), 2);
        QCOMPARE(r.field(4).asLargeInt(), Linha);
        r.next();
        QCOMPARE(r.field(0).asFloat(), 15.0);
        QCOMPARE(r.field(1).asFloat(), 25.0);
        QCOMPARE(r.field(2).asLargeInt(), 0xff00LL);
    });
    QCOMPARE(aba.Q_Indicadores->recordCount(), 2);
}

void TestLinhaIndicadores::excluirIndicadorLevaItens()
{
    AbaIndicadores aba(*m_linha);
    TORVA_VERIFY_DB(aba.abrir());
    qlonglong a = 0, b = 0;
    TORVA_VERIFY_DB(a = gravaIndicador(aba, 1));
    TORVA_VERIFY_DB(b = gravaIndicador(aba, 2));
    TORVA_VERIFY_DB(gravaItem(a, 9001, 0, 0));
    TORVA_VERIFY_DB(gravaItem(b, 9002, 0, 10));
    // The items went straight into the table, so the tab is reopened. It then stands on the first
    // indicator, the one the click below deletes.
    TORVA_VERIFY_DB(aba.abrir());
    m_fx.dialogs.queueAnswer(DialogService::No);
    TORVA_VERIFY_DB(aba.ExcluiClick());
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_indicador"), 2);
    m_fx.dialogs.queueAnswer(DialogService::Yes);
    TORVA_VERIFY_DB(aba.ExcluiClick());
    // Confirming marks the deletion in the tab alone; both items are still in the table until
    // aplicar() removes the first indicator with its item.
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_indicador_item"), 2);
    VERIFICA_DB(grava([&aba] { aba.aplicar(); }));
    VERIFICA_DB({
        QCOMPARE(m_fx.count("torva_pcp.linha_producao_indicador"), 1);
        QCOMPARE(m_fx.scalar("SELECT id_linha_producao_indicador"
                             " FROM torva_pcp.linha_producao_indicador_item").toLongLong(),
                 b);
        QCOMPARE(m_fx.count("torva_pcp.linha_producao_indicador_item"), 1);
    });
}

void TestLinhaIndicadores::corGuardadaComoNumero()
{
    // The number holds blue in the high byte and red in the low one, the reverse of the usual RGB
    // notation. Red 0x12, green 0x34, blue 0x56 therefore gives 0x563412.
    const QList<std::pair<QColor, qlonglong>> casos = {
        {Qt::red, 0x0000ff}, {Qt::green, 0x00ff00}, {Qt::blue, 0xff0000},
        {QColor(0x12, 0x34, 0x56), 0x563412}};
    for (const auto &[cor, valor] : casos) {
        QCOMPARE(AbaIndicadoresCor::valorDaCor(cor).toLongLong(), valor);
        QCOMPARE(AbaIndicadoresCor::corDoValor(valor), cor);
    }
    // No colour maps to null and back to an invalid QColor, not to 0, which would read as black.
    QVERIFY(AbaIndicadoresCor::valorDaCor(QColor()).isNull());
    QVERIFY(!AbaIndicadoresCor::corDoValor(QVariant()).isValid());
}

// The class is declared with Q_OBJECT in a .cpp, so the generated moc file must be included after
// it or the program will not link.
QTEST_MAIN(TestLinhaIndicadores)
#include "tst_linhaindicadores.moc"
