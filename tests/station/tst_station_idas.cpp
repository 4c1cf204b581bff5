// What one box costs the database: the statements (each a round trip to a server) of one
// recorded box and of one refused box through the real cycle, label included, counted
// through the data layer's statement trace; and the order item's completion, which the
// station keeps exact without reading every box of the item before each box.

#include "FakeDialogService.h"
#include "StationTestHelpers.h"
#include "TestDatabase.h"

#include "db/StatementTrace.h"
#include "devices/PortNameMap.h"
#include "labels/NumeroCaixa.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "station/CicloProducao.h"
#include "station/ErrosEstacao.h"
#include "station/EstacaoProducao.h"
#include "station/FonteCaixaMemoria.h"
#include "station/SaidaSilenciosa.h"

#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const int Linha = 905;
const QString Estacao = QStringLiteral("DEMO");

// A recorded box: the reads of its checks and rules, its records, the label's own data
// statement and the stamp after the print. A refused one: the reads, its log row and its error
// label's data statement (the demo's serial line prints one).
const int LimiteGravada = 6;
const int LimiteRecusada = 4;

// Every statement the data layer runs while it lives, on every thread.
class Contagem
{
public:
    Contagem()
    {
        StatementTrace::install([this](const TracedStatement &s) {
            QMutexLocker trava(&m_mutex);
            m_textos << s.text.simplified().left(160);
        });
    }
    ~Contagem() { StatementTrace::install({}); }
    QStringList textos() const
    {
        QMutexLocker trava(&m_mutex);
        return m_textos;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_textos;
};

struct Execucao
{
    std::atomic<bool> parar{false};
    SaidaSilenciosa saida;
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
        ciclo = std::make_unique<CicloProducao>(ctx, fonte, saida, parar);
    }
    CicloProducao::Desfecho caixa(const QString &l)
    {
        fonte.entregar(l);
        return ciclo->ExecutarCiclo();
    }
};

QString situacaoItem(const QVariant &item)
{
    return valor(QStringLiteral("select situacao from torva_pcp.item_tabela_pcp"
                                " where id_item_tabela_pcp = :i"),
                 {{QStringLiteral("i"), item}})
        .toString();
}

} // namespace

class TestStationIdas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void enunciadosPorCaixa_data();
    void enunciadosPorCaixa();
    void itemConcluidoExato_data();
    void itemConcluidoExato();
    void numeroCaixaNaInstrucao_data();
    void numeroCaixaNaInstrucao();

private:
    qint64 preLivre() { return m_proximaPre++; }

    std::unique_ptr<TestDatabase> m_db;
    FakeDialogService m_dialogs;
    QTemporaryDir m_tmp;
    QString m_porta;
    qint64 m_proximaPre = 9050031;
};

