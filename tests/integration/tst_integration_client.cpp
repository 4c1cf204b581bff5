// The integration client against the simulated service, on each backend.

#include "CorposEsperados.h"
#include "IntegrationFixture.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "integration/ClienteHttp.h"
#include "integration/ErroIntegracao.h"
#include "integration/tMaroventApi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

namespace {

const QDateTime dia15(QDate(2024, 3, 15), QTime(0, 0));
const QDateTime dia16(QDate(2024, 3, 16), QTime(0, 0));

// Runs one of the entry points by name.
TResultado executar(tMaroventApi &api, const QString &operacao)
{
    if (operacao == "enviarRecebimento")
        return api.integrarRecebimentoGado(100, tOperacao::tInsere);
    if (operacao == "excluirRecebimento")
        return api.integrarRecebimentoGado(100, tOperacao::tDelete);
    if (operacao == "enviarEscalaAbate")
        return api.integrarEscalaAbate(dia15, tOperacao::tInsere);
    if (operacao == "excluirEscalaAbate")
        return api.integrarEscalaAbate(dia15, tOperacao::tDelete);
    if (operacao == "enviarPesagensAbate")
        return api.integrarPesagensAbate(500, dia15, tOperacao::tInsere);
    if (operacao == "enviarPesagensAbate lote sem cadastro")
        return api.integrarPesagensAbate(600, dia16, tOperacao::tInsere);
    if (operacao == "excluirPesagensAbate")
        return api.integrarPesagensAbate(500, dia15, tOperacao::tDelete);
    if (operacao == "recebimento da linha sem integração")
        return api.integrarRecebimentoGado(200, tOperacao::tInsere);
    if (operacao == "escala da linha sem integração")
        return api.integrarEscalaAbate(QDateTime(QDate(2024, 3, 20), QTime(0, 0)),
                                       tOperacao::tInsere);
    if (operacao == "escala de um dia sem lotes")
        return api.integrarEscalaAbate(QDateTime(QDate(2024, 1, 2), QTime(0, 0)),
                                       tOperacao::tInsere);
    qFatal("unknown operation");
}

// The message of what the call raised; empty when it raised nothing.
template <typename F>
QString erroDe(F &&f)
{
    try {
        f();
    } catch (const ErroIntegracao &e) {
        return e.mensagem();
    } catch (const DbError &e) {
        return QStringLiteral("DbError: ") + e.message();
    }
    return {};
}

QString basicToken()
{
    return QString::fromLatin1(ClienteHttp::autenticacaoBasica(QString::fromLatin1(kUsuario),
                                                               QString::fromLatin1(kSenha))
                                   .mid(6));
}

// A secret as a careless service may echo it inside a JSON string.
QString escrito(const QString &segredo, const QString &forma)
{
    if (forma == QLatin1String("unicode")) {
        QString u;
        for (const QChar c : segredo)
            u += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        return u;
    }
    const QByteArray a = QJsonDocument(QJsonArray{segredo}).toJson(QJsonDocument::Compact);
    QString json = QString::fromUtf8(a.mid(2, a.size() - 4));
    if (forma == QLatin1String("barra"))
        json.replace(QLatin1Char('/'), QStringLiteral("\\/"));
    return json;
}

} // namespace

class TestIntegrationClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void operacao_data();
    void operacao();
    void configuracao_data();
    void configuracao();
    void nadaAcontece_data();
    void nadaAcontece();
    void linhaOffline_data();
    void linhaOffline();
    void ordemSemIdIntegracao_raisesWithoutSendingOrLogging();
    void recursoNaoParametrizado_raisesWithoutSendingOrLogging();
    void resposta_data();
    void resposta();
    void credencialRecusada_isAFailureWithTheServiceText();
    void replay_data();
    void replay();
    void replayOfAnotherApi_doesNothing();
    void proxyDaAplicacao_isNotUsed();
    void https_sendsThroughTls();
    void esperaMantemEventos_andSignalsWaiting();
    void senhaNuncaAparece();
    void senhaEscapadaNuncaAparece_data();
    void senhaEscapadaNuncaAparece();
    void tempoLimite_boundsTheWholeRequest();

private:
    IntegrationFixture f;
    bool m_ok = false;
};

void TestIntegrationClient::initTestCase()
{
    m_ok = f.setUp(QStringLiteral("integration_client"));
}

