// Label layouts from the database: new-style templates, old-style field lists, the failure
// handling of one label and its reason codes.
#include "LabelsTestBase.h"

#include "labels/ArquivoTemporarioEtiqueta.h"
#include "labels/GeraEtiquetaTesteira.h"
#include "labels/ErroEtiqueta.h"
#include "labels/ImpressoraAtual.h"
#include "labels/LayoutAntigo.h"
#include "labels/ParametrosEtiqueta.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "devices/PortNameMap.h"
#include "host/serverobjects/SchemaInstaller.h"

#include "FakeDialogService.h"
#include "TestDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes all three templates, one per printer resolution, so a test can tell from the printed text
// which was chosen. novo = 0 makes the row an old-style layout, and ativo = 0 an inactive one. The
// description, such as "Layout 31", returns in the error texts that failures() compares.
void Layout(int id, const QString &sql, const QString &t203, const QString &t300 = {},
            const QString &t600 = {}, int novo = 1, const QVariant &ativo = 1)
{
    Exec("DELETE FROM torva_ven.layout_exp WHERE id_layout_exp = :id", {{"id", id}});
    Exec("INSERT INTO torva_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout,"
         " layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi)"
         " VALUES (:id, :descricao, :sql, :ativo, :novo, :t203, :t300, :t600)",
         {{"id", id}, {"descricao", QString("Layout %1").arg(id)}, {"sql", sql},
          {"ativo", ativo}, {"novo", novo}, {"t203", t203}, {"t300", t300}, {"t600", t600}});
}

// An old-style layout: records of fields (tipo, formato, tamanho, conteudo, elimina).
struct CampoTeste
{
    // T is fixed text, V the column named in conteudo, and U a column whose value is decoded from
    // hexadecimal UTF-16 text.
    QString tipo;
    QString formato;
    // Width the field is padded to; it counts only with fixo = 1 and elimina = 0.
    int tamanho = 0;
    QString conteudo;
    // 1 trims the value, and in a record with fixo = 1 takes the place of the padding.
    int elimina = 0;
};
struct RegistroTeste
{
    int fixo = 0;
    QList<CampoTeste> campos;
};

// Stores an old-style layout from scratch. The ids are built from the parents' ids, so they need
// no sequence: layout 20, record 2, field 3 gives record id 2002 and field id 200203. They stay
// unique as long as a layout has fewer than 100 records and a record fewer than 100 fields.
void LayoutAntigoTeste(int id, const QString &sql, const QList<RegistroTeste> &registros,
                       const QVariant &ativo = 1)
{
    Layout(id, sql, {}, {}, {}, 0, ativo);
    // The fields go first, because they are found through the records that the next statement
    // deletes.
    Exec("DELETE FROM torva_ven.layout_exp_campo WHERE id_layout_exp_registro IN (SELECT"
         " id_layout_exp_registro FROM torva_ven.layout_exp_registro WHERE id_layout_exp = :id)",
         {{"id", id}});
    Exec("DELETE FROM torva_ven.layout_exp_registro WHERE id_layout_exp = :id", {{"id", id}});
    int ordem = 0;
    for (const RegistroTeste &r : registros) {
        // Counted from 1 in list order, and this number later names the columns of the record: X1,
        // X2.
        ++ordem;
        const int idReg = id * 100 + ordem;
        Exec("INSERT INTO torva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp,"
             " ordem, fixo) VALUES (:r, :id, :ordem, :fixo)",
             {{"r", idReg}, {"id", id}, {"ordem", ordem}, {"fixo", r.fixo}});
        int ordemCampo = 0;
        for (const CampoTeste &c : r.campos) {
            ++ordemCampo;
            Exec("INSERT INTO torva_ven.layout_exp_campo (id_layout_exp_campo,"
                 " id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo,"
                 " elimina_espaco_vazio) VALUES (:c, :r, :o, :tipo, :formato, :tamanho,"
                 " :conteudo, :elimina)",
                 {{"c", idReg * 100 + ordemCampo}, {"r", idReg}, {"o", ordemCampo},
                  {"tipo", c.tipo}, {"formato", c.formato}, {"tamanho", c.tamanho},
                  {"conteudo", c.conteudo}, {"elimina", c.elimina}});
        }
    }
}

const QString kSqlCaixa = QStringLiteral("SELECT CAST(:NUMERO_CAIXA AS VARCHAR(30)) AS caixa");

} // namespace

class TestLabelsLayouts : public LabelsTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void newLayoutRendersEveryRow_data();
    void newLayoutRendersEveryRow();
    void newLayoutErrors_data();
    void newLayoutErrors();
    void parameterNotForeseenPrintsNothing();
    void parameterValueOfWrongType();
    void stationResolutionChoosesTheTemplate_data();
    void stationResolutionChoosesTheTemplate();
    void layoutUseIsRecordedPerLabel();
    void valuesReachTheStatementOnlyAsParameters();

    void fieldExpressions_data();
    void fieldExpressions();
    void fieldOfAnotherTypeGivesNothing();
    void oldLayoutGroupsRecordsIntoLinesOnThePort();
    void oldLayoutDirectModeDecodesUnicodeColumns();
    void oldLayoutSpooledFileReachesTheQueueAsWritten();

    void demoLayoutsPrint();
    void failures_data();
    void failures();
    void noFreeFileNameIsABuildError();
    void reasonReachesTheCancelledPrintRecord();
    void secondaryLayoutZeroAfterTruncationPrintsNothing();

