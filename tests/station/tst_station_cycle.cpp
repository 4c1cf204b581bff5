// The production cycle on the demo plant: good boxes, refusals, the box's transaction, the
// database's refusal of a second recorded box, box numbers, the weighing window and the
// set-up refusals.

#include "FakeDialogService.h"
#include "StationTestHelpers.h"
#include "TestDatabase.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "devices/CarregarParametrizacaoPeriferico.h"
#include "devices/PortNameMap.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "station/CamposLeitura.h"
#include "station/CicloProducao.h"
#include "station/ComandosEstacao.h"
#include "station/DispositivosEstacao.h"
#include "station/ErrosEstacao.h"
#include "station/EstacaoProducao.h"
#include "station/FonteCaixaMemoria.h"
#include "station/FonteCaixaSerial.h"
#include "station/GravacaoCaixa.h"
#include "station/SaidaEstacao.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

namespace {

// Drives the station's production cycle against a demo database and checks what it leaves in the
// log and box tables, among the monitor lines and at the printer port. Cycle tests build an
// Execucao, which hands readings to a CicloProducao from memory; scale tests read through a
// FonteCaixaSerial while a second thread plays the scale. The tests share one database, one
// printer file and one pre-label counter, so a test that adds a trigger, renames a column or
// redirects the port undoes that before it ends. Without a database m_db stays null and the tests
// that need it skip themselves.
const int Linha = 905;
// Also put in the ClientName variable by initTestCase and expected as nome_terminal of a recorded
// box. The set-up refusals spell the same name out as text, so the two have to change together.
const QString Estacao = QStringLiteral("DEMO");

// Keeps what the station says so that a test can search it afterwards. Monitor and error texts go
// into one list in order of arrival, so a check on linhas does not tell which of the two calls
// brought a text.
struct SaidaGravada : SaidaEstacao
{
    QStringList linhas;
    int atualizacoes = 0;
    // Status texts are dropped: a message that reaches the operator by this call alone will not be
    // found in linhas.
    void status(const QString &) override {}
    void monitorar(const QString &t) override { linhas << t; }
    void atualizarGrade() override { ++atualizacoes; }
    void erro(const QString &t) override { linhas << t; }
};

// One station run on the calling thread with readings handed in.
struct Execucao
{
    // Declared first because fonte is initialised from it and members are built in order of
    // declaration. The same flag goes to the cycle, so setting it reaches both.
    std::atomic<bool> parar{false};
    SaidaGravada saida;
    ContextoEstacao ctx;
    FonteCaixaMemoria fonte{parar};
    // A pointer because the cycle can be built only after the constructor's body has filled ctx.
    // Being the last member it is also destroyed first, before the context, source and output it
    // was given.
    std::unique_ptr<CicloProducao> ciclo;

    // Builds the context from the database the way a chosen line and station would, then hooks the
    // monitor, then creates the cycle. Nothing runs yet: a test may still replace the cycle's rule
    // functions or hand in readings.
    explicit Execucao(Database &db)
    {
        EstacaoProducao::Selecao s;
        // Several tests write 905 straight into their SQL, so Linha cannot be changed on its own.
        s.idLinha = Linha;
        s.nomeEstacao = Estacao;
        s.data = QDate::currentDate();
        ctx = EstacaoProducao::MontarContexto(db, s);
        // The lambda keeps this, which stays valid because the atomic member prevents the struct
        // from being copied or moved. Texts sent through the context land in the same list as
        // those sent through saida.
        ctx.monitor = [this](const QString &t) { saida.linhas << t; };
        ciclo = std::make_unique<CicloProducao>(ctx, fonte, saida, parar);
    }
    // Runs one cycle on the calling thread for one reading. An exception from the cycle comes
    // straight out to the test, unlike Execute, which ends the run and leaves the failure in
    // vErroThread; tests pick one or the other depending on which they want to see.
    CicloProducao::Desfecho caixa(const QString &l)
    {
        fonte.entregar(l);
        return ciclo->ExecutarCiclo();
    }
};

// Counts the log rows of a pre-label whatever their message, so refusals, failed cycles and label
// failures count along with the recorded box.
int linhasLog(qint64 pre)
{
    return valor(QStringLiteral("select count(*) from torva_pcp.producao_automatica"
                                " where id_pre_etiqueta = :p"),
                 {{QStringLiteral("p"), pre}})
        .toInt();
}

// Counts boxes that are recorded on both sides: the log row must carry the success message and the
// inner join must find its box. A log row whose box was rolled back, or a refusal without a box,
// adds nothing, so 1 means one complete box.
int lotesGravados(qint64 pre)
{
    return valor(QStringLiteral(
                     "select count(*) from torva_pcp.producao_automatica pa"
                     " join torva_pcp.lote_entrada le on le.id_lote_entrada = pa.id_lote_entrada"
                     " where pa.id_pre_etiqueta = :p and pa.mensagem_erro = 'Gerado Lote Entrada'"),
                 {{QStringLiteral("p"), pre}})
        .toInt();
}

// Makes the log table refuse the rows matching `quando` (a condition on NEW), as a database
// that cannot write them would; aceitarLinhasLog takes the refusal away.
void recusarLinhasLog(Database &db, const QString &nome, const QString &quando,
                      const QString &texto)
{
    // In SQLite the trigger belongs to the attached schema, so the schema goes before the
    // trigger's name and the table after ON stands bare. The three values are pasted in as SQL
    // text, so a single quote in texto would end the literal early.
    if (db.dialect().isSQLite()) {
        exec(QStringLiteral("CREATE TRIGGER torva_pcp.%1 BEFORE INSERT ON producao_automatica"
                            " WHEN %2 BEGIN SELECT RAISE(ABORT, '%3'); END")
                 .arg(nome, quando, texto));
        return;
    }
    // PL/pgSQL needs a function for the trigger to call. RETURN NEW lets the rows that do not
    // match go in unchanged. Here texto is the format string of RAISE, where a percent sign would
    // be read as a parameter, so keep it out of the text.
    exec(QStringLiteral("CREATE OR REPLACE FUNCTION torva_pcp.%1() RETURNS trigger"
                        " LANGUAGE plpgsql AS $f$ BEGIN IF %2 THEN RAISE EXCEPTION '%3';"
                        " END IF; RETURN NEW; END $f$")
             .arg(nome, quando, texto));
    // Created second, since it names the function. Trigger and function share one name, and OR
    // REPLACE above allows the name to be used again although aceitarLinhasLog leaves the function
    // in place.
    exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON torva_pcp.producao_automatica"
                        " FOR EACH ROW EXECUTE FUNCTION torva_pcp.%1()")
             .arg(nome));
}

// Must get the same name as recusarLinhasLog. SQLite finds the trigger by its schema, PostgreSQL
// by its table, hence two statements. Call it before the test ends, or later tests meet the
// refusal.
void aceitarLinhasLog(Database &db, const QString &nome)
{
    exec(db.dialect().isSQLite()
             ? QStringLiteral("DROP TRIGGER torva_pcp.%1").arg(nome)
             : QStringLiteral("DROP TRIGGER %1 ON torva_pcp.producao_automatica").arg(nome));
}

// A column renamed for the life of the object: the statements that read it fail.
struct ColunaRenomeada
{
    // Copies of the names, needed by the destructor to turn the rename round.
    QString tabela, coluna, outroNome;
    ColunaRenomeada(const QString &t, const QString &c, const QString &o)
        : tabela(t), coluna(c), outroNome(o)
    {
        // If this throws, the object was never built and its destructor does not run, which is
        // right: there is no rename to undo.
        exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                 .arg(tabela, coluna, outroNome));
    }
    ~ColunaRenomeada()
    {
        // A destructor is noexcept by default, so an exception leaving it would terminate the
        // whole test program. The error is reported as a warning instead, and the column then
        // keeps its other name.
        try {
            exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                     .arg(tabela, outroNome, coluna));
        } catch (const DbError &e) {
            qWarning("%s", qPrintable(e.message()));
        }
    }
};

