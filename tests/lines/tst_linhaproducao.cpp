// The line list and editor over the demo plant: a line made through the editor and read back,
// the checks that refuse a save, the enabling rules, the supplier reset, the account and
// history look-ups, alter and delete.

#include "FrameworkFixture.h"
#include "LinhaFilhosDados.h"
#include "ModalDriver.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/QueryModel.h"
#include "framework/ServerFunctions.h"
#include "framework/TF_Erro.h"
#include "framework/search/TF_PesquisaGlobal5.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "lines/AbaIndicadores.h"
#include "lines/AbaProcessos.h"
#include "lines/DatasetsFilhos.h"
#include "lines/GradeInsumos.h"
#include "lines/TF_LinhaProducaoDetalheIndicadores.h"
#include "lines/TF_LinhaProducaoDetalheIndicadoresItens.h"
#include "lines/TF_LinhaProducaoDetalheInsumos.h"
#include "lines/TF_LinhaProducaoDetalheProcesso.h"
#include "lines/TF_LinhaProducaoDetalheProcessoTerminal.h"
#include "lines/AbaProcessosCampos.h"
#include "lines/AbaIndicadoresCor.h"
#include "lines/AbaIndicadoresNumero.h"
#include "lines/ContasLinhaProducao.h"
#include "lines/EditPesquisa.h"
#include "integration/TF_LinhaProducaoDetalheMaroventAPIContingencia.h"
#include "lines/PadroesLinhaProducao.h"
#include "lines/ReferenciasLinhaProducao.h"
#include "lines/UsuariosLinhaProducao.h"
#include "lines/SqlLinhaProducao.h"
#include "lines/TF_LinhaProducao.h"
#include "lines/PostaLinhaAntesDoFilho.h"
#include "lines/TF_LinhaProducaoDetalhe.h"
#include "station/ComandosEstacao.h"
#include "station/EstacaoProducao.h"
#include "station/TF_ProducaoAutomatizada.h"
#include "devices/PortNameMap.h"
#include "framework/WindowRegistry.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

// Drives the production line list and its modal editor against a demo database that is loaded once
// and shared by the tests, so what one test writes is seen by those after it. An action is armed
// on a modal driver before the click that opens a window, because the click returns only after the
// window closes. Inside, tests type, click and compare the pending record. Afterwards they read
// the tables by plain SQL. Posting a row runs its checks and keeps it pending, while the editor's
// save writes line and children together. Qt Test runs the private slots in the order declared
// here.
class TestLinhaProducao : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void listaAtivasInativas();
    void novaLinhaPeloEditor();
    // Qt Test pairs a slot with the one of the same name plus _data: the latter fills a table
    // first, then the test body runs once for each row, fetching its columns by name. Renaming one
    // of the two without the other breaks the pair.
    void validacoes_data();
    void validacoes();
    void ajustesAoGravar();
    void regrasDeHabilitacao();
    void trocaDeFornecedor_data();
    void trocaDeFornecedor();
    void contasEHistoricos_data();
    void contasEHistoricos();
    void referencias_data();
    void referencias();
    void historicoPelaPesquisa();
    void usuariosETurnos();
    void gerenciarIntegracao();
    void gravaVerificaOsProcessosAntes();
    void linhaGravadaAntesDoFilho();
    void alteraLinha();
    void excluiLinhaComFilhos();
    void exclusaoRecusadaPeloBanco();
    void novaLinhaComFilhosPeloEditor();
    void falhaNumFilhoNaoGravaNada_data();
    void falhaNumFilhoNaoGravaNada();
    void sairSemGravarDescartaFilhos();

private:
    std::unique_ptr<TF_LinhaProducao> abreLista();
    // Opens the editor on the line with this id (alter), runs the action inside, then closes.
    void alteraNoEditor(TF_LinhaProducao &lista, int id,
                        const std::function<void(TF_LinhaProducaoDetalhe &)> &acao);
    // A new row in the list's dataset with its defaults and the required fields filled.
    void novaLinhaValida(TF_LinhaProducao &lista);
    // A line of company 1 written by statement (a copy of 901), without children.
    void criaLinhaDeTeste(qlonglong id);
    // One row of every kind of child posted into the editor's pages (nothing written).
    void poeFilhos(TF_LinhaProducaoDetalhe &d);
    // Rows of each kind of child the line has in the database.
    QList<int> contaFilhos(qlonglong id);
    // The next search dialog opened from the editor finds this text exactly and takes it,
    // as a person would.
    void escolheNaPesquisa(const QString &texto);

    // One fixture for the whole class: it holds the database connection, the helpers exec, scalar
    // and count, and the recorder of dialogs. Answers for questions must be queued on it before
    // the click that raises them.
    FrameworkFixture m_fx;
    // Handles the editor itself. A second driver is needed because this one is still busy running
    // its action while the editor opens windows of its own.
    ModalDriver m_modal;
    ModalDriver m_pesquisa; // dialogs opened from inside the editor
    int m_gerentes = 0;
};

// Runs once before the tests. The demo plant is loaded only when the fixture came up, since
// without a database there is nothing to load into.
void TestLinhaProducao::initTestCase()
{
    if (!m_fx.setUp(QStringLiteral("lines")))
        return;
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_fx.db->database()));
}

void TestLinhaProducao::cleanupTestCase()
{
    m_fx.tearDown();
}

// Qt Test calls this before each test function and again before each data row, so a check on the
// dialogs shown sees only those of its own row.
void TestLinhaProducao::init()
{
    m_fx.dialogs.clear();
}

// Gives the caller ownership of a shown list window. Tests use its dataset and buttons directly,
// and the window goes when the pointer leaves the test's scope.
std::unique_ptr<TF_LinhaProducao> TestLinhaProducao::abreLista()
{
    auto lista = std::make_unique<TF_LinhaProducao>();
    lista->show();
    return lista;
}

// The list must be showing the line, because the row is first located there and B_Altera works on
// the current row. With inactive lines filtered out, an inactive id fails at the locate and the
// editor is not opened.
void TestLinhaProducao::alteraNoEditor(TF_LinhaProducao &lista, int id,
                                      const std::function<void(TF_LinhaProducaoDetalhe &)> &acao)
{
    QVERIFY(lista.MainTable->locate({QStringLiteral("ID_LINHA_PRODUCAO")}, {id}));
    // Armed before the click on B_Altera, since that click does not return while the modal editor
    // is open. Capturing by reference is fine for the same reason: this function's locals outlive
    // the action.
    m_modal.whenModal([&](QWidget *w) {
        auto *d = qobject_cast<TF_LinhaProducaoDetalhe *>(w);
        QVERIFY(d);
        acao(*d);
        // An action that saved has already closed the editor, and then nothing is left to do.
        // Otherwise the editor is left with No queued for the save question, which discards the
        // changes. A failed QVERIFY inside the action returns only from the action, so this
        // closing step still runs and the test does not hang on an open window.
        if (d->isVisible()) {
            m_fx.dialogs.queueAnswer(DialogService::No);
            d->B_Sair->click();
        }
    });
    lista.B_Altera->click();
    // Catches the case where no window was handled, in which the checks inside the action would
    // not have run at all and the test would pass without testing anything.
    QVERIFY(!m_modal.timedOut());
}

// Leaves the dataset in insert state, not posted, so callers can break or add a field before they
// post. Append has already given the row its id and defaults: callers read ID_LINHA_PRODUCAO
// straight afterwards. Company 1 and factory code 9 are enough for a post to pass.
void TestLinhaProducao::novaLinhaValida(TF_LinhaProducao &lista)
{
    lista.MainTable->append();
    Query &q = *lista.MainTable;
    q.fieldByName("DESCRICAO").setValue("Linha de teste");
    q.fieldByName("CODIGO_EMPRESA").setValue(1);
    q.fieldByName("CODIGO_FABRICA").setValue("9");
}

void TestLinhaProducao::listaAtivasInativas()
{
    TORVA_VERIFY_DB(m_fx.exec("UPDATE torva_pcp.linha_producao SET ativa = 0"
                              " WHERE id_linha_producao = 906"));
    auto lista = abreLista();
    QVERIFY(lista->rbAtivos->isChecked());
    QVERIFY(!lista->MainTable->locate({"ID_LINHA_PRODUCAO"}, {906}));
    QVERIFY(lista->MainTable->locate({"ID_LINHA_PRODUCAO"}, {901}));
    // Display fields come with the row.
    QCOMPARE(lista->MainTable->value("RAZAO_SOCIAL").toString().isEmpty(), false);
    // DESC_HIST_MO is read through the list's dataset as a description, not as a code, so an empty
    // or different text here means the row came without its look-up data.
    QCOMPARE(lista->MainTable->value("DESC_HIST_MO").toString(),
             QStringLiteral("Apropriação de Mão de Obra"));
    // The click makes the list read again with the other filter. Exactly one row is expected, the
    // line switched off above.
    lista->rbInativos->click();
    QCOMPARE(lista->MainTable->recordCount(), 1);
    QCOMPARE(lista->MainTable->value("ID_LINHA_PRODUCAO").toInt(), 906);
    // Put back before the remaining checks, because later tests locate 906 in the list of active
    // lines. The grid checks below use only columns, so they do not care which rows are loaded.
    TORVA_VERIFY_DB(m_fx.exec("UPDATE torva_pcp.linha_producao SET ativa = 1"
                              " WHERE id_linha_producao = 906"));
    // Only company, line and description are shown, company first.
    int visiveis = 0;
    // The grid's model has a column for each field of the dataset and hides what is not wanted, so
    // the visible ones are counted instead of asking for the column count.
    for (int c = 0; c < lista->GridModel->columnCount(); ++c)
        visiveis += lista->grdLinhas->isColumnHidden(c) ? 0 : 1;
    QCOMPARE(visiveis, 3);
    const int empresa = lista->MainTable->fieldByName("CODIGO_EMPRESA").index();
    // The field index is the logical column and stays the same when a header section is moved. The
    // position on screen is the visual index, and that is what must be 0 for company to come
    // first.
    QCOMPARE(lista->grdLinhas->horizontalHeader()->visualIndex(empresa), 0);
}