private:
    TEtiqueta Job(double idLayout) const;
    // Prints through the parameter list alone, without a job or its failure handling, so an
    // ErroEtiqueta reaches the test.
    QByteArray Imprimir(TParametrosEtiquetaList &lista, double id, const QString &resolucao = "1");

};

void TestLabelsLayouts::initTestCase()
{
    setUpCase("labels_layouts");
}

void TestLabelsLayouts::cleanupTestCase()
{
    tearDownCase();
}

void TestLabelsLayouts::init()
{
    if (!m_db)
        QSKIP("no database");
    QVERIFY(openPort());
}

void TestLabelsLayouts::cleanup()
{
    closePort();
}

TEtiqueta TestLabelsLayouts::Job(double idLayout) const
{
    TEtiqueta e;
    e.imprimeTesteira = true;
    e.qtdEtiquetas = 1;
    e.numeroCaixa = "C1";
    e.portaImpressora = "COM5";
    e.idLayoutImpressao = idLayout;
    e.nomeTerminal = kTerminal;
    return e;
}

QByteArray TestLabelsLayouts::Imprimir(TParametrosEtiquetaList &lista, double id,
                                       const QString &resolucao)
{
    lista.ImprimirLayoutEtiqueta("COM5", {}, id, resolucao);
    // This is all that arrived since openPort(), not just the last label, so a test that prints
    // twice has to cut off the earlier bytes.
    return m_pty->aguardarSilencio(100);
}

void TestLabelsLayouts::newLayoutRendersEveryRow_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<QByteArray>("esperado");

    QTest::newRow("one row") << kSqlCaixa << "^XA<<CAIXA>>^XZ" << QByteArray("^XAC1^XZ\r\n");
    QTest::newRow("two rows, two labels")
        << "SELECT v AS valor FROM (SELECT 'a' AS v UNION ALL SELECT 'b' AS v) t ORDER BY v"
        << "[<<VALOR>>]" << QByteArray("[a]\r\n[b]\r\n");
    // The alias is known as PESO, and the forms looked for are <<PESO>> and <<Peso>>, so the
    // all-lower-case one is printed as it stands.
    QTest::newRow("lower-case placeholder stays")
        << "SELECT 'x' AS PESO" << "<<peso>>" << QByteArray("<<peso>>\r\n");
    QTest::newRow("upper and mixed case both replaced")
        << "SELECT 'x' AS PESO" << "<<PESO>><<Peso>>" << QByteArray("xx\r\n");
    // An unquoted alias may come back from the database folded to another case, so it is treated
    // as upper case however it was typed.
    QTest::newRow("unquoted mixed-case alias read in upper case")
        << "SELECT 'x' AS Peso" << "<<PESO>>" << QByteArray("x\r\n");
    QTest::newRow("quoted mixed-case alias keeps its case")
        << "SELECT 'x' AS \"Peso\"" << "<<PESO>>|<<Peso>>" << QByteArray("x|x\r\n");
    QTest::newRow("quoted mixed-case alias is not upper case")
        << "SELECT 'x' AS \"Peso\"" << "<<PESO>>" << QByteArray("<<PESO>>\r\n");
    // A quoted alias keeps its spelling, so here, unlike with the unquoted PESO above, the
    // lower-case placeholder matches.
    QTest::newRow("quoted lower-case alias keeps its case")
        << "SELECT 'x' AS \"peso\"" << "<<peso>>" << QByteArray("x\r\n");
    // Columns are replaced one after the other in the already changed text: <<A>> becomes <<B>>,
    // and column b then turns that into y.
    QTest::newRow("value holding a later placeholder")
        << "SELECT '<<B>>' AS a, 'y' AS b" << "<<A>>" << QByteArray("y\r\n");
    // The value is read as hexadecimal UTF-16 with the low byte first: 4100 is A and 4200 is B.
    QTest::newRow("unicode placeholder")
        << "SELECT '41004200' AS nome" << "<<UNICODE NOME>>" << QByteArray("AB\r\n");
    // No label is made for an empty result, not even a line end, and the call does not raise an
    // error.
    QTest::newRow("no rows prints nothing")
        << "SELECT 'x' AS a WHERE 1 = 0" << "<<A>>" << QByteArray();
}

void TestLabelsLayouts::newLayoutRendersEveryRow()
{
    QFETCH(QString, sql);
    QFETCH(QString, modelo);
    QFETCH(QByteArray, esperado);
    TORVA_VERIFY_DB(Layout(10, sql, modelo));
    TParametrosEtiquetaList lista;
    lista.Add("numero_caixa", "C1", TipoDado::String); // matched without regard to case
    QByteArray saida;
    TORVA_VERIFY_DB(saida = Imprimir(lista, 10));
    QCOMPARE(saida, esperado);
}

