// The conveyor links' own statements, and the Aplipack reading end to end (simulator ->
// client socket -> reading thread -> pre-label look-up), on both database backends.
#include "AplipackSimulator.h"
#include "TestDatabase.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "station/EsteiraClienteAplipack.h"
#include "framework/ServerFunctions.h"
#include "station/EsteiraConsultas.h"
#include "station/EsteiraDeteccaoTodas.h"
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
    void supplierOfAllLines_data();
    void supplierOfAllLines();

private:
    void exec(const QString &sql);

    // Null when no database could be created, so a test function checks it before calling
    // database(). A Query takes a raw pointer to the database owned here and must be gone before
    // reset().
    std::unique_ptr<TestDatabase> m_db;
};

// Runs one statement whose values are written in its text. Values that vary go through setParam on
// a Query of their own, as in supplierOfAllLines. Nothing is caught here, so a database error
// passes to the caller.
void TstConveyorDb::exec(const QString &sql)
{
    Query q(&m_db->database());
    q.setSql(sql);
    q.execSQL();
}

void TstConveyorDb::initTestCase()
{
    m_db = TestDatabase::create(QStringLiteral("conveyor"));
    // Returning without a failure lets the run go on; the test functions then find the null
    // pointer and report a skip.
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
    // This station has a row with four NULL tags: the result has a value and its tags compare as
    // empty strings. An unknown station gives no value at all, so a caller can tell the two apart.
    QTest::newRow("station without tags") << 1 << "EST-SERIAL" << true
                                          << QStringList{"", "", "", ""};
    QTest::newRow("unknown station") << 1 << "EST-OUTRA" << false << QStringList{};
    // The quote must reach the database as data. Pasted into the SQL text it would end the literal
    // early and cause a syntax error instead of an empty result.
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
    // The extra parentheses keep the commas of the brace list from splitting the macro's
    // arguments.
    if (p)
        QCOMPARE((QStringList{p->TagServer, p->TagIdent, p->TagRead, p->TagWrite}), nomes);
}

void TstConveyorDb::preLabelByAlphanumericCode_data()
{
    QTest::addColumn<QString>("codigo");
    // The test turns 0 into "no value expected", so a pre-label that should be found cannot have
    // id 0 here.
    QTest::addColumn<qint64>("preEtiqueta"); // 0: none
    QTest::addColumn<int>("linha");
    QTest::newRow("found") << "AB12345" << qint64(12345) << 902;
    QTest::newRow("unknown") << "ZZ99999" << qint64(0) << 0;
    // The row found is the one stored with id_alfa '0'. Its id, 9000000001, is above 2147483647,
    // so an id cut to 32 bits on the way would fail the comparison.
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

// One client, one text buffer and one reader serve the whole list of cases. The reader remembers
// the previous message, so the order of the cases is part of the test.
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
    // The client can be connected before the simulator has accepted the connection; a message sent
    // in between would have no receiver.
    QTRY_COMPARE(aplipack.clientCount(), 1);

    Database &db = m_db->database();
    // Counted on the reading thread and compared on the test's thread, hence atomic.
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
    // Built after both callbacks are set. They refer to db and buscas, which are declared earlier
    // in this function and so outlive the reader.
    EsteiraLeituraAplipack leitor(&texto, consultas);

    // The reading thread waits while this thread's event loop runs the client socket.
    auto ler = [&](int ms) {
        std::atomic<bool> parar = false;
        // Filled by the reading thread and returned after isFinished(), so the two threads do not
        // use it at the same time.
        EsteiraLeituraAplipack::Leitura r;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            try {
                r = leitor.LerDadosCaixa([&] { return parar.load(); }, 5);
            } catch (const DbError &e) {
                // An exception leaving the thread's function would end the program. Put into
                // vERRO, the database message shows up as a failed comparison instead.
                r.vERRO = e.message();
            }
        }));
        thread->start();
        QElapsedTimer clock;
        clock.start();
        while (!thread->isFinished()) {
            // Past the limit the stop flag goes up, but the loop continues until the reader has
            // seen it and returned: destroying a QThread that still runs aborts the program.
            if (clock.elapsed() > ms)
                parar = true;
            // The client socket receives through this thread's event loop, so a plain wait() for
            // the reader would keep the message from arriving.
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
        // Look-ups expected for the message: 0 where it is refused or ignored before the pre-label
        // is searched.
        int buscas;
        int linha;
    };
    const QString boa = AplipackSimulator::mensagem("AB12345", 12, 5, 12.34);
    const QList<Caso> casos = {
        {boa, "0000000120000012345R1005%12340g", QString(), 1, 902},
        // The same message again is no new box: nothing comes until the time runs out.
        {boa, QString(), QString(), 0, 0},
        {AplipackSimulator::naoLido(), QString(), EsteiraErros::ERROR_0023(), 0, 0},
        // A second unread box in a row is a box of its own.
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
        // A case that expects nothing has to use up its whole time, so it gets 300 ms. For the
        // others 3000 ms is just the upper limit.
        const auto r = ler(c.leitura.isEmpty() && c.erro.isEmpty() ? 300 : 3000);
        QCOMPARE(r.leitura, c.leitura);
        QCOMPARE(r.vERRO, c.erro);
        QCOMPARE(buscas.load(), c.buscas);
        QCOMPARE(r.vLinhaProducao, c.linha);
    }
}