void TestStationIdas::initTestCase()
{
    qputenv("ClientName", Estacao.toUtf8());
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    qputenv("TORVA_ERROR_SOUND", QByteArray(m_tmp.filePath("sem-som.wav").toLocal8Bit()));
    m_db = TestDatabase::create(QStringLiteral("idas"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
    TORVA_VERIFY_DB(criarPreEtiquetasSerial(9050031, 9050299));
    DialogService::install(&m_dialogs);
    m_porta = m_tmp.filePath(QStringLiteral("LPT1.prn"));
    PortNameMap::setOverride(QStringLiteral("LPT1"), m_porta);
}

void TestStationIdas::cleanupTestCase()
{
    DialogService::install(nullptr);
    PortNameMap::clearOverrides();
    m_db.reset();
}

void TestStationIdas::enunciadosPorCaixa_data()
{
    QTest::addColumn<int>("gramas");
    QTest::addColumn<bool>("gravada");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<int>("limite");
    QTest::newRow("recorded") << 12345 << true << QString() << LimiteGravada;
    // Refused by the item's weight limit: every read of the checks and rules, then its row.
    QTest::newRow("refused, over the weight") << 99000 << false << ErroEstacao::ERROR_0009
                                              << LimiteRecusada;
}

void TestStationIdas::enunciadosPorCaixa()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(int, gramas);
    QFETCH(bool, gravada);
    QFETCH(QString, erro);
    QFETCH(int, limite);
    Execucao e(m_db->database());
    // What a station reads once per start, or once per label layout, is read by its first
    // boxes: a recorded one and a refused one with its error label.
    QCOMPARE(e.caixa(leitura(12, preLivre(), 5, 12345)), CicloProducao::Desfecho::Gravada);
    QVERIFY(e.ciclo->ultimaEtiquetaImpressa);
    QCOMPARE(e.caixa(leitura(12, preLivre(), 5, 99000)), CicloProducao::Desfecho::Recusada);

    QStringList textos;
    CicloProducao::Desfecho desfecho;
    {
        Contagem contagem;
        desfecho = e.caixa(leitura(12, preLivre(), 5, gramas));
        textos = contagem.textos();
    }
    QCOMPARE(desfecho, gravada ? CicloProducao::Desfecho::Gravada
                               : CicloProducao::Desfecho::Recusada);
    QCOMPARE(e.ciclo->estado.vERRO, erro);
    if (gravada)
        QVERIFY(e.ciclo->ultimaEtiquetaImpressa);
    const QString lista = textos.join(QStringLiteral("\n  "));
    qInfo("%s: %lld statements\n  %s", QTest::currentDataTag(), qint64(textos.size()),
          qPrintable(lista));
    // Each statement is a round trip to a server; SQLite runs in the process.
    if (m_db->database().dialect().isPostgreSQL())
        QVERIFY2(textos.size() <= limite,
                 qPrintable(QStringLiteral("%1 statements, at most %2:\n  %3")
                                .arg(textos.size())
                                .arg(limite)
                                .arg(lista)));
}

void TestStationIdas::itemConcluidoExato_data()
{
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<int>("canceladas");
    QTest::newRow("units") << "U" << 0;
    QTest::newRow("kilograms") << "K" << 0;
    QTest::newRow("units, boxes cancelled by the office") << "U" << 3;
    QTest::newRow("kilograms, boxes cancelled by the office") << "K" << 3;
}

void TestStationIdas::itemConcluidoExato()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(QString, unidade);
    QFETCH(int, canceladas);
    Execucao e(m_db->database());
    const qint64 primeira = preLivre();
    QCOMPARE(e.caixa(leitura(12, primeira, 5, 12345)), CicloProducao::Desfecho::Gravada);
    const QVariant item = valor(QStringLiteral(
        "select le.id_item_tabela_pcp from torva_pcp.producao_automatica pa"
        " join torva_pcp.lote_entrada le on le.id_lote_entrada = pa.id_lote_entrada"
        " where pa.id_pre_etiqueta = :p"), {{QStringLiteral("p"), primeira}});
    QVERIFY(!item.isNull());
    // The station has counted the item once; from here it only adds what is new.
    const QString produzido =
        unidade == QLatin1String("U")
            ? QStringLiteral("select count(*) from torva_pcp.lote_entrada"
                             " where id_item_tabela_pcp = :i and producao = 1")
            : QStringLiteral("select sum(peso) from torva_pcp.lote_entrada"
                             " where id_item_tabela_pcp = :i and producao = 1");
    const double porCaixa =
        unidade == QLatin1String("U")
            ? 1.0
            : valor(QStringLiteral("select peso from torva_pcp.lote_entrada le"
                                   " join torva_pcp.producao_automatica pa"
                                   " on pa.id_lote_entrada = le.id_lote_entrada"
                                   " where pa.id_pre_etiqueta = :p"),
                    {{QStringLiteral("p"), primeira}})
                  .toDouble();
    // Twelve boxes to go; meanwhile the office cancels some of the item's boxes, which the
    // station recorded before, and the item needs that many more.
    const double feito = valor(produzido, {{QStringLiteral("i"), item}}).toDouble();
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.item_tabela_pcp set situacao = 'A',"
                                        " tipo_unidade_medida = :u, quantidade = :q"
                                        " where id_item_tabela_pcp = :i"),
                         {{QStringLiteral("u"), unidade},
                          {QStringLiteral("q"), feito + 12 * porCaixa - porCaixa / 2},
                          {QStringLiteral("i"), item}}));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(e.caixa(leitura(12, preLivre(), 5, 12345)), CicloProducao::Desfecho::Gravada);
    if (canceladas > 0)
        TORVA_VERIFY_DB(exec(QStringLiteral(
            "delete from torva_pcp.lote_entrada where id_lote_entrada in (select id_lote_entrada"
            " from torva_pcp.lote_entrada where id_item_tabela_pcp = :i and producao = 1"
            " order by id_lote_entrada desc limit %1)").arg(canceladas),
                             {{QStringLiteral("i"), item}}));
    for (int i = 0; i < 3 + canceladas; ++i) {
        QCOMPARE(e.caixa(leitura(12, preLivre(), 5, 12345)), CicloProducao::Desfecho::Gravada);
        QCOMPARE(situacaoItem(item), QStringLiteral("A"));
    }
    QCOMPARE(e.caixa(leitura(12, preLivre(), 5, 12345)), CicloProducao::Desfecho::Gravada);
    QCOMPARE(situacaoItem(item), QStringLiteral("C"));
    TORVA_VERIFY_DB(exec(QStringLiteral("update torva_pcp.item_tabela_pcp set situacao = 'A',"
                                        " tipo_unidade_medida = 'U', quantidade = 1000000"
                                        " where id_item_tabela_pcp = :i"),
                         {{QStringLiteral("i"), item}}));
}

void TestStationIdas::numeroCaixaNaInstrucao_data()
{
    QTest::addColumn<qlonglong>("numero");
    QTest::addColumn<QString>("picture");
    QTest::newRow("default") << 42LL << "00000000";
    QTest::newRow("hash") << 42LL << "######";
    QTest::newRow("mixed") << 7LL << "##000";
    QTest::newRow("literal") << 1234LL << "00-0000";
    QTest::newRow("literals around") << 1234LL << "CX 0#.##0/A";
    QTest::newRow("quote") << 5LL << "O'00";
    QTest::newRow("overflow") << 123456LL << "000";
    QTest::newRow("overflow into hash") << 123456LL << "A#0";
    QTest::newRow("zero") << 0LL << "000";
    QTest::newRow("zero, hash") << 0LL << "#-#";
    QTest::newRow("no digits") << 17LL << "ISENTO";
}

void TestStationIdas::numeroCaixaNaInstrucao()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(qlonglong, numero);
    QFETCH(QString, picture);
    // The statement that takes the box's sequence value writes its number as the station
    // always formatted it.
    const QString digitos = numero == 0 ? QStringLiteral("") : QString::number(numero);
    const QString sql = QStringLiteral("SELECT %1 FROM (SELECT CAST(:d AS VARCHAR(20)) d) n")
                            .arg(ExpressaoNumeroPicture(picture, QStringLiteral("n.d")));
    QString lido;
    TORVA_VERIFY_DB(lido = valor(sql, {{QStringLiteral("d"), digitos}}).toString());
    QCOMPARE(lido, FormatarNumeroPicture(numero, picture));
}

QTEST_MAIN(TestStationIdas)
#include "tst_station_idas.moc"