// Takes the message of a DbError where the exception is one, else the standard text. Callers start
// from an empty string and read a still empty one as "nothing was thrown".
QString textoDe(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

// Two boxes in a row on one serial station, as its scale delivers frames: each serial frame
// is one packet of the port; network texts are raw chunks of the socket's stream.
// Runs a whole station run until it ends by itself, or stops it after limiteMs (a run that
// should have ended never hangs the test).
void executarAteFim(CicloProducao &ciclo, std::atomic<bool> &parar, int limiteMs = 10000)
{
    // Tells the watching thread that the run came back by itself, so the join below costs at most
    // about one 10 ms step and not the whole limit.
    std::atomic<bool> fim{false};
    std::thread vigia([&] {
        QElapsedTimer relogio;
        relogio.start();
        while (!fim && relogio.elapsed() < limiteMs)
            QThread::msleep(10);
        // Reached on both ways out of the loop. At the limit this is what asks the run to stop;
        // after a normal end the run is already over and the flag changes nothing for it.
        parar = true;
    });
    // The run stays on the calling thread and the watcher does no more than look at the clock and
    // set the flag.
    ciclo.Execute();
    fim = true;
    vigia.join();
}

// The state two boxes of one station share: the device texts, the output and the stop flag. It has
// to be declared before the FonteCaixaSerial that is built on it, and one such source must serve
// both boxes, since what the first leaves behind is what these tests look at.
struct DuasCaixas
{
    TextosCompartilhados textos;
    SaidaGravada saida;
    std::atomic<bool> parar{false};
    // Picks which shared text the frames go to. The settings handed to the source must agree, with
    // balancaComunicacao set to "I" for the network.
    bool rede = false;

    // Weighs one box: puts a label in the reader's text, delivers quadros from a second thread and
    // reads the box on the calling thread. The result is the 25-character label part followed by
    // the weight, for instance "9480g", or by nothing when no weight was accepted; the reason is
    // then in estado.vERRO.
    QString pesar(FonteCaixaSerial &fonte, qint64 pre, const QStringList &quadros,
                  TEstadoCaixa &estado)
    {
        // The first 25 characters reach up to and including the percent sign. The weight that
        // leitura adds after it is cut off, because here it has to come from the scale.
        textos.definir(TextosCompartilhados::vRetornoComPortLeitor,
                       leitura(12, pre, 5, 1).left(25));
        std::thread balanca([&] {
            QThread::msleep(250); // the window is open by then
            for (const QString &q : quadros) {
                // Network chunks are appended to a stream, so they may pile up unread. A serial
                // text holds one frame and is replaced, so there the thread first waits until the
                // station has taken the previous one.
                if (rede) {
                    textos.acrescentar(TextosCompartilhados::vRetornossClientBalanca, q);
                } else {
                    // Waits at most 200 times 5 ms, one second. The bound lets the thread finish
                    // even if the window has closed and nobody empties the text any more.
                    for (int i = 0; i < 200; ++i) {
                        if (textos.ler(TextosCompartilhados::vRetornoComPortBalanca).isEmpty())
                            break;
                        QThread::msleep(5);
                    }
                    textos.definir(TextosCompartilhados::vRetornoComPortBalanca, q);
                }
                // Spaces the frames so that they arrive one after another: with the 250 ms above,
                // three frames come at about 250, 310 and 370 ms, well inside the 900 ms window
                // caixasSeguidas sets.
                QThread::msleep(60);
            }
        });
        const QString lida = fonte.LerDadosCaixa(estado);
        // The thread refers to quadros and to this object, so it has to be finished before the
        // method returns.
        balanca.join();
        return lida;
    }
};


} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first and
// cleanupTestCase last; a slot ending in _data supplies the rows for the slot of the same name.
// Since the database is shared, moving a test changes the data it starts from.
class TestStationCycle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void cortarLeitura_data();
    void cortarLeitura();
    void caixaBoa();
    void recusas_data();
    void recusas();
    void atomicidade();
    void segundaCaixaRecusadaPeloBanco();
    void etiquetaNaoImpressa();
    void etiquetaSemRegistro();
    void duasEstacoesUmaPreEtiqueta();
    void chaveRepetidaNaoEhCaixaUsada();
    void numeroCaixaComErroNaTransacao();
    void falhaGuardaOQueFoiLido();
    void discoCheio();
    void itemConcluido();
    void bancoIndisponivel();
    void numeroCaixa();
    void janelaPesagem_data();
    void janelaPesagem();
    void caixasSeguidas_data();
    void caixasSeguidas();
    void balancaRedeJuntaPedacos();
    void balancaRedeVolta_data();
    void balancaRedeVolta();
    void listaBalancas();
    void recusasPartida_data();
    void recusasPartida();

private:
    // Gives a pre-label that no earlier test took. A pre-label can be recorded as a box once, so a
    // reused number would be refused as already used. A full run on SQLite takes 34 of them, up to
    // 9050034, which is why initTestCase adds numbers from 9050031 on.
    qint64 preLivre() { return m_proximaPre++; }

    // Null when no test database could be created; a test that needs one checks this first. It is
    // reset by hand in cleanupTestCase, since members are destroyed in reverse order and m_tmp,
    // the folder set as TMPDIR, would otherwise disappear before it.
    std::unique_ptr<TestDatabase> m_db;
    FakeDialogService m_dialogs;
    QTemporaryDir m_tmp;
    // Full path of the plain file that stands for the printer port LPT1. Tests that redirect the
    // port put this path back.
    QString m_porta;
    qint64 m_proximaPre = 9050001;
};

void TestStationCycle::initTestCase()
{
    // The environment is set before the database is created and before any station code runs. The
    // sound variable names a file that nothing here creates, inside the temporary folder.
    qputenv("ClientName", Estacao.toUtf8());
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    qputenv("TORVA_ERROR_SOUND", QByteArray(m_tmp.filePath("sem-som.wav").toLocal8Bit()));
    m_db = TestDatabase::create(QStringLiteral("station"));
    // Returns without failing, so the tests that need no database, such as the cutting of a
    // reading, still run and the others report a skip.
    if (!m_db)
        return;
    // The order matters: tables first, then the demo plant, then the extra pre-labels that belong
    // to it.
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
    TORVA_VERIFY_DB(criarPreEtiquetasSerial(9050031, 9050199));
    // Messages to the operator go to the fake, where recusasPartida reads them back.
    DialogService::install(&m_dialogs);
    m_porta = m_tmp.filePath(QStringLiteral("LPT1.prn"));
    // Sends the label to a file in the temporary folder, so that printing can be seen as growth of
    // that file.
    PortNameMap::setOverride(QStringLiteral("LPT1"), m_porta);
}

void TestStationCycle::cleanupTestCase()
{
    // Takes the fake out while it still exists; it is a member and goes away with the test object.
    DialogService::install(nullptr);
    PortNameMap::clearOverrides();
    m_db.reset();
}

void TestStationCycle::cortarLeitura_data()
{
    // The column bears the name of the helper function leitura. These rows write the reading out
    // by hand so that the cutting is checked against the layout itself and not against the helper.
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<QString>("produto");
    QTest::addColumn<QString>("pre");
    QTest::addColumn<QString>("pecas");
    QTest::addColumn<double>("kg");
    // Worked through: 000000012 is the product, which loses its leading zeros and becomes "12";
    // the next ten characters 0000012345 are the pre-label and keep theirs; R1005% ends with the
    // pieces "05" and the percent sign; 12345g is 12.345 kg.
    QTest::newRow("box") << "0000000120000012345R1005%12345g" << "12" << "0000012345" << "05"
                         << 12.345;
    // Nothing between the percent sign and the g counts as zero weight, not as an unreadable
    // reading: the other fields are still cut.
    QTest::newRow("no weight") << "0000000120000012345R1005%g" << "12" << "0000012345" << "05"
                               << 0.0;
    // A weight below zero comes out as 0 and not as -0.005 kg.
    QTest::newRow("negative") << "0000000120000012345R1005%-5g" << "12" << "0000012345"
                              << "05" << 0.0;
    // Fields are taken by position, so letters in the product give "0" and a letter inside the
    // weight gives 0, while pre-label and pieces beside them stay usable.
    QTest::newRow("letters") << "ABCDEFGHI0000012345R1005%1x0g" << "0" << "0000012345" << "05"
                             << 0.0;
    // The text used for a zeroed reading must itself have the layout that cortar expects, giving
    // zeros in each field.
    QTest::newRow("zeroed") << ErroEstacao::LeituraZerada << "0" << "0000000000" << "00" << 0.0;
}

void TestStationCycle::cortarLeitura()
{
    // This local hides the helper function leitura for the rest of the method.
    QFETCH(QString, leitura);
    const CamposLeitura c = CamposLeitura::cortar(leitura);
    QTEST(c.codigoProduto, "produto");
    QTEST(c.numeroCaixa, "pre");
    QTEST(c.pecas, "pecas");
    QFETCH(double, kg);
    QCOMPARE(c.pesoKg, kg);
}

