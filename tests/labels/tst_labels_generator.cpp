// The label generator thread: the job's run, box numbers, second copies, the print lock and
// stopping before the first label.
#include "LabelsTestBase.h"

#include "labels/BloqueioImpressao.h"
#include "labels/GeraEtiquetaTesteira.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "devices/PortNameMap.h"
#include "host/serverobjects/SchemaInstaller.h"

#include "FakeDialogService.h"
#include "TestDatabase.h"

#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Replaces the row rather than updating it, so a test may reuse an id with other content. Only
// layout_etiqueta is filled, the template for 203 dpi, and novo_layout = 1 marks the template
// style.
void Layout(int id, const QString &sql, const QString &modelo)
{
    Exec("DELETE FROM torva_ven.layout_exp WHERE id_layout_exp = :id", {{"id", id}});
    Exec("INSERT INTO torva_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout,"
         " layout_etiqueta) VALUES (:id, 'teste', :sql, 1, 1, :modelo)",
         {{"id", id}, {"sql", sql}, {"modelo", modelo}});
}

// Echoes the box number back as column caixa without reading a table, so the template <<CAIXA>>
// prints exactly the number the job carried.
const QString kSqlCaixa = QStringLiteral("SELECT CAST(:NUMERO_CAIXA AS VARCHAR(30)) AS caixa");

// Splits "a\r\nb\r\n" into its labels.
QList<QByteArray> Etiquetas(const QByteArray &bytes)
{
    // The line end after the last label leaves an empty last piece: "a\r\nb\r\n" splits into
    // "a\r", "b\r" and "". Only that one is dropped, so an empty label in the middle still counts,
    // and empty input gives an empty list.
    QList<QByteArray> r = bytes.split('\n');
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    for (QByteArray &e : r)
        if (e.endsWith('\r'))
            e.chop(1);
    return r;
}

} // namespace

class TestLabelsGenerator : public LabelsTestBase
{
    Q_OBJECT

private slots:
    // Qt Test calls these two once per program, and init and cleanup around each test function and
    // each of its data rows, so every run below starts with an empty terminal.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void printsTheBoxLabelAndReportsTheEnd();
    void firstLabelKeepsItsNumberLaterOnesGetNewOnes();
    void exemptBoxIsNeverRenumbered_data();
    void exemptBoxIsNeverRenumbered();
    void zeroLabelsProducesOneAndReportsTheRequest();
    void palletDatasetThatCannotReopenShowsItsMessage();
    void secondCopyIsRecorded();
    void failedMainLayoutUndoesSecondCopyAndSkipsSecondary_data();
    void failedMainLayoutUndoesSecondCopyAndSkipsSecondary();
    void missingLayoutEndsTheRun();
    void stopBeforeTheFirstLabelPrintsNothing();
    void jobsOnOnePortNeverInterleave();
    void spooledJobDoesNotWaitForTheLock();

private:
    TEtiqueta Job(double idLayout, const QString &caixa = "C1") const;
    void PrepararNumeracao();

};

void TestLabelsGenerator::initTestCase()
{
    // m_db is null here, and init() then skips each test instead of failing it.
    if (!setUpCase("labels_generator"))
        return;
    // Layout 1 is the one most tests print with; layouts 2 and 3 are made by the tests that need
    // them.
    TORVA_VERIFY_DB(Layout(1, kSqlCaixa, "<<CAIXA>>"));
}

void TestLabelsGenerator::cleanupTestCase()
{
    tearDownCase();
}

void TestLabelsGenerator::init()
{
    if (!m_db)
        QSKIP("no database");
    QVERIFY(openPort());
}

void TestLabelsGenerator::cleanup()
{
    closePort();
}

TEtiqueta TestLabelsGenerator::Job(double idLayout, const QString &caixa) const
{
    TEtiqueta e;
    e.imprimeTesteira = true;
    e.qtdEtiquetas = 1;
    e.numeroCaixa = caixa;
    e.portaImpressora = "COM5";
    e.idLayoutImpressao = idLayout;
    e.nomeTerminal = kTerminal;
    e.idLinhaProducao = 1;
    return e;
}

void TestLabelsGenerator::PrepararNumeracao()
{
    Exec("DELETE FROM torva_pcp.linha_producao WHERE id_linha_producao = 1");
    Exec("INSERT INTO torva_pcp.linha_producao (id_linha_producao, codigo_empresa,"
         " codigo_fabrica) VALUES (1, 1, '7')");
    Exec("DELETE FROM torva_fis.empresa WHERE codigo_empresa = 1");
    Exec("INSERT INTO torva_fis.empresa (codigo_empresa, razao_social, sif)"
         " VALUES (1, 'EMPRESA', '123')");
    Exec("DELETE FROM torva_pcp.parametro_numero_etiqueta WHERE codigo_empresa = 1");
    Exec("INSERT INTO torva_pcp.parametro_numero_etiqueta (codigo_empresa, formato_numero_caixa,"
         " imprime_empresa) VALUES (1, '000000', 1)");
}