// Types a line as a person would, saves it, then compares the stored row with the defaults
// overlaid by the typed values. Typed codes and stored ids differ on purpose: account 31 is stored
// as 2 and history 101 as 1, so the test also proves that the look-ups ran.
void TestLinhaProducao::novaLinhaPeloEditor()
{
    auto lista = abreLista();
    const QString usuario = UsuarioBanco().toUpper();
    // Declared outside the action because the id is given when the editor opens but is needed
    // after it has closed, to find the row in the tables.
    QVariant id;
    m_modal.whenModal([&](QWidget *w) {
        auto *d = qobject_cast<TF_LinhaProducaoDetalhe *>(w);
        QVERIFY(d);
        id = d->linha().value("ID_LINHA_PRODUCAO");
        QVERIFY(!id.isNull());
        QCOMPARE(d->edtLinha->text(), id.toString());
        QVERIFY(d->cpEmpresa->edit->isEnabled());
        QVERIFY(d->edtCodigoFabrica->isEnabled());
        QVERIFY(!d->cpEtqErro->edit->isEnabled()); // a new line starts without it
        QCOMPARE(d->Q_UsuarioLinhaProducao->recordCount(), 0);
        typeText(d->cpEmpresa->edit, "1");
        // OnExit is called by hand because typing alone does not leave the field. The exit step
        // looks up the typed code, and the description beside the field is the sign that it was
        // found.
        d->cpEmpresa->edit->OnExit(d->cpEmpresa->edit);
        QVERIFY(!d->cpEmpresa->descricao->text().isEmpty());
        typeText(d->edtDescricao, "Linha Nova Serial");
        typeText(d->edtCodigoFabrica, "7");
        typeText(d->cpAlmoxProducao->edit, "10");
        d->cpAlmoxProducao->edit->OnExit(d->cpAlmoxProducao->edit);
        // The warehouse is typed first, as an address is accepted only within the warehouse of the
        // line. Address 101 belongs to warehouse 10, typed just above.
        typeText(d->cpEndereco->edit, "101");
        d->cpEndereco->edit->OnExit(d->cpEndereco->edit);
        QCOMPARE(d->cpEndereco->descricao->text(), QStringLiteral("Rua A - Posição 02"));
        typeText(d->edtSif, "555");
        d->chkUtilizaTurno->click();
        d->chkEsteiraAutomatizada->click(); // hidden: the record's own switch
        const int serial = d->cbEsteira->findData(QStringLiteral("Serial"));
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex.
        // The signal is emitted by hand so that the editor reacts to the supplier as it would to a
        // real choice.
        d->cbEsteira->setCurrentIndex(serial);
        emit d->cbEsteira->activated(serial);
        typeText(d->edtTimeout, "2500");
        typeText(d->edtCodigoLinha, "NS");
        // The field takes the account number a person knows, 31, while the line stores the
        // account's code, 2. The expected values further down hold the code.
        typeText(d->camposContabeis.value("CONTA_DEBITO_MO")->edit, "31");
        d->camposContabeis.value("CONTA_DEBITO_MO")->edit->OnExit(nullptr);
        typeText(d->camposContabeis.value("CODIGO_HISTORICO_MO")->edit, "101");
        d->camposContabeis.value("CODIGO_HISTORICO_MO")->edit->OnExit(nullptr);
        // The user is chosen in the search dialog, as a person would.
        escolheNaPesquisa(usuario);
        d->B_IncluiUsuario->click();
        QCOMPARE(d->Q_UsuarioLinhaProducao->recordCount(), 1);
        // Row 0 is the user just added, and turn 2 is switched on for it. Together with the
        // operator type it starts with, the stored row reads back as user/1/O.
        d->alternaTurno(0, 2);
        d->B_Grava->click();
    });
    lista->B_Novo->click();
    QVERIFY(!m_modal.timedOut());
    // No message may have appeared on the way, neither a refused look-up nor a warning from the
    // save.
    QCOMPARE(m_fx.dialogs.texts(), QStringList());

    // Read back, column by column: the defaults, what was typed, every other column empty.
    QHash<QString, QVariant> esperado;
    // Defaults go in first and typed values second, since QHash::insert replaces the value of a
    // key that is already there. In the other order a default would hide what was typed, for
    // example in UTILIZA_TURNO_PRODUCAO.
    for (const auto &p : PadroesLinhaProducao::valores())
        esperado.insert(p.first, p.second);
    const QHash<QString, QVariant> digitado{
        {"ID_LINHA_PRODUCAO", id}, {"DESCRICAO", "Linha Nova Serial"}, {"CODIGO_EMPRESA", 1},
        {"CODIGO_FABRICA", "7"}, {"CODIGO_ALMOXARIFADO_PRODUCAO", 10},
        {"ID_ENDERECO_ALMOXARIFADO", 101}, {"SIF", "555"}, {"UTILIZA_TURNO_PRODUCAO", 1},
        {"UTILIZA_ESTEIRA_AUTOMATIZADA", 1}, {"FORNECEDOR_ESTEIRA_AUTOMAT", "Serial"},
        {"TIMEOUT_PESAGEM", 2500}, {"PRE_ETIQUETA_LINHAPRODUCAO", "NS"},
        {"CONTA_DEBITO_MAO_OBRA", 2}, {"ID_HISTORICO_MAO_OBRA", 1}};
    for (auto it = digitado.begin(); it != digitado.end(); ++it)
        esperado.insert(it.key(), it.value());
    Query lida;
    lida.setSql(QStringLiteral("SELECT * FROM torva_pcp.linha_producao WHERE id_linha_producao = :id"));
    lida.setParam("id", id);
    TORVA_VERIFY_DB(lida.open());
    QCOMPARE(lida.recordCount(), 1);
    // Walks the full column list, not just the expected ones, so a column that is neither a
    // default nor typed must be null. Such a column is missing from the hash, which yields an
    // invalid QVariant, and isNull is true for that too. Values are compared as text so that
    // number types of the database driver play no part: 2500 and "2500" agree.
    for (const QString &coluna : SqlLinhaProducao::colunas()) {
        const QVariant v = lida.value(coluna);
        const QVariant e = esperado.value(coluna);
        const QString lido = v.isNull() ? QStringLiteral("<null>") : v.toString();
        const QString quer = e.isNull() ? QStringLiteral("<null>") : e.toString();
        QVERIFY2(lido == quer, qPrintable(coluna + ": " + lido + " != " + quer));
    }
    QCOMPARE(m_fx.scalar(QStringLiteral("SELECT usuario || '/' || turno2 || '/' || tipo_usuario"
                                        " FROM torva_pcp.usuario_linha_producao"
                                        " WHERE id_linha_producao = ") + id.toString())
                 .toString(),
             usuario + QStringLiteral("/1/O"));

    // The station offers it to this user, as a serial line.
    const TLinhaConsulta linha = ComandosEstacao::BuscarLinhaProducao(m_fx.db->database(), id.toInt());
    QVERIFY(!linha.vazia());
    QCOMPARE(linha.texto("fornecedor_esteira_automat"), QStringLiteral("Serial"));
}

// Each row breaks one rule on a line that is otherwise valid. The first column and value make the
// breach, and the second pair sets up the condition some rules need. An empty second name means
// one field is enough. The last column is the exact message.
void TestLinhaProducao::validacoes_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("coluna2");
    QTest::addColumn<QVariant>("valor2");
    QTest::addColumn<QString>("mensagem");
    const QVariant nulo;
    QTest::newRow("factory code") << "CODIGO_FABRICA" << nulo << "" << nulo
                                  << "É Necessário informar o Código Fábrica!";
    QTest::newRow("production days") << "DIAS_PRODUCAO" << nulo << "" << nulo
                                     << "É Necessário informar os Dias de duração da Produção!";
    QTest::newRow("future label days")
        << "DIAS_FUTURO_DATA_ETIQUETA" << nulo << "" << nulo
        << "É Necessário informar o Limite Dias Futuro para Data Etiqueta!";
    QTest::newRow("reopen days") << "REABERTURA_PRODUCAO" << nulo << "" << nulo
                                 << "É Necessário informar o Limite Dias Reabertura Produção!";
    QTest::newRow("address without warehouse")
        << "ID_ENDERECO_ALMOXARIFADO" << QVariant(100) << "" << nulo
        << "Endereço Almoxarifado não cadastrado ou não pertence ao Almoxarifado informado";
    // Address 200 exists but is not in warehouse 10. The row above gives an address with no
    // warehouse at all, and both must end in the same message.
    QTest::newRow("address of another warehouse")
        << "ID_ENDERECO_ALMOXARIFADO" << QVariant(200) << "CODIGO_ALMOXARIFADO_PRODUCAO"
        << QVariant(10)
        << "Endereço Almoxarifado não cadastrado ou não pertence ao Almoxarifado informado";
    // Here the second field is the condition: with lot control switched on, the option to inform
    // pieces cannot be 0.
    QTest::newRow("pieces with lot control")
        << "INFORMAR_QTDE_PECAS" << QVariant(0) << "LOTE_ABATE_ETIQUETA" << QVariant(1)
        << "Atenção! Não é possível desmarcar opção para informar a quantidade de peças na"
           " pesagem da produção quando Controle de Lote Abate na OP estiver ativado!";
    QTest::newRow("return without movement type")
        << "UTILIZA_RETORNO_MATERIA_PRIMA" << QVariant(1) << "" << nulo
        << "É necessário Informar o Tipo de Movimentação de Entrada do Estoque, (Retorno de"
           " Materiais)! ";
    QTest::newRow("bar code without layout")
        << "LOCALIZA_OP_SAID_PROD_CODBARRA" << QVariant(1) << "" << nulo
        << "Atenção! Caso Marcado o campo \"Permite Localizar O.P na Saída da Produção com"
           " Código de Barras\", é Obrigatório informar o Layout de Etiqueta!";
    QTest::newRow("raw material without lot")
        << "GERA_MATERIA_PRIMA_PRODUTO" << QVariant(1) << "" << nulo
        << "O parâmetro Gerar Matéria-Prima, conforme Ficha Técnica dos Produtos a Produzir está"
           " marcado, portanto é obrigatório informar o Número do Lote. Por favor verifique.";
    // With the lot number filled the check for a missing lot passes, and the next one, whether
    // such a lot exists, has to refuse. The number must therefore stay absent from the demo plant.
    QTest::newRow("unknown lot") << "GERA_MATERIA_PRIMA_PRODUTO" << QVariant(1) << "NUMERO_LOTE"
                                 << QVariant(987654)
                                 << "ATENÇÃO! Lote não localizado. Por favor verfique.";
    QTest::newRow("joint production without date")
        << "PRODUCAO_CONJUNTA" << QVariant(1) << "" << nulo
        << "ATENÇÃO! Informe a Data Início da Produção Conjunta.";
}

// Works on the list's dataset without the editor, which shows that the rules hang on the post
// itself and not on a button. A refused post has to show its message, throw AbortSilently, keep
// the row in insert state and leave the table untouched.
void TestLinhaProducao::validacoes()
{
    QFETCH(QString, coluna);
    QFETCH(QVariant, valor);
    QFETCH(QString, coluna2);
    QFETCH(QVariant, valor2);
    QFETCH(QString, mensagem);
    auto lista = abreLista();
    const int antes = m_fx.count("torva_pcp.linha_producao");
    novaLinhaValida(*lista);
    lista->MainTable->fieldByName(coluna).setValue(valor);
    if (!coluna2.isEmpty())
        lista->MainTable->fieldByName(coluna2).setValue(valor2);
    QVERIFY_THROWS_EXCEPTION(AbortSilently, lista->MainTable->post());
    QCOMPARE(m_fx.dialogs.lastText(), mensagem);
    // Still inserting after the refusal, so the user can correct the field and post again without
    // typing the rest anew.
    QCOMPARE(lista->MainTable->state(), Query::State::Insert);
    QCOMPARE(lista->MainTable->value(coluna), valor); // the user's value stays
    lista->MainTable->cancel();
    QCOMPARE(m_fx.count("torva_pcp.linha_producao"), antes);
}

