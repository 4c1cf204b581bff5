// A recorded box's label printed again with a reason: through the generator's second-copy
// path to a real port, refused for refused rows and for users without the right, found at a
// station's start when its label never left, from the window's grid and from torva-station.

#include "../labels/PortaPty.h"
#include "FakeDialogService.h"
#include "StationTestHelpers.h"
#include "TestDatabase.h"

#include "db/DbError.h"
#include "devices/PortNameMap.h"
#include "framework/ServerFunctions.h"
#include "framework/WindowRegistry.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "station/CicloProducao.h"
#include "station/EnvioEtiqueta.h"
#include "station/ErrosEstacao.h"
#include "station/EstacaoProducao.h"
#include "station/FonteCaixaMemoria.h"
#include "station/ModeloGradeProducao.h"
#include "station/ReimpressaoEtiqueta.h"
#include "station/SaidaSilenciosa.h"
#include "station/TF_ProducaoAutomatizada.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QSortFilterProxyModel>
#include <QtTest>

namespace {

// Records boxes through a real production cycle against a scratch database, then prints their
// labels again and checks both what reached the port and what was written to the tables. LPT1 is
// the switch for the tests: pointed at a plain file or pseudo-terminal it prints, pointed into a
// folder that does not exist it fails. The database, the fake dialogs, the port map and the
// pre-label counter are shared by the tests, so init() puts back the dialogs, the rights and the
// port before each data row, while recorded boxes stay. The last test runs the station program as
// a separate process on the same database.
const int Linha = 905;
const QString Estacao = QStringLiteral("DEMO");
using Situacao = ReimpressaoEtiqueta::Situacao;

// Counts the history rows of second copies. The lot entry carries its own flag as well, read by
// flagSegundaVia(), and the tests check both because they live in different tables.
int segundasVias(qlonglong idLoteEntrada)
{
    return valor(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.segunda_via"
                                " WHERE id_lote_entrada = :l"),
                 {{QStringLiteral("l"), idLoteEntrada}})
        .toInt();
}

// A null flag and a zero flag both come back as 0 through toInt(), so 0 here means only that the
// lot entry is not marked.
int flagSegundaVia(qlonglong idLoteEntrada)
{
    return valor(QStringLiteral("SELECT segunda_via FROM torva_pcp.lote_entrada"
                                " WHERE id_lote_entrada = :l"),
                 {{QStringLiteral("l"), idLoteEntrada}})
        .toInt();
}

// Kept as text because it is compared with label bytes and passed on a command line.
QString numeroDaCaixa(qlonglong idLoteEntrada)
{
    return valor(QStringLiteral("SELECT numero_caixa FROM torva_pcp.lote_entrada"
                                " WHERE id_lote_entrada = :l"),
                 {{QStringLiteral("l"), idLoteEntrada}})
        .toString();
}

// The boxes without a label a station of the line starting at agora is shown.
QList<qlonglong> semEtiqueta(Database &db, const QDateTime &agora = DataHoraServidor())
{
    QList<qlonglong> lotes;
    for (const auto &c : EnvioEtiqueta::CaixasSemEtiqueta(db, Linha, agora))
        lotes << c.idLoteEntrada;
    return lotes;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() before every data row
// of every test. Helpers sit outside the slots section so that they are not run as tests.
class TestStationReprint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void caixaSemEtiquetaReimpressaComMotivo();
    void caixaSemEtiquetaDoUltimoDia_data();
    void caixaSemEtiquetaDoUltimoDia();
    void reimpressaoQueFalhaNaoDeixaMarca();
    void quemNaoPodeReimprimir_data();
    void quemNaoPodeReimprimir();
    void pelaGradeDaJanela();
    void linhaDeComando_data();
    void linhaDeComando();

private:
    // One reading through the station's cycle on this thread.
    CicloProducao::Desfecho umaCaixa(const QString &texto);
    // Records a good box of the serial line; its lot entry key (0 when none was recorded).
    qlonglong gravarCaixa();
    // Records a refused box; its log row's key.
    qlonglong gravarRecusada();
    // Redirects LPT1 for this process only. The separate program started in linhaDeComando() gets
    // its port through an ini file instead.
    void portaEm(const QString &caminho);

    // Null when no database could be created, in which case init() skips each test.
    std::unique_ptr<TestDatabase> m_db;
    FakeDialogService m_dialogs;
    QTemporaryDir m_tmp;
    // Never reset, so no two readings share a pre-label. With no samples taken the tests use 26 of
    // them, 9050001 to 9050026. Each sample costs one more, and the count can then run into the
    // range from 9050031 that initTestCase() adds. A new test that records boxes draws on the same
    // supply.
    qint64 m_proximaPre = 9050001;
};

