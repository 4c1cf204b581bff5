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
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

namespace {

const int Linha = 905;
const QString Estacao = QStringLiteral("DEMO");

struct SaidaGravada : SaidaEstacao
{
    QStringList linhas;
    int atualizacoes = 0;
    void status(const QString &) override {}
    void monitorar(const QString &t) override { linhas << t; }
    void atualizarGrade() override { ++atualizacoes; }
    void erro(const QString &t) override { linhas << t; }
};

// One station run on the calling thread with readings handed in.
struct Execucao
{
    std::atomic<bool> parar{false};
    SaidaGravada saida;
    ContextoEstacao ctx;
    FonteCaixaMemoria fonte{parar};
    std::unique_ptr<CicloProducao> ciclo;

    explicit Execucao(Database &db)
    {
        EstacaoProducao::Selecao s;
        s.idLinha = Linha;
        s.nomeEstacao = Estacao;
        s.data = QDate::currentDate();
        ctx = EstacaoProducao::MontarContexto(db, s);
        ctx.monitor = [this](const QString &t) { saida.linhas << t; };
        ciclo = std::make_unique<CicloProducao>(ctx, fonte, saida, parar);
    }
    CicloProducao::Desfecho caixa(const QString &l)
    {
        fonte.entregar(l);
        return ciclo->ExecutarCiclo();
    }
};

int linhasLog(qint64 pre)
{
    return valor(QStringLiteral("select count(*) from torva_pcp.producao_automatica"
                                " where id_pre_etiqueta = :p"),
                 {{QStringLiteral("p"), pre}})
        .toInt();
}

int lotesGravados(qint64 pre)
{
    return valor(QStringLiteral(
                     "select count(*) from torva_pcp.producao_automatica pa"
                     " join torva_pcp.lote_entrada le on le.id_lote_entrada = pa.id_lote_entrada"
                     " where pa.id_pre_etiqueta = :p and pa.mensagem_erro = 'Gerado Lote Entrada'"),
                 {{QStringLiteral("p"), pre}})
        .toInt();
}

} // namespace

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
    void itemConcluido();
    void bancoIndisponivel();
    void numeroCaixa();
    void janelaPesagem_data();
    void janelaPesagem();
    void listaBalancas();
    void recusasPartida_data();
    void recusasPartida();

private:
    qint64 preLivre() { return m_proximaPre++; }

    std::unique_ptr<TestDatabase> m_db;
    FakeDialogService m_dialogs;
    QTemporaryDir m_tmp;
    QString m_porta;
    qint64 m_proximaPre = 9050001;
};

void TestStationCycle::initTestCase()
{
    qputenv("ClientName", Estacao.toUtf8());
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    qputenv("TORVA_ERROR_SOUND", QByteArray(m_tmp.filePath("sem-som.wav").toLocal8Bit()));
    m_db = TestDatabase::create(QStringLiteral("station"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
    DialogService::install(&m_dialogs);
    m_porta = m_tmp.filePath(QStringLiteral("LPT1.prn"));
    PortNameMap::setOverride(QStringLiteral("LPT1"), m_porta);
}

void TestStationCycle::cleanupTestCase()
{
    DialogService::install(nullptr);
    PortNameMap::clearOverrides();
    m_db.reset();
}

void TestStationCycle::cortarLeitura_data()
{
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<QString>("produto");
    QTest::addColumn<QString>("pre");
    QTest::addColumn<QString>("pecas");
    QTest::addColumn<double>("kg");
    QTest::newRow("box") << "0000000120000012345R1005%12345g" << "12" << "0000012345" << "05"
                         << 12.345;
    QTest::newRow("no weight") << "0000000120000012345R1005%g" << "12" << "0000012345" << "05"
                               << 0.0;
    QTest::newRow("negative") << "0000000120000012345R1005%-5g" << "12" << "0000012345"
                              << "05" << 0.0;
    QTest::newRow("letters") << "ABCDEFGHI0000012345R1005%1x0g" << "0" << "0000012345" << "05"
                             << 0.0;
    QTest::newRow("zeroed") << ErroEstacao::LeituraZerada << "0" << "0000000000" << "00" << 0.0;
}

void TestStationCycle::cortarLeitura()
{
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
    const qint64 antes = QFileInfo(m_porta).size();
    const auto desfecho = e.caixa(leitura(12, pre, 5, 12345));
    QVERIFY2(desfecho == CicloProducao::Desfecho::Gravada,
             qPrintable(e.ciclo->estado.vERRO + " | " + e.saida.linhas.join(" | ")));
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
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}(\\d{3})?$")).match(numero).hasMatch(),
             qPrintable(numero));
    QCOMPARE(numero, e.ciclo->ultimoNumeroCaixa);
    QVERIFY2(e.ciclo->ultimaEtiquetaImpressa, qPrintable(e.saida.linhas.join(" | ")));
    QVERIFY(QFileInfo(m_porta).size() > antes);
    QVERIFY(e.saida.linhas.contains(QStringLiteral("Gerado Numero Caixa:") + numero));
}