void TestLabelsGenerator::printsTheBoxLabelAndReportsTheEnd()
{
    auto estado = TGeraEtiquetaTesteira::CriarEtq(Job(1), false);
    // The job runs on its own thread, so its flags are read only after this wait says it ended.
    QVERIFY(estado->AguardarTermino(10000));
    QVERIFY(estado->etiquetaImpressa);
    QVERIFY(estado->retornoValidacaoTesteira);
    // Four bytes are C, 1, CR and LF; the wait is needed because the reader thread may collect
    // them after the job has ended.
    QCOMPARE(m_pty->aguardar(4), QByteArray("C1\r\n"));
    QVERIFY(m_dialogs.texts().isEmpty());
}

void TestLabelsGenerator::firstLabelKeepsItsNumberLaterOnesGetNewOnes()
{
    TORVA_VERIFY_DB(PrepararNumeracao());
    TEtiqueta job = Job(1, "777");
    job.qtdEtiquetas = 3;
    auto estado = TGeraEtiquetaTesteira::CriarEtq(job, false);
    QVERIFY(estado->AguardarTermino(10000));
    // Waiting for silence instead of a byte count lets a surplus fourth label show up in the size
    // check.
    const QList<QByteArray> etiquetas = Etiquetas(m_pty->aguardarSilencio());
    QCOMPARE(etiquetas.size(), 3);
    QCOMPARE(etiquetas[0], QByteArray("777"));
    // Six digits as in the format 000000, then 007, the factory code 7 at three digits. The job's
    // own 777 would not match, so a label that was not renumbered fails here.
    const QRegularExpression formato("^\\d{6}007$");
    QVERIFY2(formato.match(QString::fromLatin1(etiquetas[1])).hasMatch(),
             etiquetas[1].constData());
    QVERIFY2(formato.match(QString::fromLatin1(etiquetas[2])).hasMatch(),
             etiquetas[2].constData());
    QVERIFY(etiquetas[1] != etiquetas[2]);
}

void TestLabelsGenerator::exemptBoxIsNeverRenumbered_data()
{
    QTest::addColumn<QString>("caixa");
    // The two spellings show that the exemption ignores case, while the printed text keeps the
    // spelling given.
    QTest::newRow("upper") << "ISENTO";
    QTest::newRow("mixed") << "IsEnTo";
}

void TestLabelsGenerator::exemptBoxIsNeverRenumbered()
{
    QFETCH(QString, caixa);
    TEtiqueta job = Job(1, caixa);
    job.qtdEtiquetas = 2;
    auto estado = TGeraEtiquetaTesteira::CriarEtq(job, false);
    QVERIFY(estado->AguardarTermino(10000));
    const QByteArray esperado = caixa.toLatin1() + "\r\n";
    QCOMPARE(m_pty->aguardarSilencio(), esperado + esperado);
}

void TestLabelsGenerator::zeroLabelsProducesOneAndReportsTheRequest()
{
    QStatusBar barra;
    QProgressBar progresso;
    QStringList textos;
    // Clearing the bar also emits messageChanged, with an empty text, which would spoil the exact
    // list compared below.
    connect(&barra, &QStatusBar::messageChanged, this, [&](const QString &t) {
        if (!t.isEmpty())
            textos << t;
    });
    TEtiqueta job = Job(1);
    job.qtdEtiquetas = 0;
    job.BarraStatus = &barra;
    job.BarraProgressao = &progresso;
    auto estado = TGeraEtiquetaTesteira::CriarEtq(job, false);
    QVERIFY(estado->AguardarTermino(10000));
    QCOMPARE(m_pty->aguardarSilencio(), QByteArray("C1\r\n"));
    // The first text still shows the 0 asked for, the second the count raised to 1, which the
    // progress bar also uses.
    QCOMPARE(textos, (QStringList{"Etiquetas : 1 de 0", "Etiquetas Impressas: 1 de 1"}));
    QCOMPARE(progresso.maximum(), 1);
    QCOMPARE(progresso.value(), 1);
}