void TestIntegrationClient::cleanupTestCase()
{
    f.tearDown();
}

void TestIntegrationClient::init()
{
    if (!m_ok)
        QSKIP("no database");
    TORVA_VERIFY_DB(f.reset());
}

void TestIntegrationClient::operacao_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<QString>("corpo");
    QTest::addColumn<QString>("identificador");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<qlonglong>("recurso");

    QTest::newRow("enviarRecebimento") << "PUT" << "/api/recebimento" << kCorpoEnviarRecebimento
        << "enviarRecebimento (Ordem Compra Gado)" << "100" << 51LL;
    QTest::newRow("excluirRecebimento") << "POST" << "/api/recebimento"
        << kCorpoExcluirRecebimento << "excluirRecebimento (Ordem Compra Gado)" << "100" << 51LL;
    QTest::newRow("enviarEscalaAbate") << "PUT" << "/api/escala-abate" << kCorpoEnviarEscalaAbate
        << "enviarEscalaAbate (Data Abate)" << "15/03/2024" << 52LL;
    QTest::newRow("excluirEscalaAbate") << "POST" << "/api/escala-abate"
        << kCorpoExcluirEscalaAbate << "excluirEscalaAbate (Data Abate)" << "15/03/2024" << 52LL;
    QTest::newRow("enviarPesagensAbate") << "PUT" << "/api/pesagem-abate"
        << kCorpoEnviarPesagensAbate << "enviarPesagensAbate (id_lote_abate)" << "500" << 53LL;
    QTest::newRow("enviarPesagensAbate lote sem cadastro") << "PUT" << "/api/pesagem-abate"
        << kCorpoEnviarPesagensAbateNulos << "enviarPesagensAbate (id_lote_abate)" << "600"
        << 53LL;
    QTest::newRow("excluirPesagensAbate") << "POST" << "/api/pesagem-abate"
        << kCorpoExcluirPesagensAbate << "excluirPesagensAbate (id_lote_abate)" << "500" << 53LL;
}

void TestIntegrationClient::operacao()
{
    QFETCH(QString, metodo);
    QFETCH(QString, caminho);
    QFETCH(QString, corpo);
    QFETCH(QString, identificador);
    QFETCH(QString, chave);
    QFETCH(qlonglong, recurso);

    TResultado r;
    TORVA_VERIFY_DB({
        tMaroventApi api(&f.db->database());
        r = executar(api, QString::fromUtf8(QTest::currentDataTag()));
    });

    const QList<RecordedRequest> reqs = f.sim.requests();
    QCOMPARE(reqs.size(), 1);
    QCOMPARE(reqs[0].method, metodo);
    QCOMPARE(reqs[0].path, caminho);
    QCOMPARE(QString::fromUtf8(reqs[0].body), corpo);
    QCOMPARE(reqs[0].contentType, QByteArray("application/json"));
    QVERIFY(reqs[0].authorized);

    QVERIFY(r.result);
    QCOMPARE(r.jsonEnvio, corpo);
    QCOMPARE(r.jsonRetorno, QStringLiteral(R"({"result":1,"status":"OK"})"));
    QCOMPARE(r.mensagemRetorno, QStringLiteral("OK"));
    QCOMPARE(r.situacaoIntegracao, QStringLiteral("Executada"));

    const QList<LinhaLog> logs = f.logs();
    QCOMPARE(logs.size(), 1);
    QCOMPARE(logs[0].identificador, identificador);
    QCOMPARE(logs[0].chave, chave);
    QCOMPARE(logs[0].situacao, QStringLiteral("Executada"));
    QCOMPARE(logs[0].idRecurso, recurso);
    QCOMPARE(logs[0].jsonEnvio, corpo);
    QCOMPARE(logs[0].jsonRetorno, r.jsonRetorno);
    QCOMPARE(logs[0].mensagemRetorno, QStringLiteral("OK"));
    QVERIFY(logs[0].idContingencia.isNull());
}

