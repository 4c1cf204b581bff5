// A line's contingency with the integration service, through its window, on each backend
// and against the simulated service.

#include "IntegrationFixture.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "framework/ServerFunctions.h"
#include "host/LanguageDispatcher.h"
#include "integration/ContingenciaMaroventAPI.h"
#include "integration/TF_LinhaProducaoDetalheMaroventAPIContingencia.h"
#include "integration/tMaroventApi.h"

#include <QAbstractItemModel>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QAbstractButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {

// Midnight of one fixed day, passed to both the schedule and the weighings, so the operations
// don't depend on when the tests run.
const QDateTime dia15(QDate(2024, 3, 15), QTime(0, 0));

using Janela = TF_LinhaProducaoDetalheMaroventAPIContingencia;

std::unique_ptr<Janela> abrirJanela(IntegrationFixture &f)
{
    auto j = std::make_unique<Janela>(nullptr, &f.db->database());
    j->setIdLinhaProducao(10);
    j->setDescricaoLinhaProducao(QStringLiteral("10-Abate bovino"));
    j->show();
    return j;
}

// Finds the widget by object name, first as a label, then as a button. An unknown name gives an
// empty string, so a comparison with a non-empty expected text fails.
QString texto(Janela &j, const char *nome)
{
    if (auto *l = j.findChild<QLabel *>(QLatin1String(nome)))
        return l->text();
    if (auto *b = j.findChild<QAbstractButton *>(QLatin1String(nome)))
        return b->text();
    return {};
}

// The name must belong to an existing button, because the pointer is used directly. click()
// returns only after the directly connected slots have run, so a test can check the outcome on the
// next line.
void clicar(Janela &j, const char *nome)
{
    j.findChild<QAbstractButton *>(QLatin1String(nome))->click();
}

// Every cell the pending grid shows, joined.
QString textoDaGrade(Janela &j)
{
    QStringList celulas;
    // Reads the model behind the view through its default display role, which is the text the user
    // sees.
    const QAbstractItemModel *m = j.findChild<QTableView *>(QStringLiteral("gridLogs"))->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c)
            celulas << m->index(r, c).data().toString();
    }
    // The separator keeps the texts of neighbouring cells from running together and forming a
    // match that no single cell holds.
    return celulas.join(QLatin1Char('|'));
}

int linhasDaGrade(Janela &j)
{
    return j.findChild<QTableView *>(QStringLiteral("gridLogs"))->model()->rowCount();
}

} // namespace

// Each test starts from a reset fixture, acts mostly through the window's own widgets, then
// compares three things: the dialogs collected in f.dialogs, the rows read back by SQL and the
// requests the simulated service recorded. Reading the tables directly shows what was really
// stored, whatever the window displays. Tests that need a line already offline call f.linha(1, 1,
// 77) before registering operations or opening the window.
class TestIntegrationContingency : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void linhaNuncaEmContingencia_mostraOnlineComNovoNumero();
    void motivoEmBranco_avisaENadaGrava_data();
    void motivoEmBranco_avisaENadaGrava();
    void sairSemTrocar_nadaGrava_data();
    void sairSemTrocar_nadaGrava();
    void fimAFim_falhaNoReplayDepoisRecupera();
    void semPendentes_voltaOnline();
    void servicoFora_recusaComAContagem_data();
    void servicoFora_recusaComAContagem();
    void esperaMostraAguardando();
    void idiomas_data();
    void idiomas();

private:
    // The stored mode as text: the tests expect "0" when the line is online and "1" when it is
    // offline.
    QString modoLinha() { return f.valor("SELECT modo_operacao_integracao FROM"
                                         " torva_pcp.linha_producao WHERE id_linha_producao = 10")
                              .toString(); }
    // Counts the whole table without filtering by line, so it relies on the reset done in init().
    int contingencias() { return f.valor("SELECT COUNT(*) FROM torva_pcp.maroventapi_contingencia")
                              .toInt(); }
    // Cumulative: 1 registers the reception, 2 adds the schedule and 3 adds the weighings. The
    // line must already be offline. A failing QVERIFY here leaves only this helper, not the test
    // that called it.
    void registrarOffline(int quantas);

    IntegrationFixture f;
    bool m_ok = false;
};

void TestIntegrationContingency::initTestCase()
{
    m_ok = f.setUp(QStringLiteral("integration_contingency"));
}

