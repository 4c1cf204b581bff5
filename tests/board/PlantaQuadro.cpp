/*
 * Builds a demo database, passes planned boxes through the production cycle, and runs the board's
 * program over the result. preparar comes first, since url, iniciarQuadro and gravarCaixaReservada
 * need the database or the reserved reading it leaves. iniciarQuadro learns the port from the
 * program's own output, which gathers in m_saida and outlives the process. pedir and get are
 * static and speak raw HTTP to a port, whoever serves it. retratoDasTabelas reduces table contents
 * to a short text, so that two moments can be compared.
 */
#include "PlantaQuadro.h"

#include "BoxPlan.h"
#include "FakeDialogService.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "devices/PortNameMap.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "station/CicloProducao.h"
#include "station/EstacaoProducao.h"
#include "station/FonteCaixaMemoria.h"
#include "station/SaidaSilenciosa.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

namespace {

FakeDialogService &dialogos()
{
    // Static, so the service is still alive while it is installed; the destructor of PlantaQuadro
    // uninstalls it.
    static FakeDialogService d;
    return d;
}

QString parametro(const QStringList &ps, const QString &nome)
{
    // Entries have the form NAME=value and the first match wins. Only the first equals sign
    // separates: "DATABASE=/tmp/a=b" gives "/tmp/a=b".
    for (const QString &l : ps)
        if (l.section(QLatin1Char('='), 0, 0).compare(nome, Qt::CaseInsensitive) == 0)
            return l.section(QLatin1Char('='), 1);
    return {};
}

// Boxes through the station's real cycle, as a started station handles them.
int passarCaixas(Database &db, const QList<QString> &leituras)
{
    EstacaoProducao::Selecao s;
    s.idLinha = PlantaQuadro::Linha;
    s.nomeEstacao = QStringLiteral("DEMO");
    s.data = QDate::currentDate();
    ContextoEstacao ctx = EstacaoProducao::MontarContexto(db, s);
    std::atomic<bool> parar{false};
    SaidaSilenciosa saida;
    FonteCaixaMemoria fonte(parar);
    CicloProducao ciclo(ctx, fonte, saida, parar);
    int gravadas = 0;
    // One reading is delivered for each cycle run. A refused box also uses up its cycle but is not
    // counted, so the result can be smaller than the number of readings.
    for (const QString &l : leituras) {
        fonte.entregar(l);
        if (ciclo.ExecutarCiclo() == CicloProducao::Desfecho::Gravada)
            ++gravadas;
    }
    return gravadas;
}

} // namespace

PlantaQuadro::~PlantaQuadro()
{
    // The board goes first, while its database and the temporary folder still exist. The dialog
    // service and the port names are global and would otherwise leak into the next user of the
    // process.
    pararQuadro();
    DialogService::install(nullptr);
    PortNameMap::clearOverrides();
}

bool PlantaQuadro::preparar(const QString &rotulo, int caixas)
{
    qputenv("ClientName", "DEMO");
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    qputenv("TORVA_ERROR_SOUND", QByteArray(m_tmp.filePath("sem-som.wav").toLocal8Bit()));
    m_db = TestDatabase::create(rotulo);
    if (!m_db)
        return false;
    try {
        SchemaInstaller::install(db());
        SchemaInstaller::loadDemo(db());
        DialogService::install(&dialogos());
        PortNameMap::setOverride(QStringLiteral("LPT1"), m_tmp.filePath(QStringLiteral("LPT1.prn")));
        // One more than asked: the batch's last good box waits for the test.
        const PlanoLote plano = planejarLote(Linha, caixas + 1);
        int reserva = -1;
        // No break here: the loop runs on so that reserva ends at the last good box, not the
        // first.
        for (int i = 0; i < plano.caixas.size(); ++i)
            if (plano.caixas[i].tipo == TipoCaixa::Boa)
                reserva = i;
        if (!plano.aviso.isEmpty() || reserva < 0) {
            qWarning("plan: %s", qPrintable(plano.aviso));
            return false;
        }
        QList<QString> leituras;
        // The gross weight is appended in whole grams: 12.345 becomes "12345g". Rounding matters
        // because the product may fall just below the whole number.
        for (const CaixaPlanejada &c : plano.caixas)
            leituras.append(c.leitura + QString::number(qRound(c.pesoBruto * 1000))
                            + QLatin1Char('g'));
        // takeAt also removes the reading, so the reserved box is not handled now. The index fits
        // because leituras has one entry for each planned box, in the same order.
        m_reserva = {leituras.takeAt(reserva)};
        if (passarCaixas(db(), leituras) < 3)
            return false;
    } catch (const DbError &e) {
        qWarning("%s\n  %s", qPrintable(e.message()), qPrintable(e.statement()));
        return false;
    }
    return true;
}

