// The peripheral settings loader and the scale port detection with its write-back, on both
// database backends.
#include "FakeDialogService.h"
#include "ScaleSimulator.h"
#include "TestDatabase.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "devices/CarregarParametrizacaoPeriferico.h"
#include "devices/DeviceWarnings.h"
#include "devices/PortNameMap.h"
#include "devices/PortRoutines.h"
#include "devices/ScalePortDetection.h"
#include "devices/SerialPortSettings.h"
#include "host/serverobjects/SchemaInstaller.h"

#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Lets the parity type travel in a QVariant, which the test table needs for its column of expected
// parities.
Q_DECLARE_METATYPE(TParidadePeriferico)

class TestPeripheralSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void loaderFindsTheRightRow_data();
    void loaderFindsTheRightRow();
    void loaderConvertsEveryKindOfColumn();
    void loaderWithSeveralDefaultItemsTakesOne();
    // The detection tests build on each other through the port stored for item 100. The first
    // leaves COM5 there, the second replaces it with COM7, and the last two expect to find COM7
    // unchanged. Qt Test runs them in the order declared here, so moving one changes what the next
    // finds.
    void detectionFindsScaleUnderAnotherName();
    void detectionWritesNothingWhenConfiguredPortAnswers();
    void detectionOnlyWhenAsked();
    void detectionWarnsWhenNoScaleAnswers();

private:
    void exec(const QString &sql);
    // Reads the column straight from the table, past the loader, so it shows what detection really
    // wrote.
    QString storedPort(int item);

    // Stays null when the backend has no database; init then skips each test before it can use the
    // pointer.
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_tmp;
    FakeDialogService m_dialogs;
    std::unique_ptr<ScaleSimulator> m_scale;
};

void TestPeripheralSettings::exec(const QString &sql)
{
    Query q(&m_db->database());
    q.setSql(sql);
    q.execSQL();
}

QString TestPeripheralSettings::storedPort(int item)
{
    Query q(&m_db->database());
    q.setSql(QStringLiteral("SELECT porta FROM torva_pcp.parametro_balanca_item "
                            "WHERE id_parametro_balanca_item = :item"));
    q.setParam(QStringLiteral("item"), item);
    q.open();
    return q.fieldByName(QStringLiteral("porta")).asString();
}

