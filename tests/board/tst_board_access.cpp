// Who gets what from a running torva-board with a token: every way in without the token,
// with it in the wrong place, paths that try to leave the page's files, methods it does not
// serve, oversized requests and a crowd of connections; after each the server still answers,
// and nothing was ever written. On PostgreSQL the reading role itself refuses to write.

#include "PlantaQuadro.h"

#include "ConexaoQuadro.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "DbRoles.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QtTest>

namespace {

const QByteArray kToken = QByteArrayLiteral("quadro-7f3a9c1e-token");
const char *const kLoginLeitura = "torva_t_board";
const char *const kLoginSemPapel = "torva_t_board_nada";

QByteArray autorizacao() { return "Authorization: Bearer " + kToken + "\r\n"; }

} // namespace

class TestBoardAccess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pedido_data();
    void pedido();
    void entradaDaCookieAbreOQuadro();
    void duzentasConexoesAoMesmoTempo();
    void conexaoDoQuadroNaoEscreve();
    void semOPapelDeLeituraNaoInicia();
    void nadaFoiEscrito();

private:
    void confirmarQueAinda();

    PlantaQuadro m_planta;
    quint16 m_porta = 0;
    QString m_retrato;
    QString m_login;
};

void TestBoardAccess::initTestCase()
{
    if (!m_planta.preparar(QStringLiteral("board_access"), 8))
        QFAIL("the plant could not be prepared");
    if (TestDatabase::backend() == Dialect::Kind::PostgreSQL) {
        TORVA_VERIFY_DB(DbRoles::install(m_planta.db()));
        QSqlQuery admin(m_planta.db().connection());
        for (const char *login : {kLoginLeitura, kLoginSemPapel})
            admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(QLatin1String(login)));
        QVERIFY2(admin.exec(QStringLiteral("GRANT torva_report TO %1")
                                .arg(QLatin1String(kLoginLeitura))),
                 qPrintable(admin.lastError().text()));
        m_login = QString::fromLatin1(kLoginLeitura);
    }
    TORVA_VERIFY_DB(m_retrato = retratoDasTabelas(m_planta.db()));
    m_porta = m_planta.iniciarQuadro(kToken, m_login);
    QVERIFY2(m_porta != 0, qPrintable(m_planta.saida()));
}

void TestBoardAccess::cleanupTestCase()
{
    m_planta.pararQuadro();
}

void TestBoardAccess::confirmarQueAinda()
{
    // A moment for the server to notice the connections the case closed.
    PlantaQuadro::Resposta r;
    QTRY_COMPARE_WITH_TIMEOUT(
        (r = PlantaQuadro::get(m_porta, "/api/plant", autorizacao())).status, 200, 3000);
    QVERIFY(r.corpo.contains("\"linhas\""));
}