void TestIntegrationContingency::cleanupTestCase()
{
    // Runs even when setUp() returned false, because the tests are then skipped and the test case
    // still ends normally.
    f.tearDown();
}

void TestIntegrationContingency::init()
{
    // Skipping in init() skips the test about to run, so without a database the tests are reported
    // as skipped, not failed.
    if (!m_ok)
        QSKIP("no database");
    // init() runs before each data row too, so rows of the same test don't see each other's
    // records.
    TORVA_VERIFY_DB(f.reset());
}

// Operations of the offline line 10: the reception, the schedule and the weighings.
void TestIntegrationContingency::registrarOffline(int quantas)
{
    tMaroventApi api(&f.db->database());
    if (quantas > 0)
        QVERIFY(api.integrarRecebimentoGado(100, tOperacao::tInsere).result);
    if (quantas > 1)
        QVERIFY(api.integrarEscalaAbate(dia15, tOperacao::tInsere).result);
    if (quantas > 2)
        QVERIFY(api.integrarPesagensAbate(500, dia15, tOperacao::tInsere).result);
}

void TestIntegrationContingency::linhaNuncaEmContingencia_mostraOnlineComNovoNumero()
{
    std::unique_ptr<Janela> j;
    TORVA_VERIFY_DB(j = abrirJanela(f));
    // Read right after opening, as the reference for the start time, which may differ from it by
    // less than 60 seconds in either direction.
    const QDateTime agora = DataHoraServidor();

    QCOMPARE(texto(*j, "pnlStatus"), QStringLiteral("API Online"));
    QCOMPARE(texto(*j, "bModo"), QStringLiteral("Ativar Modo Offline"));
    QCOMPARE(j->windowTitle(), QStringLiteral("Marovent API - Contingência"));
    QCOMPARE(texto(*j, "edtLinhaProducao"), QStringLiteral("10-Abate bovino"));
    QVERIFY(!j->findChild<QGroupBox *>(QStringLiteral("gbLogsPendentes"))->isVisible());
    QVERIFY(!j->findChild<QPlainTextEdit *>(QStringLiteral("memoMotivo"))->isReadOnly());
    QVERIFY(!j->apiEmContingencia());

    // Opening prepares a record with a number and a start time in this dataset, while the table
    // stays empty, as the count at the end of the test confirms.
    Query &c = *j->contingencia()->QMaroventAPIContingencia;
    const QDateTime inicio = c.fieldByName("data_inicio").asDateTime();
    QVERIFY(qAbs(inicio.secsTo(agora)) < 60);
    QCOMPARE(texto(*j, "edtData"), inicio.toString("dd/MM/yyyy HH:mm:ss"));
    // The number was taken from the sequence: the next one follows it.
    const qlonglong numero = c.fieldByName("id_maroventapi_contingencia").asLargeInt();
    // This call draws a number itself: if the window took 41, it must return 42. Another session
    // drawing in between would break the equality.
    QCOMPARE(qlonglong(ProximoSequencial("torva_pcp.sq_maroventapi_contingencia")), numero + 1);
    QCOMPARE(contingencias(), 0);
}

void TestIntegrationContingency::motivoEmBranco_avisaENadaGrava_data()
{
    QTest::addColumn<QString>("motivo");
    QTest::newRow("vazio") << QString();
    // This text is not empty, so it is refused only if the window ignores surrounding whitespace
    // when it checks the reason.
    QTest::newRow("só brancos") << QStringLiteral("  \n\t ");
}

void TestIntegrationContingency::motivoEmBranco_avisaENadaGrava()
{
    QFETCH(QString, motivo);
    std::unique_ptr<Janela> j;
    TORVA_VERIFY_DB(j = abrirJanela(f));
    j->findChild<QPlainTextEdit *>(QStringLiteral("memoMotivo"))->setPlainText(motivo);
    clicar(*j, "bModo");

    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Informe o motivo de contingência!")});
    QVERIFY(j->isVisible());
    QCOMPARE(contingencias(), 0);
    QCOMPARE(modoLinha(), QStringLiteral("0"));
}

void TestIntegrationContingency::sairSemTrocar_nadaGrava_data()
{
    QTest::addColumn<bool>("esc");
    QTest::newRow("Sair") << false;
    QTest::newRow("Esc") << true;
}

