// The conveyor links' own statements, and the Aplipack reading end to end (simulator ->
// client socket -> reading thread -> pre-label look-up), on both database backends.
#include "AplipackSimulator.h"
#include "TestDatabase.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "station/EsteiraClienteAplipack.h"
#include "station/EsteiraConsultas.h"
#include "station/EsteiraErros.h"
#include "station/EsteiraLeituraAplipack.h"
#include "station/EsteiraTextoRecebido.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>
#include <atomic>

class TstConveyorDb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void plcTagNames_data();
    void plcTagNames();
    void preLabelByAlphanumericCode_data();
    void preLabelByAlphanumericCode();
    void aplipackMessagesBecomeReadings();

private:
    void exec(const QString &sql);

    std::unique_ptr<TestDatabase> m_db;
};

void TstConveyorDb::exec(const QString &sql)
{
    Query q(&m_db->database());
    q.setSql(sql);
    q.execSQL();
}

void TstConveyorDb::initTestCase()
{
    m_db = TestDatabase::create(QStringLiteral("conveyor"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB({
        exec("INSERT INTO torva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, "
             "estacao, plc_tag_server, plc_tag_identificador, plc_tag_read_item1, "
             "plc_tag_write_item1, plc_comunicacao) VALUES "
             "(1, 1, 'EST-ASUAN', 'Linha1.PLC', 'L1.DTR', 'L1.Dados', 'L1.DSR', 'MODBUS'), "
             "(2, 2, 'EST-ASUAN', 'Linha2.PLC', 'L2.DTR', 'L2.Dados', 'L2.DSR', NULL), "
             "(3, 1, 'EST-SERIAL', NULL, NULL, NULL, NULL, NULL)");
        exec("INSERT INTO torva_pcp.linha_producao (id_linha_producao, descricao, "
             "codigo_empresa, ativa, utiliza_esteira_automatizada, fornecedor_esteira_automat, "
             "imprime_etiqueta_erro) VALUES "
             "(902, 'Aplipack', 1, 1, 1, 'Aplipack', 1), "
             "(907, 'Parada', 1, 0, 1, 'Aplipack', 0)");
        exec("INSERT INTO torva_pcp.pre_etiqueta (id_pre_etiqueta, id_alfa, "
             "id_linha_producao) VALUES "
             "(12345, 'AB12345', 902), (12346, 'AB12346', 907), (9000000001, '0', 902)");
    });
}

void TstConveyorDb::cleanupTestCase()
{
    m_db.reset();
}

void TstConveyorDb::plcTagNames_data()
{
    QTest::addColumn<int>("empresa");
    QTest::addColumn<QString>("estacao");
    QTest::addColumn<bool>("encontrada");
    QTest::addColumn<QStringList>("nomes"); // server, ident, read, write

    QTest::newRow("company 1") << 1 << "EST-ASUAN" << true
                               << QStringList{"Linha1.PLC", "L1.DTR", "L1.Dados", "L1.DSR"};
    QTest::newRow("same station, company 2") << 2 << "EST-ASUAN" << true
                                             << QStringList{"Linha2.PLC", "L2.DTR", "L2.Dados",
                                                            "L2.DSR"};
    QTest::newRow("station without tags") << 1 << "EST-SERIAL" << true
                                          << QStringList{"", "", "", ""};
    QTest::newRow("unknown station") << 1 << "EST-OUTRA" << false << QStringList{};
    QTest::newRow("quote in the name") << 1 << "EST'ASUAN" << false << QStringList{};
}

void TstConveyorDb::plcTagNames()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(int, empresa);
    QFETCH(QString, estacao);
    QFETCH(bool, encontrada);
    QFETCH(QStringList, nomes);
    std::optional<ParametrosPLC> p;
    TORVA_VERIFY_DB(p = EsteiraConsultas::lerParametrosPLC(m_db->database(), empresa, estacao));
    QCOMPARE(p.has_value(), encontrada);
    if (p)
        QCOMPARE((QStringList{p->TagServer, p->TagIdent, p->TagRead, p->TagWrite}), nomes);
}

void TstConveyorDb::preLabelByAlphanumericCode_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<qint64>("preEtiqueta"); // 0: none
    QTest::addColumn<int>("linha");
    QTest::newRow("found") << "AB12345" << qint64(12345) << 902;
    QTest::newRow("unknown") << "ZZ99999" << qint64(0) << 0;
    QTest::newRow("empty code looks for 0") << "" << qint64(9000000001) << 902;
    QTest::newRow("quote") << "AB'1" << qint64(0) << 0;
}