void TestIntegrationClient::configuracao_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("porta");
    QTest::addColumn<bool>("erroPorta");

    QTest::newRow("http") << "http://127.0.0.1:9120" << "http://127.0.0.1" << 9120 << false;
    QTest::newRow("https") << "https://integracao.exemplo.com.br:8443"
                           << "https://integracao.exemplo.com.br" << 8443 << false;
    QTest::newRow("sem porta") << "http://127.0.0.1" << "" << 0 << true;
    QTest::newRow("porta não numérica") << "http://127.0.0.1:porta" << "" << 0 << true;
    QTest::newRow("barra depois da porta") << "http://127.0.0.1:9120/" << "" << 0 << true;
    QTest::newRow("porta acima de 65535") << "http://127.0.0.1:70000" << "" << 0 << true;
    QTest::newRow("url vazia") << "" << "" << 0 << true;
}

void TestIntegrationClient::configuracao()
{
    QFETCH(QString, url);
    QFETCH(QString, host);
    QFETCH(int, porta);
    QFETCH(bool, erroPorta);

    TORVA_VERIFY_DB(f.exec(QStringLiteral("UPDATE torva_mat.integracao_api SET url = :url"),
                           {{QStringLiteral("url"), url.isEmpty() ? QVariant() : QVariant(url)}}));
    std::unique_ptr<tMaroventApi> api;
    const QString erro = erroDe([&] { api = std::make_unique<tMaroventApi>(&f.db->database()); });
    if (erroPorta) {
        QCOMPARE(erro, QStringLiteral("Porta de comunicação não detectada na url MaroventAPI\""
                                      " Por favor verifique"));
        return;
    }
    QCOMPARE(erro, QString());
    QCOMPARE(api->host(), host);
    QCOMPARE(int(api->porta()), porta);
    QCOMPARE(api->usuario(), QString::fromLatin1(kUsuario));
}

void TestIntegrationClient::nadaAcontece_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<bool>("semRegistro");

    QTest::newRow("linha com a integração desligada")
        << "recebimento da linha sem integração" << false;
    QTest::newRow("escala de linha com a integração desligada")
        << "escala da linha sem integração" << false;
    QTest::newRow("escala de um dia sem lotes") << "escala de um dia sem lotes" << false;
    QTest::newRow("API não registrada") << "enviarRecebimento" << true;
}

void TestIntegrationClient::nadaAcontece()
{
    QFETCH(QString, operacao);
    QFETCH(bool, semRegistro);
    if (semRegistro) {
        TORVA_VERIFY_DB(f.exec(QStringLiteral("DELETE FROM torva_mat.integracao_recurso")));
        TORVA_VERIFY_DB(f.exec(QStringLiteral("DELETE FROM torva_mat.integracao_api")));
    }

    TResultado r;
    QString erro;
    TORVA_VERIFY_DB({
        tMaroventApi api(&f.db->database());
        erro = erroDe([&] { r = executar(api, operacao); });
    });
    QCOMPARE(erro, QString());
    QVERIFY(r.vazio());
    QCOMPARE(f.sim.requests().size(), 0);
    QCOMPARE(f.logs().size(), 0);
}

void TestIntegrationClient::linhaOffline_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QString>("corpo");
    QTest::newRow("enviarRecebimento") << "enviarRecebimento" << kCorpoEnviarRecebimento;
    QTest::newRow("enviarEscalaAbate") << "enviarEscalaAbate" << kCorpoEnviarEscalaAbate;
    QTest::newRow("excluirPesagensAbate") << "excluirPesagensAbate" << kCorpoExcluirPesagensAbate;
}

void TestIntegrationClient::linhaOffline()
{
    QFETCH(QString, operacao);
    QFETCH(QString, corpo);
    TORVA_VERIFY_DB(f.linha(1, 1, 77));

    TResultado r;
    QString erro;
    TORVA_VERIFY_DB({
        tMaroventApi api(&f.db->database());
        erro = erroDe([&] { r = executar(api, operacao); });
        QCOMPARE(api.modoOperacao(), tModoOperacao::toffline);
    });
    QCOMPARE(erro, QString());
    QVERIFY(r.result);
    QCOMPARE(r.situacaoIntegracao, QStringLiteral("Offline"));
    QCOMPARE(r.jsonEnvio, corpo);
    QCOMPARE(f.sim.requests().size(), 0);

    const QList<LinhaLog> logs = f.logs();
    QCOMPARE(logs.size(), 1);
    QCOMPARE(logs[0].situacao, QStringLiteral("Offline"));
    QCOMPARE(logs[0].jsonEnvio, corpo);
    QCOMPARE(logs[0].jsonRetorno, QString());
    QCOMPARE(logs[0].mensagemRetorno, QString());
    QCOMPARE(logs[0].idContingencia.toLongLong(), 77LL);
}