// Follows the corrections a post makes by itself. The row is given values that contradict each
// other, then read back to see which ones gave way, for example an alphanumeric flag of 0 that
// becomes 1 because the supplier is Aplipack.
void TestLinhaProducao::ajustesAoGravar()
{
    auto lista = abreLista();
    // 0 is a value: it saves. Aplipack always uses alphanumeric ids; a lot and a provenance
    // chosen earlier go when raw material is not generated; mix cut is a deboning line.
    novaLinhaValida(*lista);
    Query &q = *lista->MainTable;
    const QVariant id = q.value("ID_LINHA_PRODUCAO");
    // Zero and null are different here: validacoes shows that a null DIAS_PRODUCAO is refused,
    // while 0 must pass and be stored as 0.
    q.fieldByName("DIAS_PRODUCAO").setValue(0);
    q.fieldByName("FORNECEDOR_ESTEIRA_AUTOMAT").setValue("Aplipack");
    q.fieldByName("PRE_ETIQUETA_IDALFANUMERICO").setValue(0);
    q.fieldByName("ID_PROCEDENCIA").setValue(1);
    q.fieldByName("ID_PARAMETRO_LOTE").setValue(1);
    q.fieldByName("UTILIZA_MIX_CORTE").setValue(1);
    // Set to T against the mix cut flag of the line before, so the stored D can only come from the
    // correction made while saving.
    q.fieldByName("TIPO_PROCESSO").setValue("T");
    q.fieldByName("INICIO_PRODUCAO_CONJUNTA").setValue(QDateTime::currentDateTime());
    // Post runs the checks and corrections and leaves the row pending. The table is written by
    // applyUpdates, which the caller wraps in a transaction of its own. Both steps are needed
    // before the query below can find the row.
    TORVA_VERIFY_DB({
        q.post();
        m_fx.db->database().startTransaction();
        q.applyUpdates();
        m_fx.db->database().commit();
    });
    Query lida;
    lida.setSql(QStringLiteral("SELECT * FROM torva_pcp.linha_producao WHERE id_linha_producao = ")
                + id.toString());
    TORVA_VERIFY_DB(lida.open());
    QCOMPARE(lida.value("DIAS_PRODUCAO").toInt(), 0);
    QCOMPARE(lida.value("PRE_ETIQUETA_IDALFANUMERICO").toInt(), 1);
    QVERIFY(lida.value("ID_PROCEDENCIA").isNull());
    QVERIFY(lida.value("ID_PARAMETRO_LOTE").isNull());
    QCOMPARE(lida.value("TIPO_PROCESSO").toString(), QStringLiteral("D"));
    QVERIFY(lida.value("INICIO_PRODUCAO_CONJUNTA").isNull());

    // The lot is found from its typed number, in the line's company.
    TORVA_VERIFY_DB(q.locate({"ID_LINHA_PRODUCAO"}, {id}));
    q.edit();
    q.fieldByName("GERA_MATERIA_PRIMA_PRODUTO").setValue(1);
    // Only the lot number is given, taken from the demo data for company 1. The id of the lot must
    // then be filled by the post. The earlier save had cleared both lot and provenance, so a value
    // found afterwards is a new one.
    q.fieldByName("NUMERO_LOTE").setValue(m_fx.scalar("SELECT numero_lote FROM torva_pcp.parametro_lote"
                                                      " WHERE codigo_empresa = 1"));
    q.fieldByName("ID_PROCEDENCIA").setValue(1);
    TORVA_VERIFY_DB(q.post());
    QVERIFY(!q.value("ID_PARAMETRO_LOTE").isNull());

    // A line with a joint production order cannot leave joint production.
    TORVA_VERIFY_DB(m_fx.exec(QStringLiteral("INSERT INTO torva_pcp.tabela_pcp (id_tabela_pcp,"
                                             " codigo_empresa, id_linha_producao, producao_conjunta)"
                                             " VALUES (88001, 1, %1, 1)").arg(id.toString())));
    q.edit();
    q.fieldByName("GERA_MATERIA_PRIMA_PRODUTO").setValue(0);
    QVERIFY_THROWS_EXCEPTION(AbortSilently, q.post());
    QCOMPARE(m_fx.dialogs.lastText(),
             QStringLiteral("ATENÇÃO! Esta Linha de Produção já possui O.P com produção conjunta."));
    // Cancel drops the edit that was refused. The edit before it was posted but not applied, so
    // cancelUpdates is needed as well to drop that one from the pending changes.
    q.cancel();
    q.cancelUpdates();
    TORVA_VERIFY_DB(m_fx.exec("DELETE FROM torva_pcp.tabela_pcp WHERE id_tabela_pcp = 88001"));
}

void TestLinhaProducao::regrasDeHabilitacao()
{
    auto lista = abreLista();
    alteraNoEditor(*lista, 906, [&](TF_LinhaProducaoDetalhe &d) {
        // Altering: company and factory code are fixed.
        QVERIFY(!d.cpEmpresa->edit->isEnabled());
        QVERIFY(!d.edtCodigoFabrica->isEnabled());
        // Process types.
        QVERIFY(d.chkMixCorte->isEnabled());
        // Uses isHidden because it tells whether the widget itself was hidden. isVisible would
        // also be false for a panel that is merely on a tab not in front.
        QVERIFY(d.pnlTipoAbate->isHidden());
        // The radio buttons are taken by position: 0 is deboning, 1 slaughter and 2 the type
        // stored as T. A change to the order in which they are created would select another type
        // here.
        d.rgTipoProcesso->findChildren<QRadioButton *>().at(2)->click(); // Tendal
        QCOMPARE(d.linha().value("TIPO_PROCESSO").toString(), QStringLiteral("T"));
        QVERIFY(!d.edtDiasLimite->isHidden());
        QCOMPARE(d.edtDiasLimite->text(), QStringLiteral("5"));
        QVERIFY(!d.chkMixCorte->isEnabled());
        QVERIFY(d.pnlFormaEntrada->isHidden());
        d.rgTipoProcesso->findChildren<QRadioButton *>().at(1)->click(); // Abate/Miúdos
        QVERIFY(!d.pnlTipoAbate->isHidden());
        QVERIFY(d.chkDataProducaoIgual->isEnabled());
        // Switched on while the slaughter type allows it, so that the 0 found after going back to
        // deboning proves a reset, not just an option that was never set.
        d.chkDataProducaoIgual->click();
        d.rgTipoProcesso->findChildren<QRadioButton *>().at(0)->click(); // Desossa
        QCOMPARE(d.linha().value("DATA_PRODUCAO_IGUAL_PROGRAM").toInt(), 0);
        QVERIFY(!d.chkDataProducaoIgual->isEnabled());
        // Selecting an order by bar code needs selection, and the layout follows.
        d.chkPermiteSelecionarOp->click();
        QVERIFY(d.chkLocalizaOp->isEnabled());
        d.chkLocalizaOp->click();
        QVERIFY(d.cpLayoutEtq->edit->isEnabled());
        // Written straight to the record instead of being picked in a dialog. The value matters
        // only because it has to be gone after the next click.
        d.linha().fieldByName("ID_LAYOUT_ETQ_ENTRADA_DESOSSA").setValue(1);
        // Taking away the right to select an order has to cascade: the bar code option goes to 0
        // and is disabled, then the layout that depended on it is emptied and disabled too.
        // Leaving the layout filled would store a value the user can no longer reach.
        d.chkPermiteSelecionarOp->click();
        QCOMPARE(d.linha().value("LOCALIZA_OP_SAID_PROD_CODBARRA").toInt(), 0);
        QVERIFY(!d.chkLocalizaOp->isEnabled());
        QVERIFY(d.linha().value("ID_LAYOUT_ETQ_ENTRADA_DESOSSA").isNull());
        QVERIFY(!d.cpLayoutEtq->edit->isEnabled());
        // Return of raw material.
        QVERIFY(!d.cpTipoMovRetorno->edit->isEnabled());
        d.chkRetornoMP->click();
        QVERIFY(d.cpTipoMovRetorno->edit->isEnabled());
        d.linha().fieldByName("TP_MOV_ENTRADA_RETORNO_DES").setValue(100);
        // The second click switches the return off, and the movement type set just before must be
        // emptied with it.
        d.chkRetornoMP->click();
        QVERIFY(d.linha().value("TP_MOV_ENTRADA_RETORNO_DES").isNull());
        // Lot control: "Ativar" resets the user control.
        QVERIFY(!d.chkLoteOp->isEnabled());
        d.chkLoteAtivar->click();
        QVERIFY(d.chkLoteOp->isEnabled());
        QVERIFY(!d.rgComportamento->findChildren<QRadioButton *>().at(0)->isEnabled());
        d.chkLoteOp->click();
        QVERIFY(d.rgComportamento->findChildren<QRadioButton *>().at(0)->isEnabled());
        // Off and on again. The dependent option was on before, and it must come back as 0 and
        // unticked instead of remembering its old state.
        d.chkLoteAtivar->click();
        d.chkLoteAtivar->click();
        QCOMPARE(d.linha().value("LOTE_ABATE_ETIQUETA_OP").toInt(), 0);
        QVERIFY(!d.chkLoteOp->isChecked());
        // Work in progress accounts follow partial closing, keeping their values.
        QVERIFY(!d.camposContabeis.value("CONTA_DEBITO_ELABORA")->edit->isEnabled());
        d.chkFecharOpElaboracao->click();
        QVERIFY(d.camposContabeis.value("CONTA_DEBITO_ELABORA")->edit->isEnabled());
        // Steps of production show their tab; quantity options exclude each other.
        QVERIFY(!d.pcLinha->isTabVisible(d.pcLinha->indexOf(d.tsProcessos)));
        d.chkPossuiEtapas->click();
        QVERIFY(d.pcLinha->isTabVisible(d.pcLinha->indexOf(d.tsProcessos)));
        QVERIFY(!d.chkUtilizaPreEtqQtd->isEnabled()); // a line without a conveyor
        d.chkPreEtqQtdProdutos->click();
        QCOMPARE(d.linha().value("UTILIZA_PRE_ETQ_QUANTIDADE").toInt(), 0);
        QVERIFY(!d.chkUtilizaPreEtqQtd->isEnabled());
        // The first click ticked the option by products and kept the other one locked. This second
        // click unticks it, and only then is the option by quantity free. Ticking that one in turn
        // locks the first, so at most one of the two is on.
        d.chkPreEtqQtdProdutos->click();
        QVERIFY(d.chkUtilizaPreEtqQtd->isEnabled());
        d.chkUtilizaPreEtqQtd->click();
        QVERIFY(!d.chkPreEtqQtdProdutos->isEnabled());
        QCOMPARE(d.linha().value("PRE_ETIQUETA_QTD_PRODUTOS").toInt(), 0);
        // The integration switch.
        QVERIFY(!d.cpApi->edit->isEnabled());
        d.chkUtilizaApi->click();
        QVERIFY(d.cpApi->edit->isEnabled());
        QVERIFY(!d.rgModoOperacao->isEnabled());
    });
    // The action ends with the editor open, so alteraNoEditor leaves it and answers the save
    // question. That is the one dialog counted: the clicks themselves must raise none.
    QCOMPARE(m_fx.dialogs.shown().size(), 1); // only "save changes?"
}

// Each row starts from a demo line that already has a supplier and names the new one, then says
// which connection fields stay visible, how the timeout is labelled and whether ids must be
// alphanumeric. An empty name means no supplier.
void TestLinhaProducao::trocaDeFornecedor_data()
{
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("novo");
    QTest::addColumn<bool>("host");
    QTest::addColumn<bool>("porta");
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<int>("alfanumerico");
    QTest::newRow("Torfresma to Aplipack") << 903 << "Aplipack" << true << true << "Timeout Ping" << 1;
    QTest::newRow("Aplipack to Asuan") << 902 << "Asuan" << false << false << "Timeout Pesagem" << 0;
    QTest::newRow("Asuan to none") << 901 << "" << false << false << "Timeout Pesagem" << 0;
}

// A change of supplier must wipe the settings of the old one. Host, port, timeout, layouts and
// label texts become null, while the switches become 0, as a tick box needs a value. The
// alphanumeric flag depends on the new supplier.
void TestLinhaProducao::trocaDeFornecedor()
{
    QFETCH(int, linha);
    QFETCH(QString, novo);
    QFETCH(bool, host);
    QFETCH(bool, porta);
    QFETCH(QString, rotulo);
    QFETCH(int, alfanumerico);
    auto lista = abreLista();
    alteraNoEditor(*lista, linha, [&](TF_LinhaProducaoDetalhe &d) {
        // Makes sure the line has something to lose. If the layout were empty from the start, the
        // null checks below would prove nothing.
        QVERIFY(!d.linha().value("ID_LAYOUT_PRE_ETQ_PRODUTO").isNull());
        // The choice without a supplier is the last entry of the combo and is reached by position,
        // while the others are found by their data. An entry added after it would break the last
        // row of the table.
        const int i = novo.isEmpty() ? d.cbEsteira->count() - 1 : d.cbEsteira->findData(novo);
        d.cbEsteira->setCurrentIndex(i);
        emit d.cbEsteira->activated(i);
        Query &q = d.linha();
        // The column name doubles as the failure message, since a bare check inside a loop would
        // not tell which column kept its value.
        for (const char *c : {"HOST_AUTOMATIZACAO", "PORT_AUTOMATIZACAO", "TIMEOUT_PESAGEM",
                              "ID_LAYOUT_PRE_ETQ_PRODUTO", "ID_LAYOUT_PRE_ETQ_QUANTIDADE",
                              "ID_LAYOUT_PRE_ETQ_ERRO", "PRE_ETIQUETA_LINHAPRODUCAO",
                              "DESCRICAO_ETQPROD"})
            QVERIFY2(q.value(c).isNull(), c);
        for (const char *c : {"IMPRIME_ETIQUETA_ERRO", "PRE_ETIQUETA_SAIDA_PRODUCAO",
                              "UTILIZA_PRE_ETQ_QUANTIDADE", "PRE_ETIQUETA_QTD_PRODUTOS"})
            QCOMPARE(q.value(c).toInt(), 0);
        QCOMPARE(q.value("PRE_ETIQUETA_IDALFANUMERICO").toInt(), alfanumerico);
        // For Aplipack the box is ticked and locked, for the others unticked and free. With
        // alfanumerico 1 the expected state is checked and not enabled, with 0 the reverse.
        QCOMPARE(d.chkIdAlfanumerico->isChecked(), alfanumerico == 1);
        QCOMPARE(d.chkIdAlfanumerico->isEnabled(), alfanumerico != 1);
        QCOMPARE(!d.pnlHost->isHidden(), host);
        QCOMPARE(!d.pnlPorta->isHidden(), porta);
        QCOMPARE(d.lblTimeout->text(), rotulo);
        QCOMPARE(d.edtHost->text(), QString());
    });
}

