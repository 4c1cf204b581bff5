// Every statement the station runs per start and per box, the window's day grid, a label
// reprint with its look-ups and the shift's figures (panel, report, board), read through
// the server's plan on a plant with history: none may read a production table whole.
// The statements are not listed here: the data-access layer's trace hands over whatever the
// real code ran, so a statement added later is checked the day it is added.

#include "FakeDialogService.h"
#include "PlanReader.h"
#include "StationTestHelpers.h"
#include "TestDatabase.h"

#include "BoxPlan.h"
#include "ConsultasQuadro.h"
#include "HistoryFill.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/StatementTrace.h"
#include "devices/PortNameMap.h"
#include "framework/ServerFunctions.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "integration/TDMMaroventAPI.h"
#include "shift/ConsultasTurno.h"
#include "station/CicloProducao.h"
#include "station/ConsultasEstacao.h"
#include "station/EnvioEtiqueta.h"
#include "station/EstacaoProducao.h"
#include "station/FonteCaixaMemoria.h"
#include "station/ReimpressaoEtiqueta.h"
#include "station/SaidaSilenciosa.h"

#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

namespace {

const int Linha = 905;

// Tables that grow with every box or every day of production.
const QStringList kTabelasProducao = {
    QStringLiteral("producao_automatica"), QStringLiteral("lote_entrada"),
    QStringLiteral("pre_etiqueta"),        QStringLiteral("lote_separacao"),
    QStringLiteral("tabela_pcp"),          QStringLiteral("item_tabela_pcp"),
    QStringLiteral("pesagem_desossa"),     QStringLiteral("carcaca_pesagem"),
    QStringLiteral("lote_abate"),          QStringLiteral("conta_corrente_lote"),
    QStringLiteral("segunda_via")};

// What the trace saw: one statement of each shape, with where it was run from.
class Coleta
{
public:
    struct Visto
    {
        TracedStatement statement;
        // The stage that ran this shape first; later stages do not replace it.
        QString origem;
    };

    // May be called again without parar in between: the label changes for new shapes, and those
    // already gathered stay.
    void iniciar(const QString &origem)
    {
        QMutexLocker t(&m_trava);
        m_origem = origem;
        // The handler holds a plain pointer to this object, so it must be taken off before the
        // object goes. cleanupTestCase does that even when a stage returned early.
        StatementTrace::install([this](const TracedStatement &s) { anotar(s); });
    }
    void parar() { StatementTrace::install({}); }
    // Hands back a copy made under the lock, so the caller can loop over it without holding the
    // mutex.
    std::map<QString, Visto> vistos() const
    {
        QMutexLocker t(&m_trava);
        return m_vistos;
    }

private:
    void anotar(const TracedStatement &s)
    {
        QMutexLocker t(&m_trava);
        // try_emplace keeps the first arrival: the same statement run with id 12 and then 13
        // leaves one entry, with the text and values of the first. A shape seen at "station start"
        // and again for a box stays under "station start".
        m_vistos.try_emplace(PlanReader::shape(s), Visto{s, m_origem});
    }
    mutable QMutex m_trava; // guards what the station's and the label's threads add
    QString m_origem;
    std::map<QString, Visto> m_vistos;
};

} // namespace

// The single test slot runs the private stages one after another, then has PlanReader explain what
// m_coleta gathered. The stages are not slots, because Qt Test would run each slot as a test of
// its own.
class TestStatementPlans : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void semLeituraIntegralDasTabelasDeProducao();

private:
    void partidaECaixas();
    void gradeDoDia();
    void reimpressao();
    void figurasDoTurno();
    void consultasIntegracao();
    void quadroDaPlanta();

    // Stays null when no test database could be created; the test slot then skips.
    std::unique_ptr<TestDatabase> m_db;
    FakeDialogService m_dialogs;
    QTemporaryDir m_tmp;
    Coleta m_coleta;
};