void TestLabelsLayouts::newLayoutErrors_data()
{
    QTest::addColumn<double>("id");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("modelos");
    QTest::addColumn<QString>("resolucao");
    QTest::addColumn<QString>("mensagem");

    const QStringList todos{"A", "B", "C"};
    QTest::newRow("missing layout") << 999.0 << kSqlCaixa << todos << "1"
                                    << QString::fromUtf8("Layout Etiqueta (999) não localizado. "
                                                         "Por favor verifique.");
    // The id is a double and is shown without padding zeros; a whole one such as 11.0 appears as
    // 11.
    QTest::newRow("fractional id, shortest form")
        << 7.5 << kSqlCaixa << todos << "1"
        << QString::fromUtf8("Layout Etiqueta (7.5) não localizado. Por favor verifique.");
    QTest::newRow("empty statement") << 11.0 << "  " << todos << "1"
                                     << QString::fromUtf8("O campo Comando SQL do Layout Etiqueta "
                                                          "(11) está vazio. Por favor verifique.");
    QTest::newRow("empty 203") << 11.0 << kSqlCaixa << QStringList{" ", "B", "C"} << "1"
                               << QString::fromUtf8("O campo Código ZPL 203 dpi do Layout "
                                                    "Etiqueta (11) está vazio. Por favor "
                                                    "verifique.");
    // The other templates are filled, so the error shows that no other resolution steps in for the
    // missing one.
    QTest::newRow("empty 300") << 11.0 << kSqlCaixa << QStringList{"A", "", "C"} << "2"
                               << QString::fromUtf8("O campo Código ZPL 300 dpi do Layout "
                                                    "Etiqueta (11) está vazio. Por favor "
                                                    "verifique.");
    QTest::newRow("empty 600") << 11.0 << kSqlCaixa << QStringList{"A", "B", ""} << "3"
                               << QString::fromUtf8("O campo Código ZPL 600 dpi do Layout "
                                                    "Etiqueta (11) está vazio. Por favor "
                                                    "verifique.");
}

void TestLabelsLayouts::newLayoutErrors()
{
    QFETCH(double, id);
    QFETCH(QString, sql);
    QFETCH(QStringList, modelos);
    QFETCH(QString, resolucao);
    QFETCH(QString, mensagem);
    TORVA_VERIFY_DB(Layout(11, sql, modelos[0], modelos[1], modelos[2]));
    TParametrosEtiquetaList lista;
    lista.Add("NUMERO_CAIXA", "C1", TipoDado::String);
    try {
        lista.ImprimirLayoutEtiqueta("COM5", {}, id, resolucao);
        QFAIL("no error");
    } catch (const ErroEtiqueta &e) {
        QCOMPARE(e.mensagem(), mensagem);
    }
    QCOMPARE(m_pty->aguardarSilencio(50), QByteArray());
}

void TestLabelsLayouts::parameterNotForeseenPrintsNothing()
{
    // The template uses only column a, yet the label fails: a parameter of the statement needs an
    // entry in the list, whether or not its column is printed.
    TORVA_VERIFY_DB(Layout(12, "SELECT CAST(:NUMERO_CAIXA AS VARCHAR(9)) AS a,"
                               " CAST(:OUTRO AS VARCHAR(9)) AS b", "<<A>>"));
    TParametrosEtiquetaList lista;
    lista.Add("NUMERO_CAIXA", "C1", TipoDado::String);
    try {
        lista.ImprimirLayoutEtiqueta("COM5", {}, 12, "1");
        QFAIL("no error");
    } catch (const ErroEtiqueta &e) {
        QCOMPARE(e.mensagem(), QString::fromUtf8("Parâmetro (OUTRO) informado no SQL do Layout "
                                                 "de Etiqueta (12) não previsto na Rotina de "
                                                 "Impressão"));
    }
    QCOMPARE(m_pty->aguardarSilencio(50), QByteArray());
}

void TestLabelsLayouts::parameterValueOfWrongType()
{
    TORVA_VERIFY_DB(Layout(13, "SELECT CAST(:PESO AS VARCHAR(9)) AS a", "<<A>>"));
    TParametrosEtiquetaList lista;
    // abc cannot be turned into a number for a Float parameter; the message names the type by its
    // number, 6.
    lista.Add("PESO", "abc", TipoDado::Float);
    try {
        lista.ImprimirLayoutEtiqueta("COM5", {}, 13, "1");
        QFAIL("no error");
    } catch (const ErroEtiqueta &e) {
        QCOMPARE(e.mensagem(), QString::fromUtf8("Atenção Problemas no parâmetro PESO com valor "
                                                 "abc e tipo de dados 6"));
    }
}

void TestLabelsLayouts::stationResolutionChoosesTheTemplate_data()
{
    QTest::addColumn<QVariant>("resolucao");
    QTest::addColumn<QByteArray>("esperado");
    QTest::newRow("300 dpi") << QVariant("2") << QByteArray("T300 C1\r\n");
    QTest::newRow("600 dpi") << QVariant("3") << QByteArray("T600 C1\r\n");
    // A null or unknown code is not an error: the call still returns true, which the test checks
    // in every row, and simply sends nothing.
    QTest::newRow("null: no template, nothing sent") << QVariant() << QByteArray();
    QTest::newRow("unknown code: nothing sent") << QVariant("9") << QByteArray();
}