void TestIntegrationClient::ordemSemIdIntegracao_raisesWithoutSendingOrLogging()
{
    QString erro;
    TORVA_VERIFY_DB({
        tMaroventApi api(&f.db->database());
        erro = erroDe([&] { api.integrarRecebimentoGado(300, tOperacao::tInsere); });
    });
    QCOMPARE(erro, QStringLiteral("Ordem de Compra Integração não Informada!"));
    QCOMPARE(f.sim.requests().size(), 0);
    QCOMPARE(f.logs().size(), 0);
}

void TestIntegrationClient::recursoNaoParametrizado_raisesWithoutSendingOrLogging()
{
    TORVA_VERIFY_DB(f.exec(QStringLiteral(
        "DELETE FROM torva_mat.integracao_recurso WHERE id_integracao_recurso = 51")));
    QString erro;
    TORVA_VERIFY_DB({
        tMaroventApi api(&f.db->database());
        erro = erroDe([&] { api.integrarRecebimentoGado(100, tOperacao::tInsere); });
    });
    QCOMPARE(erro, QStringLiteral("Recurso Recebimento não parametrizado na MaroventAPI! Por "
                                  "forvor verifique"));
    QCOMPARE(f.sim.requests().size(), 0);
    QCOMPARE(f.logs().size(), 0);
}

void TestIntegrationClient::resposta_data()
{
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<int>("atrasoMs");
    QTest::addColumn<bool>("servicoParado");
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<QString>("mensagem");   // mensagemRetorno, and the error when refused
    QTest::addColumn<bool>("soPrefixo");     // mensagem is only the start of the text

    const QString prefixo = QStringLiteral("Erro na requisição/api/recebimento");
    QTest::newRow("result 1 com status")
        << 200 << QByteArray(R"({"result":1,"status":"Recebimento registrado"})") << 0 << false
        << true << "Recebimento registrado" << false;
    QTest::newRow("result 0 com status")
        << 200 << QByteArray(R"({"status":"Ordem não encontrada","result":0})") << 0 << false
        << false << "Ordem não encontrada" << false;
    QTest::newRow("result em texto não é o número 1")
        << 200 << QByteArray(R"({"result":"1","status":"aceito?"})") << 0 << false << false
        << "aceito?" << false;
    QTest::newRow("sem result") << 200 << QByteArray(R"({"status":"sem resultado"})") << 0
                                << false << false << R"({"status":"sem resultado"})" << false;
    QTest::newRow("não é JSON") << 200 << QByteArray("Serviço em manutenção") << 0 << false
                                << false << "Serviço em manutenção" << false;
    QTest::newRow("HTTP 500 com corpo")
        << 500 << QByteArray("falha interna do serviço") << 0 << false << false
        << prefixo + "falha interna do serviço" << false;
    QTest::newRow("tempo de leitura esgotado") << 200 << QByteArray(R"({"result":1})") << 1500
                                               << false << false << prefixo << true;
    QTest::newRow("conexão recusada") << 200 << QByteArray() << 0 << true << false << prefixo
                                      << true;
    // Redirects are not followed: the answer is not the service's.
    QTest::newRow("HTTP 302 sem corpo") << 302 << QByteArray() << 0 << false << false << prefixo
                                        << false;
    QTest::newRow("HTTP 301 com aceite")
        << 301 << QByteArray(R"({"result":1,"status":"OK"})") << 0 << false << false
        << prefixo + R"({"result":1,"status":"OK"})" << false;
    const QByteArray enorme = R"({"result":1,"status":")"
                              + QByteArray(ClienteHttp::tamanhoMaximoResposta, 'x') + R"("})";
    QTest::newRow("resposta grande demais") << 200 << enorme << 0 << false << false
                                            << prefixo + "Resposta grande demais" << true;
}