// The environment is set first, before the database, the window or a child process can read it. A
// missing database is no failure here: the method returns early and leaves the skipping to init().
void TestStationReprint::initTestCase()
{
    qputenv("ClientName", Estacao.toUtf8());
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    qputenv("TORVA_ERROR_SOUND", QByteArray(m_tmp.filePath("sem-som.wav").toLocal8Bit()));
    m_db = TestDatabase::create(QStringLiteral("reprint"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
    TORVA_VERIFY_DB(criarPreEtiquetasSerial(9050031, 9050099));
    DialogService::install(&m_dialogs);
    // The serial ports are mapped to paths inside the temporary folder, so a test never opens a
    // real device on the machine that runs it.
    PortNameMap::setOverride(QStringLiteral("COM5"), m_tmp.filePath(QStringLiteral("nada5")));
    PortNameMap::setOverride(QStringLiteral("COM6"), m_tmp.filePath(QStringLiteral("nada6")));
}

void TestStationReprint::cleanupTestCase()
{
    // The service was given the address of a member of this object, so it is taken out before that
    // member is destroyed.
    DialogService::install(nullptr);
    PortNameMap::clearOverrides();
    m_db.reset();
}

void TestStationReprint::init()
{
    // A skip raised in init() also skips the test function that was about to run, so no test has
    // to check m_db itself.
    if (!m_db)
        QSKIP("no database");
    m_dialogs.clear();
    // quemNaoPodeReimprimir() leaves its rights rows behind. One left for the station or for every
    // screen would turn later reprints into SemPermissao.
    exec(QStringLiteral("DELETE FROM torva.permissao_tela"));
    // A plain file in an existing folder can be written, so boxes print by default. This also
    // undoes a broken path or a closed pseudo-terminal left by the test before.
    portaEm(m_tmp.filePath(QStringLiteral("LPT1.prn")));
}

void TestStationReprint::portaEm(const QString &caminho)
{
    PortNameMap::setOverride(QStringLiteral("LPT1"), caminho);
}

// Builds a fresh context, source and cycle for each reading, so nothing is carried between boxes
// except what is in the database.
CicloProducao::Desfecho TestStationReprint::umaCaixa(const QString &texto)
{
    EstacaoProducao::Selecao s;
    s.idLinha = Linha;
    s.nomeEstacao = Estacao;
    s.data = DataHoraServidor().date();
    ContextoEstacao ctx = EstacaoProducao::MontarContexto(m_db->database(), s);
    std::atomic<bool> parar{false};
    SaidaSilenciosa saida;
    FonteCaixaMemoria fonte(parar);
    CicloProducao ciclo(ctx, fonte, saida, parar);
    // The text is handed over before the cycle runs because both are on this thread: once
    // ExecutarCiclo() has begun, nobody else could deliver it.
    fonte.entregar(texto);
    return ciclo.ExecutarCiclo();
}

// Tries up to five pre-labels and uses one up at each try, whatever the outcome. A box whose label
// could not be printed still counts as Gravada, which is why tests can break the port first and
// still get a key. The highest key is the box just recorded, as long as nothing else writes to
// this database at the same time.
qlonglong TestStationReprint::gravarCaixa()
{
    // A box the lot takes as a sample is refused: the next pre-label then.
    for (int tentativa = 0; tentativa < 5; ++tentativa)
        if (umaCaixa(leitura(12, m_proximaPre++, 5, 12345)) == CicloProducao::Desfecho::Gravada)
            return valor(QStringLiteral("SELECT MAX(id_lote_entrada) FROM torva_pcp.lote_entrada"))
                .toLongLong();
    return 0;
}

// Returns a key of producao_automatica, not of lote_entrada, so it goes to CaixaDoRegistro() and
// not to the helpers that take a lot entry.
qlonglong TestStationReprint::gravarRecusada()
{
    // No weight: refused with ERROR_0002.
    if (umaCaixa(leitura(12, m_proximaPre++, 5, 0)) != CicloProducao::Desfecho::Recusada)
        return 0;
    return valor(QStringLiteral("SELECT MAX(id_producao_automatica)"
                                " FROM torva_pcp.producao_automatica"))
        .toLongLong();
}

void TestStationReprint::caixaSemEtiquetaReimpressaComMotivo()
{
    // One box printed, one whose port could not be written (ERROR_9992).
    const qlonglong impressa = gravarCaixa();
    QVERIFY(impressa != 0);
    // Nothing creates the folder sem-pasta, so opening a file below it fails. The other tests use
    // the same path whenever they need a port that cannot be written.
    portaEm(m_tmp.filePath(QStringLiteral("sem-pasta/LPT1")));
    const qlonglong semLabel = gravarCaixa();
    QVERIFY(semLabel != 0);
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.producao_automatica"
                                  " WHERE id_lote_entrada = :l AND mensagem_erro = :e"),
                   {{QStringLiteral("l"), semLabel},
                    {QStringLiteral("e"), ErroEstacao::ERROR_9992}})
                 .toInt(),
             1);

    // A station starting now is shown the box without a label, not the printed one.
    QList<qlonglong> pendentes;
    TORVA_VERIFY_DB(pendentes = semEtiqueta(m_db->database()));
    QVERIFY2(pendentes.contains(semLabel), qPrintable(QString::number(pendentes.size())));
    QVERIFY(!pendentes.contains(impressa));

    // The pseudo-terminal must outlive the reprint, since LPT1 is its path and the bytes are read
    // from its other end afterwards.
    PortaPty porta;
    QVERIFY(porta.ok());
    portaEm(porta.caminho());
    ReimpressaoEtiqueta r(m_db->database(), Estacao);
    // A box whose label failed has more than one log row: this one with ERROR_9992, and one with
    // GeradoLoteEntrada that pelaGradeDaJanela() looks up. Starting from the failure row checks
    // that it leads back to the lot entry.
    const qlonglong registro9992 =
        valor(QStringLiteral("SELECT id_producao_automatica FROM torva_pcp.producao_automatica"
                             " WHERE id_lote_entrada = :l AND mensagem_erro = :e"),
              {{QStringLiteral("l"), semLabel}, {QStringLiteral("e"), ErroEstacao::ERROR_9992}})
            .toLongLong();
    ReimpressaoEtiqueta::Caixa caixa;
    TORVA_VERIFY_DB(caixa = r.CaixaDoRegistro(registro9992));
    QCOMPARE(caixa.idLoteEntrada, semLabel);
    Situacao situacao{};
    TORVA_VERIFY_DB(situacao = r.Reimprimir(caixa, 2));
    QCOMPARE(int(situacao), int(Situacao::Impressa));

    const QString numero = numeroDaCaixa(semLabel);
    const QString impresso = QString::fromUtf8(porta.aguardarSilencio());
    // In ZPL, ^FD and ^FS enclose a field's data and ^XZ ends a label. Matching the number between
    // both marks rules out a longer number that merely contains it, and a single ^XZ shows that
    // exactly one label was sent.
    QVERIFY2(impresso.contains(QStringLiteral("^FD") + numero + QStringLiteral("^FS")),
             qPrintable(impresso));
    QCOMPARE(impresso.count(QStringLiteral("^XZ")), 1);
    QCOMPARE(segundasVias(semLabel), 1);
    // The station is part of the condition. A row stored under another station would not be found
    // and would read as 0 instead of 2.
    QCOMPARE(valor(QStringLiteral("SELECT id_motivo_segunda_via FROM torva_pcp.segunda_via"
                                  " WHERE id_lote_entrada = :l AND estacao = :s"),
                   {{QStringLiteral("l"), semLabel}, {QStringLiteral("s"), Estacao}})
                 .toInt(),
             2);
    QCOMPARE(flagSegundaVia(semLabel), 1);
    // The box printed the first time must stay unmarked, which shows that the reprint touched its
    // own box alone.
    QCOMPARE(flagSegundaVia(impressa), 0);
    TORVA_VERIFY_DB(pendentes = semEtiqueta(m_db->database()));
    QVERIFY(!pendentes.contains(semLabel));
}

