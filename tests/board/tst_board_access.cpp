// Who gets what from a running torva-board with a token: every way in without the token,
// with it in the wrong place, paths that try to leave the page's files, methods it does not
// serve, oversized requests and a crowd of connections; after each the server still answers,
// and nothing was ever written. On PostgreSQL the reading role itself refuses to write.

#include "AcessoQuadro.h"
#include "PlantaQuadro.h"
#include "SoqueteLimitado.h"

#include "ConexaoQuadro.h"
#include "ConsultasQuadro.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "DbRoles.h"

#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QSqlError>
#include <QStandardPaths>
#include <QSqlQuery>
#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

namespace {

// Letters and digits only, so it can stand in a header, a query or a cookie without escaping. Rows
// below cut it to 12 characters and replace its last one, so it must be longer than that and not
// end in X.
const QByteArray kToken = QByteArrayLiteral("qT7f3a9c1eXr4Lm0pZ8wVb2Kd6Ns5Hj1Gy9Ue");
// Two PostgreSQL logins: the first is granted torva_report and runs the board, the second never
// gets the role and serves to show that the board then refuses to start.
const char *const kLoginLeitura = "torva_t_board";
const char *const kLoginSemPapel = "torva_t_board_nada";

// The header line brings its own line end, so it can be put directly in front of further headers.
QByteArray autorizacao() { return "Authorization: Bearer " + kToken + "\r\n"; }

} // namespace

// Qt Test runs the slots in the order they are declared, and the cases share one plant and one
// board. A case that restarts the board must leave m_porta pointing to a board with the token,
// because the cases after it use that port. nadaFoiEscrito stays last so that its comparison
// covers everything done before it.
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
    void multidaoSemTokenNaoCalaQuemEntrou();
    void umEnderecoNaoTomaTudo();
    void tentativasErradasFreiamOEndereco();
    void formularioNoIdiomaDoPedido_data();
    void formularioNoIdiomaDoPedido();
    void cabecaComoGet_data();
    void cabecaComoGet();
    void metricasParaOMonitoramento();
    void semTokenSoPeloNomeDoQuadro_data();
    void semTokenSoPeloNomeDoQuadro();
    void tlsComCertificadoDeTeste();
    void conexaoDoQuadroNaoEscreve();
    void semOPapelDeLeituraNaoInicia();
    void nadaFoiEscrito();

private:
    // The check macros return from this helper alone: a failure is recorded for the running case,
    // but the caller goes on after the call.
    void confirmarQueAinda();

    PlantaQuadro m_planta;
    // The port of the board now running. It changes with each restart, so it must be read at the
    // time of use and not kept in data rows.
    quint16 m_porta = 0;
    QString m_retrato;
    // Empty on SQLite, where url() takes no login; on PostgreSQL the login that holds the reading
    // role.
    QString m_login;
};

// The order matters: the plant is filled, then the roles are installed, then the tables are
// photographed, and only then does the board start. Boxes recorded after the photograph would make
// nadaFoiEscrito fail.
void TestBoardAccess::initTestCase()
{
    if (!m_planta.preparar(QStringLiteral("board_access"), 8))
        QFAIL("the plant could not be prepared");
    if (TestDatabase::backend() == Dialect::Kind::PostgreSQL) {
        TORVA_VERIFY_DB(DbRoles::install(m_planta.db()));
        QSqlQuery admin(m_planta.db().connection());
        // Roles belong to the whole PostgreSQL server and not to one database, so they may remain
        // from an earlier run, and CREATE ROLE then fails. Its result is left unread; the GRANT
        // that follows is checked and cannot succeed unless the first login exists.
        for (const char *login : {kLoginLeitura, kLoginSemPapel})
            admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(QLatin1String(login)));
        QVERIFY2(admin.exec(QStringLiteral("GRANT torva_report TO %1")
                                .arg(QLatin1String(kLoginLeitura))),
                 qPrintable(admin.lastError().text()));
        m_login = QString::fromLatin1(kLoginLeitura);
    }
    TORVA_VERIFY_DB(m_retrato = retratoDasTabelas(m_planta.db()));
    m_porta = m_planta.iniciarQuadro(kToken, m_login);
    // When no port came back, the board's own output is the failure message.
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
    // The whole request is repeated until it answers 200 or the 3 s are over, because places taken
    // by connections just closed may not be free at once.
    QTRY_COMPARE_WITH_TIMEOUT(
        (r = PlantaQuadro::get(m_porta, "/api/plant", autorizacao())).status, 200, 3000);
    QVERIFY(r.corpo.contains("\"linhas\""));
}