void TestIntegrationClient::resposta()
{
    QFETCH(int, httpStatus);
    QFETCH(QByteArray, corpo);
    QFETCH(int, atrasoMs);
    QFETCH(bool, servicoParado);
    QFETCH(bool, aceito);
    QFETCH(QString, mensagem);
    QFETCH(bool, soPrefixo);

    f.sim.queueAnswer({httpStatus, corpo, atrasoMs});
    if (servicoParado)
        f.sim.stop();

    TResultado r;
    QString erro;
    TORVA_VERIFY_DB({
        tMaroventApi api(&f.db->database());
        api.setTempoLimiteLeitura(300);
        erro = erroDe([&] { r = api.integrarRecebimentoGado(100, tOperacao::tInsere); });
    });

    const QList<LinhaLog> logs = f.logs();
    QCOMPARE(logs.size(), 1);
    if (aceito) {
        QCOMPARE(erro, QString());
        QVERIFY(r.result);
        QCOMPARE(r.mensagemRetorno, mensagem);
        QCOMPARE(logs[0].situacao, QStringLiteral("Executada"));
    } else {
        QCOMPARE(logs[0].situacao, QStringLiteral("Falha na Execução"));
        if (soPrefixo) {
            QVERIFY2(erro.startsWith(mensagem) && erro.size() > mensagem.size(),
                     qPrintable(erro));
        } else {
            QCOMPARE(erro, mensagem);
        }
        QCOMPARE(logs[0].mensagemRetorno, erro);
    }
    if (!servicoParado && !soPrefixo && httpStatus == 200)
        QCOMPARE(logs[0].jsonRetorno, QString::fromUtf8(corpo));
    QVERIFY(logs[0].todasAsColunas.size() < ClienteHttp::tamanhoMaximoResposta);
    QCOMPARE(logs[0].jsonEnvio, QString::fromUtf8(kCorpoEnviarRecebimento));
    QCOMPARE(f.sim.requests().size(), servicoParado ? 0 : 1);
}

void TestIntegrationClient::credencialRecusada_isAFailureWithTheServiceText()
{
    TORVA_VERIFY_DB(f.registrar({}, QStringLiteral("outra")));
    QString erro;
    TORVA_VERIFY_DB({
        tMaroventApi api(&f.db->database());
        erro = erroDe([&] { api.integrarRecebimentoGado(100, tOperacao::tDelete); });
    });
    QCOMPARE(erro, QStringLiteral(R"(Erro na requisição/api/recebimento{"result":0,"status":"Não autorizado"})"));
    QCOMPARE(f.sim.requests().size(), 1);
    QVERIFY(!f.sim.requests()[0].authorized);
    QCOMPARE(f.logs().value(0).situacao, QStringLiteral("Falha na Execução"));
}

void TestIntegrationClient::replay_data()
{
    QTest::addColumn<QString>("identificador");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<qlonglong>("recurso");
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<QString>("corpo");

    QTest::newRow("escala registrada em 15/03/2024")
        << "enviarEscalaAbate (Data Abate)" << "15/03/2024" << 52LL << "PUT"
        << "/api/escala-abate" << kCorpoEnviarEscalaAbate;
    QTest::newRow("exclusão da escala de 15/03/2024")
        << "excluirEscalaAbate (Data Abate)" << "15/03/2024" << 52LL << "POST"
        << "/api/escala-abate" << kCorpoExcluirEscalaAbate;
    QTest::newRow("exclusão do recebimento da ordem 100")
        << "excluirRecebimento (Ordem Compra Gado)" << "100" << 51LL << "POST"
        << "/api/recebimento" << kCorpoExcluirRecebimento;
    QTest::newRow("pesagens do lote 500")
        << "enviarPesagensAbate (id_lote_abate)" << "500" << 53LL << "PUT"
        << "/api/pesagem-abate" << kCorpoEnviarPesagensAbate;
}