void TestBoardAccess::pedido_data()
{
    QTest::addColumn<QByteArray>("pedido");
    // 0: closed without an answer; -1: refused either way (closed, or a 4xx).
    QTest::addColumn<int>("status");
    const QByteArray fim = "Host: 127.0.0.1\r\nConnection: close\r\n\r\n";
    const QByteArray comToken = autorizacao() + fim;
    const auto get = [&](const QByteArray &caminho, const QByteArray &resto) {
        return "GET " + caminho + " HTTP/1.1\r\n" + resto;
    };
    QTest::newRow("no token") << get("/api/plant", fim) << 401;
    QTest::newRow("no token, the page") << get("/", fim) << 401;
    QTest::newRow("no token, the stream") << get("/events", fim) << 401;
    QTest::newRow("wrong token")
        << get("/api/plant", "Authorization: Bearer quadro-7f3a9c1e-tokeX\r\n" + fim) << 401;
    QTest::newRow("the token's beginning")
        << get("/api/plant", "Authorization: Bearer quadro-7f3a\r\n" + fim) << 401;
    QTest::newRow("the token and more")
        << get("/api/plant", "Authorization: Bearer " + kToken + "x\r\n" + fim) << 401;
    QTest::newRow("token in the query string only") << get("/api/plant?token=" + kToken, fim)
                                                    << 401;
    QTest::newRow("token as a basic credential")
        << get("/api/plant", "Authorization: Basic " + (":" + kToken).toBase64() + "\r\n" + fim)
        << 401;
    QTest::newRow("token as the cookie") << get("/api/plant", "Cookie: torva_board=" + kToken
                                                                  + "\r\n" + fim)
                                         << 401;
    QTest::newRow("the plant") << get("/api/plant", comToken) << 200;
    QTest::newRow("the page") << get("/", comToken) << 200;
    QTest::newRow("a line") << get("/api/line/905", comToken) << 200;
    QTest::newRow("a line of another company") << get("/api/line/906", comToken) << 404;
    QTest::newRow("a line that is not one") << get("/api/line/905x", comToken) << 404;
    QTest::newRow("dot segments") << get("/../../../../etc/passwd", comToken) << 404;
    QTest::newRow("dot segments after a file") << get("/i18n/../../etc/passwd", comToken)
                                               << 404;
    QTest::newRow("encoded dots") << get("/%2e%2e/%2e%2e/etc/passwd", comToken) << 404;
    QTest::newRow("encoded dots and slashes")
        << get("/i18n/..%2f..%2f..%2fetc%2fpasswd", comToken) << 404;
    QTest::newRow("encoded slash") << get("/i18n%2fpt.json", comToken) << 404;
    QTest::newRow("a file of the machine") << get("/etc/passwd", comToken) << 404;
    QTest::newRow("the resource's own name") << get("/:/board/board.js", comToken) << 404;
    QTest::newRow("backslashes") << get("/i18n\\..\\..\\etc\\passwd", comToken) << -1;
    QTest::newRow("post to the figures") << "POST /api/plant HTTP/1.1\r\nContent-Length: 0\r\n"
                                                + comToken
                                         << 405;
    QTest::newRow("put") << "PUT /board.js HTTP/1.1\r\nContent-Length: 0\r\n" + comToken << 405;
    QTest::newRow("delete") << "DELETE / HTTP/1.1\r\n" + comToken << 405;
    QTest::newRow("sign in with a wrong token")
        << "POST /login HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: 11\r\n" + fim + "token=wrong" << 401;
    QTest::newRow("huge headers")
        << get("/api/plant", autorizacao() + "X-Filler: " + QByteArray(64 * 1024, 'a') + "\r\n"
                                 + fim)
        << 0;
    QTest::newRow("huge body")
        << "POST /login HTTP/1.1\r\nContent-Length: 1048576\r\n" + fim
               + "token=" + QByteArray(1048576 - 6, 'b')
        << 0;
}

void TestBoardAccess::pedido()
{
    QFETCH(QByteArray, pedido);
    QFETCH(int, status);
    const PlantaQuadro::Resposta r = PlantaQuadro::pedir(m_porta, pedido);
    if (status == -1)
        QVERIFY2(r.status == 0 || (r.status >= 400 && r.status < 500),
                 qPrintable(QString::number(r.status)));
    else
        QCOMPARE(r.status, status);
    if (status != 200) {
        // A refusal carries nothing of the plant.
        QVERIFY(!r.corpo.contains("linhas"));
        QVERIFY(!r.corpo.contains("Linha Serial"));
        QVERIFY(!r.cabecalhos.contains("set-cookie"));
    }
    confirmarQueAinda();
}

void TestBoardAccess::entradaDaCookieAbreOQuadro()
{
    const QByteArray corpo = "token=" + QUrl::toPercentEncoding(QString::fromLatin1(kToken));
    const PlantaQuadro::Resposta entrada = PlantaQuadro::pedir(
        m_porta, "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                     + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo);
    QCOMPARE(entrada.status, 303);
    const int i = entrada.cabecalhos.indexOf("set-cookie: torva_board=");
    QVERIFY(i >= 0);
    const QByteArray linha = entrada.cabecalhos.mid(i).split('\r').first();
    QVERIFY(linha.contains("httponly"));
    QVERIFY(linha.contains("samesite=strict"));
    const QByteArray cookie = linha.mid(12).split(';').first();
    QVERIFY(!cookie.contains(kToken));

    QCOMPARE(PlantaQuadro::get(m_porta, "/api/plant", "Cookie: " + cookie + "\r\n").status, 200);
    // The stream answers with the plant at once, then stays open.
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), m_porta);
    QVERIFY(s.waitForConnected(3000));
    s.write("GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + cookie + "\r\n\r\n");
    QByteArray recebido;
    QTRY_VERIFY_WITH_TIMEOUT((recebido += s.readAll()).contains("\"linhas\""), 5000);
    QVERIFY(recebido.startsWith("HTTP/1.1 200"));
    QVERIFY(recebido.contains("text/event-stream"));
    QCOMPARE(s.state(), QAbstractSocket::ConnectedState);
    s.abort();

    // Another value of the same length is no session.
    QByteArray falsa = cookie;
    falsa[falsa.size() - 1] = falsa.endsWith('0') ? '1' : '0';
    QCOMPARE(PlantaQuadro::get(m_porta, "/api/plant", "Cookie: " + falsa + "\r\n").status, 401);
}