bool PlantaQuadro::gravarCaixaReservada()
{
    // The reserve is consumed by the first call, whatever its outcome; a second call returns
    // false.
    if (m_reserva.isEmpty())
        return false;
    return passarCaixas(db(), {m_reserva.takeFirst()}) == 1;
}

QString PlantaQuadro::url(const QString &login) const
{
    const QStringList ps = m_db->params();
    const QString banco = parametro(ps, QStringLiteral("DATABASE"));
    // A SQLite database is a file without users, so login has no effect there.
    if (TestDatabase::backend() == Dialect::Kind::SQLite)
        return QStringLiteral("sqlite:") + banco;
    const QString usuario = login.isEmpty() ? parametro(ps, QStringLiteral("USER NAME")) : login;
    return QStringLiteral("postgresql://%1@%2:%3/%4")
        .arg(usuario, parametro(ps, QStringLiteral("SERVER NAME")),
             parametro(ps, QStringLiteral("PORT")), banco);
}

quint16 PlantaQuadro::iniciarQuadro(const QByteArray &token, const QString &login,
                                    quint16 porta)
{
    // One board at a time: a running one is stopped, and its port is no longer served.
    pararQuadro();
    QStringList args = {QStringLiteral("--db"), url(login), QStringLiteral("--listen"),
                        QStringLiteral("127.0.0.1:%1").arg(porta)};
    if (!token.isEmpty()) {
        // The token goes through a file, rewritten at each start, and not through the command
        // line.
        QFile f(m_tmp.filePath(QStringLiteral("token")));
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(token + "\n");
        f.close();
        args << QStringLiteral("--token-file") << f.fileName();
    }
    args << m_extras;
    m_quadro = std::make_unique<QProcess>();
    m_saida.clear();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    m_quadro->setProcessEnvironment(env);
    m_quadro->setProcessChannelMode(QProcess::MergedChannels);
    m_quadro->start(QStringLiteral(TORVA_BOARD_BIN), args);
    static const QRegularExpression endereco(QStringLiteral("https?://127\\.0\\.0\\.1:(\\d+)/"));
    QElapsedTimer relogio;
    relogio.start();
    // With port 0 the real port is known only from the address the board prints, http or https.
    // Output is kept whole because the address may arrive split.
    while (relogio.elapsed() < 20000) {
        if (!m_quadro->waitForReadyRead(200) && m_quadro->state() == QProcess::NotRunning)
            break;
        m_saida += m_quadro->readAll();
        const QRegularExpressionMatch m = endereco.match(QString::fromUtf8(m_saida));
        if (m.hasMatch())
            return quint16(m.captured(1).toUInt());
    }
    m_saida += m_quadro->readAll();
    return 0;
}

void PlantaQuadro::pararQuadro()
{
    if (!m_quadro)
        return;
    m_quadro->terminate();
    // Five seconds for an orderly end, then a kill. The remaining output is read before the
    // process object goes, so saida() still works after a stop.
    if (!m_quadro->waitForFinished(5000))
        m_quadro->kill();
    m_quadro->waitForFinished(2000);
    m_saida += m_quadro->readAll();
    m_quadro.reset();
}

QString PlantaQuadro::saida()
{
    if (m_quadro)
        m_saida += m_quadro->readAll();
    return QString::fromUtf8(m_saida);
}