void TestIntegrationContingency::sairSemTrocar_nadaGrava()
{
    QFETCH(bool, esc);
    std::unique_ptr<Janela> j;
    TORVA_VERIFY_DB(j = abrirJanela(f));
    auto *motivo = j->findChild<QPlainTextEdit *>(QStringLiteral("memoMotivo"));
    // With a reason typed there is something that could be saved, so the empty table shows that
    // leaving discards it.
    motivo->setPlainText("digitado");
    if (esc) {
        // The key goes to the editor, as when the user has just been typing, so Esc has to pass
        // from there up to the window.
        j->activateWindow();
        motivo->setFocus();
        QTest::keyClick(motivo, Qt::Key_Escape);
    } else {
        clicar(*j, "B_Sair");
    }
    QVERIFY(!j->isVisible());
    QVERIFY(!j->apiEmContingencia());
    QCOMPARE(contingencias(), 0);
    QCOMPARE(modoLinha(), QStringLiteral("0"));
}

void TestIntegrationContingency::fimAFim_falhaNoReplayDepoisRecupera()
{
    // Offline with a reason.
    {
        // The inner scope destroys this window before the next one opens, so the second window has
        // to find the contingency in the database.
        std::unique_ptr<Janela> j;
        TORVA_VERIFY_DB(j = abrirJanela(f));
        j->findChild<QPlainTextEdit *>(QStringLiteral("memoMotivo"))
            ->setPlainText(QStringLiteral("Link com o serviço caiu"));
        clicar(*j, "bModo");
        QVERIFY(!j->isVisible());
        // The window has closed but the object is still alive, and its result tells the caller
        // that the line is now offline.
        QVERIFY(j->apiEmContingencia());
        QCOMPARE(f.dialogs.texts(), QStringList());
    }
    QCOMPARE(modoLinha(), QStringLiteral("1"));
    QCOMPARE(contingencias(), 1);
    QCOMPARE(f.valor("SELECT motivo FROM torva_pcp.maroventapi_contingencia").toString(),
             QStringLiteral("Link com o serviço caiu"));
    const qlonglong idContingencia =
        f.valor("SELECT id_maroventapi_contingencia FROM torva_pcp.maroventapi_contingencia")
            .toLongLong();

    // Three operations while offline: logged, nothing sent.
    TORVA_VERIFY_DB(registrarOffline(3));
    QCOMPARE(f.sim.requests().size(), 0);
    // Kept until the end of the test, where the identifier and key of each row are used to look up
    // its later history.
    const QList<LinhaLog> offline = f.logs();
    QCOMPARE(offline.size(), 3);
    for (const LinhaLog &l : offline) {
        QCOMPARE(l.situacao, QStringLiteral("Offline"));
        QCOMPARE(l.idContingencia.toLongLong(), idContingencia);
    }

    // Closing: the schedule is refused once (its answer echoes the credential).
    f.sim.queueAnswer(ScriptedAnswer::result(1, "OK"));
    // Answers are used in request order: the first goes to the reception, this one to the
    // schedule. The weighings find the queue empty and are accepted. The credential in the text
    // gives the later checks on the grid and the log something to catch.
    f.sim.queueAnswer(ScriptedAnswer::result(0, QStringLiteral("Serviço ocupado; senha ")
                                                    + QString::fromLatin1(kSenha)));
    std::unique_ptr<Janela> j;
    TORVA_VERIFY_DB(j = abrirJanela(f));
    QCOMPARE(texto(*j, "pnlStatus"), QStringLiteral("API Offline"));
    QCOMPARE(texto(*j, "bModo"), QStringLiteral("Ativar Modo Online"));
    QVERIFY(j->findChild<QPlainTextEdit *>(QStringLiteral("memoMotivo"))->isReadOnly());
    QCOMPARE(linhasDaGrade(*j), 3);
    clicar(*j, "bModo");

    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("Não foi possível ativar o modo Online, existe 1 log "
                                        "pendente")});
    QVERIFY(j->isVisible());
    QVERIFY(j->apiEmContingencia());
    QCOMPARE(modoLinha(), QStringLiteral("1"));
    // A contingency without an end date is still open, so the refused attempt must leave this
    // column null.
    QVERIFY(f.valor("SELECT data_fim FROM torva_pcp.maroventapi_contingencia").isNull());
    // Three requests although the second was refused: the replay carries on with the remaining
    // operations instead of stopping at the first failure.
    QCOMPARE(f.sim.requests().size(), 3);
    QCOMPARE(linhasDaGrade(*j), 1);
    const QString grade = textoDaGrade(*j);
    QVERIFY(grade.contains(QStringLiteral("Falha na Execução")));
    QVERIFY2(!grade.contains(QString::fromLatin1(kSenha)), "the grid shows the credential");

    // The service is back: only what is still pending goes.
    f.dialogs.clear();
    // The same window is used again. No scripted answer is left, so the schedule is accepted this
    // time. The dialogs were cleared first because texts() would otherwise still hold the earlier
    // refusal.
    clicar(*j, "bModo");
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Operação Relizada com Sucesso!")});
    QVERIFY(!j->isVisible());
    QVERIFY(!j->apiEmContingencia());
    QCOMPARE(modoLinha(), QStringLiteral("0"));
    QVERIFY(!f.valor("SELECT data_fim FROM torva_pcp.maroventapi_contingencia").isNull());
    QVERIFY(!f.valor("SELECT usuario_online FROM torva_pcp.maroventapi_contingencia")
                 .toString()
                 .isEmpty());
    QCOMPARE(j->contingencia()->pendentes(), 0);

    // Each operation accepted by the service exactly once, and logged "Resolvido" once.
    const QList<RecordedRequest> reqs = f.sim.requests();
    // Three requests from the first attempt plus one from the second. Resending the operations
    // already accepted would give six.
    QCOMPARE(reqs.size(), 4);
    QMap<QString, int> porCaminho;
    for (const RecordedRequest &r : reqs)
        ++porCaminho[r.method + ' ' + r.path];
    QCOMPARE(porCaminho.value("PUT /api/recebimento"), 1);
    QCOMPARE(porCaminho.value("PUT /api/escala-abate"), 2); // refused, then accepted
    QCOMPARE(porCaminho.value("PUT /api/pesagem-abate"), 1);
    // The fourth request is the repeated schedule, which shows that the second attempt sent just
    // the pending operation.
    QCOMPARE(reqs[3].path, QStringLiteral("/api/escala-abate"));

    const QList<LinhaLog> logs = f.logs();
    int resolvidosNovos = 0;
    for (const LinhaLog &l : logs) {
        // Neither a failed nor an offline row may remain, including the one the grid showed as
        // "Falha na Execução" after the first attempt.
        QCOMPARE(l.situacao.left(5) == "Falha" || l.situacao == "Offline", false);
        QVERIFY2(!l.todasAsColunas.contains(QString::fromLatin1(kSenha)),
                 "a log row shows the credential");
        // Both conditions must hold, so a resolved row counts only if it also stores an accepting
        // answer. Three operations must give exactly three.
        if (l.situacao == "Resolvido" && l.jsonRetorno.contains("\"result\":1"))
            ++resolvidosNovos;
    }
    QCOMPARE(resolvidosNovos, 3);
    for (const LinhaLog &l : offline)
        QCOMPARE(f.logsDaChave(l.identificador, l.chave).last().situacao,
                 QStringLiteral("Resolvido"));
}