void TestLabelsGenerator::palletDatasetThatCannotReopenShowsItsMessage()
{
    // The job receives pointers to these local queries, so they have to outlive it; the wait below
    // ensures that. resumo is never opened here, so isActive() proves that the job opened it.
    Query resumo;
    resumo.setSql("SELECT COUNT(*) AS n FROM torva_ven.layout_exp");
    Query pallet;
    pallet.setSql("SELECT id_pallet FROM torva_pcp.tabela_que_nao_existe");
    TEtiqueta job = Job(1);
    job.Q_Resumo = &resumo;
    job.Q_BuscaPallet = &pallet;
    auto estado = TGeraEtiquetaTesteira::CriarEtq(job, false);
    QVERIFY(estado->AguardarTermino(10000));
    QVERIFY(estado->retornoValidacaoTesteira);
    QVERIFY(resumo.isActive()); // refreshed on the main thread after the label
    QCOMPARE(m_dialogs.texts(),
             QStringList{QString::fromUtf8("Problemas com a impressão da Etiqueta Pallet!")});
    QCOMPARE(m_pty->aguardar(4), QByteArray("C1\r\n"));
}

void TestLabelsGenerator::secondCopyIsRecorded()
{
    TORVA_VERIFY_DB(Exec("DELETE FROM torva_pcp.lote_entrada WHERE id_lote_entrada = 900"));
    TORVA_VERIFY_DB(Exec("DELETE FROM torva_pcp.segunda_via"));
    TORVA_VERIFY_DB(Exec("INSERT INTO torva_pcp.lote_entrada (id_lote_entrada, numero_caixa,"
                         " segunda_via) VALUES (900, 'C900', 0)"));
    TEtiqueta job = Job(1, "C900");
    job.seta2ViaImpressa = true;
    job.idLoteEntrada = 900;
    job.idMotivoSegundaVia = 3;
    auto estado = TGeraEtiquetaTesteira::CriarEtq(job, false);
    QVERIFY(estado->AguardarTermino(10000));
    QVERIFY(estado->retornoValidacaoTesteira);
    QCOMPARE(m_pty->aguardar(6), QByteArray("C900\r\n"));
    QCOMPARE(Valor("SELECT segunda_via FROM torva_pcp.lote_entrada WHERE id_lote_entrada = 900")
                 .toInt(),
             1);
    // Had no row been written for box 900 with reason 3, Valor would give an empty text and the
    // comparison would fail.
    QCOMPARE(Valor("SELECT estacao FROM torva_pcp.segunda_via WHERE id_lote_entrada = 900"
                   " AND id_motivo_segunda_via = 3")
                 .toString(),
             QString(kTerminal));
}

void TestLabelsGenerator::failedMainLayoutUndoesSecondCopyAndSkipsSecondary_data()
{
    // The flag before the job is also the value expected after it: 0 returns to 0 and 1 stays 1,
    // so undoing restores the earlier state instead of clearing the flag.
    QTest::addColumn<int>("flagAntes");
    QTest::newRow("first copy") << 0;
    // A copy printed before this one stays on record.
    QTest::newRow("box printed again before") << 1;
}

void TestLabelsGenerator::failedMainLayoutUndoesSecondCopyAndSkipsSecondary()
{
    QFETCH(int, flagAntes);
    TORVA_VERIFY_DB(Exec("DELETE FROM torva_pcp.lote_entrada WHERE id_lote_entrada = 901"));
    TORVA_VERIFY_DB(Exec(QStringLiteral("INSERT INTO torva_pcp.lote_entrada (id_lote_entrada,"
                                        " numero_caixa, segunda_via) VALUES (901, 'C901', %1)")
                             .arg(flagAntes)));
    TORVA_VERIFY_DB(Layout(2, kSqlCaixa, "")); // empty 203 dpi template: the label fails
    TEtiqueta job = Job(2, "C901");
    job.seta2ViaImpressa = true;
    job.idLoteEntrada = 901;
    job.idMotivoSegundaVia = 3;
    job.idLayoutImpressaoSecundaria = 1; // would print if it were attempted
    auto estado = TGeraEtiquetaTesteira::CriarEtq(job, false);
    QVERIFY(estado->AguardarTermino(10000));
    QVERIFY(!estado->retornoValidacaoTesteira);
    QVERIFY(!estado->etiquetaImpressa);
    // With no bytes at all this wait takes about 1650 ms: 1500 for a first byte, then one quiet
    // spell of 150.
    QCOMPARE(m_pty->aguardarSilencio(), QByteArray());
    QCOMPARE(Valor("SELECT segunda_via FROM torva_pcp.lote_entrada WHERE id_lote_entrada = 901")
                 .toInt(),
             flagAntes);
    QCOMPARE(m_dialogs.texts(),
             QStringList{QString::fromUtf8("O campo Código ZPL 203 dpi do Layout Etiqueta (2) "
                                           "está vazio. Por favor verifique.")});
}