// Each row is a complete raw request. pedir sends the bytes as they stand, so dot segments,
// backslashes and percent signs reach the server without an HTTP library tidying them first.
void TestBoardAccess::pedido_data()
{
    QTest::addColumn<QByteArray>("pedido");
    // 0: closed without an answer; -1: refused either way (closed, or a 4xx).
    QTest::addColumn<int>("status");
    // Ends the header block with its blank line, so whatever is added after it, as in the login
    // rows, is body.
    const QByteArray fim = "Host: 127.0.0.1\r\nConnection: close\r\n\r\n";
    const QByteArray comToken = autorizacao() + fim;
    const auto get = [&](const QByteArray &caminho, const QByteArray &resto) {
        return "GET " + caminho + " HTTP/1.1\r\n" + resto;
    };
    QTest::newRow("no token") << get("/api/plant", fim) << 401;
    QTest::newRow("no token, the page") << get("/", fim) << 401;
    QTest::newRow("no token, the stream") << get("/events", fim) << 401;
    // Same length as the real token, with just the last character different; the next two rows try
    // a prefix and a longer text. Together they require the whole value to match, not a part of
    // it.
    QTest::newRow("wrong token")
        << get("/api/plant", "Authorization: Bearer " + kToken.chopped(1) + "X\r\n" + fim) << 401;
    QTest::newRow("the token's beginning")
        << get("/api/plant", "Authorization: Bearer " + kToken.left(12) + "\r\n" + fim) << 401;
    QTest::newRow("the token and more")
        << get("/api/plant", "Authorization: Bearer " + kToken + "x\r\n" + fim) << 401;
    QTest::newRow("token in the query string only") << get("/api/plant?token=" + kToken, fim)
                                                    << 401;
    // Basic credentials are user:password in Base64; here the user is empty and the password is
    // the right token, which still has to be refused.
    QTest::newRow("token as a basic credential")
        << get("/api/plant", "Authorization: Basic " + (":" + kToken).toBase64() + "\r\n" + fim)
        << 401;
    // The cookie carries a session value handed out by /login. The token itself in that place must
    // open nothing.
    QTest::newRow("token as the cookie") << get("/api/plant", "Cookie: torva_board=" + kToken
                                                                  + "\r\n" + fim)
                                         << 401;
    QTest::newRow("the plant") << get("/api/plant", comToken) << 200;
    QTest::newRow("the page") << get("/", comToken) << 200;
    QTest::newRow("a line") << get("/api/line/905", comToken) << 200;
    // This answers the same 404 as a line that does not exist, so the reply does not tell that 906
    // is there. The next row makes sure that "905x" is not read as 905.
    QTest::newRow("a line of another company") << get("/api/line/906", comToken) << 404;
    QTest::newRow("a line that is not one") << get("/api/line/905x", comToken) << 404;
    QTest::newRow("dot segments") << get("/../../../../etc/passwd", comToken) << 404;
    QTest::newRow("dot segments after a file") << get("/i18n/../../etc/passwd", comToken)
                                               << 404;
    // %2e is a dot and %2f a slash. These rows give the same 404 as the plain forms above, whether
    // the server decodes before or after it looks the path up.
    QTest::newRow("encoded dots") << get("/%2e%2e/%2e%2e/etc/passwd", comToken) << 404;
    QTest::newRow("encoded dots and slashes")
        << get("/i18n/..%2f..%2f..%2fetc%2fpasswd", comToken) << 404;
    QTest::newRow("encoded slash") << get("/i18n%2fpt.json", comToken) << 404;
    QTest::newRow("a file of the machine") << get("/etc/passwd", comToken) << 404;
    QTest::newRow("the resource's own name") << get("/:/board/board.js", comToken) << 404;
    // A raw backslash is not allowed in a request target, so the HTTP layer may drop the
    // connection or answer with an error; either is accepted.
    QTest::newRow("backslashes") << get("/i18n\\..\\..\\etc\\passwd", comToken) << -1;
    // The right token is sent in this row and the next two, so the 405 comes from the method and
    // not from a missing sign-in.
    QTest::newRow("post to the figures") << "POST /api/plant HTTP/1.1\r\nContent-Length: 0\r\n"
                                                + comToken
                                         << 405;
    QTest::newRow("put") << "PUT /board.js HTTP/1.1\r\nContent-Length: 0\r\n" + comToken << 405;
    QTest::newRow("delete") << "DELETE / HTTP/1.1\r\n" + comToken << 405;
    // The length 11 is that of "token=wrong", 6 + 5 bytes. It has to follow the text if the text
    // changes, or the server would wait for more or cut the body.
    QTest::newRow("sign in with a wrong token")
        << "POST /login HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: 11\r\n" + fim + "token=wrong" << 401;
    // 64 KiB in one header, with the right token: the size alone must end the connection, without
    // an answer.
    QTest::newRow("huge headers")
        << get("/api/plant", autorizacao() + "X-Filler: " + QByteArray(64 * 1024, 'a') + "\r\n"
                                 + fim)
        << 0;
    // The body really has the announced 1048576 bytes: 6 for "token=" and 1048570 of filler. No
    // token is needed to reach /login, so the size limit has to hold for strangers too.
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
    // A connection closed without an answer has status 0 and empty fields, so it passes these
    // checks as well.
    if (status != 200) {
        // A refusal carries nothing of the plant.
        QVERIFY(!r.corpo.contains("linhas"));
        QVERIFY(!r.corpo.contains("Linha Serial"));
        QVERIFY(!r.cabecalhos.contains("set-cookie"));
    }
    confirmarQueAinda();
}