void TstConveyorDb::supplierOfAllLines_data()
{
    // Lines: "id|supplier|active|automated|assigned user|company|description|port".
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QString>("fornecedor");
    QTest::addColumn<int>("linha");
    QTest::addColumn<int>("porta");

    QTest::newRow("no conveyor line: serial") << QStringList{} << QString() << 0 << 0;
    QTest::newRow("only WR") << QStringList{"950|WR Automação|1|1|ME|1|W|9103"}
                             << "WR Automação" << 950 << 9103;
    // Torfresma has the lower id and the earlier description, yet Aplipack wins: the supplier's
    // rank comes before both.
    QTest::newRow("Aplipack before Torfresma")
        << QStringList{"950|Torfresma|1|1|ME|1|A|9102", "951|Aplipack|1|1|ME|1|Z|9101"}
        << "Aplipack" << 951 << 9101;
    QTest::newRow("Torfresma before WR")
        << QStringList{"950|WR Automação|1|1|ME|1|A|9103", "951|Torfresma|1|1|ME|1|Z|9102"}
        << "Torfresma" << 951 << 9102;
    QTest::newRow("Aplipack of another user")
        << QStringList{"950|Aplipack|1|1|OTHER|1|A|9101", "951|Torfresma|1|1|ME|1|B|9102"}
        << "Torfresma" << 951 << 9102;
    QTest::newRow("Aplipack inactive")
        << QStringList{"950|Aplipack|0|1|ME|1|A|9101", "951|WR Automação|1|1|ME|1|B|9103"}
        << "WR Automação" << 951 << 9103;
    QTest::newRow("Aplipack not automated")
        << QStringList{"950|Aplipack|1|0|ME|1|A|9101"} << QString() << 0 << 0;
    // The test allows the user company 1 alone, so this line is left out although it is assigned
    // to the user.
    QTest::newRow("company not allowed") << QStringList{"950|Aplipack|1|1|ME|2|A|9101"}
                                         << QString() << 0 << 0;
    QTest::newRow("user in another case") << QStringList{"950|Aplipack|1|1|me|1|A|9101"}
                                          << "Aplipack" << 950 << 9101;
    // Within one supplier the description decides: Linha A wins although its id, 951, is the
    // higher one.
    QTest::newRow("first line by description")
        << QStringList{"950|Aplipack|1|1|ME|1|Linha B|9201",
                       "951|Aplipack|1|1|ME|1|Linha A|9202"}
        << "Aplipack" << 951 << 9202;
}

void TstConveyorDb::supplierOfAllLines()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(QStringList, linhas);
    QFETCH(QString, fornecedor);
    QFETCH(int, linha);
    QFETCH(int, porta);

    QString usuario;
    TORVA_VERIFY_DB(usuario = UsuarioBanco());
    QVERIFY(!usuario.isEmpty());
    // Clears what the previous row left, assignments before the lines they refer to, then gives
    // the user company 1. Emptying usuario_empresa completely is what makes company 2 a forbidden
    // one.
    TORVA_VERIFY_DB({
        exec("DELETE FROM torva_pcp.usuario_linha_producao WHERE id_linha_producao >= 950");
        exec("DELETE FROM torva_pcp.linha_producao WHERE id_linha_producao >= 950");
        exec("DELETE FROM torva.usuario_empresa");
        Query ue(&m_db->database());
        ue.setSql("INSERT INTO torva.usuario_empresa (usuario, codigo_empresa) VALUES (:u, 1)");
        ue.setParam("u", usuario.toUpper());
        ue.execSQL();
        for (const QString &l : linhas) {
            // Eight fields are needed, as c[7] is read without a check.
            // "951|Aplipack|1|1|ME|1|Z|9101" gives id 951, company 1 in c[5], description Z in
            // c[6] and port 9101. The binds below go by parameter name, not by field order.
            const QStringList c = l.split(u'|');
            Query q(&m_db->database());
            q.setSql("INSERT INTO torva_pcp.linha_producao (id_linha_producao, descricao, "
                     "codigo_empresa, ativa, utiliza_esteira_automatizada, "
                     "fornecedor_esteira_automat, timeout_pesagem, host_automatizacao, "
                     "port_automatizacao) VALUES (:id, :d, :e, :a, :u, :f, 5000, "
                     "'127.0.0.1', :p)");
            q.setParam("id", c[0].toInt());
            q.setParam("f", c[1]);
            q.setParam("a", c[2].toInt());
            q.setParam("u", c[3].toInt());
            q.setParam("e", c[5].toInt());
            q.setParam("d", c[6]);
            q.setParam("p", c[7].toInt());
            q.execSQL();
            // The line's id doubles as the id of its assignment, which is enough because a line
            // gets one assignment here.
            Query u(&m_db->database());
            u.setSql("INSERT INTO torva_pcp.usuario_linha_producao (id_usuario_linha_producao, "
                     "id_linha_producao, usuario) VALUES (:id, :linha, :usuario)");
            u.setParam("id", c[0].toInt());
            u.setParam("linha", c[0].toInt());
            // ME and me stand for the current database user in upper and lower case; other text,
            // such as OTHER, is stored as it is and belongs to somebody else.
            u.setParam("usuario", c[4] == "ME" ? usuario.toUpper()
                                  : c[4] == "me" ? usuario.toLower()
                                                 : c[4]);
            u.execSQL();
        }
    });
    EsteiraDeteccaoTodas::Deteccao d;
    TORVA_VERIFY_DB(d = EsteiraDeteccaoTodas::detectar(m_db->database(), usuario));
    QCOMPARE(d.fornecedor, fornecedor);
    QCOMPARE(d.linha.has_value(), linha != 0);
    if (d.linha) {
        QCOMPARE(d.linha->id_linha_producao, linha);
        QCOMPARE(d.linha->port_automatizacao, porta);
        QCOMPARE(d.linha->host_automatizacao, QStringLiteral("127.0.0.1"));
        QCOMPARE(d.linha->timeout_pesagem, 5000);
    }
}

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code has to be included after
// it.
QTEST_MAIN(TstConveyorDb)
#include "tst_conveyor_db.moc"