void TestBoardAccess::duzentasConexoesAoMesmoTempo()
{
    std::vector<std::unique_ptr<QTcpSocket>> conexoes;
    for (int i = 0; i < 200; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QStringLiteral("127.0.0.1"), m_porta);
        conexoes.push_back(std::move(s));
    }
    for (auto &s : conexoes)
        if (s->waitForConnected(3000))
            s->write("GET /board.css HTTP/1.1\r\nHost: 127.0.0.1\r\n" + autorizacao()
                     + "Connection: close\r\n\r\n");
    int servidas = 0;
    int recusadas = 0;
    QElapsedTimer relogio;
    relogio.start();
    std::vector<QByteArray> respostas(conexoes.size());
    while (servidas + recusadas < int(conexoes.size()) && relogio.elapsed() < 20000) {
        servidas = recusadas = 0;
        for (size_t i = 0; i < conexoes.size(); ++i) {
            QTcpSocket &s = *conexoes[i];
            s.waitForReadyRead(1);
            respostas[i] += s.readAll();
            if (respostas[i].contains("\r\n\r\n"))
                ++servidas;
            else if (s.state() == QAbstractSocket::UnconnectedState)
                ++recusadas;
        }
    }
    // Each one either served whole or closed without a word; never a half answer.
    for (const QByteArray &r : respostas)
        QVERIFY2(r.isEmpty() || r.startsWith("HTTP/1.1 200 OK"), r.left(80).constData());
    QCOMPARE(servidas + recusadas, 200);
    QVERIFY2(servidas >= 100, qPrintable(QString::number(servidas)));
    conexoes.clear();
    confirmarQueAinda();
}

void TestBoardAccess::conexaoDoQuadroNaoEscreve()
{
    // The board's own way of connecting, tried with a write.
    QStringList parametros = m_planta.testDb().params();
    if (TestDatabase::backend() == Dialect::Kind::PostgreSQL) {
        parametros.removeIf([](const QString &l) {
            return l.startsWith(QLatin1String("USER NAME="), Qt::CaseInsensitive);
        });
        parametros << QStringLiteral("USER NAME=") + m_login;
    }
    Database quadro(QStringLiteral("board_readonly_probe"));
    TORVA_VERIFY_DB(ConexaoQuadro::abrir(quadro, parametros));
    const QString insert = QStringLiteral(
        "INSERT INTO torva_pcp.producao_automatica (id_producao_automatica, id_linha_producao,"
        " mensagem_erro) VALUES (99999001, 905, 'ERROR_0001')");
    QSqlQuery q(quadro.connection());
    QVERIFY(!q.exec(insert));
    if (TestDatabase::backend() == Dialect::Kind::PostgreSQL) {
        // Without the read-only default the role alone still refuses.
        QVERIFY(q.exec(QStringLiteral("SET default_transaction_read_only = off")));
        QVERIFY(!q.exec(insert));
        QCOMPARE(q.lastError().nativeErrorCode(), QStringLiteral("42501"));
        QVERIFY(q.exec(QStringLiteral("SELECT current_user")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("torva_report"));
    }
    q = QSqlQuery();
    quadro.close();
}

void TestBoardAccess::semOPapelDeLeituraNaoInicia()
{
    if (TestDatabase::backend() != Dialect::Kind::PostgreSQL)
        QSKIP("roles are a server's");
    QString saida;
    QCOMPARE(m_planta.executarQuadroAteFim(QString::fromLatin1(kLoginSemPapel), &saida), 1);
    QVERIFY2(saida.contains(QLatin1String("torva_report")), qPrintable(saida));
}

void TestBoardAccess::nadaFoiEscrito()
{
    QString agora;
    TORVA_VERIFY_DB(agora = retratoDasTabelas(m_planta.db()));
    QCOMPARE(agora, m_retrato);
}

QTEST_GUILESS_MAIN(TestBoardAccess)
#include "tst_board_access.moc"