// Follows the way of a browser: the form gives a cookie, the cookie opens the figures and the
// stream, and a changed cookie opens nothing. No Authorization header is sent here, so the cookie
// alone must be enough.
void TestBoardAccess::entradaDaCookieAbreOQuadro()
{
    // A form body is percent-encoded, and the length sent below is that of the encoded text.
    const QByteArray corpo = "token=" + QUrl::toPercentEncoding(QString::fromLatin1(kToken));
    const PlantaQuadro::Resposta entrada = PlantaQuadro::pedir(
        m_porta, "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                     + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo);
    QCOMPARE(entrada.status, 303);
    const int i = entrada.cabecalhos.indexOf("set-cookie: torva_board=");
    QVERIFY(i >= 0);
    // Cut at the end of the header line, so the attributes checked below belong to this cookie and
    // not to a later header.
    const QByteArray linha = entrada.cabecalhos.mid(i).split('\r').first();
    QVERIFY(linha.contains("httponly"));
    QVERIFY(linha.contains("samesite=strict"));
    // The first 12 bytes are "set-cookie: "; what remains up to the first semicolon is the
    // name=value pair a browser sends back. The pair comes from headers that pedir put in lower
    // case, so a session value must not depend on capitals.
    const QByteArray cookie = linha.mid(12).split(';').first();
    QVERIFY(!cookie.contains(kToken));

    QCOMPARE(PlantaQuadro::get(m_porta, "/api/plant", "Cookie: " + cookie + "\r\n").status, 200);
    // The stream answers with the plant at once, then stays open.
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), m_porta);
    QVERIFY(s.waitForConnected(3000));
    // No Connection: close here, since the stream has to stay open after its first message. pedir
    // would not suit, as it waits for a length or for the close.
    s.write("GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + cookie + "\r\n\r\n");
    QByteArray recebido;
    // The macro evaluates the expression again and again, so each round appends what has newly
    // arrived and searches the whole text.
    QTRY_VERIFY_WITH_TIMEOUT((recebido += s.readAll()).contains("\"linhas\""), 5000);
    QVERIFY(recebido.startsWith("HTTP/1.1 200"));
    QVERIFY(recebido.contains("text/event-stream"));
    QCOMPARE(s.state(), QAbstractSocket::ConnectedState);
    s.abort();

    // Another value of the same length is no session.
    QByteArray falsa = cookie;
    // The last character becomes '1' if it was '0' and '0' otherwise, so the value always differs
    // while its length stays the same.
    falsa[falsa.size() - 1] = falsa.endsWith('0') ? '1' : '0';
    QCOMPARE(PlantaQuadro::get(m_porta, "/api/plant", "Cookie: " + falsa + "\r\n").status, 401);
}

void TestBoardAccess::duzentasConexoesAoMesmoTempo()
{
    // From eight loopback addresses, so that no one of them meets its own limit first.
    std::vector<std::unique_ptr<QTcpSocket>> conexoes;
    for (int i = 0; i < 200; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        s->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(30 + i % 8)));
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
    // Both counts start again from zero in each pass, because a socket still pending in one pass
    // may be settled in the next. The loop ends when all 200 are settled or after 20 s.
    while (servidas + recusadas < int(conexoes.size()) && relogio.elapsed() < 20000) {
        servidas = recusadas = 0;
        for (size_t i = 0; i < conexoes.size(); ++i) {
            QTcpSocket &s = *conexoes[i];
            // A wait of 1 ms lets the socket take in data and notice a close without an event
            // loop; a longer one would be multiplied by 200 in each pass.
            s.waitForReadyRead(1);
            respostas[i] += s.readAll();
            // An answer counts as served once its headers are complete, even if the server has
            // closed since; this test therefore comes before the one for the closed state.
            if (respostas[i].contains("\r\n\r\n"))
                ++servidas;
            else if (s.state() == QAbstractSocket::UnconnectedState)
                ++recusadas;
        }
    }
    // Each one either served whole or closed without a word; never a half answer.
    for (const QByteArray &r : respostas)
        QVERIFY2(r.isEmpty() || r.startsWith("HTTP/1.1 200 OK"), r.left(80).constData());
    // A sum below 200 means that some connection was left hanging, neither answered nor closed,
    // for the whole time.
    QCOMPARE(servidas + recusadas, 200);
    // Refusing is allowed under load, but at least half must be served; otherwise a board that
    // closes everything would pass.
    QVERIFY2(servidas >= 100, qPrintable(QString::number(servidas)));
    // The sockets are destroyed here, not at the end of the function, so that they no longer hold
    // places when the board is asked again.
    conexoes.clear();
    confirmarQueAinda();
}