void TestLabelsLayouts::stationResolutionChoosesTheTemplate()
{
    QFETCH(QVariant, resolucao);
    QFETCH(QByteArray, esperado);
    TORVA_VERIFY_DB(Exec("DELETE FROM torva_pcp.parametro_balanca"));
    // An invalid QVariant carries no type, so a missing code is bound as a null of type QString.
    TORVA_VERIFY_DB(
        Exec("INSERT INTO torva_pcp.parametro_balanca (id_parametro_balanca,"
             " codigo_empresa, estacao, resolucao_impressora_zebra)"
             " VALUES (1, 0, :estacao, :resolucao)",
             {{"estacao", kTerminal},
              {"resolucao",
               resolucao.isValid() ? resolucao : QVariant(QMetaType(QMetaType::QString))}}));
    TORVA_VERIFY_DB(Layout(14, kSqlCaixa, "T203 <<CAIXA>>", "T300 <<CAIXA>>", "T600 <<CAIXA>>"));
    TParametrosEtiquetaList lista;
    lista.Add("NUMERO_CAIXA", "C1", TipoDado::String);
    bool ok = false;
    // The resolution is left empty here so that it comes from the station's row, unlike in
    // Imprimir, which passes 1.
    TORVA_VERIFY_DB(ok = lista.ImprimirLayoutEtiqueta("COM5", {}, 14, {}));
    QVERIFY(ok);
    QCOMPARE(m_pty->aguardarSilencio(100), esperado);
}

void TestLabelsLayouts::layoutUseIsRecordedPerLabel()
{
    TORVA_VERIFY_DB(Layout(15, kSqlCaixa, "<<CAIXA>>"));
    TParametrosEtiquetaList lista;
    lista.Add("NUMERO_CAIXA", "C1", TipoDado::String);
    TORVA_VERIFY_DB(Imprimir(lista, 15));
    QVariant usado;
    // Layout() does not set data_utilizacao when it stores the row, so the print has to fill it
    // in.
    TORVA_VERIFY_DB(usado = Valor("SELECT data_utilizacao FROM torva_ven.layout_exp"
                                  " WHERE id_layout_exp = 15"));
    QVERIFY(!usado.isNull());
}

void TestLabelsLayouts::valuesReachTheStatementOnlyAsParameters()
{
    TORVA_VERIFY_DB(Layout(16, kSqlCaixa, "<<CAIXA>>"));
    TParametrosEtiquetaList lista;
    // Pasted into the statement, the first quote would end the text literal and change the query.
    // Bound as a parameter, the value is just data and comes back on the label character by
    // character.
    const QString malicioso = "1' OR '1'='1";
    lista.Add("NUMERO_CAIXA", malicioso, TipoDado::String);
    QByteArray saida;
    TORVA_VERIFY_DB(saida = Imprimir(lista, 16));
    QCOMPARE(saida, malicioso.toUtf8() + "\r\n");
}

void TestLabelsLayouts::fieldExpressions_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("fixo");
    QTest::addColumn<int>("elimina");
    QTest::addColumn<QString>("conteudo");
    QTest::addColumn<QString>("esperado");

    // In SQL a quote inside a literal is doubled, so the database reads
    // NLS_NUMERIC_CHARACTERS=',.' here.
    const QString nls = "'NLS_NUMERIC_CHARACTERS='',.'''";
    // X3 comes from ordemRegistro = 3 and the width 10 from tamanho, both set in
    // fieldExpressions(). The leading space belongs to the expected text, because the expressions
    // are compared character by character; plain literal text, two rows below, has none.
    QTest::newRow("text fixed") << "T" << 1 << 0 << "AB" << " RPAD('AB', 10) AS X3";
    // Trimming wins over the fixed width: with both set there is no RPAD.
    QTest::newRow("text fixed trimmed") << "T" << 1 << 1 << "AB" << " TRIM('AB') AS X3";
    QTest::newRow("text variable") << "T" << 0 << 0 << "AB" << "'AB' AS X3";
    QTest::newRow("text variable trimmed") << "T" << 0 << 1 << "AB" << " TRIM('AB') AS X3";
    // The quote is doubled so that the literal does not end after O.
    QTest::newRow("text with quote") << "T" << 0 << 0 << "O'Brien" << "'O''Brien' AS X3";
    // TO_CHAR may put a space for the sign in front, so the number is trimmed before it is padded;
    // otherwise that space would use up one of the 10 places. PESO becomes the quoted lower-case
    // name "peso".
    QTest::newRow("number fixed") << "V" << 1 << 0 << "PESO"
                                  << " RPAD(TRIM(TO_CHAR(\"peso\", '990.00', " + nls
                                         + ")), 10) AS X3";
    QTest::newRow("number fixed trimmed") << "V" << 1 << 1 << "PESO"
                                          << " TRIM(TO_CHAR(\"peso\", '990.00', " + nls
                                                 + ")) AS X3";
    QTest::newRow("number variable") << "V" << 0 << 0 << "peso"
                                     << " TO_CHAR(\"peso\", '990.00', " + nls + ") AS X3";
    QTest::newRow("number variable trimmed") << "V" << 0 << 1 << "PESO"
                                             << " TRIM( TO_CHAR(\"peso\", '990.00', " + nls
                                                    + ")) AS X3";
    QTest::newRow("column fixed") << "V" << 1 << 0 << "NOME" << " RPAD(\"nome\", 10) AS X3";
    QTest::newRow("column trimmed") << "V" << 0 << 1 << "NOME" << " TRIM(\"nome\") AS X3";
    QTest::newRow("column variable") << "V" << 0 << 0 << "NOME" << " \"nome\" AS X3";
    // The suffix UNICODE in the alias marks the column as one whose value has to be decoded; the
    // column expression itself is the same as for V.
    QTest::newRow("unicode column") << "U" << 0 << 0 << "NOME" << " \"nome\" AS X3UNICODE";
}