void TestIntegrationContingency::semPendentes_voltaOnline()
{
    // Puts the line directly into open contingency 77, without going through a window.
    TORVA_VERIFY_DB(f.linha(1, 1, 77));
    std::unique_ptr<Janela> j;
    TORVA_VERIFY_DB(j = abrirJanela(f));
    QVERIFY(j->apiEmContingencia());
    QCOMPARE(linhasDaGrade(*j), 0);
    clicar(*j, "bModo");

    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Operação Relizada com Sucesso!")});
    QVERIFY(!j->apiEmContingencia());
    QCOMPARE(modoLinha(), QStringLiteral("0"));
    QVERIFY(!f.valor("SELECT data_fim FROM torva_pcp.maroventapi_contingencia WHERE"
                     " id_maroventapi_contingencia = 77").isNull());
    // With nothing pending, the line returns online without contacting the service at all, so this
    // path doesn't show whether the service is reachable.
    QCOMPARE(f.sim.requests().size(), 0);
}

void TestIntegrationContingency::servicoFora_recusaComAContagem_data()
{
    QTest::addColumn<int>("pendentes");
    QTest::addColumn<QString>("mensagem");
    // One pending log and three take different wording, "existe 1 log pendente" and "existem 3
    // logs pendentes", so each form has its own row.
    QTest::newRow("um") << 1
        << QStringLiteral("Não foi possível ativar o modo Online, existe 1 log pendente");
    QTest::newRow("três") << 3
        << QStringLiteral("Não foi possível ativar o modo Online, existem 3 logs pendentes");
}