void TestIntegrationClient::replay()
{
    QFETCH(QString, identificador);
    QFETCH(QString, chave);
    QFETCH(qlonglong, recurso);
    QFETCH(QString, metodo);
    QFETCH(QString, caminho);
    QFETCH(QString, corpo);

    // The entry as an offline line left it; the line's switch no longer matters.
    TORVA_VERIFY_DB(f.linha(0, 1, 77));
    TORVA_VERIFY_DB({
        Query q(&f.db->database());
        q.setSql(f.db->database().dialect().callSql(
            QStringLiteral("TORVA_MAT.PKG_INTEGRACAO_LOG.INSERIR_LOG"),
            {"r", "i", "c", "s", "je", "jr", "m", "p", "ct"}));
        q.setParam("r", recurso);
        q.setParam("i", identificador);
        q.setParam("c", chave);
        q.setParam("s", QStringLiteral("Offline"));
        q.setParam("je", QStringLiteral("{}"));
        q.setParam("jr", QString());
        q.setParam("m", QString());
        q.setParam("p", 0);
        q.setParam("ct", 77);
        q.execSQL();
    });
    const qlonglong idLog = f.logs().value(0).id;

    TResultado r;
    TORVA_VERIFY_DB({
        tMaroventApi api(&f.db->database());
        r = api.resolverIntegracao(double(idLog));
        QCOMPARE(api.modoOperacao(), tModoOperacao::tonline);
    });

    const QList<RecordedRequest> reqs = f.sim.requests();
    QCOMPARE(reqs.size(), 1);
    QCOMPARE(reqs[0].method, metodo);
    QCOMPARE(reqs[0].path, caminho);
    QCOMPARE(QString::fromUtf8(reqs[0].body), corpo);
    QVERIFY(r.result);
    QCOMPARE(r.situacaoIntegracao, QStringLiteral("Resolvido"));

    const QList<LinhaLog> logs = f.logsDaChave(identificador, chave);
    QCOMPARE(logs.size(), 2);
    QCOMPARE(logs[0].situacao, QStringLiteral("Resolvido")); // settled by the replay
    QCOMPARE(logs[1].situacao, QStringLiteral("Resolvido"));
    QCOMPARE(logs[1].idContingencia.toLongLong(), 77LL);
    QCOMPARE(logs[1].jsonEnvio, corpo);
}

void TestIntegrationClient::replayOfAnotherApi_doesNothing()
{
    TORVA_VERIFY_DB({
        f.exec(QStringLiteral("INSERT INTO torva_mat.integracao_api (id_integracao_api, nome)"
                              " VALUES (6, 'OUTRAAPI')"));
        f.exec(QStringLiteral("INSERT INTO torva_mat.integracao_recurso (id_integracao_recurso,"
                              " id_integracao_api, nome_recurso, stored_procedure)"
                              " VALUES (61, 6, 'Recebimento', '/x')"));
        f.exec(QStringLiteral("INSERT INTO torva_mat.integracao_log (id_integracao_log,"
                              " id_integracao_recurso, identificador, chave, situacao)"
                              " VALUES (9001, 61, 'enviarRecebimento (Ordem Compra Gado)',"
                              " '100', 'Offline')"));
    });
    TResultado r;
    TORVA_VERIFY_DB({
        tMaroventApi api(&f.db->database());
        r = api.resolverIntegracao(9001);
    });
    QVERIFY(r.vazio());
    QCOMPARE(f.sim.requests().size(), 0);
    QCOMPARE(f.logs().size(), 1);
}

void TestIntegrationClient::proxyDaAplicacao_isNotUsed()
{
    // Qt never proxies loopback: the service must sit on another address of this machine.
    QString endereco;
    const QList<QHostAddress> enderecos = QNetworkInterface::allAddresses();
    for (const QHostAddress &a : enderecos) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            endereco = a.toString();
    }
    if (endereco.isEmpty())
        QSKIP("no network address besides loopback");
    const quint16 portaLoopback = f.sim.port();
    f.sim.stop();
    const quint16 porta = f.sim.start(0, endereco);
    QVERIFY(porta != 0);
    TORVA_VERIFY_DB(f.registrar(QStringLiteral("http://%1:%2").arg(endereco).arg(porta)));

    // A proxy nobody listens on: a request sent through it would be refused.
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1));
    QString erro;
    TORVA_VERIFY_DB({
        tMaroventApi api(&f.db->database());
        erro = erroDe([&] { api.integrarPesagensAbate(500, dia15, tOperacao::tDelete); });
    });
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    f.sim.stop();
    f.sim.start(portaLoopback);
    QCOMPARE(erro, QString());
    QCOMPARE(f.sim.requests().size(), 1);
}