void TestStatementPlans::initTestCase()
{
    qputenv("ClientName", "DEMO");
    // On Unix, Qt's temporary path follows TMPDIR, so temporary files land in m_tmp, which is
    // removed with the test object.
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    qputenv("TORVA_ERROR_SOUND", QByteArray(m_tmp.filePath("sem-som.wav").toLocal8Bit()));
    m_db = TestDatabase::create(QStringLiteral("plans"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
    // Enough past production for a planner to tell an index from a scan.
    HistoryOptions historia;
    historia.boxes = 40000;
    historia.days = 60;
    TORVA_VERIFY_DB(HistoryFill::fill(m_db->database(), historia));
    DialogService::install(&m_dialogs);
    // Points the port name at a file in m_tmp, so a label sent to LPT1 can be written without a
    // printer.
    PortNameMap::setOverride(QStringLiteral("LPT1"), m_tmp.filePath(QStringLiteral("LPT1.prn")));
}

// Qt Test also calls this when initTestCase returned early, so the steps must work with nothing
// set up. The trace and the dialogs, which point at members of this object, are taken off before
// the database is closed.
void TestStatementPlans::cleanupTestCase()
{
    StatementTrace::install({});
    DialogService::install(nullptr);
    PortNameMap::clearOverrides();
    m_db.reset();
}

void TestStatementPlans::partidaECaixas()
{
    Database &db = m_db->database();
    // Planned before the trace starts, so whatever the planning reads is not taken for a station
    // statement.
    const PlanoLote plano = planejarLote(Linha, 21);
    QVERIFY2(plano.aviso.isEmpty(), qPrintable(plano.aviso));

    m_coleta.iniciar(QStringLiteral("station start"));
    EstacaoProducao::Selecao s;
    s.idLinha = Linha;
    s.nomeEstacao = QStringLiteral("DEMO");
    s.data = QDate::currentDate();
    ContextoEstacao ctx = EstacaoProducao::MontarContexto(db, s);
    // Shared by the source and the cycle and declared ahead of both, so it outlives them. Nothing
    // here sets it; the loop ends with the planned boxes.
    std::atomic<bool> parar{false};
    SaidaSilenciosa saida;
    FonteCaixaMemoria fonte(parar);
    CicloProducao ciclo(ctx, fonte, saida, parar);

    // Building the context and the cycle falls under "station start"; from here on, new shapes are
    // labelled as box statements.
    m_coleta.iniciar(QStringLiteral("box"));
    int gravadas = 0;
    for (const CaixaPlanejada &c : plano.caixas) {
        // The weight follows the reading as a whole number: a pesoBruto of 12.345 is delivered as
        // "12345g". Rounding matters because the product can fall just below the whole number, and
        // truncation would then give 12344. The text is delivered before the cycle that is to
        // consume it.
        fonte.entregar(c.leitura + QString::number(qRound(c.pesoBruto * 1000)) + QLatin1Char('g'));
        if (ciclo.ExecutarCiclo() == CicloProducao::Desfecho::Gravada)
            ++gravadas;
    }
    m_coleta.parar();
    // The batch went down the real paths: boxes recorded and refused.
    QVERIFY2(gravadas >= 5, qPrintable(QString::number(gravadas)));
    QVERIFY(gravadas < plano.caixas.size());
}

void TestStatementPlans::gradeDoDia()
{
    m_coleta.iniciar(QStringLiteral("station window's day grid"));
    for (const int linha : {Linha, 0}) {
        Query grade(&m_db->database());
        ConsultasEstacao::prepararGradeDoDia(grade, QDate::currentDate(), linha);
        TORVA_VERIFY_DB(grade.open());
        QVERIFY(!grade.isEmpty());
    }
    m_coleta.parar();
}

void TestStatementPlans::reimpressao()
{
    Database &db = m_db->database();
    // Both sample numbers are fetched while the trace is off, since these look-ups belong to the
    // test and not to the station.
    const QString numeroCaixa =
        valor(QStringLiteral("SELECT MAX(numero_caixa) FROM torva_pcp.lote_entrada"
                             " WHERE nome_terminal = 'DEMO'")).toString();
    const QString preRecusada =
        valor(QStringLiteral("SELECT MAX(id_pre_etiqueta) FROM torva_pcp.producao_automatica"
                             " WHERE id_lote_entrada IS NULL AND id_pre_etiqueta IS NOT NULL"))
            .toString();
    // MAX over no rows is NULL and becomes an empty string, so this stops the stage before it
    // looks up a box without a number.
    QVERIFY(!numeroCaixa.isEmpty() && !preRecusada.isEmpty());

    m_coleta.iniciar(QStringLiteral("station start's boxes without a label"));
    QList<EnvioEtiqueta::CaixaSemEtiqueta> semEtiqueta;
    TORVA_VERIFY_DB(semEtiqueta =
                        EnvioEtiqueta::CaixasSemEtiqueta(db, Linha, DataHoraServidor()));
    m_coleta.iniciar(QStringLiteral("label reprint"));
    ReimpressaoEtiqueta r(db, QStringLiteral("DEMO"));
    ReimpressaoEtiqueta::Caixa caixa;
    TORVA_VERIFY_DB(caixa = r.CaixaPorNumero(numeroCaixa));
    QCOMPARE(int(caixa.situacao), int(ReimpressaoEtiqueta::Situacao::Permitida));
    // The result is dropped: the look-up of a refused box is made for the statements it runs.
    TORVA_VERIFY_DB(r.CaixaPorNumero(preRecusada));
    ReimpressaoEtiqueta::Situacao situacao{};
    TORVA_VERIFY_DB(situacao = r.Reimprimir(caixa, 1));
    m_coleta.parar();
    QCOMPARE(int(situacao), int(ReimpressaoEtiqueta::Situacao::Impressa));
}

void TestStatementPlans::figurasDoTurno()
{
    m_coleta.iniciar(QStringLiteral("shift's figures"));
    const ConsultasTurno consultas(m_db->database());
    // Every figure, as a panel refresh, the report and the board ask for them.
    const auto todas = [&](const Turno &turno) {
        consultas.resumo(turno);
        consultas.caixasPorIntervalo(turno);
        consultas.recusasPorCodigo(turno);
        // The current item feeds the weights query, so this line puts the statements of both calls
        // in the trace.
        consultas.pesosDoItem(turno, consultas.itemAtual(turno));
        consultas.sobrepeso(turno);
        consultas.lotes(turno);
        consultas.loteAtual(turno);
        consultas.porHora(turno);
        consultas.ultimasCaixas(turno);
    };
    for (const qint64 linha : {qint64(Linha), qint64(0)})
        TORVA_VERIFY_DB(todas(Turno{linha, QDate::currentDate()}));
    m_coleta.parar();
}

void TestStatementPlans::consultasIntegracao()
{
    m_coleta.iniciar(QStringLiteral("integration look-up"));
    TDMMaroventAPI dm(&m_db->database());
    // The look-ups only: the log writer is a call.
    for (Query *q : dm.findChildren<Query *>()) {
        if (q == dm.Q_InsereLog)
            continue;
        // Values are chosen by name: a parameter with "data" in it, in either case, gets the
        // current time, and others get 1. No row has to match, as the query only needs to run to
        // be traced.
        for (const QString &p : q->paramNames())
            q->setParam(p, p.contains(QLatin1String("data"), Qt::CaseInsensitive)
                               ? QVariant(QDateTime::currentDateTime())
                               : QVariant(1));
        TORVA_VERIFY_DB(q->open());
        q->close();
    }
    m_coleta.parar();
}

void TestStatementPlans::quadroDaPlanta()
{
    // The board's own statements; its shift figures are the shift's statements.
    m_coleta.iniciar(QStringLiteral("plant board"));
    ConsultasQuadro quadro(m_db->database());
    QDateTime agora;
    TORVA_VERIFY_DB(agora = quadro.agora());
    // Midnight at the start of yesterday. With agora at 14:30, the window given to atividade runs
    // to 14:30 tomorrow, 62.5 hours in all.
    const QDateTime ontem(agora.date().addDays(-1), QTime(0, 0));
    TORVA_VERIFY_DB(quadro.linhas(1));
    TORVA_VERIFY_DB(quadro.atividade(ontem, agora.addDays(1)));
    TORVA_VERIFY_DB(quadro.ultimaHora(agora));
    TORVA_VERIFY_DB(quadro.pendentes(1));
    TORVA_VERIFY_DB(quadro.assinatura(1, ontem));
    m_coleta.parar();
}

void TestStatementPlans::semLeituraIntegralDasTabelasDeProducao()
{
    if (!m_db)
        QSKIP("no database");
    // A failed check inside a stage returns from that stage alone; the test is marked as failed
    // and the next stage still runs.
    partidaECaixas();
    gradeDoDia();
    reimpressao();
    figurasDoTurno();
    consultasIntegracao();
    quadroDaPlanta();

    PlanReader leitor(m_db->database(), kTabelasProducao);
    QStringList falhas;
    int lidos = 0;
    // Works on the copy from vistos(), so the EXPLAIN statements sent in this loop cannot alter
    // what is being looped over.
    for (const auto &[forma, visto] : m_coleta.vistos()) {
        QList<PlanReader::FullScan> scans;
        TORVA_VERIFY_DB(scans = leitor.fullScans(visto.statement));
        // Counts the shapes handed to the reader, including those for which it returns at once
        // because they have no plan.
        ++lidos;
        for (const PlanReader::FullScan &f : scans) {
            // Adds one entry per finding, so a table read whole by two statements is named twice
            // in the final message.
            falhas << f.table;
            qWarning().noquote() << QStringLiteral("%1 reads %2 without an index (%3):\n  %4\n")
                                        .arg(visto.origem, f.table, f.detail,
                                             visto.statement.text.simplified());
        }
    }
    qInfo("%d statements read through their plans", lidos);
    // Guards against an empty pass: had the trace gathered next to nothing, there would be no
    // findings either. At least 21 shapes are required.
    QVERIFY2(lidos > 20, qPrintable(QString::number(lidos)));
    // Checked after the loop, so one run warns about every finding before the test fails.
    QVERIFY2(falhas.isEmpty(), qPrintable(QStringLiteral("full scans of: ")
                                          + falhas.join(QStringLiteral(", "))));
}

// The class with Q_OBJECT is declared in this .cpp, so moc's output has to be included after it
// for the slots to be found.
QTEST_MAIN(TestStatementPlans)
#include "tst_statement_plans.moc"