void TestPeripheralSettings::initTestCase()
{
    m_db = TestDatabase::create(QStringLiteral("devices"));
    // Returning early leaves m_db null, and the skipping is left to init. Nothing below may run
    // without a database.
    if (!m_db)
        return;
    QVERIFY(m_tmp.isValid());
    qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
    qputenv("TORVA_PORTS_INI", QFile::encodeName(m_tmp.filePath(QStringLiteral("ports.ini"))));
    DialogService::install(&m_dialogs);
    // Detection tries port names, so the names COM1 to COM20 are led to absent paths first. Only
    // the simulator's COM5, mapped further down, then answers, whatever is plugged into the
    // machine.
    for (int n = 1; n <= 20; ++n)
        PortNameMap::setOverride(QStringLiteral("COM%1").arg(n),
                                 m_tmp.filePath(QStringLiteral("absent/ttyCOM%1").arg(n)));

    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    // The rows mix null columns, lower-case names, texts longer than one character and a flow
    // control word that is not known, so that the loader's conversions and fallbacks can be told
    // apart in the results. Item 100 is the default of station A, and item 101 can be reached only
    // by its key.
    TORVA_VERIFY_DB({
        exec("INSERT INTO torva_pcp.balanca (id_balanca, nome_modelo_balanca, rotina, "
             "forma_envio_peso, posicao_inicio_seq_pesagem, tamanho_seq_pesagem) "
             "VALUES (1, 'Modelo X', 'g', 1, 3, 4)");
        // Station A: defaults and readers; its items override the scale columns.
        exec("INSERT INTO torva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, "
             "estacao, balanca, porta, paridade, controle_fluxo, caracter_estab, "
             "caracter_zerada, variacao_verificacao_peso, bits_segundos, bits_dados, "
             "bits_parada, sleep, numero_decimais, posicoes_peso, tamanho_string, "
             "porta_leitor, tipo_leitor, string_inicio_leitor, string_fim_leitor, "
             "bits_segundos_leitor, paridade_leitor, controle_fluxo_leitor, "
             "usa_spool_impressao_etiqueta, porta_impressora_1, equip_clas_bits_parada, "
             "utiliza_estabilizacao_balancao) "
             "VALUES (10, 1, 'ESTACAO-A', 'Modelo da estação', 'com3', NULL, 'XYZ', 'ST', "
             "'MZ', 0.4, 9600, 8, 1.5, 50, 3, 2, 6, 'com6', 'S', '', '\r', 19200, 'ímpar', "
             "'hardware', 1, 'LPT1', 2, 0)");
        exec("INSERT INTO torva_pcp.parametro_balanca_item (id_parametro_balanca_item, "
             "id_parametro_balanca, id_balanca, padrao, comunicacao, detectar_porta_serial, "
             "porta, paridade, tamanho_buffer, ip, ip_porta, protocolo_captura_peso, "
             "forma_envio_peso) "
             "VALUES (100, 10, 1, 1, 'S', 1, 'com2', 'MARCA', 18, '10.0.0.9', 50000, 2, NULL)");
        exec("INSERT INTO torva_pcp.parametro_balanca_item (id_parametro_balanca_item, "
             "id_parametro_balanca, id_balanca, padrao, comunicacao, porta, ip, ip_porta, "
             "forma_envio_peso) "
             "VALUES (101, 10, NULL, 0, 'I', 'COM4', '10.0.0.5', 4001, 0)");
        // Station B: no scale items at all.
        exec("INSERT INTO torva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, "
             "estacao, balanca, porta, caracter_estab) "
             "VALUES (20, 1, 'ESTACAO-B', 'Balança B', 'COM1', 'E')");
        // Station C: two items both taken as default (one by a null flag).
        exec("INSERT INTO torva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, "
             "estacao) VALUES (30, 1, 'ESTACAO-C')");
        exec("INSERT INTO torva_pcp.parametro_balanca_item (id_parametro_balanca_item, "
             "id_parametro_balanca, padrao, porta) VALUES (300, 30, 1, 'COM11')");
        exec("INSERT INTO torva_pcp.parametro_balanca_item (id_parametro_balanca_item, "
             "id_parametro_balanca, padrao, porta) VALUES (301, 30, NULL, 'COM12')");
    });

    m_scale = std::make_unique<ScaleSimulator>();
    m_scale->setLayout(ScaleFrameLayout::parse(QStringLiteral("start=2,end=13,weight=2:6")));
    m_scale->setScript(ScaleScript::parse(QStringLiteral("12.5")));
    const QString tty = m_scale->startSerial();
    QVERIFY(!tty.isEmpty());
    PortNameMap::setOverride(QStringLiteral("COM5"), tty);
    // The scale keeps sending for the whole run, because detection recognises it by the data it
    // hears.
    m_scale->start(10);
}

void TestPeripheralSettings::init()
{
    // A skip raised here applies to the test about to run, so each one is reported as skipped
    // rather than failed.
    if (!m_db)
        QSKIP("no database for this backend");
    m_dialogs.clear();
}

void TestPeripheralSettings::cleanupTestCase()
{
    // The simulator goes first, while the overrides still exist. It may be null if there was no
    // database, and resetting it is harmless then.
    m_scale.reset();
    DialogService::install(nullptr);
    PortNameMap::clearOverrides();
}