// The columns are the field, what is typed, the code stored afterwards and the message. Typed and
// stored values differ, as with account 331, which is stored as 8. Account 33 appears twice
// because a parent account is refused for consumption but accepted for the labour debit.
void TestLinhaProducao::contasEHistoricos_data()
{
    QTest::addColumn<QString>("tipado");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QVariant>("guardado");
    QTest::addColumn<QString>("mensagem");
    const QString naoFolha = "Conta Contabil não é de ultimo nível ou não cadastrada.";
    const QString inativa = "Conta Contabil não está ativa ou não está cadastrada.";
    QTest::newRow("leaf consumption account") << "CONTA" << QVariant(331) << QVariant(8) << "";
    QTest::newRow("parent as consumption") << "CONTA" << QVariant(33) << QVariant() << naoFolha;
    QTest::newRow("parent as labour debit") << "CONTA_DEBITO_MO" << QVariant(33) << QVariant(4) << "";
    QTest::newRow("unknown account") << "CONTA_CREDITO_CIF" << QVariant(999) << QVariant() << inativa;
    QTest::newRow("other company's account") << "CONTA_CREDITO_PA" << QVariant(7777) << QVariant()
                                             << inativa;
    QTest::newRow("emptied account") << "CONTA_DEBITO_MO" << QVariant() << QVariant() << "";
    QTest::newRow("history") << "CODIGO_HISTORICO_CIF" << QVariant(102) << QVariant(2) << "";
    QTest::newRow("unknown history") << "CODIGO_HISTORICO_PA" << QVariant(999) << QVariant()
                                     << "Histórico não está cadastrado.";
}

// One body for accounts and histories: the field is emptied, the value typed and the field left,
// then the stored code, description, message and visible text are compared. After a refusal
// nothing is stored, but the typed text remains so that the user can correct it.
void TestLinhaProducao::contasEHistoricos()
{
    QFETCH(QString, tipado);
    QFETCH(QVariant, valor);
    QFETCH(QVariant, guardado);
    QFETCH(QString, mensagem);
    // An account of a company the line's company is not a branch of.
    TORVA_VERIFY_DB(m_fx.exec("DELETE FROM torva_fis.conta_contabil WHERE codigo_conta_contabil = 77"));
    TORVA_VERIFY_DB(m_fx.exec("INSERT INTO torva_fis.conta_contabil (codigo_conta_contabil, conta,"
                              " descricao, codigo_empresa, ativa, visivel_financeiro)"
                              " VALUES (77, 7777, 'Outra empresa', 99, 1, 1)"));
    auto lista = abreLista();
    alteraNoEditor(*lista, 901, [&](TF_LinhaProducaoDetalhe &d) {
        // The consumption account has an edit of its own, while the others are kept in a map by
        // the name of the typed field. The check that follows stops a mistyped name before it is
        // used as a null pointer.
        EditPesquisa *cp = tipado == QLatin1String("CONTA") ? d.cpContaConsumo
                                                             : d.camposContabeis.value(tipado);
        QVERIFY(cp);
        // Some account fields are locked until a switch is set, as regrasDeHabilitacao shows for
        // the work in progress accounts. Enabling the field here lets one body serve them all.
        cp->edit->setEnabled(true);
        cp->edit->selectAll();
        cp->edit->del();
        // A null value stands for a field the user emptied: nothing is typed, and the edit signal
        // is sent with an empty text.
        if (!valor.isNull())
            typeText(cp->edit, valor.toString());
        else
            emit cp->edit->textEdited(QString());
        cp->edit->OnExit(cp->edit);
        QString coluna;
        // Translates the field name into the column of the line that stores the code, using the
        // editor's own lists. CONTA_DEBITO_MO for instance ends up in CONTA_DEBITO_MAO_OBRA. A
        // name in neither list would leave the column name empty.
        for (const auto &r : ContasLinhaProducao::contas() + ContasLinhaProducao::historicos())
            if (r.tipado == tipado)
                coluna = r.coluna;
        QCOMPARE(d.linha().value(coluna).toString(), guardado.toString());
        // Null is checked apart from the text, because a null QVariant also turns into an empty
        // string and the comparison above could not tell the two apart.
        QCOMPARE(d.linha().value(coluna).isNull(), guardado.isNull());
        QCOMPARE(cp->descricao->text().isEmpty(), guardado.isNull());
        QCOMPARE(m_fx.dialogs.shown().isEmpty() ? QString() : m_fx.dialogs.lastText(), mensagem);
        QCOMPARE(cp->edit->text(), valor.isNull() ? QString() : valor.toString()); // typed stays
        m_fx.dialogs.clear();
    });
}

// Each row names the column to set and the description field that goes with it. A refusal is not
// the same everywhere: an unknown warehouse empties code and description, an unknown lot keeps the
// code and empties the description, and an unknown cost object keeps both.
void TestLinhaProducao::referencias_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("esperada");   // description after the exit ("" for none)
    QTest::addColumn<bool>("aceita");
    QTest::addColumn<bool>("codigoFica");    // the code is kept after a refusal
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("cost object") << "CODIGO_OBJETO_CUSTO" << QVariant(1) << "DESC_OBJETO_CUSTO"
                                 << "Desossa Bovina" << true << true << "";
    QTest::newRow("unknown cost object") << "CODIGO_OBJETO_CUSTO" << QVariant(99) << "DESC_OBJETO_CUSTO"
                                         << "Desossa Bovina" << false << true
                                         << "Objeto de Custo inválido ou não cadastrado.";
    QTest::newRow("production warehouse") << "CODIGO_ALMOXARIFADO_PRODUCAO" << QVariant(11)
                                          << "NOME_ALMOXARIFADO_PRODUCAO" << "Almoxarifado de Insumos"
                                          << true << true << "";
    QTest::newRow("unknown production warehouse")
        << "CODIGO_ALMOXARIFADO_PRODUCAO" << QVariant(99) << "NOME_ALMOXARIFADO_PRODUCAO" << ""
        << false << false << "Almoxarifado não cadastrado ou inativo no Sistema!";
    QTest::newRow("address of another warehouse")
        << "ID_ENDERECO_ALMOXARIFADO" << QVariant(200) << "DESC_ENDERECO_ALMOXARIFADO" << ""
        << false << true
        << "Endereço almoxarifado não cadastrado ou não pertence ao Almoxarifado Produção informado!";
    QTest::newRow("inputs warehouse of another company")
        << "CODIGO_ALMOXARIFADO_INSUMO" << QVariant(20) << "NOME_ALMOXARIFADO_INSUMO" << ""
        << false << false << "Almoxarifado inválido ou não cadastrado para essa empresa.";
    QTest::newRow("requisition type not an exit")
        << "TIPO_MOVIMENTACAO_REQUISICAO" << QVariant(100) << "DESC_TIPO_MOVIMENTACAO" << ""
        << false << false << "Tipo Movimentação inválida ou não cadastrada.";
    QTest::newRow("return type") << "TP_MOV_ENTRADA_RETORNO_DES" << QVariant(100)
                                 << "DESC_MOV_ENTRADA_RETORNO_DES" << "Entrada de Produção"
                                 << true << true << "";
    QTest::newRow("lot of the line's company") << "NUMERO_LOTE" << QVariant(1001) << "DESCRICAO_LOTE"
                                               << "Lote Padrão Desossa" << true << true << "";
    QTest::newRow("lot of another company") << "NUMERO_LOTE" << QVariant(2001) << "DESCRICAO_LOTE"
                                            << "" << false << true
                                            << "ATENÇÃO! Lote não localizado. Por favor verfique.";
    QTest::newRow("unknown provenance") << "ID_PROCEDENCIA" << QVariant(99) << "DESCRICAO_PROCEDENCIA"
                                        << "" << false << true
                                        << "ATENÇÃO! Procedência não localizada. Por favor verifique.";
}

void TestLinhaProducao::referencias()
{
    QFETCH(QString, coluna);
    QFETCH(QVariant, valor);
    QFETCH(QString, descricao);
    QFETCH(QString, esperada);
    QFETCH(bool, aceita);
    QFETCH(bool, codigoFica);
    QFETCH(QString, mensagem);
    using namespace ReferenciasLinhaProducao;
    // Maps each column to the function that checks it. A new row in the data table needs an entry
    // here, because an unknown column yields an empty std::function, and calling that throws
    // std::bad_function_call.
    const QHash<QString, std::function<bool(Query &)>> saidas{
        {"CODIGO_OBJETO_CUSTO", objetoCusto},
        {"CODIGO_ALMOXARIFADO_PRODUCAO", almoxarifadoProducao},
        {"ID_ENDERECO_ALMOXARIFADO", [](Query &q) { return enderecoAlmoxarifado(q); }},
        {"CODIGO_ALMOXARIFADO_INSUMO", almoxarifadoInsumo},
        {"TIPO_MOVIMENTACAO_REQUISICAO", tipoMovimentoRequisicao},
        {"TP_MOV_ENTRADA_RETORNO_DES", tipoMovimentoRetorno},
        {"NUMERO_LOTE", lote},
        {"ID_PROCEDENCIA", procedencia}};
    auto lista = abreLista();
    Query &q = *lista->MainTable;
    QVERIFY(q.locate({"ID_LINHA_PRODUCAO"}, {901})); // company 1, warehouse 10
    q.edit();
    q.fieldByName(coluna).setValue(valor);
    bool ok = false;
    TORVA_VERIFY_DB(ok = saidas.value(coluna)(q));
    QCOMPARE(ok, aceita);
    QCOMPARE(q.value(descricao).toString(), esperada);
    // Keeping the code means the column is not null, hence the negation. For warehouse 99
    // codigoFica is false, so the column must be null.
    QCOMPARE(q.value(coluna).isNull(), !codigoFica);
    QCOMPARE(m_fx.dialogs.shown().isEmpty() ? QString() : m_fx.dialogs.lastText(), mensagem);
    q.cancel();
}

// Goes through the search button instead of typing. The user searches for code 103, the line
// receives id 3 and the field still shows 103. If the returned id were treated as a code, the
// field would show 3 or find nothing.
void TestLinhaProducao::historicoPelaPesquisa()
{
    auto lista = abreLista();
    alteraNoEditor(*lista, 902, [&](TF_LinhaProducaoDetalhe &d) {
        EditPesquisa *cp = d.camposContabeis.value("CODIGO_HISTORICO_PA");
        // The dialog searches the history code and returns the id; the line keeps the id and
        // shows the code.
        m_pesquisa.whenModal([&](QWidget *p) {
            auto *s = qobject_cast<TF_PesquisaGlobal5 *>(p);
            QVERIFY(s);
            s->ComboBox2->setCurrentText(QStringLiteral("Iniciado"));
            typeText(s->Word_Search, QStringLiteral("103"));
            QTest::keyClick(s->Word_Search, Qt::Key_Return);
            // Return may already have taken the row and closed the dialog. OK is clicked only when
            // it is still open.
            if (s->isVisible())
                s->B_OK->click();
        });
        cp->botao->click();
        QVERIFY(!m_pesquisa.timedOut());
        QCOMPARE(d.linha().value("ID_HISTORICO_PRODUTO_ACABADO").toInt(), 3);
        QCOMPARE(cp->edit->text(), QStringLiteral("103"));
        QCOMPARE(cp->descricao->text(), QStringLiteral("Transferência para Produto Acabado"));
    });
}