void TestStationCycle::caixaBoa()
{
    if (!m_db)
        QSKIP("no database");
    Execucao e(m_db->database());
    const qint64 pre = preLivre();
    // The size is 0 while the file does not exist yet, so the comparison at the end also works
    // when this is the first label printed.
    const qint64 antes = QFileInfo(m_porta).size();
    const auto desfecho = e.caixa(leitura(12, pre, 5, 12345));
    // On failure the message shows the refusal code and the monitor lines, which usually tell more
    // than the outcome alone.
    QVERIFY2(desfecho == CicloProducao::Desfecho::Gravada,
             qPrintable(e.ciclo->estado.vERRO + " | " + e.saida.linhas.join(" | ")));
    // One complete box and one log row: a good box must not leave a second row, such as a label
    // failure, beside its own.
    QCOMPARE(lotesGravados(pre), 1);
    QCOMPARE(linhasLog(pre), 1);
    Query q;
    q.setSql(QStringLiteral(
        "select pa.id_linha_producao, pa.string_plc, le.numero_caixa, le.peso, le.quantidade,"
        " le.nome_terminal, le.id_linha_producao linha_lote"
        " from torva_pcp.producao_automatica pa"
        " join torva_pcp.lote_entrada le on le.id_lote_entrada = pa.id_lote_entrada"
        " where pa.id_pre_etiqueta = :p"));
    q.setParam(QStringLiteral("p"), pre);
    q.open();
    QCOMPARE(q.fieldByName("id_linha_producao").asInteger(), Linha);
    QCOMPARE(q.fieldByName("linha_lote").asInteger(), Linha);
    QCOMPARE(q.fieldByName("string_plc").asString(), leitura(12, pre, 5, 12345));
    QCOMPARE(q.fieldByName("quantidade").asInteger(), 5);
    QCOMPARE(q.fieldByName("nome_terminal").asString(), Estacao);
    QVERIFY(q.fieldByName("peso").asFloat() > 0);
    const QString numero = q.fieldByName("numero_caixa").asString();
    // Eight digits, or eleven when the factory's three digits are added at the end; which of the
    // two depends on the number settings on file, so both pass here. numeroCaixa checks the longer
    // form.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}(\\d{3})?$")).match(numero).hasMatch(),
             qPrintable(numero));
    QCOMPARE(numero, e.ciclo->ultimoNumeroCaixa);
    QVERIFY2(e.ciclo->ultimaEtiquetaImpressa, qPrintable(e.saida.linhas.join(" | ")));
    // A new QFileInfo is made because one object may keep the size it read before.
    QVERIFY(QFileInfo(m_porta).size() > antes);
    QVERIFY(e.saida.linhas.contains(QStringLiteral("Gerado Numero Caixa:") + numero));
}

void TestStationCycle::recusas_data()
{
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<bool>("preNula");
    // The line expected on the log row, where 0 stands for the station's own line. A row gives
    // another value when the line comes from the pre-label.
    QTest::addColumn<int>("linha");
    // Pre-label 0 and product 0 share one error code but leave different rows: here the pre-label
    // was reached and its 0 is stored, in the next case the column stays null.
    QTest::newRow("no pre-label") << leitura(12, 0, 5, 12345) << ErroEstacao::ERROR_0001 << false
                                  << 0;
    // The product is checked before the pre-label is read: no pre-label on the row.
    QTest::newRow("no product") << leitura(0, 9050029, 5, 12345) << ErroEstacao::ERROR_0001
                                << true << 0;
    // The number is not stored in the pre-label column when no such pre-label exists; it can still
    // be found in string_plc, which holds the whole reading.
    QTest::newRow("unknown pre-label") << leitura(12, 9999999, 5, 12345) << ErroEstacao::ERROR_0004
                                       << true << 0;
    QTest::newRow("sample not collected") << leitura(12, 9059999, 5, 12345)
                                          << ErroEstacao::ERROR_0018 << false << Linha;
    // This pre-label is good in itself and the box fails on its weight alone, so the pre-label is
    // not used up by the refusal.
    QTest::newRow("zero weight") << leitura(12, 9050030, 5, 0) << ErroEstacao::ERROR_0002 << false
                                 << Linha;
    QTest::newRow("line not automated") << leitura(12, 9069001, 5, 12345)
                                        << ErroEstacao::ERROR_0014 << false << 906;
}

void TestStationCycle::recusas()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(QString, leitura);
    QFETCH(QString, erro);
    QFETCH(bool, preNula);
    QFETCH(int, linha);
    // The slot runs once for each data row, so the insert is guarded by "where not exists".
    // fromDual supplies what the database in use needs for a select without a table.
    TORVA_VERIFY_DB(exec(QStringLiteral(
        "insert into torva_pcp.pre_etiqueta (id_pre_etiqueta, sequencial_produto,"
        " id_linha_producao, amostra) select 9069001, 1, 906, 'N' %1"
        " where not exists (select 1 from torva_pcp.pre_etiqueta where id_pre_etiqueta = 9069001)")
                             .arg(m_db->database().dialect().fromDual())));
    const int antesLote = valor(QStringLiteral("select count(*) from torva_pcp.lote_entrada")).toInt();
    const int antesLog =
        valor(QStringLiteral("select count(*) from torva_pcp.producao_automatica")).toInt();
    Execucao e(m_db->database());
    QCOMPARE(e.caixa(leitura), CicloProducao::Desfecho::Recusada);
    QCOMPARE(e.ciclo->estado.vERRO, erro);
    QCOMPARE(valor(QStringLiteral("select count(*) from torva_pcp.lote_entrada")).toInt(), antesLote);
    // A refusal costs one log row and no box. Counting the whole table also catches a second row
    // written under another pre-label or under none.
    QCOMPARE(valor(QStringLiteral("select count(*) from torva_pcp.producao_automatica")).toInt(),
             antesLog + 1);
    Query q;
    // Newest first, so the first record is the row this refusal has just written.
    q.setSql(QStringLiteral("select id_pre_etiqueta, id_linha_producao, id_lote_entrada,"
                            " mensagem_erro, string_plc from torva_pcp.producao_automatica"
                            " order by id_producao_automatica desc"));
    q.open();
    QCOMPARE(q.fieldByName("mensagem_erro").asString(), erro);
    QCOMPARE(q.fieldByName("string_plc").asString(), leitura);
    QVERIFY(q.fieldByName("id_lote_entrada").isNull());
    QCOMPARE(q.fieldByName("id_pre_etiqueta").isNull(), preNula);
    if (!preNula)
        QCOMPARE(q.fieldByName("id_pre_etiqueta").asLargeInt(),
                 CamposLeitura::cortar(leitura).numeroCaixa.toLongLong());
    // Turns the 0 of the data row into the station's own line.
    QCOMPARE(q.fieldByName("id_linha_producao").asInteger(), linha == 0 ? Linha : linha);
}

void TestStationCycle::atomicidade()
{
    if (!m_db)
        QSKIP("no database");
    Database &db = m_db->database();
    // The condition hits the success row alone. The failed-cycle row has another message and can
    // still be written, which is what the checks below read.
    TORVA_VERIFY_DB(recusarLinhasLog(db, QStringLiteral("trg_falha_log"),
                                     QStringLiteral("NEW.mensagem_erro = 'Gerado Lote Entrada'"),
                                     QStringLiteral("falha injetada")));
    const qint64 pre = preLivre();
    const int antesLote = valor(QStringLiteral("select count(*) from torva_pcp.lote_entrada")).toInt();
    {
        Execucao e(m_db->database());
        e.fonte.entregar(leitura(12, pre, 5, 12345));
        // The run ends at the failure, as the reading thread's does.
        e.ciclo->Execute();
        // Execute does not let the exception out; the flag is how its caller learns that the run
        // ended on an error.
        QVERIFY(e.ciclo->vErroThread);
        // The box must disappear together with the log row that was refused. A higher count would
        // mean a box in stock that no log row points to.
        QCOMPARE(valor(QStringLiteral("select count(*) from torva_pcp.lote_entrada")).toInt(),
                 antesLote);
        const QString msg = valor(QStringLiteral("select mensagem_erro from torva_pcp.producao_automatica"
                                                 " where id_pre_etiqueta = :p"),
                                  {{QStringLiteral("p"), pre}})
                                .toString();
        // The row reads ERROR_9999, a dash and then the database's own text, so the cause can be
        // found in the log later.
        QVERIFY2(msg.startsWith(ErroEstacao::ERROR_9999 + QLatin1Char('-')), qPrintable(msg));
        QVERIFY(msg.contains(QStringLiteral("falha injetada")));
        QVERIFY(valor(QStringLiteral("select id_lote_entrada from torva_pcp.producao_automatica"
                                     " where id_pre_etiqueta = :p"),
                      {{QStringLiteral("p"), pre}})
                    .isNull());
    }
    TORVA_VERIFY_DB(aceitarLinhasLog(db, QStringLiteral("trg_falha_log")));
    Execucao e(m_db->database());
    // The failed attempt must not use the pre-label up: the same reading is recorded now, and only
    // the attempt after that is refused as used.
    QCOMPARE(e.caixa(leitura(12, pre, 5, 12345)), CicloProducao::Desfecho::Gravada);
    QCOMPARE(e.caixa(leitura(12, pre, 5, 12345)), CicloProducao::Desfecho::Recusada);
    QCOMPARE(e.ciclo->estado.vERRO, ErroEstacao::ERROR_0005);
    QCOMPARE(lotesGravados(pre), 1);
}