void TestStationReprint::caixaSemEtiquetaDoUltimoDia_data()
{
    // When the box's log rows were written, in minutes from a station's start at 00:01.
    QTest::addColumn<int>("minutos");
    QTest::addColumn<bool>("listada");
    QTest::newRow("same day") << -1 << true;
    QTest::newRow("23:59 the day before") << -2 << true;
    // 1438 minutes before 00:01 is 00:03 on the day before, still inside the last 24 hours.
    QTest::newRow("start of the night shift") << -(23 * 60 + 58) << true;
    // 1441 minutes before 00:01 is 00:00 on the day before. That is the same calendar day as the
    // 00:03 row, yet it must not be listed, so the limit is elapsed time and not the date.
    QTest::newRow("more than a day before") << -(24 * 60 + 1) << false;
}

void TestStationReprint::caixaSemEtiquetaDoUltimoDia()
{
    QFETCH(int, minutos);
    QFETCH(bool, listada);
    portaEm(m_tmp.filePath(QStringLiteral("sem-pasta/LPT1")));
    const qlonglong lote = gravarCaixa();
    QVERIFY(lote != 0);
    // The day comes from the clock the station reads, whatever the test's own clock says.
    const QDateTime inicio(DataHoraServidor().date(), QTime(0, 1));
    // Moves all the log rows of the box together. If one kept its real time, the box could be
    // listed or left out because of that row rather than the minutes under test.
    TORVA_VERIFY_DB(exec(QStringLiteral("UPDATE torva_pcp.producao_automatica"
                                        " SET data_criacao = :t WHERE id_lote_entrada = :l"),
                         {{QStringLiteral("t"), inicio.addSecs(60 * minutos)},
                          {QStringLiteral("l"), lote}}));
    QList<qlonglong> pendentes;
    TORVA_VERIFY_DB(pendentes = semEtiqueta(m_db->database(), inicio));
    QCOMPARE(pendentes.contains(lote), listada);
}