void TestLabelsLayouts::fieldExpressions()
{
    QFETCH(QString, tipo);
    QFETCH(int, fixo);
    QFETCH(int, elimina);
    QFETCH(QString, conteudo);
    QFETCH(QString, esperado);
    Query dados;
    dados.setSql("SELECT CAST(1.5 AS DOUBLE PRECISION) AS peso, CAST('x' AS VARCHAR(10)) AS nome");
    // The query has to be open first: V chooses TO_CHAR or the plain column by the type of the
    // field in dados.
    TORVA_VERIFY_DB(dados.open());
    CampoLayout campo;
    campo.tipo = tipo;
    campo.fixo = fixo;
    campo.eliminaEspacoVazio = elimina;
    campo.conteudo = conteudo;
    campo.formato = "990.00";
    campo.tamanho = 10;
    campo.ordemRegistro = 3;
    QString expr;
    TORVA_VERIFY_DB(expr = MontarColunaLayout(campo, dados));
    QCOMPARE(expr, esperado);
}

void TestLabelsLayouts::fieldOfAnotherTypeGivesNothing()
{
    Query dados;
    dados.setSql("SELECT CAST(X'0102' AS BLOB) AS b");
    // PostgreSQL has BYTEA in place of BLOB and its own way to write the constant; both statements
    // give the bytes 01 02.
    if (m_db->database().dialect().isPostgreSQL())
        dados.setSql("SELECT CAST('\\x0102' AS BYTEA) AS b");
    TORVA_VERIFY_DB(dados.open());
    CampoLayout campo;
    campo.tipo = "V";
    campo.conteudo = "B";
    campo.ordemRegistro = 1;
    // A binary column is neither number nor text, so the result is an empty expression instead of
    // an error.
    QCOMPARE(MontarColunaLayout(campo, dados), QString());
}

void TestLabelsLayouts::oldLayoutGroupsRecordsIntoLinesOnThePort()
{
    const QString sql = "SELECT CAST(:NUMERO_CAIXA AS VARCHAR(30)) AS caixa,"
                        " CAST(:PESO AS DOUBLE PRECISION) AS peso";
    // Record 1 is fixed: AB is padded to 10 and C1 to 5, which leaves 8 spaces between them, and
    // the 3 after C1 go when the line is trimmed. Record 2 is not fixed: the weight 1.5 with
    // 990.00 gives 1.50 after trimming, so the spaces around it come from the two text fields.
    TORVA_VERIFY_DB(LayoutAntigoTeste(
        20, sql,
        {RegistroTeste{1, {{"T", "", 10, "AB"}, {"V", "", 5, "CAIXA"}}},
         RegistroTeste{0, {{"T", "", 0, "Q'X "}, {"V", "990.00", 0, "PESO", 1},
                           {"T", "", 0, " FIM"}}}}));
    TEtiqueta job = Job(20);
    job.pesoLiquido = 1.5;
    // The object is used directly on the test's thread, without CriarEtq, so its result and
    // reasons can be read right after the call.
    TGeraEtiquetaTesteira gerador(job, false);
    bool ok = false;
    TORVA_VERIFY_DB(ok = gerador.ProcessarImpressaoEtiqueta(false));
    QVERIFY2(ok, qPrintable(m_dialogs.texts().join(" | ")));
    // Record 1 (X1, X1_1) and record 2 (X2, X2_1, X2_2): two lines, each trimmed, then the
    // port gets them joined with one line end.
    QCOMPARE(m_pty->aguardarSilencio(100), QByteArray("AB        C1Q'X 1.50 FIM\r\n"));
    QVERIFY(m_dialogs.texts().isEmpty());
    QVERIFY(gerador.motivosCancelamento.isEmpty());
    // The label goes through a temporary file, which has to be gone once the port has received it.
    QVERIFY(QDir(PastaArquivosEtiqueta()).entryList(QDir::Files).isEmpty());
}