// An item of 0 asks for the default item of the station; another value asks for that item by key.
// The last three rows find nothing and expect the values of an untouched structure.
void TestPeripheralSettings::loaderFindsTheRightRow_data()
{
    QTest::addColumn<int>("empresa");
    QTest::addColumn<QString>("estacao");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("parametrizado");
    QTest::addColumn<QString>("porta");
    QTest::addColumn<QString>("rotina");
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<QString>("comunicacao");
    QTest::addColumn<int>("tamanhoBuffer");
    QTest::addColumn<int>("formaEnvio");
    QTest::addColumn<TParidadePeriferico>("paridade");

    // The item's com2 wins over the station's com3 and is put in capitals. Its forma_envio_peso is
    // null, so the 1 comes from the scale model, as does the name Modelo X.
    QTest::newRow("default item") << 1 << "ESTACAO-A" << 0 << true << "COM2" << "G" << "MODELO X"
                                  << "S" << 18 << 1 << ppMarca;
    // This item names no scale model, so the model name falls back to the station's text. Its
    // parity is null, and a null parity loads as ppEspaco.
    QTest::newRow("item by key") << 1 << "ESTACAO-A" << 101 << true << "COM4" << "G"
                                 << "MODELO DA ESTAÇÃO" << "I" << 0 << 0 << ppEspaco;
    QTest::newRow("station without items") << 1 << "ESTACAO-B" << 0 << true << "COM1" << "G"
                                           << "BALANÇA B" << "" << 0 << 0 << ppEspaco;
    // Item 100 exists but belongs to station A, so the key alone is not enough. Parity is ppNenhum
    // here because nothing was loaded, unlike the ppEspaco of a null column.
    QTest::newRow("item of another station") << 1 << "ESTACAO-B" << 100 << false << "" << ""
                                             << "" << "" << 0 << 0 << ppNenhum;
    QTest::newRow("other company") << 2 << "ESTACAO-A" << 0 << false << "" << "" << "" << ""
                                   << 0 << 0 << ppNenhum;
    QTest::newRow("unknown station") << 1 << "ESTACAO-Z" << 0 << false << "" << "" << "" << ""
                                     << 0 << 0 << ppNenhum;
}

void TestPeripheralSettings::loaderFindsTheRightRow()
{
    QFETCH(int, empresa);
    QFETCH(QString, estacao);
    QFETCH(int, item);
    TParametrizacaoPeriferico p;
    TORVA_VERIFY_DB(p = CarregarParametrizacaoPeriferico(empresa, estacao, item));
    QTEST(p.Parametrizado, "parametrizado");
    QTEST(p.PortaComunicacao, "porta");
    QTEST(p.TipoRotinaBalanca, "rotina");
    QTEST(p.Balanca, "modelo");
    QTEST(p.balancaComunicacao, "comunicacao");
    QTEST(p.TamanhoBuffer, "tamanhoBuffer");
    QTEST(p.FormaEnvioPeso, "formaEnvio");
    QTEST(p.Paridade, "paridade");
    // When no row is found the structure keeps its defaults. Both stabilisation flags are then 1,
    // so a caller that ignores Parametrizado still finds stabilisation switched on.
    if (!p.Parametrizado) {
        QCOMPARE(p.UtilizaEstabilizacaoBalanca, 1);
        QCOMPARE(p.UtilizaEstabilizacaoBalancao, 1);
        QCOMPARE(p.id_parametro_balanca_item.toInt(), 0);
    }
}