void TestStationCycle::segundaCaixaRecusadaPeloBanco()
{
    if (!m_db)
        QSKIP("no database");
    // What a second station's insert meets when the first recorded the pre-label between its
    // check and its insert.
    const qint64 pre = preLivre();
    // Writes the log row directly, without a cycle, so that the database's own rule is tested and
    // not the station's earlier check.
    ComandosEstacao::RegistroProducaoAutomatica r;
    r.idLinhaProducao = Linha;
    r.idPreEtiqueta = pre;
    r.idLoteEntrada = 1;
    r.mensagemErro = ErroEstacao::GeradoLoteEntrada;
    TORVA_VERIFY_DB(ComandosEstacao::InserirProducaoAutomatica(m_db->database(), r));
    // A different box for the same pre-label. The refusal therefore rests on the pre-label and the
    // message, not on the box id.
    r.idLoteEntrada = 2;
    bool recusada = false;
    try {
        ComandosEstacao::InserirProducaoAutomatica(m_db->database(), r);
    } catch (const DbError &e) {
        recusada = ComandosEstacao::ehCaixaDuplicada(e);
        // Shows the driver's text when the insert failed for some other reason. The check after
        // the block covers the opposite case, in which nothing was thrown.
        QVERIFY2(recusada, qPrintable(e.message() + " " + e.driverText()));
    }
    QVERIFY(recusada);
    // A label-not-printed row for the same box is not a second box.
    r.mensagemErro = ErroEstacao::ERROR_9992;
    TORVA_VERIFY_DB(ComandosEstacao::InserirProducaoAutomatica(m_db->database(), r));
}

void TestStationCycle::etiquetaNaoImpressa()
{
    if (!m_db)
        QSKIP("no database");
    // The printer port leads to a folder that does not exist.
    PortNameMap::setOverride(QStringLiteral("LPT1"), m_tmp.filePath(QStringLiteral("sem/LPT1")));
    Execucao e(m_db->database());
    const qint64 pre = preLivre();
    const auto desfecho = e.caixa(leitura(12, pre, 5, 12345));
    // Put back before the first check, because a failing QCOMPARE returns from the method at once
    // and would leave the later tests with a dead printer port.
    PortNameMap::setOverride(QStringLiteral("LPT1"), m_porta);
    // A label that cannot be printed does not undo the box: the outcome is still Gravada and the
    // failure shows in ultimaEtiquetaImpressa.
    QCOMPARE(desfecho, CicloProducao::Desfecho::Gravada);
    QVERIFY(!e.ciclo->ultimaEtiquetaImpressa);
    QCOMPARE(lotesGravados(pre), 1);
    Query q;
    q.setSql(QStringLiteral("select mensagem_erro, id_lote_entrada from torva_pcp.producao_automatica"
                            " where id_pre_etiqueta = :p order by id_producao_automatica"));
    q.setParam(QStringLiteral("p"), pre);
    q.open();
    // Ordered by id, the box's own row comes first and the label's failure second; both must point
    // to the same box.
    QCOMPARE(q.recordCount(), 2);
    const qint64 lote = q.fieldByName("id_lote_entrada").asLargeInt();
    q.next();
    QCOMPARE(q.fieldByName("mensagem_erro").asString(), ErroEstacao::ERROR_9992);
    QCOMPARE(q.fieldByName("id_lote_entrada").asLargeInt(), lote);
    QVERIFY(!e.saida.linhas.filter(ErroEstacao::ERROR_9992).isEmpty());
    // The grid has to be refreshed even though the label failed, as a box was recorded.
    QVERIFY(e.saida.atualizacoes > 0);
}

void TestStationCycle::etiquetaSemRegistro()
{
    if (!m_db)
        QSKIP("no database");
    // The label fails after the box committed, and its label-not-printed row cannot be
    // written: the box stays recorded and the operator is told so, not ERROR_9999.
    Database &db = m_db->database();
    // Refuses just the label-not-printed row. The box's own row passes, so the failure falls after
    // the commit.
    TORVA_VERIFY_DB(recusarLinhasLog(db, QStringLiteral("trg_sem_9992"),
                                     QStringLiteral("NEW.mensagem_erro LIKE 'ERROR_9992%'"),
                                     QStringLiteral("sem espaco")));
    PortNameMap::setOverride(QStringLiteral("LPT1"), m_tmp.filePath(QStringLiteral("sem/LPT1")));
    const qint64 pre = preLivre();
    QString falha;
    // Starts as an outcome the test does not expect, so an exception cannot pass for a recorded
    // box.
    CicloProducao::Desfecho desfecho = CicloProducao::Desfecho::SemCaixa;
    Execucao e(db);
    try {
        desfecho = e.caixa(leitura(12, pre, 5, 12345));
    } catch (const std::exception &x) {
        // Kept and checked later: the port and the trigger have to be put back first, and a check
        // made here could leave the method early.
        falha = textoDe(x);
    }
    PortNameMap::setOverride(QStringLiteral("LPT1"), m_porta);
    TORVA_VERIFY_DB(aceitarLinhasLog(db, QStringLiteral("trg_sem_9992")));
    QVERIFY2(falha.isEmpty(), qPrintable(falha));
    QCOMPARE(desfecho, CicloProducao::Desfecho::Gravada);
    QCOMPARE(lotesGravados(pre), 1);
    QCOMPARE(linhasLog(pre), 1); // the recorded box's row, no failed-cycle row
    const QStringList aviso = e.saida.linhas.filter(QStringLiteral("sem espaco"));
    // The line must name the box number and say it was recorded, besides giving the database's
    // reason; the operator needs the number to deal with a box that has no label.
    QVERIFY2(!aviso.isEmpty() && aviso.constFirst().contains(e.ciclo->ultimoNumeroCaixa)
                 && aviso.constFirst().contains(QStringLiteral("gravada")),
             qPrintable(e.saida.linhas.join(" | ")));
}

void TestStationCycle::duasEstacoesUmaPreEtiqueta()
{
    if (!m_db)
        QSKIP("no database");
    // Station B records the pre-label after station A checked it and before A records it:
    // the database refuses A's box, and A logs it as used.
    Database &db = m_db->database();
    const qint64 pre = preLivre();
    Execucao a(db);
    Execucao b(db);
    // The original rule is copied out first. Calling it through the member from inside the
    // replacement would call the replacement again without end.
    const auto regras = a.ciclo->regrasOrdemProduto;
    bool bGravou = false;
    // The order rules run after A has checked the pre-label and before it records the box, so B's
    // whole cycle fits exactly into that gap. The lambda refers to locals, so A must not run after
    // this method returns.
    a.ciclo->regrasOrdemProduto = [&](ContextoEstacao &c, TEstadoCaixa &estado) {
        bGravou = b.caixa(leitura(12, pre, 5, 12345)) == CicloProducao::Desfecho::Gravada;
        regras(c, estado);
    };
    // A's reading differs in weight (12400 against 12345), yet it is refused: the rule looks at
    // the pre-label and not at the reading.
    QCOMPARE(a.caixa(leitura(12, pre, 5, 12400)), CicloProducao::Desfecho::Recusada);
    QVERIFY(bGravou);
    QCOMPARE(a.ciclo->estado.vERRO, ErroEstacao::ERROR_0005);
    QCOMPARE(lotesGravados(pre), 1);
    // A's refusal must be logged once. Together with B's recorded box this shows that the lost
    // race ends like an ordinary used pre-label.
    QCOMPARE(valor(QStringLiteral("select count(*) from torva_pcp.producao_automatica"
                                  " where id_pre_etiqueta = :p and mensagem_erro = :m"),
                   {{QStringLiteral("p"), pre}, {QStringLiteral("m"), ErroEstacao::ERROR_0005}})
                 .toInt(),
             1);
}