namespace {

// Connections without the token from several loopback addresses (each one a peer of its
// own): half ask for the plant every second and come back when closed, half connect and say
// nothing.
class Multidao : public QObject
{
public:
    Multidao(quint16 porta, int conexoes, int enderecos) : m_porta(porta)
    {
        for (int i = 0; i < conexoes; ++i) {
            auto *s = new QTcpSocket(this);
            const QHostAddress origem(QStringLiteral("127.0.0.%1").arg(2 + i % enderecos));
            const bool fala = i % 2 == 0;
            connect(s, &QTcpSocket::connected, s, [s, fala] {
                if (fala)
                    s->write("GET /api/plant HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            });
            // The answer is read and thrown away. The next request waits a second and is sent only
            // if the board has not closed the connection in the meantime.
            connect(s, &QTcpSocket::readyRead, s, [s] {
                s->readAll();
                QTimer::singleShot(1000, s, [s] {
                    if (s->state() == QAbstractSocket::ConnectedState)
                        s->write("GET /api/plant HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
                });
            });
            // Speaking and silent connections alike come back 100 ms after a close, so the
            // pressure does not fade as the board drops them. The socket is the timer's context,
            // so no call is left pending once the crowd is deleted.
            connect(s, &QTcpSocket::disconnected, s, [this, s, origem] {
                QTimer::singleShot(100, s, [this, s, origem] { abrir(s, origem); });
            });
            abrir(s, origem);
        }
    }

private:
    void abrir(QTcpSocket *s, const QHostAddress &origem)
    {
        // abort clears what is left of the last connection so the socket can be bound again. The
        // bind must come before connecting, because it decides which address the board sees as the
        // peer.
        s->abort();
        s->bind(origem);
        s->connectToHost(QHostAddress::LocalHost, m_porta);
    }

    quint16 m_porta;
};

// One request on a new connection while the event loop runs on; the ms it took, -1 when no
// whole answer came within the limit.
qint64 pedidoComEventos(quint16 porta, const QByteArray &pedido, int limite, int *status)
{
    // PlantaQuadro::pedir blocks in its waits and would freeze the crowd living in this same
    // thread. Here everything goes through signals, and the crowd keeps pressing while the request
    // is under way.
    QTcpSocket s;
    QByteArray recebido;
    QElapsedTimer relogio;
    relogio.start();
    s.connectToHost(QHostAddress::LocalHost, porta);
    QObject::connect(&s, &QTcpSocket::connected, &s, [&] { s.write(pedido); });
    QObject::connect(&s, &QTcpSocket::readyRead, &s, [&] { recebido += s.readAll(); });
    while (relogio.elapsed() < limite) {
        // Runs the event loop for 5 ms at a time, which is also about how finely the result is
        // measured.
        QTest::qWait(5);
        const int fim = recebido.indexOf("\r\n\r\n");
        static const QRegularExpression tamanho(QStringLiteral("content-length: (\\d+)"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto m = tamanho.match(QString::fromLatin1(recebido.left(fim)));
        // fim is -1 until the headers are complete, and the text searched may then be a partial
        // header; the answer counts only with the blank line found and the whole announced body
        // present.
        if (fim >= 0 && m.hasMatch() && recebido.size() >= fim + 4 + m.captured(1).toInt()) {
            *status = recebido.mid(9, 3).toInt();
            return relogio.elapsed();
        }
        if (s.state() == QAbstractSocket::UnconnectedState)
            break;
    }
    *status = 0;
    return -1;
}

} // namespace

void TestBoardAccess::multidaoSemTokenNaoCalaQuemEntrou()
{
    // Loopback is a whole /8 here: its other addresses stand for other machines.
    QTcpSocket prova;
    if (!prova.bind(QHostAddress(QStringLiteral("127.0.0.2"))))
        QSKIP("this system has no 127.0.0.2");
    prova.close();
    {
        // Two machines: each meets its own limit, and together they fill the board.
        Multidao multidao(m_porta, 130, 2);
        // The crowd takes every place it can get first.
        QTest::qWait(1500);
        QList<qint64> tempos;
        for (int i = 0; i < 20; ++i) {
            int status = 0;
            const qint64 ms = pedidoComEventos(
                m_porta, "GET /api/plant HTTP/1.1\r\nHost: 127.0.0.1\r\n" + autorizacao()
                             + "Connection: close\r\n\r\n",
                3000, &status);
            // The helper waits up to 3000 ms but 1000 is the most accepted, so an answer that is
            // merely slow fails with its real time in the message.
            QVERIFY2(status == 200 && ms >= 0 && ms <= 1000,
                     qPrintable(QStringLiteral("request %1: status %2 in %3 ms")
                                    .arg(i).arg(status).arg(ms)));
            tempos << ms;
            QTest::qWait(200);
        }
        std::sort(tempos.begin(), tempos.end());
        // Of the 20 sorted times the median taken is the one at index 10, the upper of the two in
        // the middle.
        qInfo("signed-in requests during the crowd: median %lld ms, slowest %lld ms",
              tempos.at(tempos.size() / 2), tempos.last());
    }
    // The block above has ended, and the crowd with it, before the board is asked again.
    confirmarQueAinda();
}

void TestBoardAccess::umEnderecoNaoTomaTudo()
{
    const QHostAddress um(QStringLiteral("127.0.0.40"));
    QTcpSocket prova;
    if (!prova.bind(um))
        QSKIP("this system has no 127.0.0.40");
    prova.close();
    // More silent connections from one machine than its share.
    std::vector<std::unique_ptr<QTcpSocket>> conexoes;
    // 80 must stay above conexoesPorEndereco, or the count below could never settle on the limit
    // from above.
    for (int i = 0; i < 80; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        s->bind(um);
        s->connectToHost(QHostAddress::LocalHost, m_porta);
        conexoes.push_back(std::move(s));
    }
    int abertas = 0;
    // The count must equal the limit exactly: fewer would cut an address short, more would let it
    // exceed its share. A connection may look open for a moment before the board closes it, hence
    // the repeated count, which also lets the sockets process their events.
    QTRY_COMPARE_WITH_TIMEOUT(
        (abertas = int(std::count_if(conexoes.begin(), conexoes.end(), [](const auto &s) {
             return s->state() == QAbstractSocket::ConnectedState;
         }))),
        SoqueteLimitado::Limites{}.conexoesPorEndereco, 5000);
    // Another machine still gets in.
    const PlantaQuadro::Resposta r = PlantaQuadro::pedir(
        m_porta, "GET /api/plant HTTP/1.1\r\nHost: 127.0.0.1\r\n" + autorizacao()
                     + "Connection: close\r\n\r\n",
        5000, QHostAddress(QStringLiteral("127.0.0.41")));
    // Asked while the 80 sockets are still held, and from an address with no connections of its
    // own, so the share is shown to apply to each address and not to the board as a whole.
    QCOMPARE(r.status, 200);
    conexoes.clear();
    confirmarQueAinda();
}

void TestBoardAccess::tentativasErradasFreiamOEndereco()
{
    const QHostAddress adivinho(QStringLiteral("127.0.0.20"));
    const QHostAddress vizinho(QStringLiteral("127.0.0.21"));
    QTcpSocket prova;
    if (!prova.bind(adivinho))
        QSKIP("this system has no 127.0.0.20");
    prova.close();
    const auto tentar = [this](const QByteArray &token, const QHostAddress &origem) {
        return PlantaQuadro::pedir(m_porta,
                                   "GET /api/plant HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                   "Authorization: Bearer " + token
                                       + "\r\nConnection: close\r\n\r\n",
                                   5000, origem);
    };
    // Guessing as fast as the board answers, for two seconds.
    QElapsedTimer relogio;
    relogio.start();
    int respondidas = 0;
    int freadas = 0;
    // Each guess is a different text, 1000, 1001 and so on, sent on a new connection. The brake
    // therefore has to go by address and not by connection or by repeated value.
    for (int palpite = 0; relogio.elapsed() < 2000; ++palpite) {
        const PlantaQuadro::Resposta r = tentar(QByteArray::number(1000 + palpite), adivinho);
        // 401 means that the guess was looked at and found wrong, 429 that it was turned away
        // because of the earlier failures. Nothing else is acceptable, not even a dropped
        // connection.
        QVERIFY2(r.status == 401 || r.status == 429, qPrintable(QString::number(r.status)));
        if (r.status == 401)
            ++respondidas;
        else
            ++freadas;
    }
    // A few free guesses, then one a second at most, doubling.
    QVERIFY2(respondidas <= FreioDeEntradas::FalhasLivres + 2,
             qPrintable(QStringLiteral("%1 guesses looked at").arg(respondidas)));
    // Without this the case would also pass on a board so slow that the two seconds ended before
    // the brake was needed.
    QVERIFY(freadas > 0);
    // Even the right token waits on that address; another address is not held back.
    const PlantaQuadro::Resposta certoAli = tentar(kToken, adivinho);
    // Answering the right token differently while the address is held back would tell a guesser
    // that the guess was right. The header name is in lower case because pedir lowers it.
    QCOMPARE(certoAli.status, 429);
    QVERIFY(certoAli.cabecalhos.contains("retry-after: "));
    QVERIFY(!certoAli.corpo.contains("linhas"));
    QCOMPARE(tentar(kToken, vizinho).status, 200);
    // The sign-in form from the locked address says why.
    const PlantaQuadro::Resposta form = PlantaQuadro::pedir(
        m_porta, "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Language: en\r\n"
                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 9\r\n"
                 "Connection: close\r\n\r\ntoken=abc",
        5000, adivinho);
    // The form and the header share one count of failures for the address: the wrong guesses were
    // made with the header, and the form is turned away too. Accept-Language: en selects the
    // sentence expected next.
    QCOMPARE(form.status, 429);
    QVERIFY2(form.corpo.contains("Too many wrong attempts"), form.corpo.constData());
}

// The Portuguese and Spanish labels differ in a single letter, "acesso" and "acceso", which is
// enough for a row to notice the wrong language. The last row names no language the form has and
// expects Portuguese.
void TestBoardAccess::formularioNoIdiomaDoPedido_data()
{
    QTest::addColumn<QByteArray>("idiomas");
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<QString>("errado");
    QTest::newRow("pt") << QByteArray("pt-BR,pt;q=0.9") << "Código de acesso"
                        << "Código de acesso incorreto.";
    QTest::newRow("es") << QByteArray("es-AR,es;q=0.9,en;q=0.5") << "Código de acceso"
                        << "Código de acceso incorrecto.";
    QTest::newRow("en") << QByteArray("en-GB,en;q=0.9") << "Access token" << "Wrong token.";
    QTest::newRow("none of them: pt") << QByteArray("de-DE,fr;q=0.5") << "Código de acesso"
                                      << "Código de acesso incorreto.";
}

void TestBoardAccess::formularioNoIdiomaDoPedido()
{
    QFETCH(QByteArray, idiomas);
    QFETCH(QString, rotulo);
    QFETCH(QString, errado);
    const PlantaQuadro::Resposta form =
        PlantaQuadro::get(m_porta, "/", "Accept-Language: " + idiomas + "\r\n");
    // A page request without a token gets the form as the body of the 401, so a person can sign in
    // at the same address.
    QCOMPARE(form.status, 401);
    const QString pagina = QString::fromUtf8(form.corpo);
    QVERIFY2(pagina.contains(rotulo), qPrintable(pagina));
    // The error sentence must be absent on a first visit. In Portuguese and Spanish it begins with
    // the label itself, so finding the label proves nothing about the error.
    QVERIFY(!pagina.contains(errado));
    const PlantaQuadro::Resposta recusa = PlantaQuadro::pedir(
        m_porta, "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Language: " + idiomas
                     + "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                       "Content-Length: 11\r\nConnection: close\r\n\r\ntoken=wrong");
    QCOMPARE(recusa.status, 401);
    QVERIFY2(QString::fromUtf8(recusa.corpo).contains(errado), recusa.corpo.constData());
    confirmarQueAinda();
}

void TestBoardAccess::cabecaComoGet_data()
{
    QTest::addColumn<QByteArray>("caminho");
    QTest::addColumn<int>("status");
    QTest::newRow("the page") << QByteArray("/") << 200;
    QTest::newRow("a file of the page") << QByteArray("/board.js") << 200;
    QTest::newRow("the plant") << QByteArray("/api/plant") << 200;
    QTest::newRow("a line") << QByteArray("/api/line/905") << 200;
    QTest::newRow("no such file") << QByteArray("/nada.js") << 404;
}

// HEAD has to answer with the status and length of GET but without the body. The GET comes first
// to supply the size to compare with.
void TestBoardAccess::cabecaComoGet()
{
    QFETCH(QByteArray, caminho);
    QFETCH(int, status);
    const PlantaQuadro::Resposta get = PlantaQuadro::get(m_porta, caminho, autorizacao());
    QCOMPARE(get.status, status);

    // A raw socket instead of pedir, which would wait for the announced body until its time ran
    // out, as a HEAD answer names a length and sends nothing.
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, m_porta);
    QVERIFY(s.waitForConnected(3000));
    s.write("HEAD " + caminho + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + autorizacao() + "\r\n");
    QByteArray recebido;
    QTRY_VERIFY_WITH_TIMEOUT((recebido += s.readAll()).contains("\r\n\r\n"), 5000);
    // A moment for a body that should not come.
    QTest::qWait(300);
    recebido += s.readAll();
    const int fim = recebido.indexOf("\r\n\r\n");
    QCOMPARE(recebido.mid(9, 3).toInt(), status);
    // The 4 is the blank line itself: one byte more would be the beginning of a body.
    QCOMPARE(recebido.size(), fim + 4);
    const QByteArray cabecalhos = recebido.left(fim).toLower();
    if (status == 200) {
        QVERIFY2(cabecalhos.contains("content-length: " + QByteArray::number(get.corpo.size())),
                 cabecalhos.constData());
    }
}

// Checks /metrics in three steps: it needs the token like everything else, its text satisfies
// promtool, and its numbers agree with rows counted here directly from the tables.
void TestBoardAccess::metricasParaOMonitoramento()
{
    QCOMPARE(PlantaQuadro::get(m_porta, "/metrics").status, 401);
    const PlantaQuadro::Resposta r = PlantaQuadro::get(m_porta, "/metrics", autorizacao());
    QCOMPARE(r.status, 200);
    QVERIFY(r.cabecalhos.contains("content-type: text/plain; version=0.0.4"));

    const QString promtool = QStandardPaths::findExecutable(QStringLiteral("promtool"));
    if (promtool.isEmpty()) {
        // On a build server a missing tool is a failure, so the check cannot drop out unnoticed;
        // on a developer's machine it is skipped, together with the comparisons below.
        if (qgetenv("CI") == "true")
            QFAIL("promtool is not installed");
        QSKIP("promtool is not installed (Debian package prometheus)");
    }
    QProcess verificacao;
    verificacao.setProcessChannelMode(QProcess::MergedChannels);
    verificacao.start(promtool, {QStringLiteral("check"), QStringLiteral("metrics")});
    QVERIFY(verificacao.waitForStarted(5000));
    verificacao.write(r.corpo);
    // promtool reads the metrics from standard input up to its end; without closing the channel it
    // would wait for more.
    verificacao.closeWriteChannel();
    QVERIFY(verificacao.waitForFinished(20000));
    const QByteArray relato = verificacao.readAll();
    // promtool can also print remarks about names and help texts, so an empty report is required
    // besides exit code 0.
    QVERIFY2(verificacao.exitCode() == 0 && relato.trimmed().isEmpty(),
             (relato + "\n" + r.corpo).constData());

    // The figures are the rows' own, counted here on the day of the board's clock.
    QHash<QByteArray, double> amostras;
    // A sample is split at its last space, since label values may hold spaces. A line such as
    // name{line="905"} 7 is stored with key name{line="905"} and value 7; comment lines are left
    // out.
    for (const QByteArray &linha : r.corpo.split('\n'))
        if (!linha.isEmpty() && !linha.startsWith('#'))
            amostras.insert(linha.left(linha.lastIndexOf(' ')),
                            linha.mid(linha.lastIndexOf(' ') + 1).toDouble());
    // The day is taken from the board's own query class and not from this process, so both sides
    // count the same day even if the clocks differ.
    QDateTime agora;
    TORVA_VERIFY_DB(agora = ConsultasQuadro(m_planta.db()).agora());
    // The day is a half-open range, from midnight up to but not including the next, so a box at
    // exactly 00:00 belongs to one day only. The condition is appended after the final AND and
    // must use the alias p.
    const auto contar = [&](const QString &condicao) {
        Query q(&m_planta.db());
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.producao_automatica p"
                                " WHERE p.id_linha_producao = :linha AND p.data_criacao >= :dia"
                                " AND p.data_criacao < :amanha AND ")
                 + condicao);
        q.setParam(QStringLiteral("linha"), PlantaQuadro::Linha);
        q.setParam(QStringLiteral("dia"), QDateTime(agora.date(), QTime(0, 0)));
        q.setParam(QStringLiteral("amanha"), QDateTime(agora.date().addDays(1), QTime(0, 0)));
        q.open();
        return q.field(0).value().toInt();
    };
    int gravadas = 0;
    int recusadas = 0;
    TORVA_VERIFY_DB(gravadas = contar(QStringLiteral("p.mensagem_erro = 'Gerado Lote Entrada'"
                                                     " AND p.id_lote_entrada IS NOT NULL")));
    TORVA_VERIFY_DB(recusadas = contar(QStringLiteral("p.mensagem_erro LIKE 'ERROR%'"
                                                      " AND p.id_lote_entrada IS NULL")));
    // With a zero on either side the comparisons below could agree without showing that anything
    // had been counted.
    QVERIFY(gravadas > 0 && recusadas > 0);
    const QByteArray linha = "{line=\"905\"}";
    // The default of -1 makes a missing sample fail instead of passing for a zero; this matters
    // most for the contingency figure below, which is expected to be 0.
    QCOMPARE(amostras.value("torva_board_boxes_recorded_today" + linha, -1), double(gravadas));
    QCOMPARE(amostras.value("torva_board_boxes_refused_today" + linha, -1), double(recusadas));
    // Refusals are also given by code, one sample for each. Whatever the codes are, their sum must
    // be the total; the comma in the prefix is there because the code's label follows the line's.
    double porCodigo = 0;
    for (auto it = amostras.cbegin(); it != amostras.cend(); ++it)
        if (it.key().startsWith("torva_board_refusals_today{line=\"905\","))
            porCodigo += it.value();
    QCOMPARE(porCodigo, double(recusadas));
    QCOMPARE(amostras.value("torva_board_line_state{line=\"905\",state=\"running\"}", -1), 1.0);
    QCOMPARE(amostras.value("torva_board_integration_contingency" + linha, -1), 0.0);
    // The age changes from second to second, so only its presence is checked.
    QVERIFY(amostras.contains("torva_board_last_box_age_seconds" + linha));
}

// Rows of Host headers. The port 8470 in them is not the one the board listens on, which is chosen
// freely at start, so the accepted rows also show that the port is not compared.
void TestBoardAccess::semTokenSoPeloNomeDoQuadro_data()
{
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<int>("status");
    QTest::newRow("the address") << QByteArray("127.0.0.1:8470") << 200;
    QTest::newRow("IPv6 loopback") << QByteArray("[::1]:8470") << 200;
    QTest::newRow("localhost") << QByteArray("localhost:8470") << 200;
    QTest::newRow("this machine") << QHostInfo::localHostName().toLatin1() << 200;
    QTest::newRow("another site's name") << QByteArray("evil.example.com:8470") << 421;
    // A comparison by prefix would let this name through; the whole name has to match.
    QTest::newRow("a name that starts like localhost") << QByteArray("localhost.evil.example")
                                                      << 421;
    // Brackets with nothing between them must be refused as a name and not taken for an address.
    QTest::newRow("an empty IPv6 address") << QByteArray("[]:8470") << 421;
}

// Without a token the Host header is what tells the board's own page from another site whose name
// points to this machine. Such a request gets 421 and none of the figures.
void TestBoardAccess::semTokenSoPeloNomeDoQuadro()
{
    QFETCH(QByteArray, host);
    QFETCH(int, status);
    // A board without a token, for this case alone.
    const quint16 aberto = m_planta.iniciarQuadro({}, m_login);
    QVERIFY2(aberto != 0, qPrintable(m_planta.saida()));
    const PlantaQuadro::Resposta r = PlantaQuadro::pedir(
        aberto, "GET /api/plant HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n");
    QCOMPARE(r.status, status);
    if (status != 200)
        QVERIFY(!r.corpo.contains("linhas"));
    // Starting the open board stopped the shared one, so the board with the token is started
    // again, and m_porta takes its new port for the next row and the later cases.
    m_porta = m_planta.iniciarQuadro(kToken, m_login);
    QVERIFY2(m_porta != 0, qPrintable(m_planta.saida()));
}

// Runs the board with a certificate made on the spot, signs in over TLS, and then repeats the
// sign-in without TLS to compare the cookies.
void TestBoardAccess::tlsComCertificadoDeTeste()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS library");
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        QSKIP("openssl is not installed");
    // A throwaway certificate for 127.0.0.1, made now.
    const QString pasta = m_planta.pasta();
    const QString certificado = pasta + QStringLiteral("/quadro.crt");
    const QString chave = pasta + QStringLiteral("/quadro.key");
    QProcess gerar;
    gerar.setProcessChannelMode(QProcess::MergedChannels);
    // The key is written without a passphrase, as nobody is there to type one. The address is also
    // given as subjectAltName, which is where a client looks for it when it connects to an IP
    // address.
    gerar.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"),
                          QStringLiteral("-newkey"), QStringLiteral("ec"),
                          QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:P-256"),
                          QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"),
                          QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                          QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                          QStringLiteral("-keyout"), chave, QStringLiteral("-out"), certificado});
    QVERIFY(gerar.waitForFinished(30000));
    QVERIFY2(gerar.exitCode() == 0, gerar.readAll().constData());