void TestStationReprint::reimpressaoQueFalhaNaoDeixaMarca()
{
    const qlonglong lote = gravarCaixa();
    QVERIFY(lote != 0);
    const QVariant enviada = valor(QStringLiteral("SELECT data_envio_etiqueta"
                                                  " FROM torva_pcp.lote_entrada"
                                                  " WHERE id_lote_entrada = :l"),
                                   {{QStringLiteral("l"), lote}});
    // Makes sure the first label did leave, so what fails below is a second copy and not a late
    // first one.
    QVERIFY(!enviada.isNull());

    // The port is broken only after the box was recorded and printed.
    portaEm(m_tmp.filePath(QStringLiteral("sem-pasta/LPT1")));
    ReimpressaoEtiqueta r(m_db->database(), Estacao);
    Situacao situacao{};
    TORVA_VERIFY_DB(situacao = r.Reimprimir(r.CaixaPorNumero(numeroDaCaixa(lote)), 1));
    QCOMPARE(int(situacao), int(Situacao::FalhaImpressao));
    QCOMPARE(flagSegundaVia(lote), 0);
    // No second copy on record for a copy that never printed.
    QCOMPARE(segundasVias(lote), 0);
    QVERIFY(!m_dialogs.texts().isEmpty()); // the port's failure was shown
}

// A missing insert or update right on the station's screen, or a missing update right on every
// screen, stops the reprint. A missing delete right does not, nor do rights taken away on some
// other screen.
void TestStationReprint::quemNaoPodeReimprimir_data()
{
    QTest::addColumn<QString>("tela");
    QTest::addColumn<int>("noInsert");
    QTest::addColumn<int>("noUpdate");
    QTest::addColumn<int>("noDelete");
    QTest::addColumn<int>("esperado");
    const QString estacao = ReimpressaoEtiqueta::Tela;
    QTest::newRow("no insert on the station") << estacao << 1 << 0 << 0
                                              << int(Situacao::SemPermissao);
    QTest::newRow("no update on the station") << estacao << 0 << 1 << 0
                                              << int(Situacao::SemPermissao);
    QTest::newRow("no update on every screen") << "*" << 0 << 1 << 0
                                               << int(Situacao::SemPermissao);
    QTest::newRow("no delete only") << estacao << 0 << 0 << 1 << int(Situacao::Impressa);
    QTest::newRow("no insert on another screen") << "TF_LINHAPRODUCAO" << 1 << 1 << 0
                                                 << int(Situacao::Impressa);
}