void TestStationCycle::chaveRepetidaNaoEhCaixaUsada()
{
    if (!m_db)
        QSKIP("no database");
    // Another unique rule of the log table breaks (its key sequence behind its rows): that is
    // a fault of the station, not a box already used.
    Database &db = m_db->database();
    const qint64 pre = preLivre();
    Execucao e(db);
    const auto separar = e.ciclo->separacaoLote;
    // Runs the real step, then occupies the key the box's log row is about to get. If the sequence
    // gives 500 here, a row with key 501 is inserted, and the cycle's own insert draws 501 and
    // breaks the primary key. This holds as long as the box's row is the next to draw from that
    // sequence.
    e.ciclo->separacaoLote = [&](ContextoEstacao &c, TEstadoCaixa &estado, TEstadoLote &lote) {
        separar(c, estado, lote);
        const QString sequencia = QStringLiteral("torva_pcp.sq_producao_automatica");
        const qlonglong proxima = qlonglong(ComandosEstacao::ProximoValor(db, sequencia)) + 1;
        exec(QStringLiteral("insert into torva_pcp.producao_automatica (id_producao_automatica,"
                            " id_linha_producao, mensagem_erro, origem_automatica)"
                            " values (:k, 905, 'chave ocupada', 0)"),
             {{QStringLiteral("k"), proxima}});
    };
    QString falha;
    try {
        e.caixa(leitura(12, pre, 5, 12345));
    } catch (const std::exception &x) {
        falha = textoDe(x);
    }
    // The cycle is driven through caixa and not Execute, so the error must come out as an
    // exception instead of as a refusal.
    QVERIFY2(!falha.isEmpty(), qPrintable(e.ciclo->estado.vERRO));
    QVERIFY(e.ciclo->estado.vERRO != ErroEstacao::ERROR_0005);
    QCOMPARE(lotesGravados(pre), 0);
    // The occupying row has no pre-label and is not counted. No failed-cycle row is expected
    // either, since ExecutarCiclo was called on its own.
    QCOMPARE(linhasLog(pre), 0);
}

void TestStationCycle::numeroCaixaComErroNaTransacao()
{
    if (!m_db)
        QSKIP("no database");
    // A statement of the box number fails inside the box's transaction: the box is recorded
    // with an empty number, as outside a transaction.
    const qint64 pre = preLivre();
    QString falha;
    CicloProducao::Desfecho desfecho = CicloProducao::Desfecho::SemCaixa;
    // Built before the rename, so that the context is read with the column in place and the
    // failure falls inside the cycle.
    Execucao e(m_db->database());
    {
        // Lives for the inner block alone: the column has its name again before the checks run,
        // also when the cycle throws.
        const ColunaRenomeada fora(QStringLiteral("torva_pcp.parametro_numero_etiqueta"),
                                   QStringLiteral("formato_numero_caixa"),
                                   QStringLiteral("formato_fora"));
        try {
            desfecho = e.caixa(leitura(12, pre, 5, 12345));
        } catch (const std::exception &x) {
            falha = textoDe(x);
        }
    }
    QVERIFY2(falha.isEmpty(), qPrintable(falha));
    QCOMPARE(desfecho, CicloProducao::Desfecho::Gravada);
    QCOMPARE(lotesGravados(pre), 1);
    // A null and an empty text both come out as an empty string here, so either way of storing the
    // missing number passes.
    QCOMPARE(valor(QStringLiteral("select le.numero_caixa from torva_pcp.producao_automatica pa"
                                  " join torva_pcp.lote_entrada le"
                                  " on le.id_lote_entrada = pa.id_lote_entrada"
                                  " where pa.id_pre_etiqueta = :p"),
                   {{QStringLiteral("p"), pre}})
                 .toString(),
             QString());
}

void TestStationCycle::falhaGuardaOQueFoiLido()
{
    if (!m_db)
        QSKIP("no database");
    // The pre-label's look-up fails (a server restarting): the run ends, and its failed-cycle
    // row carries the reading and the pre-label, so the box is not lost without a trace.
    Execucao e(m_db->database());
    DuasCaixas d;
    const TParametrizacaoPeriferico p = CarregarParametrizacaoPeriferico(1, Estacao, 0);
    FonteCaixaSerial fonte(e.ctx, d.textos, p, d.saida, d.parar);
    CicloProducao ciclo(e.ctx, fonte, d.saida, d.parar);
    const qint64 pre = preLivre();
    const QString lido = leitura(12, pre, 5, 1).left(25);
    {
        const ColunaRenomeada fora(QStringLiteral("torva_pcp.pre_etiqueta"),
                                   QStringLiteral("data_coleta_amostra"),
                                   QStringLiteral("coleta_fora"));
        // Delivers the label 200 ms later from another thread, as the scanner would while the
        // station waits. The scale sends nothing, because the run has to fail at the look-up
        // before a weight matters.
        std::thread leitor([&] {
            QThread::msleep(200);
            d.textos.definir(TextosCompartilhados::vRetornoComPortLeitor, lido);
        });
        // Bounded, since a run that wrongly survived the failure would go on waiting for boxes.
        executarAteFim(ciclo, d.parar);
        leitor.join();
    }
    QVERIFY(ciclo.vErroThread);
    Query q;
    q.setSql(QStringLiteral("select id_pre_etiqueta, string_plc, mensagem_erro"
                            " from torva_pcp.producao_automatica"
                            " order by id_producao_automatica desc"));
    q.open();
    QVERIFY2(q.fieldByName("mensagem_erro").asString().startsWith(ErroEstacao::ERROR_9999),
             qPrintable(q.fieldByName("mensagem_erro").asString()));
    // The look-up failed, so the number on the row can only come from the reading itself.
    QCOMPARE(q.fieldByName("id_pre_etiqueta").asLargeInt(), pre);
    QCOMPARE(q.fieldByName("string_plc").asString(), lido);
}

void TestStationCycle::discoCheio()
{
    if (!m_db)
        QSKIP("no database");
    Database &db = m_db->database();
    if (!db.dialect().isSQLite())
        QSKIP("a full disk of the embedded database");
    // The file that holds the boxes is full, every page of it: the operator reads that the
    // disk is full, not what a rollback after it said.
    TORVA_VERIFY_DB(exec(QStringLiteral("create table torva_pcp.enche_disco (c text)")));
    const QString encher = QStringLiteral("insert into torva_pcp.enche_disco (c) values (:c)");
    const qint64 paginas = valor(QStringLiteral("PRAGMA torva_pcp.page_count")).toLongLong();
    TORVA_VERIFY_DB(valor(QStringLiteral("PRAGMA torva_pcp.max_page_count = %1").arg(paginas + 4)));
    // Large rows fill whole pages, then rows of one character use up what is left. Each size goes
    // on until an insert is refused; 2000 is just an upper bound for the loop.
    for (const int tamanho : {3000, 1}) {
        try {
            for (int i = 0; i < 2000; ++i)
                exec(encher, {{QStringLiteral("c"), QString(tamanho, u'x')}});
        } catch (const DbError &) {
            // this size no longer fits
        }
    }
    // The room left in the pages of the boxes' own table and its indexes too.
    qint64 chave = 0;
    for (const int tamanho : {3000, 300, 30, 1}) {
        try {
            for (int i = 0; i < 2000; ++i)
                exec(QStringLiteral("insert into torva_pcp.lote_entrada (id_lote_entrada,"
                                    " numero_caixa) values (:k, :c)"),
                     {{QStringLiteral("k"), --chave}, {QStringLiteral("c"), QString(tamanho, u'x')}});
        } catch (const DbError &) {
            // this size no longer fits
        }
    }
    const qint64 pre = preLivre();
    Execucao e(db);
    e.fonte.entregar(leitura(12, pre, 5, 12345));
    executarAteFim(*e.ciclo, e.parar);
    // The limit is lifted and the filling rows are removed before any check, so a failure below
    // does not leave the later tests with a full database.
    TORVA_VERIFY_DB(valor(QStringLiteral("PRAGMA torva_pcp.max_page_count = 1073741823")));
    TORVA_VERIFY_DB(exec(QStringLiteral("drop table torva_pcp.enche_disco")));
    TORVA_VERIFY_DB(exec(QStringLiteral("delete from torva_pcp.lote_entrada"
                                        " where id_lote_entrada < 0")));
    QVERIFY(e.ciclo->vErroThread);
    const QStringList erro = e.saida.linhas.filter(QStringLiteral("except on E"));
    QVERIFY2(!erro.isEmpty(), qPrintable(e.saida.linhas.join(" | ")));
    // The first error line must carry the cause. A failed rollback after it would otherwise hide
    // the one thing the operator can act on.
    QVERIFY2(erro.constFirst().contains(QStringLiteral("full"), Qt::CaseInsensitive)
                 && !erro.constFirst().contains(QStringLiteral("Rollback failed")),
             qPrintable(erro.constFirst()));
    QCOMPARE(lotesGravados(pre), 0);
}