void TestStationCycle::recusas_data()
{
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<bool>("preNula");
    QTest::addColumn<int>("linha");
    QTest::newRow("no pre-label") << leitura(12, 0, 5, 12345) << ErroEstacao::ERROR_0001 << false
                                  << 0;
    // The product is checked before the pre-label is read: no pre-label on the row.
    QTest::newRow("no product") << leitura(0, 9050029, 5, 12345) << ErroEstacao::ERROR_0001
                                << true << 0;
    QTest::newRow("unknown pre-label") << leitura(12, 9999999, 5, 12345) << ErroEstacao::ERROR_0004
                                       << true << 0;
    QTest::newRow("sample not collected") << leitura(12, 9059999, 5, 12345)
                                          << ErroEstacao::ERROR_0018 << false << Linha;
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
    QCOMPARE(valor(QStringLiteral("select count(*) from torva_pcp.producao_automatica")).toInt(),
             antesLog + 1);
    Query q;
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
    QCOMPARE(q.fieldByName("id_linha_producao").asInteger(), linha == 0 ? Linha : linha);
}

void TestStationCycle::atomicidade()
{
    if (!m_db)
        QSKIP("no database");
    Database &db = m_db->database();
    const bool sqlite = db.dialect().isSQLite();
    if (sqlite) {
        TORVA_VERIFY_DB(exec(QStringLiteral(
            "CREATE TRIGGER torva_pcp.trg_falha_log BEFORE INSERT ON producao_automatica"
            " WHEN NEW.mensagem_erro = 'Gerado Lote Entrada'"
            " BEGIN SELECT RAISE(ABORT, 'falha injetada'); END")));
    } else {
        TORVA_VERIFY_DB(exec(QStringLiteral(
            "CREATE OR REPLACE FUNCTION torva_pcp.falha_log() RETURNS trigger LANGUAGE plpgsql AS"
            " $f$ BEGIN IF NEW.mensagem_erro = 'Gerado Lote Entrada' THEN"
            " RAISE EXCEPTION 'falha injetada'; END IF; RETURN NEW; END $f$")));
        TORVA_VERIFY_DB(exec(QStringLiteral(
            "CREATE TRIGGER trg_falha_log BEFORE INSERT ON torva_pcp.producao_automatica"
            " FOR EACH ROW EXECUTE FUNCTION torva_pcp.falha_log()")));
    }
    const qint64 pre = preLivre();
    const int antesLote = valor(QStringLiteral("select count(*) from torva_pcp.lote_entrada")).toInt();
    {
        Execucao e(m_db->database());
        e.fonte.entregar(leitura(12, pre, 5, 12345));
        // The run ends at the failure, as the reading thread's does.
        e.ciclo->Execute();
        QVERIFY(e.ciclo->vErroThread);
        QCOMPARE(valor(QStringLiteral("select count(*) from torva_pcp.lote_entrada")).toInt(),
                 antesLote);
        const QString msg = valor(QStringLiteral("select mensagem_erro from torva_pcp.producao_automatica"
                                                 " where id_pre_etiqueta = :p"),
                                  {{QStringLiteral("p"), pre}})
                                .toString();
        QVERIFY2(msg.startsWith(ErroEstacao::ERROR_9999 + QLatin1Char('-')), qPrintable(msg));
        QVERIFY(msg.contains(QStringLiteral("falha injetada")));
        QVERIFY(valor(QStringLiteral("select id_lote_entrada from torva_pcp.producao_automatica"
                                     " where id_pre_etiqueta = :p"),
                      {{QStringLiteral("p"), pre}})
                    .isNull());
    }
    TORVA_VERIFY_DB(exec(sqlite ? QStringLiteral("DROP TRIGGER torva_pcp.trg_falha_log")
                                : QStringLiteral("DROP TRIGGER trg_falha_log ON"
                                                 " torva_pcp.producao_automatica")));
    Execucao e(m_db->database());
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
    ComandosEstacao::RegistroProducaoAutomatica r;
    r.idLinhaProducao = Linha;
    r.idPreEtiqueta = pre;
    r.idLoteEntrada = 1;
    r.mensagemErro = ErroEstacao::GeradoLoteEntrada;
    TORVA_VERIFY_DB(ComandosEstacao::InserirProducaoAutomatica(m_db->database(), r));
    r.idLoteEntrada = 2;
    bool recusada = false;
    try {
        ComandosEstacao::InserirProducaoAutomatica(m_db->database(), r);
    } catch (const DbError &e) {
        recusada = ComandosEstacao::ehCaixaDuplicada(e);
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
    PortNameMap::setOverride(QStringLiteral("LPT1"), m_porta);
    QCOMPARE(desfecho, CicloProducao::Desfecho::Gravada);
    QVERIFY(!e.ciclo->ultimaEtiquetaImpressa);
    QCOMPARE(lotesGravados(pre), 1);
    Query q;
    q.setSql(QStringLiteral("select mensagem_erro, id_lote_entrada from torva_pcp.producao_automatica"
                            " where id_pre_etiqueta = :p order by id_producao_automatica"));
    q.setParam(QStringLiteral("p"), pre);
    q.open();
    QCOMPARE(q.recordCount(), 2);
    const qint64 lote = q.fieldByName("id_lote_entrada").asLargeInt();
    q.next();
    QCOMPARE(q.fieldByName("mensagem_erro").asString(), ErroEstacao::ERROR_9992);
    QCOMPARE(q.fieldByName("id_lote_entrada").asLargeInt(), lote);
    QVERIFY(!e.saida.linhas.filter(ErroEstacao::ERROR_9992).isEmpty());
    QVERIFY(e.saida.atualizacoes > 0);
}

void TestStationCycle::itemConcluido()
{
    if (!m_db)
        QSKIP("no database");
    // The item the order rules give this product's boxes.
    Execucao e(m_db->database());
    const qint64 primeira = preLivre();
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
    // Counted in units: the next box is the last one the item asks for.
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.item_tabela_pcp set situacao = 'A',"
                                        " tipo_unidade_medida = 'U', quantidade = :q"
                                        " where id_item_tabela_pcp = :i"),
                         {{QStringLiteral("q"), feitas + 1}, {QStringLiteral("i"), item}}));
    const QString situacao = QStringLiteral("select situacao from torva_pcp.item_tabela_pcp"
                                            " where id_item_tabela_pcp = :i");
    QCOMPARE(e.caixa(leitura(12, preLivre(), 5, 12345)), CicloProducao::Desfecho::Gravada);
    QCOMPARE(valor(situacao, {{QStringLiteral("i"), item}}).toString(), QStringLiteral("C"));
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
    const bool sqlite = db.dialect().isSQLite();
    if (sqlite) {
        TORVA_VERIFY_DB(exec(QStringLiteral(
            "CREATE TRIGGER torva_pcp.trg_sem_log BEFORE INSERT ON producao_automatica"
            " BEGIN SELECT RAISE(ABORT, 'banco fora'); END")));
    } else {
        TORVA_VERIFY_DB(exec(QStringLiteral(
            "CREATE OR REPLACE FUNCTION torva_pcp.sem_log() RETURNS trigger LANGUAGE plpgsql AS"
            " $f$ BEGIN RAISE EXCEPTION 'banco fora'; END $f$")));
        TORVA_VERIFY_DB(exec(QStringLiteral(
            "CREATE TRIGGER trg_sem_log BEFORE INSERT ON torva_pcp.producao_automatica"
            " FOR EACH ROW EXECUTE FUNCTION torva_pcp.sem_log()")));
    }
    const int antes = valor(QStringLiteral("select count(*) from torva_pcp.lote_entrada")).toInt();
    {
        Execucao e(db);
        e.fonte.entregar(leitura(12, preLivre(), 5, 12345));
        e.ciclo->Execute();
        QVERIFY(e.ciclo->vErroThread);
        const QStringList linhas = e.saida.linhas.filter(ErroEstacao::ERROR_9999 + QLatin1Char('-'));
        QVERIFY2(!linhas.isEmpty() && linhas.first().contains(QStringLiteral("banco fora")),
                 qPrintable(e.saida.linhas.join(" | ")));
        QVERIFY(e.saida.linhas.contains(QStringLiteral("Finally do execute \"Terminate\"")));
    }
    QCOMPARE(valor(QStringLiteral("select count(*) from torva_pcp.lote_entrada")).toInt(), antes);
    TORVA_VERIFY_DB(exec(sqlite ? QStringLiteral("DROP TRIGGER torva_pcp.trg_sem_log")
                                : QStringLiteral("DROP TRIGGER trg_sem_log ON"
                                                 " torva_pcp.producao_automatica")));
}