void TestStationReprint::quemNaoPodeReimprimir()
{
    QFETCH(QString, tela);
    QFETCH(int, noInsert);
    QFETCH(int, noUpdate);
    QFETCH(int, noDelete);
    QFETCH(int, esperado);
    const qlonglong lote = gravarCaixa();
    QVERIFY(lote != 0);
    // The row is written for the user the database session runs as, since it is that user's rights
    // the reprint looks up.
    TORVA_VERIFY_DB(exec(QStringLiteral("INSERT INTO torva.permissao_tela (usuario, tela,"
                                        " no_insert, no_update, no_delete)"
                                        " VALUES (:u, :t, :i, :a, :d)"),
                         {{QStringLiteral("u"), UsuarioBanco()}, {QStringLiteral("t"), tela},
                          {QStringLiteral("i"), noInsert}, {QStringLiteral("a"), noUpdate},
                          {QStringLiteral("d"), noDelete}}));
    // The host's screen of the session is what it was after the question.
    Database &db = m_db->database();
    // Reads the screen name held by the session. The call and its FROM part are built by the
    // dialect, so the same test runs on databases that write them differently.
    const auto tela0 = [&db] {
        return valor(QStringLiteral("SELECT %1 %2")
                         .arg(db.dialect().functionSql(QStringLiteral("TORVA.PKG_TORVA.GET_TELA"),
                                                       {}),
                              db.dialect().fromDual()))
            .toString();
    };
    // Puts a known name in the session first. Checking the rights may change it on the way, and
    // the comparison with TF_HOST further down fails if it is not put back. The reprint uses the
    // same connection, without which the check would prove nothing.
    TORVA_VERIFY_DB(exec(QStringLiteral("SELECT %1 %2")
                             .arg(db.dialect().functionSql(
                                      QStringLiteral("TORVA.PKG_TORVA.SET_TELA"),
                                      {QStringLiteral("'TF_HOST'")}),
                                  db.dialect().fromDual())));

    ReimpressaoEtiqueta r(db, Estacao);
    Situacao situacao{};
    TORVA_VERIFY_DB(situacao = r.Reimprimir(r.CaixaPorNumero(numeroDaCaixa(lote)), 1));
    QCOMPARE(int(situacao), esperado);
    QCOMPARE(segundasVias(lote), esperado == int(Situacao::Impressa) ? 1 : 0);
    QCOMPARE(tela0(), QStringLiteral("TF_HOST"));

    // A refused box has no label to print, whoever asks.
    const qlonglong recusada = gravarRecusada();
    QVERIFY(recusada != 0);
    ReimpressaoEtiqueta::Caixa caixa;
    TORVA_VERIFY_DB(caixa = r.CaixaDoRegistro(recusada));
    QCOMPARE(int(caixa.situacao), int(Situacao::CaixaRecusada));
    // The rights row is still in place here, so for the rows that expect SemPermissao this also
    // fixes the order of the answers: a refused box is reported as refused even to a user who may
    // not reprint.
    TORVA_VERIFY_DB(situacao = r.Reimprimir(caixa, 1));
    QCOMPARE(int(situacao), int(Situacao::CaixaRecusada));
}