void TestLabelsLayouts::oldLayoutDirectModeDecodesUnicodeColumns()
{
    // One U field is enough to switch the whole label to direct sending, which Impressaodll shows.
    // 41004200 is decoded to AB after ^XA, and the second record follows without a line end
    // between them.
    TORVA_VERIFY_DB(LayoutAntigoTeste(
        21, "SELECT '41004200' AS nome, CAST(:NUMERO_CAIXA AS VARCHAR(30)) AS caixa",
        {RegistroTeste{0, {{"T", "", 0, "^XA"}, {"U", "", 0, "NOME"}}},
         RegistroTeste{0, {{"V", "", 0, "CAIXA"}}}}));
    TGeraEtiquetaTesteira gerador(Job(21), false);
    bool ok = false;
    TORVA_VERIFY_DB(ok = gerador.ProcessarImpressaoEtiqueta(false));
    QVERIFY(ok);
    QVERIFY(gerador.Impressaodll);
    QCOMPARE(m_pty->aguardarSilencio(100), QByteArray("^XAABC1\r\n"));
}

void TestLabelsLayouts::oldLayoutSpooledFileReachesTheQueueAsWritten()
{
    // A developer without the print service gets a skip, while a CI run fails, so the test cannot
    // drop out there unnoticed.
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL("CUPS_SERVER is not set: the test CUPS daemon did not start");
        QSKIP("CUPS_SERVER is not set (tools/cups/cupsd-test.sh start)");
    }
    TORVA_VERIFY_DB(LayoutAntigoTeste(
        22, kSqlCaixa,
        {RegistroTeste{0, {{"T", "", 0, "^XA"}}}, RegistroTeste{0, {{"V", "", 0, "CAIXA"}}},
         RegistroTeste{0, {{"T", "", 0, "^XZ"}}}}));
    const QString saida = qEnvironmentVariable("TORVA_CUPS_OUT") + "/zebra.prn";
    auto ler = [&]() {
        QFile f(saida);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The queue's output file may hold earlier prints; only what comes after this size belongs to
    // the job.
    const qsizetype antes = ler().size();
    ImpressoraAtual::definir("ZEBRA_TESTE");
    TEtiqueta job = Job(22);
    job.usaSpoolImpressora = true;
    TGeraEtiquetaTesteira gerador(job, false);
    bool ok = false;
    TORVA_VERIFY_DB(ok = gerador.ProcessarImpressaoEtiqueta(false));
    // Reset before the checks, because a failing one returns and would leave the printer set for
    // the tests that follow.
    ImpressoraAtual::definir(QString());
    QVERIFY2(ok, qPrintable(m_dialogs.texts().join(" | ")));
    // On the queue each record keeps its own line end, 5 + 4 + 5 = 14 bytes, where the port would
    // get the three joined into one line.
    const QByteArray esperado("^XA\r\nC1\r\n^XZ\r\n");
    QElapsedTimer relogio;
    relogio.start();
    // The queue works on its own after the call returned, so the file is polled for up to 15
    // seconds.
    while (ler().size() < antes + esperado.size() && relogio.elapsed() < 15000)
        QTest::qWait(50);
    QCOMPARE(ler().mid(antes), esperado);
}

void TestLabelsLayouts::demoLayoutsPrint()
{
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
    QVariant produto, codigo, descricao, linha;
    // Product and production line are looked up, so the test does not depend on the ids in the
    // demo data.
    TORVA_VERIFY_DB(produto = Valor("SELECT MIN(sequencial_produto) FROM torva_ven.produto"));
    TORVA_VERIFY_DB(codigo = Valor("SELECT codigo_produto FROM torva_ven.produto"
                                   " WHERE sequencial_produto = :p",
                                   {{"p", produto}}));
    TORVA_VERIFY_DB(descricao = Valor("SELECT descricao FROM torva_ven.produto"
                                      " WHERE sequencial_produto = :p",
                                      {{"p", produto}}));
    TORVA_VERIFY_DB(linha = Valor("SELECT MIN(id_linha_producao) FROM torva_pcp.linha_producao"));
    TORVA_VERIFY_DB(Exec("DELETE FROM torva_pcp.lote_entrada WHERE numero_caixa = 'DEMO1'"));
    TORVA_VERIFY_DB(Exec("INSERT INTO torva_pcp.lote_entrada (id_lote_entrada, numero_caixa,"
                         " sequencial_produto, id_linha_producao, peso, quantidade,"
                         " data_producao, data_validade) VALUES (7001, 'DEMO1', :p, :l, 12.5,"
                         " 3, :d, :d)",
                         {{"p", produto},
                          {"l", linha},
                          {"d", QDateTime(QDate(2026, 12, 15), QTime(8, 30))}}));
    TEtiqueta job = Job(1);
    job.numeroCaixa = "DEMO1";
    job.codigoProduto = codigo.toString();
    job.idLinhaProducao = linha.toDouble();
    TGeraEtiquetaTesteira novo(job, false);
    bool ok = false;
    TORVA_VERIFY_DB(ok = novo.ProcessarImpressaoEtiqueta(false));
    QVERIFY2(ok, qPrintable(m_dialogs.texts().join(" | ")));
    const QString etiqueta = QString::fromUtf8(m_pty->aguardarSilencio(100));
    QVERIFY2(etiqueta.startsWith("^XA") && etiqueta.endsWith("^XZ\r\n"), qPrintable(etiqueta));
    QVERIFY2(etiqueta.contains("DEMO1") && !etiqueta.contains("<<"), qPrintable(etiqueta));

    job.idLayoutImpressao = 4;
    // recebido() still holds the first label, so its size is where the second begins.
    const qsizetype antes = m_pty->recebido().size();
    TGeraEtiquetaTesteira antigo(job, false);
    TORVA_VERIFY_DB(ok = antigo.ProcessarImpressaoEtiqueta(false));
    QVERIFY2(ok, qPrintable(m_dialogs.texts().join(" | ")));
    // 12.5 is printed with three decimals and a comma, the date as day, month and year, and the
    // records are joined without line ends.
    const QString esperado = "CAIXA:  DEMO1" + descricao.toString().trimmed()
                             + "PESO LIQ: 12,500 KG15/12/2026\r\n";
    QCOMPARE(QString::fromUtf8(m_pty->aguardarSilencio(100).mid(antes)), esperado);
}