void TestStationCycle::numeroCaixa()
{
    if (!m_db)
        QSKIP("no database");
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.parametro_numero_etiqueta"
                                        " set formato_numero_caixa = NULL, imprime_empresa = 1"
                                        " where codigo_empresa = 1")));
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.linha_producao set codigo_fabrica = '7'"
                                        " where id_linha_producao = 905")));
    Execucao e(m_db->database());
    e.ciclo->estado.vLinhaProducao = Linha;
    GravacaoCaixa g(e.ctx, e.ciclo->estado);
    const QString numero = g.GerarNumeroCaixa();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}007$")).match(numero).hasMatch(),
             qPrintable(numero));
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.linha_producao set codigo_fabrica = 'X7'"
                                        " where id_linha_producao = 905")));
    QCOMPARE(g.GerarNumeroCaixa(), QString());
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.linha_producao set codigo_fabrica = '5'"
                                        " where id_linha_producao = 905")));
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.parametro_numero_etiqueta"
                                        " set imprime_empresa = 0 where codigo_empresa = 1")));
}

void TestStationCycle::janelaPesagem_data()
{
    QTest::addColumn<QString>("anterior"); // the scale's last text before the window opens
    QTest::addColumn<QStringList>("quadros");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<QString>("fim");
    QTest::newRow("no frames") << QString() << QStringList() << ErroEstacao::ERROR_0002
                               << QString();
    QTest::newRow("never stable") << QString()
                                  << QStringList{"US,GS,+00012.345kg", "US,GS,+00012.300kg"}
                                  << ErroEstacao::ERROR_0002 << QString();
    QTest::newRow("settles") << QString()
                             << QStringList{"US,GS,+00012.100kg", "ST,GS,+00012.345kg",
                                            "ST,GS,+00012.345kg", "ST,GS,+00012.345kg",
                                            "ST,GS,+00012.345kg", "US,GS,+00013.900kg"}
                             << QString() << "12345g";
    // The previous box's weight, then the scale goes silent: this box has no weight.
    QTest::newRow("silent after the previous box")
        << "ST,GS,+00009.480kg" << QStringList() << ErroEstacao::ERROR_0002 << QString();
}