void TestIntegrationClient::https_sendsThroughTls()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    // A certificate of our own for 127.0.0.1, trusted by this process only.
    QTemporaryDir pasta;
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                   "-keyout", pasta.filePath("key.pem"), "-out", pasta.filePath("cert.pem")});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        QSKIP("openssl cannot make a certificate");
    QFile cert(pasta.filePath("cert.pem"));
    QFile key(pasta.filePath("key.pem"));
    QVERIFY(cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
    const QByteArray certPem = cert.readAll();
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration confiavel = original;
    confiavel.addCaCertificate(QSslCertificate(certPem));
    QSslConfiguration::setDefaultConfiguration(confiavel);

    const quint16 portaHttp = f.sim.port();
    f.sim.stop();
    f.sim.setTls(certPem, key.readAll());
    const quint16 porta = f.sim.start();
    QVERIFY(porta != 0);
    TORVA_VERIFY_DB(f.registrar(QStringLiteral("https://127.0.0.1:%1").arg(porta)));

    TResultado r;
    QString erro;
    TORVA_VERIFY_DB({
        tMaroventApi api(&f.db->database());
        erro = erroDe([&] { r = api.integrarRecebimentoGado(100, tOperacao::tDelete); });
    });
    f.sim.stop();
    f.sim.setTls({}, {});
    f.sim.start(portaHttp);
    QSslConfiguration::setDefaultConfiguration(original);

    QCOMPARE(erro, QString());
    QVERIFY(r.result);
    const QList<RecordedRequest> reqs = f.sim.requests();
    QCOMPARE(reqs.size(), 1);
    QVERIFY(reqs[0].authorized);
    QCOMPARE(QString::fromUtf8(reqs[0].body), QString::fromUtf8(kCorpoExcluirRecebimento));
}

void TestIntegrationClient::esperaMantemEventos_andSignalsWaiting()
{
    f.sim.queueAnswer(ScriptedAnswer::delayed(600));
    int ticks = 0;
    QTimer relogio;
    connect(&relogio, &QTimer::timeout, [&] { ++ticks; });
    relogio.start(20);
    QList<bool> sinais;
    TORVA_VERIFY_DB({
        tMaroventApi api(&f.db->database());
        connect(&api, &tMaroventApi::aguardandoResposta, [&](bool a) { sinais << a; });
        api.integrarEscalaAbate(dia15, tOperacao::tDelete);
    });
    relogio.stop();
    QCOMPARE(sinais, (QList<bool>{true, false}));
    // A blocked thread would have let at most one tick through.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
}

void TestIntegrationClient::senhaNuncaAparece()
{
    const QString senha = QString::fromLatin1(kSenha);
    const QString token = basicToken();
    // A careless service echoes what it received.
    f.sim.queueAnswer(ScriptedAnswer::httpError(
        500, ("cabeçalho Authorization: Basic " + token + " senha=" + senha).toUtf8()));
    f.sim.queueAnswer(ScriptedAnswer::result(0, "credencial " + senha + " bloqueada"));
    f.sim.queueAnswer(ScriptedAnswer::notJson(("token " + token).toUtf8()));

    QStringList erros;
    TORVA_VERIFY_DB({
        tMaroventApi api(&f.db->database());
        erros << erroDe([&] { api.integrarRecebimentoGado(100, tOperacao::tInsere); });
        erros << erroDe([&] { api.integrarEscalaAbate(dia15, tOperacao::tInsere); });
        erros << erroDe([&] { api.integrarPesagensAbate(500, dia15, tOperacao::tInsere); });
    });
    f.sim.stop();
    TORVA_VERIFY_DB({
        tMaroventApi api(&f.db->database());
        erros << erroDe([&] { api.integrarPesagensAbate(500, dia15, tOperacao::tDelete); });
    });

    // The credential did reach the service, in the header only.
    const QList<RecordedRequest> reqs = f.sim.requests();
    QCOMPARE(reqs.size(), 3);
    for (const RecordedRequest &r : reqs) {
        QVERIFY(r.authorized);
        QVERIFY(!QString::fromUtf8(r.body).contains(senha));
    }
    QCOMPARE(erros.size(), 4);
    for (const QString &e : std::as_const(erros)) {
        QVERIFY(!e.isEmpty());
        QVERIFY2(!e.contains(senha) && !e.contains(token), "an error message shows the credential");
    }
    const QList<LinhaLog> logs = f.logs();
    QCOMPARE(logs.size(), 4);
    for (const LinhaLog &l : logs)
        QVERIFY2(!l.todasAsColunas.contains(senha) && !l.todasAsColunas.contains(token),
                 "a log row shows the credential");
}