void TestStationCycle::itemConcluido()
{
    if (!m_db)
        QSKIP("no database");
    // The item the order rules give this product's boxes.
    Execucao e(m_db->database());
    const qint64 primeira = preLivre();
    // Recorded first to find out which item the rules choose, so the test does not depend on an
    // item id of the demo data.
    QCOMPARE(e.caixa(leitura(12, primeira, 5, 12345)), CicloProducao::Desfecho::Gravada);
    const QVariant item = valor(QStringLiteral(
        "select le.id_item_tabela_pcp from torva_pcp.producao_automatica pa"
        " join torva_pcp.lote_entrada le on le.id_lote_entrada = pa.id_lote_entrada"
        " where pa.id_pre_etiqueta = :p"), {{QStringLiteral("p"), primeira}});
    QVERIFY(!item.isNull());
    const int feitas = valor(QStringLiteral("select count(*) from torva_pcp.lote_entrada"
                                            " where id_item_tabela_pcp = :i and producao = 1"),
                             {{QStringLiteral("i"), item}})
                           .toInt();
    // Counted in units: two more boxes and the item is done.
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.item_tabela_pcp set situacao = 'A',"
                                        " tipo_unidade_medida = 'U', quantidade = :q"
                                        " where id_item_tabela_pcp = :i"),
                         {{QStringLiteral("q"), feitas + 2}, {QStringLiteral("i"), item}}));
    const QString situacao = QStringLiteral("select situacao from torva_pcp.item_tabela_pcp"
                                            " where id_item_tabela_pcp = :i");
    QCOMPARE(e.caixa(leitura(12, preLivre(), 5, 12345)), CicloProducao::Desfecho::Gravada);
    QCOMPARE(valor(situacao, {{QStringLiteral("i"), item}}).toString(), QStringLiteral("A"));
    QCOMPARE(e.caixa(leitura(12, preLivre(), 5, 12345)), CicloProducao::Desfecho::Gravada);
    QCOMPARE(valor(situacao, {{QStringLiteral("i"), item}}).toString(), QStringLiteral("C"));
    // Opens the item again with a target far out of reach, so that boxes recorded later do not
    // close it.
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.item_tabela_pcp set situacao = 'A',"
                                        " quantidade = 1000000 where id_item_tabela_pcp = :i"),
                         {{QStringLiteral("i"), item}}));
}

void TestStationCycle::bancoIndisponivel()
{
    if (!m_db)
        QSKIP("no database");
    // No log row can be written at all: the run ends, the row's text is not lost.
    Database &db = m_db->database();
    // The condition is true for any row, so the failed-cycle row is refused as well and the
    // monitor is the one place left for its text.
    TORVA_VERIFY_DB(recusarLinhasLog(db, QStringLiteral("trg_sem_log"), QStringLiteral("1 = 1"),
                                     QStringLiteral("banco fora")));
    const int antes = valor(QStringLiteral("select count(*) from torva_pcp.lote_entrada")).toInt();
    {
        Execucao e(db);
        e.fonte.entregar(leitura(12, preLivre(), 5, 12345));
        e.ciclo->Execute();
        QVERIFY(e.ciclo->vErroThread);
        const QStringList linhas = e.saida.linhas.filter(ErroEstacao::ERROR_9999 + QLatin1Char('-'));
        QVERIFY2(!linhas.isEmpty() && linhas.first().contains(QStringLiteral("banco fora")),
                 qPrintable(e.saida.linhas.join(" | ")));
        // The closing line still has to appear, which shows that the run reached its normal end
        // and did not break off while reporting the error.
        QVERIFY(e.saida.linhas.contains(QStringLiteral("Finally do execute \"Terminate\"")));
    }
    QCOMPARE(valor(QStringLiteral("select count(*) from torva_pcp.lote_entrada")).toInt(), antes);
    TORVA_VERIFY_DB(aceitarLinhasLog(db, QStringLiteral("trg_sem_log")));
}

void TestStationCycle::numeroCaixa()
{
    if (!m_db)
        QSKIP("no database");
    // No format of its own and company digits switched on: the number is then eight digits
    // followed by the factory code.
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.parametro_numero_etiqueta"
                                        " set formato_numero_caixa = NULL, imprime_empresa = 1"
                                        " where codigo_empresa = 1")));
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.linha_producao set codigo_fabrica = '7'"
                                        " where id_linha_producao = 905")));
    Execucao e(m_db->database());
    // Set by hand because no cycle has run that would have filled the line from a pre-label.
    e.ciclo->estado.vLinhaProducao = Linha;
    GravacaoCaixa g(e.ctx, e.ciclo->estado);
    const QString numero = g.GerarNumeroCaixa();
    // Factory code '7' is padded to three digits, 007.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}007$")).match(numero).hasMatch(),
             qPrintable(numero));
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.linha_producao set codigo_fabrica = 'X7'"
                                        " where id_linha_producao = 905")));
    // A factory code that is not a number gives an empty box number and not an exception.
    QCOMPARE(g.GerarNumeroCaixa(), QString());
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.linha_producao set codigo_fabrica = '5'"
                                        " where id_linha_producao = 905")));
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.parametro_numero_etiqueta"
                                        " set imprime_empresa = 0 where codigo_empresa = 1")));
}

void TestStationCycle::janelaPesagem_data()
{
    QTest::addColumn<QString>("anterior"); // the scale's last text before the window opens
    QTest::addColumn<int>("atraso");       // before the first frame, from the window's start
    QTest::addColumn<QStringList>("quadros");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<QString>("fim");
    QTest::newRow("no frames") << QString() << 100 << QStringList() << ErroEstacao::ERROR_0002
                               << QString();
    // The frames carry a readable weight, but none is marked stable, so the box is treated like
    // one without a weight.
    QTest::newRow("never stable") << QString() << 100
                                  << QStringList{"US,GS,+00012.345kg", "US,GS,+00012.300kg"}
                                  << ErroEstacao::ERROR_0002 << QString();
    // The stable 12.345 kg counts. The unstable 13.900 kg that follows, as when the box is lifted
    // off or touched, must not replace it.
    QTest::newRow("settles") << QString() << 100
                             << QStringList{"US,GS,+00012.100kg", "ST,GS,+00012.345kg",
                                            "ST,GS,+00012.345kg", "ST,GS,+00012.345kg",
                                            "ST,GS,+00012.345kg", "US,GS,+00013.900kg"}
                             << QString() << "12345g";
    // The previous box's weight, then the scale goes silent: this box has no weight.
    QTest::newRow("silent after the previous box")
        << "ST,GS,+00009.480kg" << 100 << QStringList() << ErroEstacao::ERROR_0002 << QString();
    // The window is elapsed time: a weight near its end counts, one after it does not.
    QTest::newRow("settles near the end") << QString() << 900
                                          << QStringList{"ST,GS,+00012.345kg"} << QString()
                                          << "12345g";
    // 1700 ms is half a second after the 1200 ms window has closed.
    QTest::newRow("after the window") << QString() << 1700
                                      << QStringList{"ST,GS,+00012.345kg"}
                                      << ErroEstacao::ERROR_0002 << QString();
}

void TestStationCycle::janelaPesagem()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(QString, anterior);
    QFETCH(int, atraso);
    QFETCH(QStringList, quadros);
    QFETCH(QString, erro);
    QFETCH(QString, fim);
    // Shortens the window for the test. It must be on file before LerDadosCaixa runs, and the data
    // rows are timed against this value.
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.linha_producao set timeout_pesagem = 1200"
                                        " where id_linha_producao = 905")));
    std::atomic<bool> parar{false};
    SaidaGravada saida;
    Execucao e(m_db->database());
    TextosCompartilhados textos;
    const TParametrizacaoPeriferico p = CarregarParametrizacaoPeriferico(1, Estacao, 0);
    FonteCaixaSerial fonte(e.ctx, textos, p, saida, parar);
    TEstadoCaixa estado;
    const qint64 pre = preLivre();
    // The label is there before the reading starts, so the window opens without delay and the
    // clock below measures it closely.
    textos.definir(TextosCompartilhados::vRetornoComPortLeitor,
                   leitura(12, pre, 5, 1).left(25));
    if (!anterior.isEmpty())
        textos.definir(TextosCompartilhados::vRetornoComPortBalanca, anterior);
    std::thread balanca([&] {
        // The loop sleeps 100 ms before each frame, so that much is taken off here: a delay of 900
        // is 800 plus 100. A row must therefore give at least 100, or the unsigned value would
        // become huge.
        QThread::msleep(ulong(atraso - 100));
        for (const QString &q : quadros) {
            QThread::msleep(100);
            // Waits until the station has taken the last frame. There is no limit, so a new row
            // must deliver everything but its final frame while the window is open; "settles"
            // sends its six within about 600 ms.
            while (!textos.ler(TextosCompartilhados::vRetornoComPortBalanca).isEmpty())
                QThread::msleep(5);
            textos.definir(TextosCompartilhados::vRetornoComPortBalanca, q);
        }
    });
    QElapsedTimer relogio;
    relogio.start();
    const QString lida = fonte.LerDadosCaixa(estado);
    const qint64 decorrido = relogio.elapsed();
    balanca.join();
    // The window runs its full length even when a weight settles early, because a later frame may
    // still change the result.
    QVERIFY2(decorrido >= 1200, qPrintable(QString::number(decorrido)));
    QCOMPARE(estado.vERRO, erro);
    QVERIFY(lida.startsWith(leitura(12, pre, 5, 1).left(25)));
    // With an empty expectation the tail is not looked at; those rows are judged by the error
    // code.
    if (!fim.isEmpty())
        QCOMPARE(lida.mid(25), fim);
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.linha_producao set timeout_pesagem = 3000"
                                        " where id_linha_producao = 905")));
}