void TestIntegrationContingency::servicoFora_recusaComAContagem()
{
    QFETCH(int, pendentes);
    QFETCH(QString, mensagem);
    TORVA_VERIFY_DB(f.linha(1, 1, 77));
    TORVA_VERIFY_DB(registrarOffline(pendentes));
    // Stopped only after the operations are registered, so the replay is the step that meets the
    // missing service.
    f.sim.stop();

    // The plain class, without a window.
    std::unique_ptr<ContingenciaMaroventAPI> c;
    QString erro;
    TORVA_VERIFY_DB({
        c = std::make_unique<ContingenciaMaroventAPI>(&f.db->database());
        c->abrir(10, QStringLiteral("10-Abate bovino"));
        QVERIFY(c->offline());
        QCOMPARE(c->pendentes(), pendentes);
        try {
            // Without a window the refusal arrives as an exception. Catching it here keeps its
            // text and lets the state checks below run. If nothing is thrown, erro stays empty and
            // the comparison fails.
            c->ativarModoOnline();
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
        }
    });
    QCOMPARE(erro, mensagem);
    QVERIFY(c->apiEmContingencia());
    // A failed attempt must neither lose pending operations nor count them twice.
    QCOMPARE(c->pendentes(), pendentes);
    QCOMPARE(modoLinha(), QStringLiteral("1"));
    QVERIFY(f.valor("SELECT data_fim FROM torva_pcp.maroventapi_contingencia").isNull());
}

void TestIntegrationContingency::esperaMostraAguardando()
{
    TORVA_VERIFY_DB(f.linha(1, 1, 77));
    TORVA_VERIFY_DB(registrarOffline(1));
    f.sim.queueAnswer(ScriptedAnswer::delayed(500));
    std::unique_ptr<Janela> j;
    TORVA_VERIFY_DB(j = abrirJanela(f));
    // Both flags start with the value the test rejects, so it also fails if the timer never fires
    // during the wait.
    bool aguardandoVisivel = false;
    bool botaoHabilitado = true;
    // Fires at 200 ms, well inside the 500 ms the answer is delayed. This needs clicar() to keep
    // processing events while it waits, and to return only afterwards, since the lambda refers to
    // local variables.
    QTimer::singleShot(200, [&] {
        aguardandoVisivel = j->findChild<QLabel *>(QStringLiteral("lblAguardando"))->isVisible();
        botaoHabilitado = j->findChild<QAbstractButton *>(QStringLiteral("bModo"))->isEnabled();
        // Esc while waiting is ignored.
        j->reject();
    });
    clicar(*j, "bModo");
    QVERIFY(aguardandoVisivel);
    QVERIFY(!botaoHabilitado);
    QVERIFY(!j->findChild<QLabel *>(QStringLiteral("lblAguardando"))->isVisible());
    // The success message also shows that the reject() sent during the wait did not cancel the
    // operation.
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Operação Relizada com Sucesso!")});
}

void TestIntegrationContingency::idiomas_data()
{
    QTest::addColumn<int>("idioma");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("situacao");
    QTest::newRow("espanhol") << int(LanguageDispatcher::Spanish)
        << "Marovent API - Contingencia" << "Activar modo fuera de línea" << "API en línea";
    QTest::newRow("inglês") << int(LanguageDispatcher::English)
        << "Marovent API - Contingency" << "Switch to offline mode" << "API online";
    // Portuguese comes last, so the test ends by selecting the language whose texts the other
    // tests expect.
    QTest::newRow("português") << int(LanguageDispatcher::Portuguese)
        << "Marovent API - Contingência" << "Ativar Modo Offline" << "API Online";
}

void TestIntegrationContingency::idiomas()
{
    QFETCH(int, idioma);
    QFETCH(QString, titulo);
    QFETCH(QString, botao);
    QFETCH(QString, situacao);
    std::unique_ptr<Janela> j;
    TORVA_VERIFY_DB(j = abrirJanela(f));
    // The window is already open and is never handed this dispatcher, so it has to learn of the
    // change by itself.
    LanguageDispatcher idiomas;
    idiomas.setActiveLanguage(idioma);
    // The open window follows the change.
    QTRY_COMPARE(j->windowTitle(), titulo);
    // The title is polled until it changes, but these two are compared once, so they must be
    // translated by the time the title is.
    QCOMPARE(texto(*j, "bModo"), botao);
    QCOMPARE(texto(*j, "pnlStatus"), situacao);
}

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestIntegrationContingency)
#include "tst_integration_contingency.moc"