void TstConveyorDb::preLabelByAlphanumericCode()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(QString, codigo);
    QFETCH(qint64, preEtiqueta);
    QFETCH(int, linha);
    std::optional<EsteiraLeituraAplipack::PreEtiqueta> p;
    TORVA_VERIFY_DB(p = EsteiraConsultas::buscarPreEtiquetaAlfanumerica(m_db->database(), codigo));
    QCOMPARE(p.has_value(), preEtiqueta != 0);
    if (p) {
        QCOMPARE(p->idPreEtiqueta, preEtiqueta);
        QCOMPARE(p->idLinhaProducao, linha);
    }
}

void TstConveyorDb::aplipackMessagesBecomeReadings()
{
    if (!m_db)
        QSKIP("no database");
    AplipackSimulator aplipack;
    const quint16 porta = aplipack.startTcp();
    QVERIFY(porta);
    EsteiraTextoRecebido texto;
    EsteiraClienteAplipack cliente(&texto);
    cliente.conectar(QStringLiteral("127.0.0.1"), porta);
    QVERIFY(cliente.aguardarConexao(2000));
    QTRY_COMPARE(aplipack.clientCount(), 1);

    Database &db = m_db->database();
    std::atomic<int> buscas = 0;
    EsteiraLeituraAplipack::Consultas consultas;
    consultas.buscarPreEtiqueta = [&](const QString &codigo) {
        ++buscas;
        return EsteiraConsultas::buscarPreEtiquetaAlfanumerica(db, codigo);
    };
    // The line as the station's line query gives it: active and automated.
    consultas.imprimeEtiquetaErroDaLinha = [&](int linha) -> std::optional<int> {
        Query q(&db);
        q.setSql(QStringLiteral("SELECT imprime_etiqueta_erro FROM torva_pcp.linha_producao "
                                "WHERE id_linha_producao = :linha AND ativa = 1 "
                                "AND utiliza_esteira_automatizada = 1"));
        q.setParam(QStringLiteral("linha"), linha);
        q.open();
        if (q.isEmpty())
            return std::nullopt;
        return q.fieldByName(QStringLiteral("imprime_etiqueta_erro")).asInteger();
    };
    EsteiraLeituraAplipack leitor(&texto, consultas);

    // The reading thread waits while this thread's event loop runs the client socket.
    auto ler = [&](int ms) {
        std::atomic<bool> parar = false;
        EsteiraLeituraAplipack::Leitura r;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            try {
                r = leitor.LerDadosCaixa([&] { return parar.load(); }, 5);
            } catch (const DbError &e) {
                r.vERRO = e.message();
            }
        }));
        thread->start();
        QElapsedTimer clock;
        clock.start();
        while (!thread->isFinished()) {
            if (clock.elapsed() > ms)
                parar = true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            thread->wait(5);
        }
        return r;
    };

    struct Caso
    {
        QString mensagem;
        QString leitura;
        QString erro;
        int buscas;
        int linha;
    };
    const QString boa = AplipackSimulator::mensagem("AB12345", 12, 5, 12.34);
    const QList<Caso> casos = {
        {boa, "0000000120000012345R1005%12340g", QString(), 1, 902},
        // The same message again is no new box: nothing comes until the time runs out.
        {boa, QString(), QString(), 0, 0},
        {AplipackSimulator::naoLido(), QString(), EsteiraErros::ERROR_0023(), 0, 0},
        {AplipackSimulator::mensagem("ZZ99999", 12, 5, 12.34), QString(),
         EsteiraErros::ERROR_0004(), 1, 0},
        {AplipackSimulator::mensagem("AB12346", 12, 5, 12.34), QString(),
         EsteiraErros::ERROR_0014(), 1, 907},
        {QStringLiteral("APAB12345;000013002;00000"), QString(), EsteiraErros::ERROR_0002(), 0,
         0},
        // "00.00" is a weight; the cycle refuses the zero.
        {AplipackSimulator::mensagem("AB12345", 13, 2, 0), "0000000130000012345R1002%0g",
         QString(), 1, 902},
    };
    for (const Caso &c : casos) {
        buscas = 0;
        QVERIFY(aplipack.sendMessage(c.mensagem));
        const auto r = ler(c.leitura.isEmpty() && c.erro.isEmpty() ? 300 : 3000);
        QCOMPARE(r.leitura, c.leitura);
        QCOMPARE(r.vERRO, c.erro);
        QCOMPARE(buscas.load(), c.buscas);
        QCOMPARE(r.vLinhaProducao, c.linha);
    }
}

QTEST_MAIN(TstConveyorDb)
#include "tst_conveyor_db.moc"