void TestStationCycle::caixasSeguidas_data()
{
    QTest::addColumn<bool>("rede");
    QTest::addColumn<int>("usaEstabilidade"); // UtilizaEstabilizacaoBalanca
    QTest::addColumn<QStringList>("primeira"); // frames of the first box (none: no first box)
    QTest::addColumn<QString>("resto");        // left by the first box before the second
    QTest::addColumn<QStringList>("segunda");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<QString>("fim");

    const QString stx = QString(QChar(2));
    // Three equal stable frames, enough to give the first box its 9480g.
    const QStringList estavel{"ST,GS,+00009.480kg", "ST,GS,+00009.480kg", "ST,GS,+00009.480kg"};
    // The same frames for the network, where the stream has no packet limits and character 2 marks
    // the start of a frame.
    QStringList estavelRede;
    for (const QString &q : estavel)
        estavelRede << stx + q;
    // Frames the decoder rejects: the previous box's weight must not come back with them.
    QTest::newRow("overload") << false << 1 << estavel << QString()
                              << QStringList{"ST,GS,+000OL.OOOkg", "ST,GS,+000OL.OOOkg"}
                              << ErroEstacao::ERROR_0002 << QString();
    QTest::newRow("no weight") << false << 1 << estavel << QString()
                               << QStringList{"ST,GS,+         kg"} << ErroEstacao::ERROR_0002
                               << QString();
    QTest::newRow("garbage") << false << 1 << estavel << QString()
                             << QStringList{"ST,GS,+00x12.345kg", "ST,GS"}
                             << ErroEstacao::ERROR_0002 << QString();
    QTest::newRow("network: overload") << true << 1 << estavelRede << QString()
                                       << QStringList{stx + "ST,GS,+000OL.OOOkg"}
                                       << ErroEstacao::ERROR_0002 << QString();
    // What the socket delivered before the window opened belongs to the previous box.
    QTest::newRow("network: previous box's frame left over")
        << true << 1 << estavelRede << stx + "ST,GS,+00009.480kg" << QStringList()
        << ErroEstacao::ERROR_0002 << QString();
    // The first box ends with "ST,GS,+000" still incomplete. If the source kept that piece, the
    // second box's "09.480kg" would complete it to a valid 9.480 kg that belongs to neither box.
    QTest::newRow("network: half a frame in the decoder")
        << true << 1 << (estavelRede + QStringList{stx + "ST,GS,+000"}) << QString()
        << QStringList{"09.480kg"} << ErroEstacao::ERROR_0002 << QString();
    // Within one window the pieces do belong together: "+000" and "12.345kg" join to +00012.345kg,
    // which is 12345g.
    QTest::newRow("network: a frame in two chunks")
        << true << 1 << QStringList() << QString()
        << QStringList{stx + "ST,GS,+000", "12.345kg"} << QString() << "12345g";
    // A stability character on file that the settings do not use: no stability verdict,
    // the weight counts.
    QTest::newRow("stability character not in use")
        << false << 0 << QStringList() << QString() << QStringList{"US,GS,+00012.345kg"}
        << QString() << "12345g";
}

void TestStationCycle::caixasSeguidas()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(bool, rede);
    QFETCH(int, usaEstabilidade);
    QFETCH(QStringList, primeira);
    QFETCH(QString, resto);
    QFETCH(QStringList, segunda);
    QFETCH(QString, erro);
    QFETCH(QString, fim);
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.linha_producao set timeout_pesagem = 900"
                                        " where id_linha_producao = 905")));
    Execucao e(m_db->database());
    DuasCaixas d;
    d.rede = rede;
    TParametrizacaoPeriferico p = CarregarParametrizacaoPeriferico(1, Estacao, 0);
    // Changed in the local copy of the settings, so the station's rows in the database stay as
    // they are.
    p.UtilizaEstabilizacaoBalanca = usaEstabilidade;
    p.QuantidadeVerificacaoPeso = 0;
    if (rede)
        p.balancaComunicacao = QStringLiteral("I");
    // One source for both boxes. A new one for the second would start with an empty decoder and
    // hide exactly what is tested.
    FonteCaixaSerial fonte(e.ctx, d.textos, p, d.saida, d.parar);

    if (!primeira.isEmpty()) {
        TEstadoCaixa estado;
        const QString lida = d.pesar(fonte, preLivre(), primeira, estado);
        QVERIFY2(estado.vERRO.isEmpty(), qPrintable(estado.vERRO));
        // Proves that the first box really had a weight; otherwise the second box would have
        // nothing to inherit and would pass for the wrong reason.
        QCOMPARE(lida.mid(25), QStringLiteral("9480g"));
    }
    // Placed between the two readings, after the first window has closed and before the second
    // opens.
    if (!resto.isEmpty())
        d.textos.definir(rede ? TextosCompartilhados::vRetornossClientBalanca
                              : TextosCompartilhados::vRetornoComPortBalanca,
                         resto);
    TEstadoCaixa estado;
    const qint64 pre = preLivre();
    const QString lida = d.pesar(fonte, pre, segunda, estado);
    QCOMPARE(estado.vERRO, erro);
    QVERIFY(lida.startsWith(leitura(12, pre, 5, 1).left(25)));
    // Compared even when empty: a rejected weight must leave nothing after the label, not the
    // previous box's figure.
    QCOMPARE(lida.mid(25), fim);
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.linha_producao set timeout_pesagem = 3000"
                                        " where id_linha_producao = 905")));
}

void TestStationCycle::balancaRedeJuntaPedacos()
{
    // Two chunks reach the socket before the reading thread looks: both are kept.
    QTcpServer balanca;
    QVERIFY(balanca.listen(QHostAddress::LocalHost));
    TextosCompartilhados textos;
    DispositivosEstacao d(textos);
    d.ssClientBalanca.connectToHost(QHostAddress::LocalHost, balanca.serverPort());
    QVERIFY(balanca.waitForNewConnection(3000));
    QTcpSocket *lado = balanca.nextPendingConnection();
    QTRY_COMPARE(d.ssClientBalanca.state(), QAbstractSocket::ConnectedState);
    // The escape ends after 02 because S is not a hexadecimal digit.
    lado->write("\x02ST,GS,+000");
    lado->flush();
    // The first chunk must have arrived before the second is sent. TCP could otherwise deliver
    // both at once and the joining would go untested.
    QTRY_VERIFY(!textos.ler(TextosCompartilhados::vRetornossClientBalanca).isEmpty());
    lado->write("12.345kg");
    lado->flush();
    QTRY_COMPARE(textos.ler(TextosCompartilhados::vRetornossClientBalanca),
                 QStringLiteral("\x02ST,GS,+00012.345kg"));
    d.Fechar();
}

void TestStationCycle::balancaRedeVolta_data()
{
    QTest::addColumn<bool>("ausenteNaPartida");
    QTest::newRow("power cycle while running") << false;
    QTest::newRow("off when the station starts") << true;
}