void TestStationReprint::pelaGradeDaJanela()
{
    portaEm(m_tmp.filePath(QStringLiteral("sem-pasta/LPT1")));
    const qlonglong lote = gravarCaixa();
    QVERIFY(lote != 0);
    PortaPty porta;
    QVERIFY(porta.ok());
    portaEm(porta.caminho());

    // A QPointer turns null if closing the window destroys it, so the delete at the end of the
    // test acts on a live window or on nothing.
    QPointer<TF_ProducaoAutomatizada> janela = qobject_cast<TF_ProducaoAutomatizada *>(
        WindowRegistry::create(QStringLiteral("TF_ProducaoAutomatizada")));
    QVERIFY(janela);
    janela->show();
    QCoreApplication::processEvents();
    auto *combo = janela->findChild<QComboBox *>(QStringLiteral("DBLookupComboBox1"));
    combo->setCurrentIndex(combo->findData(Linha));
    janela->btnatualizarClick();
    // Started, the station shows the operator the box to reprint.
    auto *btn = janela->findChild<QPushButton *>(QStringLiteral("btnInicio"));
    // The same button starts and stops the station. The second click only asks it to stop, so the
    // test waits up to five seconds for the end before reading the messages.
    btn->click();
    QVERIFY(janela->rodando());
    btn->click();
    QVERIFY(janela->estacao().AguardarFim(5000));
    QString aviso;
    for (const QString &t : m_dialogs.texts())
        if (t.contains(QLatin1String("Caixas gravadas sem etiqueta impressa")))
            aviso = t;
    QVERIFY2(aviso.contains(numeroDaCaixa(lote)), qPrintable(m_dialogs.texts().join(" | ")));

    auto *grade = janela->findChild<QTableView *>(QStringLiteral("cxGrid1"));
    // The grid shows its model through the refusal filter.
    auto *filtro = qobject_cast<QSortFilterProxyModel *>(grade->model());
    QVERIFY(filtro);
    auto *modelo = qobject_cast<ModeloGradeProducao *>(filtro->sourceModel());
    QVERIFY(modelo);
    // Takes the row that says the lot entry was generated, not the ERROR_9992 row, because this is
    // the one whose colour is checked.
    const qlonglong registro =
        valor(QStringLiteral("SELECT id_producao_automatica FROM torva_pcp.producao_automatica"
                             " WHERE id_lote_entrada = :l AND mensagem_erro = :g"),
              {{QStringLiteral("l"), lote}, {QStringLiteral("g"), ErroEstacao::GeradoLoteEntrada}})
            .toLongLong();
    // Searches the source model, whose row numbers differ from those on screen when the filter
    // hides rows. That is why the selection below goes through mapFromSource().
    int linha = -1;
    for (int i = 0; i < modelo->rowCount(); ++i)
        if (modelo->valor(i, QStringLiteral("id_producao_automatica")).toLongLong() == registro)
            linha = i;
    QVERIFY(linha >= 0);
    // The box whose label never left stands out.
    QCOMPARE(modelo->index(linha, 0).data(Qt::BackgroundRole).value<QColor>(),
             ModeloGradeProducao::CorEtiquetaNaoImpressa);

    grade->setCurrentIndex(filtro->mapFromSource(modelo->index(linha, 0)));
    // Queued before the action is triggered, because the dialog is answered while trigger() is
    // still running.
    m_dialogs.queueAnswer(3); // the reason picked in the dialog
    auto *acao = janela->findChild<QAction *>(QStringLiteral("actReimprimirEtiqueta"));
    QVERIFY(acao);
    acao->trigger();
    bool perguntou = false;
    for (const FakeDialogService::Shown &d : m_dialogs.shown())
        perguntou = perguntou || d.objectName == QLatin1String("TF_MotivoSegundaVia");
    QVERIFY(perguntou);
    // Waits until the port falls silent before looking for the number, so a label that arrives in
    // pieces is read whole.
    QVERIFY(porta.aguardarSilencio().contains(numeroDaCaixa(lote).toUtf8()));
    QCOMPARE(valor(QStringLiteral("SELECT id_motivo_segunda_via FROM torva_pcp.segunda_via"
                                  " WHERE id_lote_entrada = :l"),
                   {{QStringLiteral("l"), lote}})
                 .toInt(),
             3);
    // Refreshed: printed now, it no longer stands out.
    for (int i = 0; i < modelo->rowCount(); ++i)
        if (modelo->valor(i, QStringLiteral("id_producao_automatica")).toLongLong() == registro)
            QVERIFY(modelo->index(i, 0).data(Qt::BackgroundRole).value<QColor>()
                    != ModeloGradeProducao::CorEtiquetaNaoImpressa);
    janela->close();
    delete janela;
}