    m_planta.argumentosExtras({QStringLiteral("--tls-cert"), certificado,
                               QStringLiteral("--tls-key"), chave});
    const quint16 segura = m_planta.iniciarQuadro(kToken, m_login);
    // The arguments apply to every later start until they are replaced, so they are emptied at
    // once; otherwise the plain board started further down would speak TLS as well.
    m_planta.argumentosExtras({});
    QVERIFY2(segura != 0, qPrintable(m_planta.saida()));
    QVERIFY2(m_planta.saida().contains(QStringLiteral("https://127.0.0.1:%1/").arg(segura)),
             qPrintable(m_planta.saida()));

    // The client trusts the test certificate alone, and checks the name as a browser would.
    const QList<QSslCertificate> confiaveis = QSslCertificate::fromPath(certificado);
    QCOMPARE(confiaveis.size(), 1);
    const auto pedirTls = [&](const QByteArray &pedido) {
        QSslSocket s;
        QSslConfiguration c = s.sslConfiguration();
        // This replaces the system's list of authorities. Qt's default checks stay in force, so
        // the handshake fails if the board shows another certificate or one for another name.
        c.setCaCertificates(confiaveis);
        s.setSslConfiguration(c);
        s.connectToHostEncrypted(QStringLiteral("127.0.0.1"), segura);
        PlantaQuadro::Resposta r;
        if (!s.waitForEncrypted(10000)) {
            qWarning("TLS: %s", qPrintable(s.errorString()));
            return r;
        }
        s.write(pedido);
        QByteArray recebido;
        QElapsedTimer relogio;
        relogio.start();
        // These requests do not ask for a close, so the loop ends when the announced body is
        // complete, when the board closes, or after 5 s.
        while (relogio.elapsed() < 5000 && s.state() == QAbstractSocket::ConnectedState) {
            if (s.waitForReadyRead(100))
                recebido += s.readAll();
            const int fim = recebido.indexOf("\r\n\r\n");
            // The name with its colon and space takes 16 bytes, hence the i + 16 below.
            // Lower-casing the copy does not move positions, so i also fits the original bytes.
            const int i = recebido.toLower().indexOf("content-length: ");
            if (fim > 0 && i > 0
                && recebido.size() >= fim + 4 + recebido.mid(i + 16).split('\r').first().toInt())
                break;
        }
        recebido += s.readAll();
        const int fim = recebido.indexOf("\r\n\r\n");
        if (fim > 0) {
            r.status = recebido.mid(9, 3).toInt();
            r.cabecalhos = recebido.left(fim).toLower();
            r.corpo = recebido.mid(fim + 4);
        }
        return r;
    };
    const PlantaQuadro::Resposta planta = pedirTls(
        "GET /api/plant HTTP/1.1\r\nHost: 127.0.0.1\r\n" + autorizacao() + "\r\n");
    QCOMPARE(planta.status, 200);
    QVERIFY(planta.corpo.contains("\"linhas\""));
    const QByteArray corpo = "token=" + QUrl::toPercentEncoding(QString::fromLatin1(kToken));
    const PlantaQuadro::Resposta entrada = pedirTls(
        "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
        + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo);
    QCOMPARE(entrada.status, 303);
    const int i = entrada.cabecalhos.indexOf("set-cookie: torva_board=");
    QVERIFY(i >= 0);
    const QByteArray cookie = entrada.cabecalhos.mid(i).split('\r').first();
    // With this attribute a browser sends the cookie back over TLS alone. The separator is part of
    // the text searched for, so the word inside the session value would not count.
    QVERIFY2(cookie.contains("; secure"), cookie.constData());
    // Plain HTTP on the TLS port gets nothing of the plant.
    const PlantaQuadro::Resposta claro =
        PlantaQuadro::get(segura, "/api/plant", autorizacao());
    // The right token is sent here, so it is the missing TLS that must keep the figures back;
    // whether the board answers or just closes is left open.
    QVERIFY(!claro.corpo.contains("linhas"));