int PlantaQuadro::executarQuadroAteFim(const QString &login, QString *saida)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(TORVA_BOARD_BIN),
            {QStringLiteral("--db"), url(login), QStringLiteral("--listen"),
             QStringLiteral("127.0.0.1:0")});
    // A board that keeps running, or never started, gives -1 and leaves *saida untouched. Neither
    // the token nor the extra arguments are passed here.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (saida)
        *saida = QString::fromUtf8(p.readAll());
    return p.exitCode();
}

PlantaQuadro::Resposta PlantaQuadro::pedir(quint16 porta, const QByteArray &pedido, int ms,
                                           const QHostAddress &origem)
{
    Resposta r;
    QTcpSocket s;
    if (!origem.isNull() && !s.bind(origem))
        return r;
    s.connectToHost(QStringLiteral("127.0.0.1"), porta);
    if (!s.waitForConnected(ms))
        return r;
    s.write(pedido);
    QByteArray recebido;
    QElapsedTimer relogio;
    relogio.start();
    // The answer is complete when the body has the announced length: with the blank line at 100
    // and a length of 50, at 154 bytes. Without a length, as in a stream, reading goes on until
    // the close or the time limit.
    while (relogio.elapsed() < ms) {
        const int fim = recebido.indexOf("\r\n\r\n");
        if (fim >= 0) {
            const QByteArray cab = recebido.left(fim).toLower();
            static const QRegularExpression tamanho(QStringLiteral("content-length: (\\d+)"));
            const auto m = tamanho.match(QString::fromLatin1(cab));
            if (m.hasMatch() && recebido.size() >= fim + 4 + m.captured(1).toInt())
                break;
        }
        if (s.state() != QAbstractSocket::ConnectedState && s.bytesAvailable() == 0)
            break;
        if (s.waitForReadyRead(50))
            recebido += s.readAll();
    }
    recebido += s.readAll();
    const int fim = recebido.indexOf("\r\n\r\n");
    if (!recebido.startsWith("HTTP/1.1 ") || fim < 0)
        return r;
    // In "HTTP/1.1 200 OK" the status begins at byte 9. Headers are lower-cased, values included,
    // so callers must search in lower case.
    r.status = recebido.mid(9, 3).toInt();
    r.cabecalhos = recebido.left(fim).toLower();
    r.corpo = recebido.mid(fim + 4);
    return r;
}

PlantaQuadro::Resposta PlantaQuadro::get(quint16 porta, const QByteArray &caminho,
                                         const QByteArray &cabecalhosExtras)
{
    // Each extra header must bring its own line end, since the next header follows directly.
    return pedir(porta, "GET " + caminho + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + cabecalhosExtras
                            + "Connection: close\r\n\r\n");
}

QString retratoDasTabelas(Database &db)
{
    QStringList partes;
    const QList<std::pair<const char *, const char *>> tabelas = {
        {"torva_pcp.producao_automatica", "id_producao_automatica"},
        {"torva_pcp.lote_entrada", "id_lote_entrada"},
        {"torva_pcp.lote_separacao", "id_lote_separacao"},
        {"torva_pcp.pre_etiqueta", "id_pre_etiqueta"},
        {"torva_pcp.linha_producao", "id_linha_producao"},
        {"torva_pcp.maroventapi_contingencia", "id_maroventapi_contingencia"},
        {"torva_mat.integracao_log", "id_integracao_log"}};
    for (const auto &[tabela, chave] : tabelas) {
        // Every value of every row: an update shows as well as an insert or a delete.
        Query q(&db);
        q.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                     .arg(QLatin1String(tabela), QLatin1String(chave)));
        q.open();
        // The separator after each value keeps "ab","c" apart from "a","bc". The fixed row order
        // makes equal contents give equal hashes, of which the first 16 hex digits are kept.
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (; !q.eof(); q.next())
            for (int i = 0; i < q.fieldCount(); ++i)
                h.addData(q.field(i).asString().toUtf8() + '\x1f');
        partes << QStringLiteral("%1:%2:%3").arg(QLatin1String(tabela))
                      .arg(q.recordCount())
                      .arg(QString::fromLatin1(h.result().toHex().left(16)));
    }
    return partes.join(QLatin1Char(' '));
}