void TestLabelsGenerator::missingLayoutEndsTheRun()
{
    TORVA_VERIFY_DB(Exec("DELETE FROM torva_ven.layout_exp WHERE id_layout_exp = 404"));
    TEtiqueta job = Job(404);
    // Three labels are asked for but one message is expected, so the missing layout has to end the
    // run at the first label.
    job.qtdEtiquetas = 3;
    job.numeroCaixa = "ISENTO";
    auto estado = TGeraEtiquetaTesteira::CriarEtq(job, false);
    QVERIFY(estado->AguardarTermino(10000));
    QCOMPARE(m_dialogs.texts(),
             QStringList{QString::fromUtf8("Verifique a existência do Layout Informado(404)!")});
    QVERIFY(!estado->etiquetaImpressa);
}

void TestLabelsGenerator::stopBeforeTheFirstLabelPrintsNothing()
{
    BloqueioImpressao().Enter(); // keeps the job waiting before its first label
    auto estado = TGeraEtiquetaTesteira::CriarEtq(Job(1), false);
    estado->SolicitarParada();
    // A false result within 200 ms shows the job is still held at the lock, so the stop request
    // came before any label.
    QVERIFY(!estado->AguardarTermino(200));
    BloqueioImpressao().Leave();
    QVERIFY(estado->AguardarTermino(10000));
    QVERIFY(estado->processoTerminado);
    QVERIFY(!estado->etiquetaImpressa);
    QCOMPARE(m_pty->aguardarSilencio(), QByteArray());
}

void TestLabelsGenerator::jobsOnOnePortNeverInterleave()
{
    // Labels far larger than the terminal's buffer, so an unlocked writer would be cut in.
    const int tamanho = 20000;
    TORVA_VERIFY_DB(Layout(3, "SELECT CAST(:CODIGO_PRODUTO AS VARCHAR(30000)) AS conteudo",
                           "<<CONTEUDO>>"));
    QList<std::shared_ptr<TEstadoGeracao>> estados;
    const QString letras = "ABCDEF";
    for (const QChar letra : letras) {
        TEtiqueta job = Job(3, "ISENTO");
        job.qtdEtiquetas = 2;
        job.codigoProduto = QString(tamanho, letra);
        estados << TGeraEtiquetaTesteira::CriarEtq(job, false);
    }
    for (const auto &estado : estados)
        QVERIFY(estado->AguardarTermino(30000));
    // 6 jobs of 2 labels, each 20000 letters plus CR and LF: 12 * 20002 = 240024 bytes.
    const QByteArray tudo = m_pty->aguardar(letras.size() * 2 * (tamanho + 2), 10000);
    const QList<QByteArray> etiquetas = Etiquetas(tudo);
    QCOMPARE(etiquetas.size(), letras.size() * 2);
    QString vistas;
    for (int i = 0; i < etiquetas.size(); i += 2) {
        const QByteArray &e = etiquetas[i];
        QCOMPARE(e.size(), tamanho);
        // Every byte has to equal the first one, so a single letter of another job inside the
        // label fails.
        QCOMPARE(e, QByteArray(tamanho, e.at(0)));
        QCOMPARE(etiquetas[i + 1], e); // both labels of a job come together
        vistas += QChar::fromLatin1(e.at(0));
    }
    // Which job gets the lock first is not fixed, so the letters are sorted before they are
    // compared with ABCDEF; a job printed twice or not at all would still differ.
    std::sort(vistas.begin(), vistas.end());
    QCOMPARE(vistas, letras);
}

void TestLabelsGenerator::spooledJobDoesNotWaitForTheLock()
{
    BloqueioImpressao().Enter();
    TEtiqueta direto = Job(1, "D1");
    auto estadoDireto = TGeraEtiquetaTesteira::CriarEtq(direto, false);
    TEtiqueta spool = Job(1, "S1");
    spool.usaSpoolImpressora = true;
    auto estadoSpool = TGeraEtiquetaTesteira::CriarEtq(spool, false);
    // Both results are stored first and checked after Leave(), since a failing QVERIFY returns at
    // once and would keep the lock held.
    const bool spoolTerminou = estadoSpool->AguardarTermino(10000);
    const bool diretoEsperava = !estadoDireto->processoTerminado;
    BloqueioImpressao().Leave();
    QVERIFY(spoolTerminou);
    QVERIFY(diretoEsperava);
    QVERIFY(estadoDireto->AguardarTermino(10000));
    // S1 comes first although its job was created second, because D1 could print only after
    // Leave().
    QCOMPARE(m_pty->aguardarSilencio(), QByteArray("S1\r\nD1\r\n"));
}

QTEST_MAIN(TestLabelsGenerator)
#include "tst_labels_generator.moc"