void TestStationCycle::balancaRedeVolta()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(bool, ausenteNaPartida);
    // Listens for a moment to get a free port number and closes again at the end of the block, so
    // that the address is known while nothing answers there.
    quint16 porta = 0;
    {
        QTcpServer livre;
        QVERIFY(livre.listen(QHostAddress::LocalHost));
        porta = livre.serverPort();
    }
    // Each case has its own ids and station name, so the second does not find the scale of the
    // first.
    const int id = ausenteNaPartida ? 871 : 861;
    // Clears what an earlier run left, items before the scale set they refer to.
    TORVA_VERIFY_DB(exec(QStringLiteral("delete from torva_pcp.parametro_balanca_item"
                                        " where id_parametro_balanca_item = %1").arg(id)));
    TORVA_VERIFY_DB(exec(QStringLiteral("delete from torva_pcp.parametro_balanca"
                                        " where id_parametro_balanca = %1").arg(id)));
    const QString estacao = QStringLiteral("REDE%1").arg(id);
    TORVA_VERIFY_DB(exec(QStringLiteral(
        "insert into torva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao,"
        " porta, porta_leitor, caracter_estab, inicio_string, fim_string)"
        " values (%1, 1, :e, 'COM5', 'COM6', 'S', 2, 3)").arg(id),
        {{QStringLiteral("e"), estacao}}));
    TORVA_VERIFY_DB(exec(QStringLiteral(
        "insert into torva_pcp.parametro_balanca_item (id_parametro_balanca_item,"
        " id_parametro_balanca, id_balanca, padrao, comunicacao, ip, ip_porta, porta) values"
        " (%1, %1, 1, 1, 'I', '127.0.0.1', %2, NULL)").arg(id).arg(porta)));

    QTcpServer balanca;
    // In the other case the station starts with nobody listening at the address.
    if (!ausenteNaPartida)
        QVERIFY(balanca.listen(QHostAddress::LocalHost, porta));
    TextosCompartilhados textos;
    DispositivosEstacao d(textos);
    QStringList linhas;
    connect(&d, &DispositivosEstacao::monitor, this, [&linhas](const QString &t) { linhas << t; });
    // A network scale that is switched off must not keep the station from starting.
    QVERIFY(d.VerificarPerifericos(m_db->database(), 1, estacao));
    if (!ausenteNaPartida) {
        QTRY_VERIFY(d.balancaRedeConectada());
        // The client can be connected before the server side has the socket in hand; without this
        // wait there might be nothing to delete in the next step.
        QTRY_VERIFY(balanca.hasPendingConnections());
        // Switched off: the connection drops and nothing listens for a while.
        delete balanca.nextPendingConnection();
        balanca.close();
    }
    // Both cases must report the missing scale once, whether it went away or was never there.
    QTRY_COMPARE(linhas.filter(QStringLiteral("desconectada")).size(), 1);
    QTest::qWait(1500); // several tries fail meanwhile
    QVERIFY(!d.balancaRedeConectada());
    // Back on.
    QVERIFY(balanca.listen(QHostAddress::LocalHost, porta));
    // Allows several seconds because the station tries again at intervals of its own.
    QTRY_VERIFY_WITH_TIMEOUT(d.balancaRedeConectada(), 12000);
    QTRY_VERIFY(balanca.hasPendingConnections());
    QTcpSocket *lado = balanca.nextPendingConnection();
    // The connection alone is not enough: a frame has to reach the shared text through the new
    // socket.
    lado->write("\x02ST,GS,+00012.345kg");
    lado->flush();
    QTRY_COMPARE(textos.ler(TextosCompartilhados::vRetornossClientBalanca),
                 QStringLiteral("\x02ST,GS,+00012.345kg"));
    // One line per change, not one per try.
    QCOMPARE(linhas.filter(QStringLiteral("Balança de rede")).size(), 2);
    QCOMPARE(linhas.filter(QStringLiteral("reconectada")).size(), 1);
    d.Fechar();
    // Closed by the station: not a scale that went away.
    QTest::qWait(300);
    // Fechar closes the connection too, but must not be reported as a lost scale, so the count
    // stays at two.
    QCOMPARE(linhas.filter(QStringLiteral("Balança de rede")).size(), 2);
}

void TestStationCycle::listaBalancas()
{
    if (!m_db)
        QSKIP("no database");
    // Three scales: the default one on COM7, another on COM3, a network one without a port.
    TORVA_VERIFY_DB(exec(QStringLiteral(
        "insert into torva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao,"
        " porta, porta_leitor, caracter_estab, inicio_string, fim_string)"
        " values (88, 1, 'DUAS', 'COM5', 'COM6', 'S', 2, 3)")));
    TORVA_VERIFY_DB(exec(QStringLiteral(
        "insert into torva_pcp.parametro_balanca_item (id_parametro_balanca_item,"
        " id_parametro_balanca, id_balanca, padrao, comunicacao, ip, ip_porta, porta) values"
        " (881, 88, 1, 1, 'S', NULL, NULL, 'COM7'), (882, 88, 1, 0, 'S', NULL, NULL, 'COM3'),"
        " (883, 88, 1, 0, 'I', '10.0.0.5', 4001, NULL)")));
    const std::vector<ItemBalanca> itens =
        DispositivosEstacao::ItensBalanca(m_db->database(), 1, QStringLiteral("DUAS"));
    QCOMPARE(int(itens.size()), 3);
    // Keyed by item id so the checks do not depend on the order of the list.
    QMap<int, QPair<QString, int>> porItem;
    for (const ItemBalanca &it : itens)
        porItem.insert(it.idParametroBalancaItem, {it.porta, it.INDICE});
    QCOMPARE(porItem.value(883), qMakePair(QStringLiteral("10.0.0.5:4001"), 0));
    QCOMPARE(porItem.value(882), qMakePair(QStringLiteral("COM3"), 1));
    QCOMPARE(porItem.value(881), qMakePair(QStringLiteral("COM7"), 2));

    TextosCompartilhados textos;
    DispositivosEstacao d(textos);
    QVERIFY(d.VerificarPerifericos(m_db->database(), 1, QStringLiteral("DUAS")));
    QCOMPARE(d.quantidadeBalancas(), 3);
    QVERIFY(qobject_cast<QTcpSocket *>(d.FListaDeBalanca[0].get()));
    // The default item's INDICE picks the port that is opened.
    QCOMPARE(static_cast<QObject *>(d.ComPortBalanca), d.FListaDeBalanca[2].get());
    d.Fechar();

    // A later start of another station's scales builds its own list.
    QVERIFY(d.VerificarPerifericos(m_db->database(), 1, Estacao));
    // One and not four: the list is built anew, with nothing left of the three scales before it.
    QCOMPARE(d.quantidadeBalancas(), 1);
    QVERIFY(d.ComPortBalanca);
    QCOMPARE(static_cast<QObject *>(d.ComPortBalanca), d.FListaDeBalanca[0].get());
    d.Fechar();
}

void TestStationCycle::recusasPartida_data()
{
    QTest::addColumn<QString>("estacao");
    QTest::addColumn<QString>("ajuste");
    QTest::addColumn<QString>("mensagem");
    // No rows exist for this station name, so the start has to stop at the missing scales.
    QTest::newRow("no scale items") << "SEM_BALANCA" << QString()
                                    << "ATENÇÃO! Não existem balanças parametrizadas. Por favor "
                                       "verifique.";
    QTest::newRow("no serial port")
        << "DEMO"
        << "update torva_pcp.parametro_balanca set terminal_sem_porta_serial = 1"
           " where estacao = 'DEMO'"
        << "ATENÇÃO! Terminal sem porta serial configurada. Por favor verifique.";
}

void TestStationCycle::recusasPartida()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(QString, estacao);
    QFETCH(QString, ajuste);
    QFETCH(QString, mensagem);
    if (!ajuste.isEmpty())
        TORVA_VERIFY_DB(exec(ajuste));
    // Removes texts shown earlier, so that lastText can only come from this start.
    m_dialogs.clear();
    EstacaoProducao estacaoProducao(m_db->database());
    EstacaoProducao::Selecao s;
    s.idLinha = Linha;
    s.nomeEstacao = estacao;
    s.data = QDate::currentDate();
    // A refused start returns false, leaves no run behind, and gives the same text to the caller
    // and to the dialog.
    QVERIFY(!estacaoProducao.Iniciar(s));
    QVERIFY(!estacaoProducao.rodando());
    QCOMPARE(estacaoProducao.mensagem(), mensagem);
    QCOMPARE(m_dialogs.lastText(), mensagem);
    // Clears the flag again so that the demo station can start afterwards.
    if (!ajuste.isEmpty())
        TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.parametro_balanca"
                                            " set terminal_sem_porta_serial = 0")));
}

// Creates the application object, which the socket tests need for their events, and runs the
// slots. The moc file is included below because the Q_OBJECT class is defined in this source and
// not in a header.
QTEST_MAIN(TestStationCycle)
#include "tst_station_cycle.moc"