void TestPeripheralSettings::loaderConvertsEveryKindOfColumn()
{
    TParametrizacaoPeriferico p;
    TORVA_VERIFY_DB(p = CarregarParametrizacaoPeriferico(1, QStringLiteral("ESTACAO-A"), 0));
    QVERIFY(p.Parametrizado);
    // The column holds ST and only its first character is kept; in the same way MZ becomes M
    // below.
    QCOMPARE(p.CaracterEstab, QStringLiteral("S"));
    QCOMPARE(p.CaracterOsc, QStringLiteral("M"));
    QCOMPARE(p.VariacaoVerificacaoPeso, 0.0);      // read as a whole number
    QCOMPARE(p.ControleFluxo, cfNenhum);           // "XYZ"
    // Unlike the weight variation, the stop bits keep their fraction.
    QCOMPARE(p.BitsParada, 1.5);
    QCOMPARE(p.BitsSegundos, 9600);
    QCOMPARE(p.TempoEspera, 50);
    QCOMPARE(p.NumeroDecimais, 3);
    QCOMPARE(p.PosicoesInicioPeso, 2);
    QCOMPARE(p.TamanhoString, 6);
    QCOMPARE(p.UtilizaEstabilizacaoBalanca, 1); // the item has none: the station's
    // The station stores 0 and the default is 1, so this shows that the column was really read.
    QCOMPARE(p.UtilizaEstabilizacaoBalancao, 0);
    QCOMPARE(p.PortaComunicacaoLeitor, QStringLiteral("COM6"));
    QCOMPARE(p.TipoLeitor, QStringLiteral("S"));
    QCOMPARE(p.StringFimLeitor, QStringLiteral("\r"));
    QCOMPARE(p.BitsSegundosLeitor, 19200);
    // Stored as a lower-case word with an accent, which the conversion has to recognise.
    QCOMPARE(p.ParidadeLeitor, ppImpar);
    QCOMPARE(p.ControleFluxoLeitor, cfHardware);
    // The station row gives no parity for the second reader, and the result is the same ppEspaco
    // as for a null scale parity.
    QCOMPARE(p.ParidadeLeitor2, ppEspaco);
    QVERIFY(p.UsaSpoolImpressaoEtiqueta);
    QCOMPARE(p.portaImpressora1, QStringLiteral("LPT1"));
    QCOMPARE(p.EquipClasBitsParada, 2.0);
    QCOMPARE(p.balancaIP, QStringLiteral("10.0.0.9"));
    // 50000 is above 32767, so it would not survive a signed 16-bit field.
    QCOMPARE(int(p.balancaIpPorta), 50000);
    QCOMPARE(int(p.protocoloCapturaPeso), 2);
    // The item sets only protocolo_captura_peso, and both fields are expected to hold its 2.
    QCOMPARE(int(p.protocoloBalancaPrix), 2);
    QCOMPARE(int(p.detectar_porta_serial), 1);
    QCOMPARE(p.PosicaoInicioIndicadorPesagem, 3); // from the scale model
    QCOMPARE(p.TamanhoIndicadorPesagem, 4);
    QCOMPARE(p.id_parametro_balanca_item.toDouble(), 100.0);
    QCOMPARE(p.id_parametro_balanca.toDouble(), 10.0);
}

void TestPeripheralSettings::loaderWithSeveralDefaultItemsTakesOne()
{
    TParametrizacaoPeriferico p;
    TORVA_VERIFY_DB(p = CarregarParametrizacaoPeriferico(1, QStringLiteral("ESTACAO-C"), 0));
    QVERIFY(p.Parametrizado);
    // A null padrao counts as default too, so both items of station C qualify. No order between
    // them is promised, and either port is accepted.
    QVERIFY2(p.PortaComunicacao == QStringLiteral("COM11")
                 || p.PortaComunicacao == QStringLiteral("COM12"),
             qPrintable(p.PortaComunicacao));
}

void TestPeripheralSettings::detectionFindsScaleUnderAnotherName()
{
    // Stores COM2 again so that the test does not depend on what an earlier run left in the row.
    TORVA_VERIFY_DB(exec("UPDATE torva_pcp.parametro_balanca_item SET porta = 'COM2' "
                         "WHERE id_parametro_balanca_item = 100"));
    TParametrizacaoPeriferico p;
    TORVA_VERIFY_DB(p = CarregarParametrizacaoPeriferico(1, QStringLiteral("ESTACAO-A"), 0));
    QCOMPARE(p.PortaComunicacao, QStringLiteral("COM2"));

    // As the station sets a serial scale up: open the configured port, then detect.
    QSerialPort port;
    QVERIFY(!ConectarBalanca(&port, p));
    QCOMPARE(m_dialogs.lastText(), DeviceWarnings::portaInexistente(QStringLiteral("COM2")));
    // COM2 does not answer, so detection moves on to other names until COM5 sends data. It leaves
    // that port open and stores its name in the item that was loaded.
    TORVA_VERIFY_DB(DetectarPortaSerialBalanca(p, &port));
    QVERIFY(port.isOpen());
    QCOMPARE(portNameOf(port), QStringLiteral("COM5"));
    QCOMPARE(storedPort(100), QStringLiteral("COM5"));
    // The same port object is used for the second connection below, which has to start from a
    // closed port.
    port.close();

    // The next start opens the scale at once.
    TORVA_VERIFY_DB(p = CarregarParametrizacaoPeriferico(1, QStringLiteral("ESTACAO-A"), 0));
    QCOMPARE(p.PortaComunicacao, QStringLiteral("COM5"));
    QVERIFY(ConectarBalanca(&port, p));
}