void TestLinhaProducao::usuariosETurnos()
{
    auto lista = abreLista();
    alteraNoEditor(*lista, 901, [&](TF_LinhaProducaoDetalhe &d) {
        Query &u = *d.Q_UsuarioLinhaProducao;
        // Turns 1 to 3 exist in the demo plant and the line works in turns.
        d.pcLinha->setCurrentWidget(d.tsUsuarios);
        QVERIFY(!d.grdUsuarios->isColumnHidden(1));
        // Column 1 of the grid is the type, and turn n sits in column 1 + n. Turns 1 to 3 are
        // therefore columns 2 to 4, and column 5 is turn 4, which the demo plant lacks and the
        // grid must hide.
        for (int n = 1; n <= 3; ++n)
            QVERIFY(!d.grdUsuarios->isColumnHidden(1 + n));
        QVERIFY(d.grdUsuarios->isColumnHidden(5));
        QVERIFY(u.recordCount() > 0);
        // Counted in the table before anything is changed in the editor, as the reference for the
        // check after closing.
        const int gerentes = m_fx.scalar("SELECT COUNT(*) FROM torva_pcp.usuario_linha_producao"
                                         " WHERE id_linha_producao = 901 AND tipo_usuario = 'G'").toInt();
        d.alteraTipo(0, QStringLiteral("G"));
        // The change may leave the dataset on another row, so it is put back on the first one
        // before each reading.
        u.moveTo(0);
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(u.value(QStringLiteral("TURNO%1").arg(n)).toInt(), 0);
        d.alteraTipo(0, QStringLiteral("O"));
        // Turn 1 is switched on and then turn 2. The second must replace the first, so the row
        // ends with turn 1 at 0 and turn 2 at 1.
        d.alternaTurno(0, 1);
        d.alternaTurno(0, 2); // an operator works one turn
        u.moveTo(0);
        QCOMPARE(u.value("TURNO1").toInt(), 0);
        QCOMPARE(u.value("TURNO2").toInt(), 1);
        d.alteraTipo(0, QStringLiteral("G")); // a manager has none
        u.moveTo(0);
        QCOMPARE(u.value("TURNO2").toInt(), 0);
        // Switching on a turn for a manager has no effect: the value stays 0.
        d.alternaTurno(0, 3);
        u.moveTo(0);
        QCOMPARE(u.value("TURNO3").toInt(), 0);
        // Without turns the grid shows neither type nor turns.
        d.chkUtilizaTurno->click();
        d.pcLinha->setCurrentWidget(d.tsGeral);
        for (int c = 1; c <= 5; ++c)
            QVERIFY(d.grdUsuarios->isColumnHidden(c));
        m_gerentes = gerentes;
    });
    // Closing without saving leaves the users as they were.
    QCOMPARE(m_fx.scalar("SELECT COUNT(*) FROM torva_pcp.usuario_linha_producao"
                         " WHERE id_linha_producao = 901 AND tipo_usuario = 'G'").toInt(), m_gerentes);
    // Checks one known row as well, since the count of managers alone would not show a turn that
    // had been changed.
    QCOMPARE(m_fx.scalar("SELECT turno1 FROM torva_pcp.usuario_linha_producao"
                         " WHERE id_usuario_linha_producao = 90104").toInt(), 1);
}

void TestLinhaProducao::gerenciarIntegracao()
{
    // The real contingency window, both ways: offline with a reason, then back online.
    auto lista = abreLista();
    // Reads the stored mode anew at each call, so the same check serves both directions.
    const auto modoGravado = [this] {
        return m_fx.scalar("SELECT modo_operacao_integracao FROM torva_pcp.linha_producao"
                           " WHERE id_linha_producao = 905").toString();
    };
    alteraNoEditor(*lista, 905, [&](TF_LinhaProducaoDetalhe &d) {
        QString descricao;
        // Going offline asks for a reason, which is filled in before the mode button is clicked.
        // The way back further down clicks the button alone.
        m_pesquisa.whenModal([&](QWidget *w) {
            auto *janela = qobject_cast<TF_LinhaProducaoDetalheMaroventAPIContingencia *>(w);
            QVERIFY(janela);
            QCOMPARE(janela->idLinhaProducao(), 905);
            descricao = janela->descricaoLinhaProducao();
            w->findChild<QPlainTextEdit *>(QStringLiteral("memoMotivo"))
                ->setPlainText(QStringLiteral("Serviço fora do ar"));
            w->findChild<QAbstractButton *>(QStringLiteral("bModo"))->click();
        });
        QVERIFY(d.B_GerenciarIntegracao->isEnabled());
        d.B_GerenciarIntegracao->click();
        QVERIFY(!m_pesquisa.timedOut());
        // The window gets the line's id and name joined by a hyphen. The text is copied inside the
        // action because the window may be gone once the click returns.
        QCOMPARE(descricao, QStringLiteral("905-Linha Serial Balança/Leitor"));
        QCOMPARE(d.linha().value("MODO_OPERACAO_INTEGRACAO").toString(), QStringLiteral("1"));
        QCOMPARE(modoGravado(), QStringLiteral("1"));

        m_pesquisa.whenModal([](QWidget *w) {
            w->findChild<QAbstractButton *>(QStringLiteral("bModo"))->click();
        });
        d.B_GerenciarIntegracao->click();
        QVERIFY(!m_pesquisa.timedOut());
        QCOMPARE(m_fx.dialogs.lastText(), QStringLiteral("Operação Relizada com Sucesso!"));
        QCOMPARE(d.linha().value("MODO_OPERACAO_INTEGRACAO").toString(), QStringLiteral("0"));
        QCOMPARE(modoGravado(), QStringLiteral("0"));
    });
}