// Each way of failing has its own exit code, and scripts can tell them apart: 2 for a bad
// argument, 4 for an unknown box, 5 for a refused row, 6 for an unknown reason and 8 for a failed
// print.
void TestStationReprint::linhaDeComando_data()
{
    QTest::addColumn<QString>("caixa"); // "printed", "refused", or a number
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<bool>("portaGravavel");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("printed again") << "printed" << "1" << true << 0 << "reimpressa";
    // The program takes the pre-label number for --box as well as the box number, and must find
    // the same box by either.
    QTest::newRow("by its pre-label") << "pre-label" << "3" << true << 0 << "reimpressa";
    QTest::newRow("unknown box") << "99999999999" << "1" << true << 4 << "não encontrada";
    QTest::newRow("refused row") << "refused" << "1" << true << 5 << "Registro recusado";
    QTest::newRow("unknown reason") << "printed" << "77" << true << 6
                                    << "Motivo de segunda via não encontrado";
    QTest::newRow("reason not a number") << "printed" << "abc" << true << 2 << "--reason";
    QTest::newRow("print fails") << "printed" << "1" << false << 8 << "não foi reimpressa";
}

void TestStationReprint::linhaDeComando()
{
    QFETCH(QString, caixa);
    QFETCH(QString, motivo);
    QFETCH(bool, portaGravavel);
    QFETCH(int, codigo);
    QFETCH(QString, mensagem);
    const qlonglong lote = gravarCaixa();
    QVERIFY(lote != 0);
    // The words in the data table stand for keys that exist only once the box is recorded.
    // Anything else, such as 99999999999, is passed on as it is.
    QString numero = caixa;
    if (caixa == QLatin1String("printed"))
        numero = numeroDaCaixa(lote);
    else if (caixa == QLatin1String("pre-label"))
        numero = valor(QStringLiteral("SELECT id_pre_etiqueta FROM torva_pcp.producao_automatica"
                                      " WHERE id_lote_entrada = :l"),
                       {{QStringLiteral("l"), lote}})
                     .toString();
    else if (caixa == QLatin1String("refused"))
        numero = valor(QStringLiteral("SELECT id_pre_etiqueta FROM torva_pcp.producao_automatica"
                                      " WHERE id_producao_automatica = :r"),
                       {{QStringLiteral("r"), gravarRecusada()}})
                     .toString();

    // Each data row gets a file of its own, for example cli-printed-again.prn. With a shared file,
    // the rows that expect no output would find the label of an earlier row.
    const QString prn = m_tmp.filePath(QStringLiteral("cli-%1.prn").arg(QTest::currentDataTag())
                                           .replace(QLatin1Char(' '), QLatin1Char('-')));
    const QString ini = m_tmp.filePath(QStringLiteral("ports.ini"));
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[ports]\nLPT1=%1\n")
                .arg(portaGravavel ? prn : m_tmp.filePath(QStringLiteral("sem-pasta/LPT1")))
                .toUtf8());
    f.close();
    QProcess p;
    // The child starts from this process's environment, with the ini path added. Overrides set in
    // PortNameMap live in this process's memory and do not reach it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVA_PORTS_INI"), ini);
    env.insert(QStringLiteral("TMPDIR"), m_tmp.path());
    env.insert(QStringLiteral("TORVA_ERROR_SOUND"), m_tmp.filePath(QStringLiteral("sem-som.wav")));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TORVA_STATION_BIN),
            {QStringLiteral("reprint"), QStringLiteral("--db"), m_db->url(),
             QStringLiteral("--box"), numero, QStringLiteral("--reason"), motivo,
             QStringLiteral("--station"), Estacao});
    // The exit code and the full output are there only after the process has ended. The text is
    // checked before the code, so a mismatch shows what the program said.
    QVERIFY(p.waitForFinished(60000));
    const QString saida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    QVERIFY2(saida.contains(mensagem), qPrintable(saida));
    QCOMPARE(p.exitCode(), codigo);
    // A file that was never created reads as empty bytes, which is the result expected in every
    // row that fails.
    QFile impresso(prn);
    const QByteArray bytes =
        impresso.open(QIODevice::ReadOnly) ? impresso.readAll() : QByteArray();
    // Only a copy that printed is on record.
    QCOMPARE(segundasVias(lote), codigo == 0 ? 1 : 0);
    QCOMPARE(flagSegundaVia(lote), codigo == 0 ? 1 : 0);
    if (codigo == 0)
        QVERIFY2(bytes.contains(numeroDaCaixa(lote).toUtf8()), bytes.constData());
    else
        QVERIFY(bytes.isEmpty());
}

// The window test needs widgets, so the main function must create a full QApplication. The moc
// output is included below because the class with Q_OBJECT is declared in a source file and not in
// a header.
QTEST_MAIN(TestStationReprint)
#include "tst_station_reprint.moc"