void TestIntegrationClient::senhaEscapadaNuncaAparece_data()
{
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("forma"); // how the service spells the echo
    QTest::newRow("aspas") << R"(Cof"re9)" << "json";
    QTest::newRow("barra invertida") << R"(C:\cofre)" << "json";
    QTest::newRow("barra escapada") << "a/b/c9" << "barra";
    QTest::newRow("tudo em \\u") << R"(Cof"re9)" << "unicode";
    QTest::newRow("senha curta") << R"(~")" << "json";
}

void TestIntegrationClient::senhaEscapadaNuncaAparece()
{
    QFETCH(QString, senha);
    QFETCH(QString, forma);
    const QString usuario = QString::fromLatin1(kUsuario);
    const QString token =
        QString::fromLatin1(ClienteHttp::autenticacaoBasica(usuario, senha).mid(6));
    f.sim.setCredentials(usuario, senha);
    TORVA_VERIFY_DB(f.registrar({}, senha));
    const QByteArray eco = QStringLiteral(R"({"result":0,"status":"senha %1 token %2 recusados"})")
                               .arg(escrito(senha, forma), escrito(token, forma))
                               .toUtf8();
    f.sim.queueAnswer({200, eco, 0});
    f.sim.queueAnswer(ScriptedAnswer::httpError(500, eco));

    QStringList textos;
    TORVA_VERIFY_DB({
        tMaroventApi api(&f.db->database());
        textos << erroDe([&] { api.integrarEscalaAbate(dia15, tOperacao::tDelete); });
        textos << erroDe([&] { api.integrarPesagensAbate(500, dia15, tOperacao::tDelete); });
    });
    QCOMPARE(f.sim.requests().size(), 2);
    QVERIFY(f.sim.requests().at(0).authorized);
    QVERIFY(textos.at(0).startsWith(QStringLiteral("senha ")));
    QVERIFY(textos.at(1).startsWith(QStringLiteral("Erro na requisição/api/pesagem-abate")));
    const QList<LinhaLog> logs = f.logs();
    QCOMPARE(logs.size(), 2);
    for (const LinhaLog &l : logs)
        textos << l.todasAsColunas;
    for (const QString &texto : std::as_const(textos)) {
        for (const QString &segredo : {senha, token}) {
            for (const QString nome : {"raw", "json", "barra", "unicode"}) {
                const QString eco = nome == "raw" ? segredo : escrito(segredo, nome);
                QVERIFY2(!texto.contains(eco), qPrintable(nome + " in " + texto));
            }
        }
    }
}

void TestIntegrationClient::tempoLimite_boundsTheWholeRequest()
{
    // A server that answers one byte at a time, each well inside the limit, all far beyond it.
    QTcpServer servidor;
    QVERIFY(servidor.listen(QHostAddress::LocalHost));
    const QByteArray corpo = R"({"result":1,"status":"OK"})";
    connect(&servidor, &QTcpServer::newConnection, &servidor, [&] {
        QTcpSocket *s = servidor.nextPendingConnection();
        connect(s, &QTcpSocket::readyRead, s, [s, corpo] {
            s->readAll();
            if (s->property("respondendo").toBool())
                return;
            s->setProperty("respondendo", true);
            s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                     + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n");
            auto *gota = new QTimer(s);
            auto enviados = std::make_shared<int>(0);
            connect(gota, &QTimer::timeout, s, [s, corpo, enviados] {
                if (*enviados < corpo.size())
                    s->write(corpo.mid((*enviados)++, 1));
            });
            gota->start(40);
        });
    });
    TORVA_VERIFY_DB(f.registrar(QStringLiteral("http://127.0.0.1:%1").arg(servidor.serverPort())));
    QString erro;
    TORVA_VERIFY_DB({
        tMaroventApi api(&f.db->database());
        api.setTempoLimiteLeitura(300);
        erro = erroDe([&] { api.integrarEscalaAbate(dia15, tOperacao::tDelete); });
    });
    QVERIFY2(erro.startsWith(QStringLiteral("Erro na requisição/api/escala-abate")),
             qPrintable(erro));
    QCOMPARE(f.logs().value(0).situacao, QStringLiteral("Falha na Execução"));
}

QTEST_MAIN(TestIntegrationClient)
#include "tst_integration_client.moc"