// The rule between two processes is checked before anything is written. With the entry of the
// second process set to manual the save is refused as a whole, and the change of the description
// must not reach the table either.
void TestLinhaProducao::gravaVerificaOsProcessosAntes()
{
    // Line 906: exit automatic on its first process, entry automatic on the next of its group.
    const QString aviso = QStringLiteral(
        "Atenção! Para existir uma pesagem de saída marcada como Automática, é necessário ter um "
        "processo seguinte agrupado, cuja a Pesagem de Entrada seja Automática.");
    // Joins the entry mode of process 90602 and the line's description into one string, so a
    // single comparison covers child and line. The mode is one letter, which is why the first
    // character and the rest are split apart further down.
    const auto gravado = [this] {
        return m_fx.scalar("SELECT p.pesagem_entrada || l.descricao"
                           " FROM torva_pcp.linha_producao_processo p"
                           " JOIN torva_pcp.linha_producao l"
                           " ON l.id_linha_producao = p.id_linha_producao"
                           " WHERE p.id_linha_producao_processo = 90602").toString();
    };
    const QString antes = gravado();
    auto lista = abreLista();
    bool fechou = false;
    alteraNoEditor(*lista, 906, [&](TF_LinhaProducaoDetalhe &d) {
        // Changes the entry mode by its description, as the grid does, and posts the row into the
        // editor's pages. The table is not touched.
        const auto entradaDoSegundo = [&d](const char *texto) {
            Query &p = *d.abaProcessos->Q_LinhaProcesso;
            QVERIFY(p.locate({QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO")}, {90602}));
            p.edit();
            p.fieldByName("DESCRICAO_ENTRADA").setValue(QString::fromUtf8(texto));
            p.post();
        };
        d.edtDescricao->setFocus();
        d.edtDescricao->selectAll();
        typeText(d.edtDescricao, "Linha alterada");
        TORVA_VERIFY_DB(entradaDoSegundo("MANUAL"));
        // Earlier messages are dropped so that the comparison below accepts exactly one warning,
        // the one from this save.
        m_fx.dialogs.clear();
        d.B_Grava->click();
        QVERIFY(d.isVisible());
        QCOMPARE(m_fx.dialogs.texts(), QStringList{aviso});
        QCOMPARE(gravado(), antes); // neither the line nor its processes
        // Put right, the same button saves and closes.
        TORVA_VERIFY_DB(entradaDoSegundo("AUTOMÁTICA"));
        d.B_Grava->click();
        // Noted inside the action, as the editor may no longer exist when the click in
        // alteraNoEditor returns. Without it, a save that did not close would go unnoticed,
        // because the helper would close the window.
        fechou = !d.isVisible();
    });
    QVERIFY(!m_modal.timedOut());
    QVERIFY(fechou);
    // The entry mode was changed and changed back, so its letter is the old one and only the
    // description is new.
    QCOMPARE(gravado(), antes.left(1) + "Linha alterada");
    TORVA_VERIFY_DB(m_fx.exec("UPDATE torva_pcp.linha_producao SET descricao = '"
                              + antes.mid(1).replace("'", "''")
                              + "' WHERE id_linha_producao = 906"));
}

void TestLinhaProducao::linhaGravadaAntesDoFilho()
{
    // A page that opens a child window first posts the new line, so that its checks run; the
    // line is written only by the editor's save, together with its children.
    auto lista = abreLista();
    QVariant id;
    bool recusada = false;
    m_modal.whenModal([&](QWidget *w) {
        auto *d = qobject_cast<TF_LinhaProducaoDetalhe *>(w);
        QVERIFY(d);
        id = d->linha().value("ID_LINHA_PRODUCAO");
        typeText(d->edtDescricao, "Linha com filhos");
        d->linha().fieldByName("CODIGO_EMPRESA").setValue(1);
        // The first attempt has no factory code and must be refused. AbortSilently is caught here
        // because the test goes on in the same editor, filling in the code and trying again.
        try {
            postaLinhaAntesDoFilho(d->linha());
        } catch (const AbortSilently &) {
            recusada = true; // no factory code yet
        }
        typeText(d->edtCodigoFabrica, "8");
        TORVA_VERIFY_DB(postaLinhaAntesDoFilho(d->linha()));
        // After the post the record is put back into edit state, so that the editor can go on
        // changing it. The count that follows shows that the table still has no such row.
        QCOMPARE(d->linha().state(), Query::State::Edit);
        // The helper count takes whatever follows FROM, so a table name can carry its own WHERE
        // clause.
        QCOMPARE(m_fx.count(QStringLiteral("torva_pcp.linha_producao WHERE id_linha_producao = ")
                            + id.toString()), 0);
        d->B_Grava->click();
    });
    lista->B_Novo->click();
    QVERIFY(!m_modal.timedOut());
    QVERIFY(recusada);
    // Exactly one message: from the refused attempt. Neither the second post nor the save may add
    // another.
    QCOMPARE(m_fx.dialogs.texts(), QStringList{"É Necessário informar o Código Fábrica!"});
    QCOMPARE(m_fx.scalar(QStringLiteral("SELECT descricao FROM torva_pcp.linha_producao"
                                        " WHERE id_linha_producao = ") + id.toString()).toString(),
             QStringLiteral("Linha com filhos"));
}

// The company of an existing line is fixed. It is set to 1 in the record behind the disabled
// field, and after the save the table must still say 2, while the description is written.
void TestLinhaProducao::alteraLinha()
{
    auto lista = abreLista();
    alteraNoEditor(*lista, 906, [&](TF_LinhaProducaoDetalhe &d) {
        d.edtDescricao->selectAll();
        typeText(d.edtDescricao, "Desossa Sul Alterada");
        // Even a company changed behind the editor's back is not written by an update.
        d.linha().fieldByName("CODIGO_EMPRESA").setValue(1);
        d.B_Grava->click();
    });
    QCOMPARE(m_fx.dialogs.texts(), QStringList());
    QCOMPARE(m_fx.scalar("SELECT descricao FROM torva_pcp.linha_producao WHERE id_linha_producao = 906")
                 .toString(),
             QStringLiteral("Desossa Sul Alterada"));
    QCOMPARE(m_fx.scalar("SELECT codigo_empresa FROM torva_pcp.linha_producao"
                         " WHERE id_linha_producao = 906").toInt(), 2);
}

// Builds a line with a user, a process and a station below the process, then deletes the line from
// the list. The station is two levels down and has no line id of its own, so it is looked up by
// its own key.
void TestLinhaProducao::excluiLinhaComFilhos()
{
    auto lista = abreLista();
    novaLinhaValida(*lista);
    const QVariant id = lista->MainTable->value("ID_LINHA_PRODUCAO");
    // The line is written before its children, which are inserted directly with fixed ids. The
    // list does not know about them, so the deletion has to find them in the tables.
    TORVA_VERIFY_DB({
        lista->MainTable->post();
        m_fx.db->database().startTransaction();
        lista->MainTable->applyUpdates();
        m_fx.db->database().commit();
        m_fx.exec(QStringLiteral("INSERT INTO torva_pcp.usuario_linha_producao"
                                 " (id_usuario_linha_producao, id_linha_producao, usuario)"
                                 " VALUES (88101, %1, 'OPERADOR')").arg(id.toString()));
        m_fx.exec(QStringLiteral("INSERT INTO torva_pcp.linha_producao_processo"
                                 " (id_linha_producao_processo, id_linha_producao, id_processo)"
                                 " VALUES (88102, %1, 1)").arg(id.toString()));
        m_fx.exec("INSERT INTO torva_pcp.linha_producao_proc_terminal (id_linha_producao_proc_term,"
                  " id_linha_producao_processo, tipo) VALUES (88103, 88102, 'E')");
    });
    QVERIFY(lista->MainTable->locate({"ID_LINHA_PRODUCAO"}, {id}));
    // The deletion asks first, and the answer has to be waiting before the click.
    m_fx.dialogs.queueAnswer(DialogService::Yes);
    lista->B_Exclui->click();
    const QString onde = QStringLiteral(" WHERE id_linha_producao = ") + id.toString();
    QCOMPARE(m_fx.count("torva_pcp.linha_producao" + onde), 0);
    QCOMPARE(m_fx.count("torva_pcp.usuario_linha_producao" + onde), 0);
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_processo" + onde), 0);
    QCOMPARE(m_fx.count("torva_pcp.linha_producao_proc_terminal WHERE id_linha_producao_proc_term = 88103"), 0);
}

// Checks that a refused deletion undoes everything. A trigger plays the part of a foreign key,
// raising the same kind of error the database would, and the users of the line must still be there
// afterwards, as must the line in the list.
void TestLinhaProducao::exclusaoRecusadaPeloBanco()
{
    // A database that refuses to delete a line some production order uses.
    const bool sqlite = TestDatabase::backend() == Dialect::Kind::SQLite;
    TORVA_VERIFY_DB({
        if (sqlite) {
            // In SQLite the schema goes before the trigger's name only. The table after ON and
            // those in the body take no schema and are found in the trigger's own database. The
            // text raised is the one SQLite uses for a foreign key.
            m_fx.exec("CREATE TRIGGER torva_pcp.tg_teste_linha_em_uso BEFORE DELETE ON linha_producao"
                      " WHEN EXISTS (SELECT 1 FROM tabela_pcp t"
                      " WHERE t.id_linha_producao = OLD.id_linha_producao)"
                      " BEGIN SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed'); END");
        } else {
            // PostgreSQL needs a function for the trigger to call. Code 23503 is its foreign key
            // violation, so the error is recognised as one. OR REPLACE allows the test to run
            // again on a database that still has the function.
            m_fx.exec("CREATE OR REPLACE FUNCTION torva_pcp.tg_teste_linha_em_uso() RETURNS trigger"
                      " LANGUAGE plpgsql AS $f$ BEGIN IF EXISTS (SELECT 1 FROM torva_pcp.tabela_pcp t"
                      " WHERE t.id_linha_producao = OLD.id_linha_producao) THEN RAISE EXCEPTION"
                      " 'update or delete on table \"linha_producao\" violates foreign key constraint'"
                      " USING ERRCODE = '23503'; END IF; RETURN OLD; END $f$");
            m_fx.exec("CREATE TRIGGER tg_teste_linha_em_uso BEFORE DELETE ON torva_pcp.linha_producao"
                      " FOR EACH ROW EXECUTE FUNCTION torva_pcp.tg_teste_linha_em_uso()");
        }
    });
    // Both counts must be above zero: without users nothing could be lost, and without an order
    // the trigger would let the line go.
    const int usuarios = m_fx.count("torva_pcp.usuario_linha_producao WHERE id_linha_producao = 901");
    QVERIFY(usuarios > 0);
    QVERIFY(m_fx.count("torva_pcp.tabela_pcp WHERE id_linha_producao = 901") > 0);
    auto lista = abreLista();
    QVERIFY(lista->MainTable->locate({"ID_LINHA_PRODUCAO"}, {901}));
    m_fx.dialogs.queueAnswer(DialogService::Yes);
    lista->B_Exclui->click();
    QCOMPARE(m_fx.dialogs.shown().last().objectName, QStringLiteral("TF_Erro"));
    QCOMPARE(F_Erro->Memo1->toPlainText(),
             QStringLiteral("Registro relacionado a outro cadastro: verifique as referências"
                            " informadas ou os registros que dependem dele."));
    QCOMPARE(m_fx.count("torva_pcp.linha_producao WHERE id_linha_producao = 901"), 1);
    QCOMPARE(m_fx.count("torva_pcp.usuario_linha_producao WHERE id_linha_producao = 901"), usuarios);
    QVERIFY(lista->MainTable->locate({"ID_LINHA_PRODUCAO"}, {901}));
    // The failed deletion must have ended its transaction, or later statements on this connection
    // would run inside it.
    QVERIFY(!m_fx.db->database().inTransaction());
    TORVA_VERIFY_DB(m_fx.exec(sqlite ? "DROP TRIGGER torva_pcp.tg_teste_linha_em_uso"
                                     : "DROP TRIGGER tg_teste_linha_em_uso ON torva_pcp.linha_producao"));
}

// Gives a test a line it can change freely. The old line of this id is removed first, children
// before the line, so the function can run for each data row with the same id. The copy inherits
// the company and settings of 901 but none of its children.
void TestLinhaProducao::criaLinhaDeTeste(qlonglong id)
{
    for (const QString &filho : {QStringLiteral("usuario_linha_producao"),
                                 QStringLiteral("linha_producao_contabil"),
                                 QStringLiteral("linha_producao_indicador"),
                                 QStringLiteral("linha_producao_processo"),
                                 QStringLiteral("linha_producao")})
        m_fx.exec(QStringLiteral("DELETE FROM torva_pcp.%1 WHERE id_linha_producao = %2")
                      .arg(filho)
                      .arg(id));
    QStringList colunas, valores;
    // Builds two lists in step: the columns to fill and what to select for each. A column selects
    // itself, so its value is copied from 901, except the id and the description. For id 950 the
    // SELECT begins with the literals 950 and 'Linha de teste 950' wherever those columns stand.
    for (const QString &c : SqlLinhaProducao::colunas()) {
        colunas << c;
        if (c.compare(QLatin1String("ID_LINHA_PRODUCAO"), Qt::CaseInsensitive) == 0)
            valores << QString::number(id);
        else if (c.compare(QLatin1String("DESCRICAO"), Qt::CaseInsensitive) == 0)
            valores << QStringLiteral("'Linha de teste %1'").arg(id);
        else
            valores << c;
    }
    // The two lists are passed to a single arg call, which replaces both places at once, so text
    // inserted for the first cannot be taken for a place of the second.
    m_fx.exec(QStringLiteral("INSERT INTO torva_pcp.linha_producao (%1) SELECT %2"
                             " FROM torva_pcp.linha_producao WHERE id_linha_producao = 901")
                  .arg(colunas.join(QLatin1Char(',')), valores.join(QLatin1Char(','))));
}

// Works on the datasets behind the pages, without their windows. Parents are posted before their
// children because each child is keyed by the id its parent already has. The order is process,
// station, product, then input, indicator, its item and last the user, giving one row for each
// count in contaFilhos.
void TestLinhaProducao::poeFilhos(TF_LinhaProducaoDetalhe &d)
{
    const QVariant idLinha = d.linha().value("ID_LINHA_PRODUCAO");
    AbaProcessos &aba = *d.abaProcessos;
    Query &processo = *aba.Q_LinhaProcesso;
    processo.append();
    processo.fieldByName("ID_PROCESSO").setValue(3);
    processo.post();
    Query &estacao = aba.Terminais->de(
        {{"ID_LINHA_PRODUCAO_PROCESSO", processo.value("ID_LINHA_PRODUCAO_PROCESSO")},
         {"TIPO", "E"}});
    estacao.append();
    estacao.fieldByName("ID_PARAMETRO_BALANCA").setValue(1);
    estacao.post();
    Query &produto = aba.Produtos->de(
        {{"ID_LINHA_PRODUCAO_PROC_TERM", estacao.value("ID_LINHA_PRODUCAO_PROC_TERM")}});
    produto.append();
    // Product and indicator item get their id from a sequence here and their parent's id by hand.
    // Process, station, input and indicator are appended without setting either.
    produto.fieldByName("ID_LINHA_PROC_TERMINAL_PRODUTO")
        .setValue(qlonglong(ProximoSequencial("TORVA_PCP.SQ_LINHA_PROC_TERMINAL_PRODUTO")));
    produto.fieldByName("ID_LINHA_PRODUCAO_PROC_TERM")
        .setValue(estacao.value("ID_LINHA_PRODUCAO_PROC_TERM"));
    produto.fieldByName("SEQUENCIAL_PRODUTO").setValue(1);
    produto.post();
    Query &insumo = *static_cast<GradeInsumos *>(d.grdInsumos)->Q_Insumos;
    insumo.append();
    insumo.fieldByName("CODIGO_FAMILIA").setValue(2);
    insumo.fieldByName("CODIGO_GRUPO").setValue(1);
    insumo.fieldByName("CODIGO_CONTA_DEBITO").setValue(8);
    insumo.post();
    auto &indicadores = *static_cast<AbaIndicadores *>(d.abaIndicadores);
    Query &indicador = *indicadores.Q_Indicadores;
    indicador.append();
    indicador.fieldByName("ID_INDICADOR").setValue(1);
    indicador.post();
    Query &item = indicadores.Itens->de(
        {{"ID_LINHA_PRODUCAO_INDICADOR", indicador.value("ID_LINHA_PRODUCAO_INDICADOR")}});
    item.append();
    item.fieldByName("ID_LINHA_PRODUCAO_INDICADOR_IT")
        .setValue(qlonglong(ProximoSequencial("TORVA_PCP.SQ_LINHA_PRODUCAO_INDICADOR_IT")));
    item.fieldByName("ID_LINHA_PRODUCAO_INDICADOR")
        .setValue(indicador.value("ID_LINHA_PRODUCAO_INDICADOR"));
    item.fieldByName("DESCRICAO_SEGMENTO").setValue("Meta");
    item.fieldByName("LIMITE_INICIAL").setValue(1.5);
    item.fieldByName("COR").setValue(255);
    item.post();
    UsuariosLinhaProducao::inserir(*d.Q_UsuarioLinhaProducao, idLinha, UsuarioBanco().toUpper());
}

// Only arms the driver, so it has to be called before the click that opens the search. The text is
// captured by value because the action runs after this function has returned, when a reference
// might no longer be good.
void TestLinhaProducao::escolheNaPesquisa(const QString &texto)
{
    m_pesquisa.whenModal([texto](QWidget *p) {
        auto *s = qobject_cast<TF_PesquisaGlobal5 *>(p);
        QVERIFY(s);
        s->ComboBox2->setCurrentText(QStringLiteral("="));
        typeText(s->Word_Search, texto);
        QTest::keyClick(s->Word_Search, Qt::Key_Return);
        if (s->isVisible())
            s->B_OK->click();
    });
}

// Returns the counts in a fixed order: processes, stations, products, inputs, indicators,
// indicator items, users. So {1, 1, 1, 0, 1, 1, 1} means that only the input is missing. Tables
// without a line id are reached through nested selects, products through stations and stations
// through processes.
QList<int> TestLinhaProducao::contaFilhos(qlonglong id)
{
    const QString linha = QString::number(id);
    const QString processos = "SELECT id_linha_producao_processo FROM torva_pcp.linha_producao_processo"
                              " WHERE id_linha_producao = " + linha;
    const QString estacoes = "SELECT id_linha_producao_proc_term"
                             " FROM torva_pcp.linha_producao_proc_terminal"
                             " WHERE id_linha_producao_processo IN (" + processos + ")";
    const QString indicadores = "SELECT id_linha_producao_indicador"
                                " FROM torva_pcp.linha_producao_indicador"
                                " WHERE id_linha_producao = " + linha;
    return {m_fx.count("torva_pcp.linha_producao_processo WHERE id_linha_producao = " + linha),
            m_fx.count("torva_pcp.linha_producao_proc_terminal WHERE id_linha_producao_processo IN ("
                       + processos + ")"),
            m_fx.count("torva_pcp.linha_proc_terminal_produto WHERE id_linha_producao_proc_term IN ("
                       + estacoes + ")"),
            m_fx.count("torva_pcp.linha_producao_contabil WHERE id_linha_producao = " + linha),
            m_fx.count("torva_pcp.linha_producao_indicador WHERE id_linha_producao = " + linha),
            m_fx.count("torva_pcp.linha_producao_indicador_item"
                       " WHERE id_linha_producao_indicador IN (" + indicadores + ")"),
            m_fx.count("torva_pcp.usuario_linha_producao WHERE id_linha_producao = " + linha)};
}

// The longest path through the editor: a new line with one child of each kind made in its own
// window, saved at once, read back, started at the station, altered and deleted. Each part relies
// on the one before, so the order cannot be changed.
void TestLinhaProducao::novaLinhaComFilhosPeloEditor()
{
    const QString usuario = UsuarioBanco().toUpper();
    auto lista = abreLista();
    QVariant id;
    m_fx.dialogs.clear();
    m_modal.whenModal([&](QWidget *w) {
        auto *d = qobject_cast<TF_LinhaProducaoDetalhe *>(w);
        QVERIFY(d);
        id = d->linha().value("ID_LINHA_PRODUCAO");
        typeText(d->cpEmpresa->edit, "1");
        d->cpEmpresa->edit->OnExit(d->cpEmpresa->edit);
        typeText(d->edtDescricao, "Linha Serial com Filhos");
        typeText(d->edtCodigoFabrica, "6");
        d->chkPossuiEtapas->click();
        d->chkEsteiraAutomatizada->click();
        const int serial = d->cbEsteira->findData(QStringLiteral("Serial"));
        d->cbEsteira->setCurrentIndex(serial);
        emit d->cbEsteira->activated(serial);

        // A process with an entry station carrying a product.
        m_pesquisa.whenModal([this](QWidget *w2) {
            auto *p = qobject_cast<TF_LinhaProducaoDetalheProcesso *>(w2);
            QVERIFY(p);
            p->edtProcesso->edit->setFocus();
            typeText(p->edtProcesso->edit, "1");
            // Moving the focus on takes the cursor out of the process field, as a person would, so
            // that the typed code is looked up before the next button is used.
            p->edtAgrupar->setFocus();
            // The third window is opened from the second, so the same driver is armed again from
            // inside its own running action. This has to happen before the click on
            // B_IncluiEntrada.
            m_pesquisa.whenModal([](QWidget *w3) {
                auto *t = qobject_cast<TF_LinhaProducaoDetalheProcessoTerminal *>(w3);
                QVERIFY(t);
                t->edtEstacao->edit->setFocus();
                typeText(t->edtEstacao->edit, "1");
                t->IncluiProduto(QStringLiteral("12"));
                QCOMPARE(t->Q_Produto->recordCount(), 1);
                t->B_Grava->click();
            });
            p->B_IncluiEntrada->click();
            QCOMPARE(p->Q_Terminais->recordCount(), 1);
            p->B_Grava->click();
        });
        d->abaProcessos->B_Adiciona->click();
        // The child windows hand their rows to the pages of the editor when they are saved, so
        // process and station must show up here while the tables are still empty.
        QCOMPARE(d->abaProcessos->Q_LinhaProcesso->recordCount(), 1);
        QCOMPARE(d->abaProcessos->Q_TerminaisEntrada->recordCount(), 1);

        // An input account.
        auto *insumos = static_cast<GradeInsumos *>(d->grdInsumos);
        m_pesquisa.whenModal([](QWidget *w2) {
            auto *i = qobject_cast<TF_LinhaProducaoDetalheInsumos *>(w2);
            QVERIFY(i);
            i->edtFamilia->edit->setFocus();
            typeText(i->edtFamilia->edit, "2");
            i->edtGrupo->edit->setFocus();
            typeText(i->edtGrupo->edit, "1");
            i->edtConta->edit->setFocus();
            // Again the account number is typed and its code stored: 331 becomes 8 in the row read
            // back below.
            typeText(i->edtConta->edit, "331");
            i->edtFamilia->edit->setFocus();
            i->B_Grava->click();
        });
        insumos->B_Adiciona->click();
        QCOMPARE(insumos->Q_Insumos->recordCount(), 1);

        // An indicator of segments with one item.
        auto *indicadores = static_cast<AbaIndicadores *>(d->abaIndicadores);
        m_pesquisa.whenModal([this](QWidget *w2) {
            auto *e = qobject_cast<TF_LinhaProducaoDetalheIndicadores *>(w2);
            QVERIFY(e);
            // The window opens with an indicator already chosen, and the test relies on it being
            // number 1 instead of choosing one.
            QCOMPARE(e->MainTable->value("ID_INDICADOR").toInt(), 1);
            m_pesquisa.whenModal([](QWidget *w3) {
                auto *it = qobject_cast<TF_LinhaProducaoDetalheIndicadoresItens *>(w3);
                QVERIFY(it);
                it->edtSegmento->setFocus();
                typeText(it->edtSegmento, "Meta");
                it->edtLimiteInferior->setFocus();
                typeText(it->edtLimiteInferior, "70");
                // Pure green is 0 red, 255 green and 0 blue. Stored as a number that is 255 * 256
                // = 65280, the value expected when the item is read back.
                it->cbCor->escolhe(Qt::green);
                it->B_Grava->click();
            });
            e->B_IncluiItem->click();
            QCOMPARE(e->Q_IndicadoresItens->recordCount(), 1);
            e->B_Grava->click();
        });
        indicadores->B_Inclui->click();
        QCOMPARE(indicadores->Q_Indicadores->recordCount(), 1);

        // A user, chosen in the search dialog.
        escolheNaPesquisa(usuario);
        d->B_IncluiUsuario->click();
        QCOMPARE(d->Q_UsuarioLinhaProducao->recordCount(), 1);

        // Nothing of it is in the database before the save.
        QCOMPARE(m_fx.count("torva_pcp.linha_producao WHERE id_linha_producao = " + id.toString()), 0);
        QCOMPARE(contaFilhos(id.toLongLong()), (QList<int>{0, 0, 0, 0, 0, 0, 0}));
        d->B_Grava->click();
        QVERIFY(!d->isVisible());
    });
    lista->B_Novo->click();
    QVERIFY(!m_modal.timedOut());
    QVERIFY(!m_pesquisa.timedOut());
    // No dialog may have appeared. If one did, the failure message carries its name and the error
    // text, which would otherwise be lost with the window.
    QVERIFY2(m_fx.dialogs.shown().isEmpty(),
             qPrintable(m_fx.dialogs.shown().isEmpty()
                            ? QString()
                            : m_fx.dialogs.shown().last().objectName + QLatin1Char(' ')
                                  + (F_Erro ? F_Erro->Memo1->toPlainText() : QString())));
    QVERIFY(!m_fx.db->database().inTransaction());

    // Read back: the line, then every child row column for column.
    const QString linha = id.toString();
    // Joins all fields of all rows with a bar and writes nulls as <null>. A second row would
    // lengthen the string, so each comparison also proves that there is exactly one row.
    const auto linhaLida = [&](const QString &sql) {
        Query r;
        r.setSql(sql);
        r.open();
        QStringList v;
        for (r.first(); !r.eof(); r.next())
            for (int c = 0; c < r.fieldCount(); ++c)
                v << (r.field(c).isNull() ? QStringLiteral("<null>") : r.field(c).asString());
        return v.join(QLatin1Char('|'));
    };
    // Much of what is read back was not typed. For the process only its number was, so the rest of
    // 1|1|M|M|A|0|1 comes from the defaults of a new row. The user has type O and four turns at 0,
    // as no turn was chosen.
    VERIFICA_DB({
        QCOMPARE(linhaLida("SELECT descricao, codigo_empresa, codigo_fabrica,"
                           " possui_etapas_producao, utiliza_esteira_automatizada,"
                           " fornecedor_esteira_automat FROM torva_pcp.linha_producao"
                           " WHERE id_linha_producao = " + linha),
                 QStringLiteral("Linha Serial com Filhos|1|6|1|1|Serial"));
        QCOMPARE(linhaLida("SELECT id_processo, sequencia, pesagem_entrada, pesagem_saida,"
                           " agrupar, imprimir_etiqueta, gerar_resultado_custo"
                           " FROM torva_pcp.linha_producao_processo"
                           " WHERE id_linha_producao = " + linha),
                 QStringLiteral("1|1|M|M|A|0|1"));
        QCOMPARE(linhaLida("SELECT t.tipo, t.id_parametro_balanca, x.sequencial_produto"
                           " FROM torva_pcp.linha_producao_proc_terminal t"
                           " JOIN torva_pcp.linha_producao_processo p"
                           " ON p.id_linha_producao_processo = t.id_linha_producao_processo"
                           " JOIN torva_pcp.linha_proc_terminal_produto x"
                           " ON x.id_linha_producao_proc_term = t.id_linha_producao_proc_term"
                           " WHERE p.id_linha_producao = " + linha),
                 QStringLiteral("E|1|1"));
        QCOMPARE(linhaLida("SELECT codigo_familia, codigo_grupo, codigo_conta_debito"
                           " FROM torva_pcp.linha_producao_contabil"
                           " WHERE id_linha_producao = " + linha),
                 QStringLiteral("2|1|8"));
        QCOMPARE(linhaLida("SELECT li.id_indicador, i.descricao_segmento, i.cor"
                           " FROM torva_pcp.linha_producao_indicador li"
                           " JOIN torva_pcp.linha_producao_indicador_item i"
                           " ON i.id_linha_producao_indicador = li.id_linha_producao_indicador"
                           " WHERE li.id_linha_producao = " + linha),
                 QStringLiteral("1|Meta|65280"));
        QCOMPARE(m_fx.scalar("SELECT limite_inicial FROM torva_pcp.linha_producao_indicador_item i"
                             " JOIN torva_pcp.linha_producao_indicador li"
                             " ON i.id_linha_producao_indicador = li.id_linha_producao_indicador"
                             " WHERE li.id_linha_producao = " + linha).toDouble(), 70.0);
        QCOMPARE(linhaLida("SELECT usuario, tipo_usuario, turno1, turno2, turno3, turno4"
                           " FROM torva_pcp.usuario_linha_producao"
                           " WHERE id_linha_producao = " + linha),
                 usuario + QStringLiteral("|O|0|0|0|0"));
    });

    // The station takes it as a serial line of this user.
    const TLinhaConsulta naEstacao =
        ComandosEstacao::BuscarLinhaProducao(m_fx.db->database(), id.toInt());
    QVERIFY(!naEstacao.vazia());
    QCOMPARE(naEstacao.texto("fornecedor_esteira_automat"), QStringLiteral("Serial"));
    QCOMPARE(naEstacao.numero("codigo_empresa"), 1.0);
    // ... and runs there: the demo plant's work station starts on it and stops.
    {
        QTemporaryDir portas;
        // The two ports are mapped to paths in a fresh temporary folder where nothing has been
        // created, so the station does not touch real serial ports of the machine running the
        // test.
        PortNameMap::setOverride(QStringLiteral("COM5"), portas.filePath(QStringLiteral("nada5")));
        PortNameMap::setOverride(QStringLiteral("COM6"), portas.filePath(QStringLiteral("nada6")));
        qputenv("ClientName", "DEMO");
        // The pointer is guarded because the window is deleted after closing. QPointer turns null
        // at that moment, which is what the wait further down looks for.
        QPointer<TF_ProducaoAutomatizada> estacao = qobject_cast<TF_ProducaoAutomatizada *>(
            WindowRegistry::create(QStringLiteral("TF_ProducaoAutomatizada")));
        QVERIFY(estacao);
        estacao->show();
        QCoreApplication::processEvents();
        auto *combo = estacao->findChild<QComboBox *>(QStringLiteral("DBLookupComboBox1"));
        const int indice = combo->findText(QStringLiteral("Linha Serial com Filhos"));
        QVERIFY(indice >= 0);
        combo->setCurrentIndex(indice);
        auto *inicio = estacao->findChild<QPushButton *>(QStringLiteral("btnInicio"));
        inicio->click();
        // The result is kept and checked only at the end of the block. A failing check returns at
        // once, and checked here it would leave the window open and the port mapping and
        // environment variable set for the tests after it.
        const bool rodou = estacao->rodando();
        if (rodou) {
            // The same button starts and stops. After the second click the test waits up to 5000
            // ms for the work to end, then for the window to notice, which needs the event loop to
            // run.
            inicio->click();
            QVERIFY(estacao->estacao().AguardarFim(5000));
            QTRY_VERIFY(!estacao->rodando());
        }
        estacao->close();
        QTRY_VERIFY(!estacao);
        PortNameMap::clearOverrides();
        qunsetenv("ClientName");
        QVERIFY2(rodou, qPrintable(m_fx.dialogs.texts().join('\n')));
    }
    m_fx.dialogs.clear();

    // Altered: the process regrouped, the input removed, all in the one save.
    TORVA_VERIFY_DB(lista->abreLista());
    alteraNoEditor(*lista, id.toInt(), [&](TF_LinhaProducaoDetalhe &d) {
        // Alters the process in its window, from group A to B. Like any other child change it
        // remains in the editor until the save.
        m_pesquisa.whenModal([](QWidget *w2) {
            auto *p = qobject_cast<TF_LinhaProducaoDetalheProcesso *>(w2);
            QVERIFY(p);
            p->edtAgrupar->setFocus();
            p->edtAgrupar->selectAll();
            typeText(p->edtAgrupar, "B");
            p->B_Grava->click();
        });
        d.abaProcessos->B_Modifica->click();
        m_fx.dialogs.queueAnswer(DialogService::Yes);
        static_cast<GradeInsumos *>(d.grdInsumos)->B_Exclui->click();
        // All seven counts are still 1 although the input has been removed in the editor: the
        // removal is pending, and the table changes only with the save after this check.
        QCOMPARE(contaFilhos(id.toLongLong()), (QList<int>{1, 1, 1, 1, 1, 1, 1}));
        d.B_Grava->click();
    });
    QVERIFY(!m_pesquisa.timedOut());
    TORVA_VERIFY_DB(QCOMPARE(m_fx.scalar("SELECT agrupar FROM torva_pcp.linha_producao_processo"
                                         " WHERE id_linha_producao = " + linha).toString(),
                             QStringLiteral("B")));
    // Only the fourth count, the inputs, has dropped. The regrouped process was updated in place,
    // so its station and product are still attached.
    QCOMPARE(contaFilhos(id.toLongLong()), (QList<int>{1, 1, 1, 0, 1, 1, 1}));

    // Deleted with every child.
    QVERIFY(lista->MainTable->locate({"ID_LINHA_PRODUCAO"}, {id}));
    m_fx.dialogs.queueAnswer(DialogService::Yes);
    lista->B_Exclui->click();
    QCOMPARE(m_fx.count("torva_pcp.linha_producao WHERE id_linha_producao = " + linha), 0);
    QCOMPARE(contaFilhos(id.toLongLong()), (QList<int>{0, 0, 0, 0, 0, 0, 0}));
}

// One row for each table of children, from the process down to the user, so the save is made to
// fail at a different point each time, with different rows already written before it.
void TestLinhaProducao::falhaNumFilhoNaoGravaNada_data()
{
    QTest::addColumn<QString>("tabela");
    for (const char *t : {"linha_producao_processo", "linha_producao_proc_terminal",
                          "linha_proc_terminal_produto", "linha_producao_contabil",
                          "linha_producao_indicador", "linha_producao_indicador_item",
                          "usuario_linha_producao"})
        QTest::newRow(t) << QString::fromLatin1(t);
}

void TestLinhaProducao::falhaNumFilhoNaoGravaNada()
{
    // The database refuses one kind of child row; the save of the line and every child is
    // undone, the error is shown, and the editor keeps the changes for another try.
    QFETCH(QString, tabela);
    const qlonglong id = 950;
    TORVA_VERIFY_DB(criaLinhaDeTeste(id));
    const bool sqlite = TestDatabase::backend() == Dialect::Kind::SQLite;
    // Switches the refusal on and off. The trigger fires only on inserts into the chosen table, so
    // the update of the line itself goes through and has to be undone by the rollback. Code 23514
    // is PostgreSQL's check violation, and the SQLite text matches its own wording for one.
    const auto recusa = [&](bool liga) {
        if (sqlite) {
            m_fx.exec(liga ? QStringLiteral("CREATE TRIGGER torva_pcp.tg_teste_recusa BEFORE INSERT"
                                            " ON %1 BEGIN SELECT RAISE(ABORT,"
                                            " 'CHECK constraint failed: teste'); END")
                                 .arg(tabela)
                           : QStringLiteral("DROP TRIGGER torva_pcp.tg_teste_recusa"));
            return;
        }
        if (liga) {
            m_fx.exec("CREATE OR REPLACE FUNCTION torva_pcp.tg_teste_recusa() RETURNS trigger"
                      " LANGUAGE plpgsql AS $f$ BEGIN RAISE EXCEPTION 'new row violates check"
                      " constraint \"teste\"' USING ERRCODE = '23514'; END $f$");
            m_fx.exec(QStringLiteral("CREATE TRIGGER tg_teste_recusa BEFORE INSERT ON torva_pcp.%1"
                                     " FOR EACH ROW EXECUTE FUNCTION torva_pcp.tg_teste_recusa()")
                          .arg(tabela));
        } else {
            m_fx.exec(QStringLiteral("DROP TRIGGER tg_teste_recusa ON torva_pcp.%1").arg(tabela));
        }
    };
    auto lista = abreLista();
    m_fx.dialogs.clear();
    // Remembers whether the trigger exists. If a check ends the action between switching on and
    // off, the code after the editor still removes it, and the next row can create its own.
    bool ligada = false;
    alteraNoEditor(*lista, int(id), [&](TF_LinhaProducaoDetalhe &d) {
        d.edtDescricao->selectAll();
        typeText(d.edtDescricao, "Gravada por inteiro");
        TORVA_VERIFY_DB(poeFilhos(d));
        TORVA_VERIFY_DB(recusa(true));
        ligada = true;
        d.B_Grava->click();
        // Removed right after the failed save and before any check, since the checks can leave the
        // action early and the second save needs the table open again.
        TORVA_VERIFY_DB(recusa(false));
        ligada = false;
        QVERIFY(d.isVisible());
        QCOMPARE(m_fx.dialogs.shown().last().objectName, QStringLiteral("TF_Erro"));
        QVERIFY(!F_Erro->Memo1->toPlainText().isEmpty());
        QVERIFY(!m_fx.db->database().inTransaction());
        // The line's own update had succeeded before the child was refused. The old description
        // here is the proof that it was rolled back with the rest.
        TORVA_VERIFY_DB(QCOMPARE(m_fx.scalar("SELECT descricao FROM torva_pcp.linha_producao"
                                             " WHERE id_linha_producao = 950").toString(),
                                 QStringLiteral("Linha de teste 950")));
        QCOMPARE(contaFilhos(id), (QList<int>{0, 0, 0, 0, 0, 0, 0}));
        // Nothing was lost in the editor: the same save now writes everything.
        QVERIFY(d.filhosPendentes());
        m_fx.dialogs.clear();
        d.B_Grava->click();
        QVERIFY(!d.isVisible());
    });
    if (ligada)
        TORVA_VERIFY_DB(recusa(false));
    QCOMPARE(m_fx.dialogs.texts(), QStringList());
    TORVA_VERIFY_DB(QCOMPARE(m_fx.scalar("SELECT descricao FROM torva_pcp.linha_producao"
                                         " WHERE id_linha_producao = 950").toString(),
                             QStringLiteral("Gravada por inteiro")));
    QCOMPARE(contaFilhos(id), (QList<int>{1, 1, 1, 1, 1, 1, 1}));
}

// Leaving is tried twice on the same pending children: Cancel must keep the editor open with its
// changes, and No must close it and drop them. Opening the line again then shows whether anything
// was left over in the pages.
void TestLinhaProducao::sairSemGravarDescartaFilhos()
{
    const qlonglong id = 951;
    TORVA_VERIFY_DB(criaLinhaDeTeste(id));
    auto lista = abreLista();
    m_fx.dialogs.clear();
    alteraNoEditor(*lista, int(id), [&](TF_LinhaProducaoDetalhe &d) {
        TORVA_VERIFY_DB(poeFilhos(d));
        // Only the pages changed: leaving still asks; Cancel stays with the changes.
        m_fx.dialogs.queueAnswer(DialogService::Cancel);
        d.B_Sair->click();
        QCOMPARE(m_fx.dialogs.lastText(), QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        QVERIFY(d.isVisible());
        // The refused exit must not have thrown anything away, or the second attempt would have
        // nothing to ask about.
        QVERIFY(d.filhosPendentes());
        m_fx.dialogs.queueAnswer(DialogService::No);
        d.B_Sair->click();
        QVERIFY(!d.isVisible());
    });
    QCOMPARE(contaFilhos(id), (QList<int>{0, 0, 0, 0, 0, 0, 0}));
    // Opened again, the pages hold only what is saved.
    alteraNoEditor(*lista, int(id), [&](TF_LinhaProducaoDetalhe &d) {
        QVERIFY(!d.filhosPendentes());
        QCOMPARE(d.abaProcessos->Q_LinhaProcesso->recordCount(), 0);
        QCOMPARE(d.Q_UsuarioLinhaProducao->recordCount(), 0);
        QCOMPARE(static_cast<AbaIndicadores *>(d.abaIndicadores)->Q_Indicadores->recordCount(), 0);
        QCOMPARE(static_cast<GradeInsumos *>(d.grdInsumos)->Q_Insumos->recordCount(), 0);
    });
}

// Supplies main with a QApplication, which the windows need, and runs the slots of the class. The
// moc file is included after it because the class with Q_OBJECT is declared in this source and not
// in a header.
QTEST_MAIN(TestLinhaProducao)
#include "tst_linhaproducao.moc"