void TestPeripheralSettings::detectionWritesNothingWhenConfiguredPortAnswers()
{
    TParametrizacaoPeriferico p;
    TORVA_VERIFY_DB(p = CarregarParametrizacaoPeriferico(1, QStringLiteral("ESTACAO-A"), 0));
    // Set in memory only, so the connection uses the scale's real port while the table can hold
    // something else.
    p.PortaComunicacao = QStringLiteral("COM5");
    // A different value in the table shows whether anything is written.
    TORVA_VERIFY_DB(exec("UPDATE torva_pcp.parametro_balanca_item SET porta = 'COM7' "
                         "WHERE id_parametro_balanca_item = 100"));
    QSerialPort port;
    QVERIFY(ConectarBalanca(&port, p));
    TORVA_VERIFY_DB(DetectarPortaSerialBalanca(p, &port));
    QVERIFY(port.isOpen());
    QCOMPARE(portNameOf(port), QStringLiteral("COM5"));
    // Had detection written back the port it found, the row would now hold COM5.
    QCOMPARE(storedPort(100), QStringLiteral("COM7"));
    QVERIFY(m_dialogs.texts().isEmpty());
}

void TestPeripheralSettings::detectionOnlyWhenAsked()
{
    TParametrizacaoPeriferico p;
    TORVA_VERIFY_DB(p = CarregarParametrizacaoPeriferico(1, QStringLiteral("ESTACAO-A"), 0));
    // Item 100 is stored with detection switched on, so the flag is cleared in the loaded copy
    // only.
    p.detectar_porta_serial = 0;
    QSerialPort port;
    setPortByName(port, QStringLiteral("COM2"));
    TORVA_VERIFY_DB(DetectarPortaSerialBalanca(p, &port));
    QVERIFY(!port.isOpen());
    // The name is checked as well, since a probe would have renamed the port even if it had ended
    // closed.
    QCOMPARE(portNameOf(port), QStringLiteral("COM2"));
    QCOMPARE(storedPort(100), QStringLiteral("COM7"));
}

void TestPeripheralSettings::detectionWarnsWhenNoScaleAnswers()
{
    TParametrizacaoPeriferico p;
    TORVA_VERIFY_DB(p = CarregarParametrizacaoPeriferico(1, QStringLiteral("ESTACAO-A"), 0));
    p.PortaComunicacao = QStringLiteral("COM2");
    // The simulator is still sending, but no name in the map leads to it any more, so each probe
    // fails.
    PortNameMap::setOverride(QStringLiteral("COM5"), m_tmp.filePath(QStringLiteral("gone")));
    QSerialPort port;
    setPortByName(port, QStringLiteral("COM2"));
    TORVA_VERIFY_DB(DetectarPortaSerialBalanca(p, &port));
    QVERIFY(!port.isOpen());
    QCOMPARE(m_dialogs.lastText(),
             QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está ligada "
                            "e conectada na Estação de Trabalho!!"));
    // A failed search must leave the stored port alone, so that the station can find its scale
    // there again once it is switched on.
    QCOMPARE(storedPort(100), QStringLiteral("COM7"));
}

// A core application is enough, since the dialogs go to the recorder and are not shown.
QTEST_GUILESS_MAIN(TestPeripheralSettings)
#include "tst_peripheralsettings.moc"