void TestLabelsLayouts::failures_data()
{
    QTest::addColumn<int>("caso");
    QTest::addColumn<QStringList>("mensagens"); // prefixes, in order
    QTest::addColumn<QString>("motivo");        // prefix of the reason, empty = none
    QTest::addColumn<bool>("abandona");

    // 31 is the layout id and "Layout 31" the description stored by Layout(); the text of the
    // underlying error follows after the blank line.
    const QString build = QString::fromUtf8("Erro ao Imprimir Etiqueta. Verifique Lay-Out de "
                                            "Impressão !\n31 - Layout 31!\n\n");
    // Without the layout row no label of the job can work, so this is the one case with abandona =
    // true.
    QTest::newRow("layout row missing")
        << 0 << QStringList{QString::fromUtf8("Verifique a existência do Layout Informado(39)!")}
        << QString() << true;
    // Two dialogs: the inactive layout is reported first, and the same text then appears again
    // inside the build error, with reason 03.
    QTest::newRow("old layout inactive")
        << 1
        << QStringList{QString::fromUtf8("O Layout Informado(31) encontra-se inativo! Por favor, "
                                         "verifique!"),
                       build + QString::fromUtf8("O Layout Informado(31) encontra-se inativo!")}
        << "03-Erro ao Imprimir Etiqueta." << false;
    // The dialog breaks the line with \n and the stored reason with \r; otherwise the text is the
    // same after the code 02-.
    QTest::newRow("label statement without rows")
        << 2
        << QStringList{QString::fromUtf8("Etiqueta não impressa, faça a pesagem novamente.Layout "
                                         "(31) ! Parametros: NUMERO_CAIXA = C1\nTotal "
                                         "parametros: 1")}
        << QString::fromUtf8("02-Etiqueta não impressa, faça a pesagem novamente.Layout (31) "
                             "! Parametros: NUMERO_CAIXA = C1\rTotal parametros: 1")
        << false;
    QTest::newRow("other build error") << 3 << QStringList{build} << "03-Erro ao Imprimir"
                                       << false;
    // The label itself could be built, so the reason is 04 for the delivery and not 03.
    QTest::newRow("file delivery fails")
        << 4 << QStringList{"Problemas ao abrir a porta COM8 da impressora !"}
        << QString::fromUtf8("04-Falha na impressão") << false;
    // Nothing is shown and no reason is kept; the false result is the only sign of the failure.
    QTest::newRow("direct sending fails") << 5 << QStringList{} << QString() << false;
    QTest::newRow("new layout rendering raises")
        << 6
        << QStringList{QString::fromUtf8("O campo Comando SQL do Layout Etiqueta (31) está "
                                         "vazio. Por favor verifique.")}
        << QString() << false;
}

void TestLabelsLayouts::failures()
{
    QFETCH(int, caso);
    QFETCH(QStringList, mensagens);
    QFETCH(QString, motivo);
    QFETCH(bool, abandona);

    TEtiqueta job = Job(31);
    // The folders in this path do not exist, so opening it for writing fails. closePort() removes
    // the override after each row.
    PortNameMap::setOverride("COM8", m_tmp.filePath("sem/pasta/com8"));
    const RegistroTeste simples{0, {{"V", "", 0, "CAIXA"}}};
    switch (caso) {
    case 0:
        job.idLayoutImpressao = 39;
        TORVA_VERIFY_DB(Exec("DELETE FROM torva_ven.layout_exp WHERE id_layout_exp = 39"));
        break;
    case 1:
        TORVA_VERIFY_DB(LayoutAntigoTeste(31, kSqlCaixa, {simples}, 0));
        break;
    case 2:
        TORVA_VERIFY_DB(LayoutAntigoTeste(31, kSqlCaixa + " WHERE 1 = 0", {simples}));
        break;
    case 3:
        TORVA_VERIFY_DB(LayoutAntigoTeste(31, kSqlCaixa, {{0, {{"V", "", 0, "NAO_EXISTE"}}}}));
        break;
    case 4:
        TORVA_VERIFY_DB(LayoutAntigoTeste(31, kSqlCaixa, {simples}));
        job.portaImpressora = "COM8";
        break;
    case 5:
        // The U field forces direct sending, so the fault is met on that path and not on the file
        // path of case 4.
        TORVA_VERIFY_DB(
            LayoutAntigoTeste(31, "SELECT '4100' AS nome", {{0, {{"U", "", 0, "NOME"}}}}));
        job.portaImpressora = "COM8";
        break;
    case 6:
        TORVA_VERIFY_DB(Layout(31, " ", "<<CAIXA>>"));
        break;
    }
    TGeraEtiquetaTesteira gerador(job, false);
    // Starts as true so that the check below cannot pass on the starting value.
    bool ok = true;
    TORVA_VERIFY_DB(ok = gerador.ProcessarImpressaoEtiqueta(false));
    QVERIFY(!ok);
    QVERIFY(!gerador.etiquetaImpressa);
    QCOMPARE(gerador.jobAbandonado(), abandona);
    const QStringList vistos = m_dialogs.texts();
    QCOMPARE(vistos.size(), mensagens.size());
    for (int i = 0; i < mensagens.size(); ++i)
        QVERIFY2(vistos[i].startsWith(mensagens[i]), qPrintable(vistos[i]));
    if (motivo.isEmpty()) {
        QVERIFY(gerador.motivosCancelamento.isEmpty());
    } else {
        QCOMPARE(gerador.motivosCancelamento.size(), 1);
        QVERIFY2(gerador.motivosCancelamento[0].startsWith(motivo),
                 qPrintable(gerador.motivosCancelamento[0]));
    }
    QCOMPARE(m_pty->aguardarSilencio(50), QByteArray());
    QVERIFY(QDir(PastaArquivosEtiqueta()).entryList(QDir::Files).isEmpty());
}