void TestStationCycle::janelaPesagem()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(QString, anterior);
    QFETCH(QStringList, quadros);
    QFETCH(QString, erro);
    QFETCH(QString, fim);
    // Near midnight on the server's clock: the window is measured on the monotonic clock.
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.linha_producao set timeout_pesagem = 1200"
                                        " where id_linha_producao = 905")));
    std::atomic<bool> parar{false};
    SaidaGravada saida;
    Execucao e(m_db->database());
    e.ctx.relogioServidor = [] { return QDateTime(QDate::currentDate(), QTime(23, 59, 59, 500)); };
    TextosCompartilhados textos;
    const TParametrizacaoPeriferico p = CarregarParametrizacaoPeriferico(1, Estacao, 0);
    FonteCaixaSerial fonte(e.ctx, textos, p, saida, parar);
    TEstadoCaixa estado;
    const qint64 pre = preLivre();
    textos.definir(TextosCompartilhados::vRetornoComPortLeitor,
                   leitura(12, pre, 5, 1).left(25));
    if (!anterior.isEmpty())
        textos.definir(TextosCompartilhados::vRetornoComPortBalanca, anterior);
    std::thread balanca([&] {
        for (const QString &q : quadros) {
            QThread::msleep(100);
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
    QVERIFY2(decorrido >= 1200, qPrintable(QString::number(decorrido)));
    QCOMPARE(estado.vERRO, erro);
    QVERIFY(lida.startsWith(leitura(12, pre, 5, 1).left(25)));
    if (!fim.isEmpty())
        QCOMPARE(lida.mid(25), fim);
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.linha_producao set timeout_pesagem = 3000"
                                        " where id_linha_producao = 905")));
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
}

void TestStationCycle::recusasPartida_data()
{
    QTest::addColumn<QString>("estacao");
    QTest::addColumn<QString>("ajuste");
    QTest::addColumn<QString>("mensagem");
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
    m_dialogs.clear();
    EstacaoProducao estacaoProducao(m_db->database());
    EstacaoProducao::Selecao s;
    s.idLinha = Linha;
    s.nomeEstacao = estacao;
    s.data = QDate::currentDate();
    QVERIFY(!estacaoProducao.Iniciar(s));
    QVERIFY(!estacaoProducao.rodando());
    QCOMPARE(estacaoProducao.mensagem(), mensagem);
    QCOMPARE(m_dialogs.lastText(), mensagem);
    if (!ajuste.isEmpty())
        TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.parametro_balanca"
                                            " set terminal_sem_porta_serial = 0")));
}

QTEST_MAIN(TestStationCycle)
#include "tst_station_cycle.moc"