    m_porta = m_planta.iniciarQuadro(kToken, m_login);
    QVERIFY2(m_porta != 0, qPrintable(m_planta.saida()));
    // Without TLS the cookie may not claim it.
    const PlantaQuadro::Resposta semTls = PlantaQuadro::pedir(
        m_porta, "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                     + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n"
                     + corpo);
    QCOMPARE(semTls.status, 303);
    // A browser may discard a cookie marked this way when it comes over plain HTTP, and signing in
    // would then seem to work but have no effect.
    QVERIFY(!semTls.cabecalhos.contains("; secure"));
}

// Opens a connection through ConexaoQuadro, as the board does, and tries an insert on it. On
// PostgreSQL two barriers are tested one after the other: the session's read-only default and the
// rights of the role.
void TestBoardAccess::conexaoDoQuadroNaoEscreve()
{
    // The board's own way of connecting, tried with a write.
    QStringList parametros = m_planta.testDb().params();
    if (TestDatabase::backend() == Dialect::Kind::PostgreSQL) {
        // The test database's own user may write, so its entry is removed and the board's login
        // put in its place; leaving both would make the result depend on which entry is read.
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
    // This must fail on either database; on SQLite it is the only barrier tested.
    QVERIFY(!q.exec(insert));
    if (TestDatabase::backend() == Dialect::Kind::PostgreSQL) {
        // Without the read-only default the role alone still refuses.
        QVERIFY(q.exec(QStringLiteral("SET default_transaction_read_only = off")));
        // The read-only setting is off now, so the refusal has to come from the role. The code
        // 42501 is PostgreSQL's insufficient privilege; a read-only transaction would give a
        // different one.
        QVERIFY(!q.exec(insert));
        QCOMPARE(q.lastError().nativeErrorCode(), QStringLiteral("42501"));
        QVERIFY(q.exec(QStringLiteral("SELECT current_user")) && q.next());
        // The login is m_login, yet the current user is torva_report: the connection has changed
        // to the reading role, so its rights apply and not those of the login.
        QCOMPARE(q.value(0).toString(), QStringLiteral("torva_report"));
    }
    // The query still holds the connection; replacing it with an empty one lets go before the
    // database is closed.
    q = QSqlQuery();
    quadro.close();
}

// The login exists and can connect but lacks the role. The board must end by itself with code 1,
// where -1 would mean that it kept running, and name the missing role in its output.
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
    // Row counts and content hashes of the seven tables must equal those taken before the first
    // board started, so even an update that leaves the number of rows alone is noticed.
    QCOMPARE(agora, m_retrato);
}

// Sockets, timers and processes need an event loop but no window, so the program runs on a machine
// without a display.
QTEST_GUILESS_MAIN(TestBoardAccess)
#include "tst_board_access.moc"