void TestLabelsLayouts::noFreeFileNameIsABuildError()
{
    TORVA_VERIFY_DB(LayoutAntigoTeste(32, kSqlCaixa, {{0, {{"V", "", 0, "CAIXA"}}}}));
    const QString base = PastaArquivosEtiqueta() + "etiqueta_C1";
    QStringList criados{base};
    const QDateTime agora = QDateTime::currentDateTime();
    // Takes the plain name and the names for 11 seconds, from 2 before now to 8 after, 12 files in
    // all. The print is expected to start within that span, so each name it may try is taken.
    for (int s = -2; s <= 8; ++s)
        criados << base + agora.addSecs(s).toString("ddMMyy_hh_mm_ss");
    for (const QString &c : criados) {
        QFile f(c);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    TGeraEtiquetaTesteira gerador(Job(32), false);
    bool ok = true;
    TORVA_VERIFY_DB(ok = gerador.ProcessarImpressaoEtiqueta(false));
    // Removed before the checks: files left here would break the tests that expect the folder to
    // be empty.
    for (const QString &c : criados)
        QFile::remove(c);
    QVERIFY(!ok);
    QCOMPARE(m_dialogs.texts().size(), 1);
    QVERIFY(m_dialogs.texts()[0].startsWith("Erro ao Imprimir Etiqueta."));
    QCOMPARE(gerador.motivosCancelamento.size(), 1);
    QVERIFY(gerador.motivosCancelamento[0].startsWith("03-"));
    QCOMPARE(m_pty->aguardarSilencio(50), QByteArray());
}

void TestLabelsLayouts::reasonReachesTheCancelledPrintRecord()
{
    TORVA_VERIFY_DB(
        LayoutAntigoTeste(33, kSqlCaixa + " WHERE 1 = 0", {{0, {{"V", "", 0, "CAIXA"}}}}));
    TORVA_VERIFY_DB(Exec("DELETE FROM torva_pcp.lote_entrada WHERE id_lote_entrada = 5001"));
    TORVA_VERIFY_DB(Exec("INSERT INTO torva_pcp.lote_entrada (id_lote_entrada, numero_caixa)"
                         " VALUES (5001, 'C1')"));
    TEtiqueta job = Job(33);
    job.geraLoteEntrada = true; // the job created the box record: cancelling removes it
    job.idLoteEntradaGerado = 5001;
    TGeraEtiquetaTesteira gerador(job, false);
    TORVA_VERIFY_DB(gerador.ProcessarImpressaoEtiqueta(false));
    QVariant restantes, motivo;
    TORVA_VERIFY_DB(restantes = Valor("SELECT COUNT(*) FROM torva_pcp.lote_entrada"
                                      " WHERE id_lote_entrada = 5001"));
    QCOMPARE(restantes.toInt(), 0);
    TORVA_VERIFY_DB(motivo = Valor("SELECT motivo FROM torva_pcp.impressao_cancelada"
                                   " WHERE id_lote_entrada = 5001"));
    QVERIFY2(motivo.toString().startsWith(QString::fromUtf8("02-Etiqueta não impressa")),
             qPrintable(motivo.toString()));
}

void TestLabelsLayouts::secondaryLayoutZeroAfterTruncationPrintsNothing()
{
    // true asks for the secondary layout, and 0.7 cut to a whole number is 0, which means there is
    // none. That counts as success; layout 31 is not printed.
    TEtiqueta job = Job(31);
    job.idLayoutImpressaoSecundaria = 0.7;
    TGeraEtiquetaTesteira gerador(job, false);
    QVERIFY(gerador.ProcessarImpressaoEtiqueta(true));
    QVERIFY(m_dialogs.texts().isEmpty());
    QCOMPARE(m_pty->aguardarSilencio(50), QByteArray());
}

QTEST_MAIN(TestLabelsLayouts)
#include "tst_labels_layouts.moc"
