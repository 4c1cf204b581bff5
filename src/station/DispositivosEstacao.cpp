/*
 * Connects the station's label reader and its scale, serial or network, and passes what they send
 * to the shared texts the reading thread takes from. VerificarPerifericos starts it all: it reads
 * the scale items, picks the default one, builds the port list, then connects the reader and the
 * scale. Data arrives through the signals wired in the constructor. A network scale is also
 * watched: losing the connection arms a timer that tries again with growing waits, until Fechar
 * ends the watch.
 */
#include "DispositivosEstacao.h"

#include "db/Database.h"
#include "db/Query.h"
#include "devices/CarregarParametrizacaoPeriferico.h"
#include "devices/PortRoutines.h"
#include "devices/ScalePortDetection.h"
#include "devices/TextRoutines.h"
#include "framework/DialogService.h"

#include <QCoreApplication>
#include <algorithm>
#include <map>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {

// A code of 0 or less means no delimiter. Without the test, 0 would give a string holding one NUL
// character instead of an empty one.
QString caracter(int codigo)
{
    return codigo > 0 ? QString(QChar(codigo)) : QString();
}

} // namespace

DispositivosEstacao::DispositivosEstacao(TextosCompartilhados &textos, QObject *parent)
    : QObject(parent), m_textos(textos)
{
    // Queued, never replaced: a pre-label read while the box before it is weighed is the next
    // box, handled once that one is done.
    connect(&DataPacketLeitor, &DataPacket::packet, this, [this](const QString &s) {
        const QString texto = trimBlanksAndControls(s);
        // A packet of blanks or control characters alone is no label and must not take a place in
        // the queue. The line feed marks where one label ends and the next begins.
        if (!texto.isEmpty())
            m_textos.acrescentar(TextosCompartilhados::vRetornoComPortLeitor,
                                 texto + QLatin1Char('\n'));
    });
    // Unlike labels, a serial weight replaces the one before it: a packet is a whole reading, and
    // only the latest says what is on the scale.
    connect(&DataPacketBalanca, &DataPacket::packet, this, [this](const QString &s) {
        m_textos.definir(TextosCompartilhados::vRetornoComPortBalanca, trimBlanksAndControls(s));
    });
    m_reconexao.setSingleShot(true);
    connect(&m_reconexao, &QTimer::timeout, this, &DispositivosEstacao::ReconectarBalancaRede);
    // The first connection of a start is silent; the message appears only after a loss was
    // announced. The wait goes back to its initial value so that the next loss is retried quickly.
    connect(&ssClientBalanca, &QTcpSocket::connected, this, [this] {
        ManterVivaBalancaRede();
        m_esperaReconexaoMs = EsperaInicialReconexaoMs;
        if (!m_balancaRedeCaida)
            return;
        m_balancaRedeCaida = false;
        const QString texto =
            QStringLiteral("Balança de rede %1 reconectada").arg(enderecoBalancaRede());
        emit monitor(texto);
        emit status(texto);
    });
    // The state change is used because a failed attempt also ends in UnconnectedState but emits no
    // disconnected signal. This is what keeps the retries going: a failed try comes back here and
    // arms the timer again.
    connect(&ssClientBalanca, &QTcpSocket::stateChanged, this,
            [this](QAbstractSocket::SocketState estado) {
                if (estado == QAbstractSocket::UnconnectedState)
                    BalancaRedeCaiu();
            });
    // A network scale's stream comes in chunks that the decoder puts together: every chunk
    // is kept until the reading thread takes it.
    connect(&ssClientBalanca, &QTcpSocket::readyRead, this, [this] {
        // Latin-1 maps each byte to one character, so a chunk cut at any byte loses nothing when
        // the pieces are joined.
        m_textos.acrescentar(TextosCompartilhados::vRetornossClientBalanca,
                             QString::fromLatin1(ssClientBalanca.readAll()));
    });
}

DispositivosEstacao::~DispositivosEstacao()
{
    // Ends the watch while the timer and socket still exist, so closing the socket cannot arm
    // another retry.
    Fechar();
}

// Returns the items grouped by port, each with its port's INDICE; CriaListaBalanca relies on this
// order.
std::vector<ItemBalanca> DispositivosEstacao::ItensBalanca(Database &db, int codigoEmpresa,
                                                           const QString &nomeEstacao)
{
    Query q(&db);
    // A serial item without a port takes the station's, but a network item keeps only its own, so
    // that the address can stand in for it below. A null comunicacao counts as serial and a null
    // padrao as default.
    q.setSql(QStringLiteral(
        "SELECT pbi.id_parametro_balanca_item,"
        " CASE WHEN COALESCE(pbi.comunicacao, 'S') = 'I' THEN pbi.porta"
        "      ELSE COALESCE(pbi.porta, p.porta) END porta, pbi.ip,"
        " pbi.ip_porta, COALESCE(pbi.comunicacao, 'S') comunicacao, COALESCE(pbi.padrao, 1) padrao"
        "  FROM torva_pcp.parametro_balanca_item pbi"
        "  JOIN torva_pcp.parametro_balanca p ON p.id_parametro_balanca = pbi.id_parametro_balanca"
        "  LEFT JOIN torva_pcp.balanca b ON b.id_balanca = pbi.id_balanca"
        " WHERE p.codigo_empresa = :codigo_empresa AND p.estacao = :nome_estacao"
        " ORDER BY pbi.id_parametro_balanca_item"));
    q.setParam(QStringLiteral("codigo_empresa"), codigoEmpresa);
    q.setParam(QStringLiteral("nome_estacao"), nomeEstacao);
    q.open();
    std::vector<ItemBalanca> itens;
    for (q.first(); !q.eof(); q.next()) {
        ItemBalanca it;
        it.idParametroBalancaItem =
            q.fieldByName(QStringLiteral("id_parametro_balanca_item")).asInteger();
        it.comunicacao = q.fieldByName(QStringLiteral("comunicacao")).asString();
        it.padrao = q.fieldByName(QStringLiteral("padrao")).asInteger();
        it.porta = q.fieldByName(QStringLiteral("porta")).asString().trimmed();
        const int ipPorta = q.fieldByName(QStringLiteral("ip_porta")).asInteger();
        // A network scale is known by its address and port.
        if (it.porta.isEmpty() && ipPorta > 0)
            it.porta = q.fieldByName(QStringLiteral("ip")).asString().trimmed() + QLatin1Char(':')
                       + QString::number(ipPorta);
        itens.push_back(it);
    }
    // INDICE: the position of the item's port among the station's distinct ports, in order.
    std::map<QString, int> indices;
    // The map sorts the distinct ports and the next loop numbers them. Items on ports B, A, B give
    // A = 0 and B = 1, so their INDICE is 1, 0, 1 and the sorted list runs A, B, B.
    for (const ItemBalanca &it : itens)
        indices.emplace(it.porta, 0);
    int i = 0;
    for (auto &par : indices)
        par.second = i++;
    for (ItemBalanca &it : itens)
        it.INDICE = indices[it.porta];
    // A stable sort keeps the items of one port in the key order of the query.
    std::stable_sort(itens.begin(), itens.end(), [](const ItemBalanca &a, const ItemBalanca &b) {
        return a.INDICE < b.INDICE;
    });
    return itens;
}

// m_mensagem keeps the untranslated text, while the operator sees the translated one. The text
// itself is the translation key, so callers mark their literals with QT_TRANSLATE_NOOP for the
// translation tools to find.
void DispositivosEstacao::recusar(const QString &texto)
{
    m_mensagem = texto;
    DialogService::instance().messageBox(QCoreApplication::translate("DispositivosEstacao",
                                                                     texto.toUtf8().constData()),
                                         QCoreApplication::translate("DispositivosEstacao",
                                                                     ".:: Advertência ::."),
                                         DialogService::Icon::Warning, DialogService::Ok,
                                         DialogService::Ok, nullptr);
}

// False means the start was refused before the port list was touched, with the reason in
// m_mensagem. True means a default item was found and the connections were attempted, not that a
// scale answered: a network scale may still be away and being retried.
bool DispositivosEstacao::VerificarPerifericos(Database &db, int codigoEmpresa,
                                               const QString &nomeEstacao)
{
    m_mensagem.clear();
    // What the reader sent before this start belongs to no box of the run.
    m_textos.limpar(TextosCompartilhados::vRetornoComPortLeitor);
    const std::vector<ItemBalanca> itens = ItensBalanca(db, codigoEmpresa, nomeEstacao);
    std::vector<ItemBalanca> padroes;
    for (const ItemBalanca &it : itens)
        if (it.padrao == 1)
            padroes.push_back(it);
    // The items come in port order, so the defaults are put back in key order: when several are
    // marked as default, the lowest key wins.
    std::stable_sort(padroes.begin(), padroes.end(), [](const ItemBalanca &a, const ItemBalanca &b) {
        return a.idParametroBalancaItem < b.idParametroBalancaItem;
    });
    if (padroes.empty()) {
        recusar(QStringLiteral(QT_TRANSLATE_NOOP(
            "DispositivosEstacao",
            "ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.")));
        return false;
    }
    const ItemBalanca primeiro = padroes.front();
    m_parametros = CarregarParametrizacaoPeriferico(codigoEmpresa, nomeEstacao,
                                                    primeiro.idParametroBalancaItem);
    if (m_parametros.TerminalSemPortaSerial == 1) {
        recusar(QStringLiteral(QT_TRANSLATE_NOOP(
            "DispositivosEstacao",
            "ATENÇÃO! Terminal sem porta serial configurada. Por favor verifique.")));
        return false;
    }
    CriaListaBalanca(itens, codigoEmpresa, nomeEstacao);
    // The list leaves the last port's settings; the default item's are the station's.
    m_parametros = CarregarParametrizacaoPeriferico(codigoEmpresa, nomeEstacao,
                                                    primeiro.idParametroBalancaItem);
    ConectarLeitor(&ComPortLeitor, &DataPacketLeitor, m_parametros);
    SetarConfiguracaoBalanca(primeiro);
    return true;
}

// Makes one device per distinct port, so that a position in FListaDeBalanca equals the INDICE of
// its items. The first item of a port decides whether it is a socket or a serial port.
void DispositivosEstacao::CriaListaBalanca(const std::vector<ItemBalanca> &itens,
                                           int codigoEmpresa, const QString &nomeEstacao)
{
    // Built for each start: another line or changed scale items must not find the ports of
    // an earlier start.
    if (ComPortBalanca) {
        // ComPortBalanca points into the list and the packet reader holds the same pointer. Both
        // must let go before clear() destroys the ports.
        DesconectarDispositivo(ComPortBalanca);
        DataPacketBalanca.setComPort(nullptr);
        ComPortBalanca = nullptr;
    }
    FListaDeBalanca.clear();
    int ultimoIndice = -1;
    for (const ItemBalanca &it : itens) {
        // Works because equal INDICE values are adjacent: 0, 0, 1 creates two devices, at
        // positions 0 and 1.
        if (it.INDICE == ultimoIndice)
            continue;
        ultimoIndice = it.INDICE;
        const TParametrizacaoPeriferico p =
            CarregarParametrizacaoPeriferico(codigoEmpresa, nomeEstacao, it.idParametroBalancaItem);
        // The socket holds the position in the list; the scale's traffic goes through
        // ssClientBalanca.
        if (p.balancaComunicacao == QLatin1String("I"))
            FListaDeBalanca.push_back(std::make_unique<QTcpSocket>());
        else
            FListaDeBalanca.push_back(std::make_unique<QSerialPort>());
    }
}

void DispositivosEstacao::SetarConfiguracaoBalanca(const ItemBalanca &padrao)
{
    if (m_parametros.balancaComunicacao != QLatin1String("I")) {
        DesconectarDispositivo(&ssClientBalanca);
        // The cast gives null when the entry at this position is a socket, and the function then
        // returns without a serial scale.
        if (padrao.INDICE >= 0 && padrao.INDICE < int(FListaDeBalanca.size()))
            ComPortBalanca = qobject_cast<QSerialPort *>(FListaDeBalanca[padrao.INDICE].get());
        if (!ComPortBalanca)
            return;
        DataPacketBalanca.setComPort(ComPortBalanca);
        DataPacketBalanca.setStartString(caracter(m_parametros.CaracterInicio));
        DataPacketBalanca.setStopString(caracter(m_parametros.CaracterFim));
        if (ComPortBalanca->isOpen())
            ComPortBalanca->close();
        ConectarBalanca(ComPortBalanca, m_parametros);
        m_parametros.id_parametro_balanca_item = padrao.idParametroBalancaItem;
        DetectarPortaSerialBalanca(m_parametros, ComPortBalanca);
    } else {
        if (ssClientBalanca.state() != QAbstractSocket::ConnectedState) {
            if (ComPortBalanca)
                DesconectarDispositivo(ComPortBalanca);
            // The watch is off during this first attempt, so its state changes do not arm a retry
            // while the call below is still waiting for the connection.
            m_acompanharBalancaRede = false;
            ConectarBalanca(&ssClientBalanca, m_parametros);
            AguardarConexaoBalanca(&ssClientBalanca);
        }
        // From here on a scale that is away is tried again, never left deaf.
        m_acompanharBalancaRede = true;
        m_esperaReconexaoMs = EsperaInicialReconexaoMs;
        // A failure of the attempt above went unnoticed with the watch off, so it is reported here
        // by hand, which starts the retries.
        if (ssClientBalanca.state() == QAbstractSocket::UnconnectedState)
            BalancaRedeCaiu();
    }
}

bool DispositivosEstacao::balancaRedeConectada() const
{
    return ssClientBalanca.state() == QAbstractSocket::ConnectedState;
}

QString DispositivosEstacao::enderecoBalancaRede() const
{
    return m_parametros.balancaIP + QLatin1Char(':') + QString::number(m_parametros.balancaIpPorta);
}

// Does nothing when the watch is off or a retry is already pending, so repeated state changes arm
// a single timer. The operator is told once per outage.
void DispositivosEstacao::BalancaRedeCaiu()
{
    if (!m_acompanharBalancaRede || m_reconexao.isActive())
        return;
    if (!m_balancaRedeCaida) {
        m_balancaRedeCaida = true;
        const QString texto = QStringLiteral("Balança de rede %1 desconectada; reconectando...")
                                  .arg(enderecoBalancaRede());
        emit monitor(texto);
        emit status(texto);
    }
    m_reconexao.start(m_esperaReconexaoMs);
    // The timer has already taken the current wait, so the doubling applies to the next failure:
    // 1, 2, 4 times the initial value, up to the maximum.
    m_esperaReconexaoMs = qMin(m_esperaReconexaoMs * 2, EsperaMaximaReconexaoMs);
}

void DispositivosEstacao::ManterVivaBalancaRede()
{
    // A scale switched off mid-stream sends no end of connection: probes find the dead peer
    // within about ten seconds, so the reconnection starts.
    const qintptr fd = ssClientBalanca.socketDescriptor();
    if (fd < 0)
        return;
    const int sim = 1;
    // Five seconds of silence, then three probes two seconds apart: 5 + 3 x 2 = 11 seconds until a
    // dead peer is noticed.
    const int ocioso = 5;
    const int intervalo = 2;
    const int tentativas = 3;
    ::setsockopt(int(fd), SOL_SOCKET, SO_KEEPALIVE, &sim, sizeof sim);
    ::setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPIDLE, &ocioso, sizeof ocioso);
    ::setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPINTVL, &intervalo, sizeof intervalo);
    ::setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPCNT, &tentativas, sizeof tentativas);
}

void DispositivosEstacao::ReconectarBalancaRede()
{
    // Fechar may have ended the watch, or another call may have begun a connection since the timer
    // was armed; a second attempt must not disturb it.
    if (!m_acompanharBalancaRede
        || ssClientBalanca.state() != QAbstractSocket::UnconnectedState)
        return;
    // Quietly: the operator was told once that the scale is away; a failed try comes back
    // through the state change and waits longer.
    ssClientBalanca.connectToHost(m_parametros.balancaIP, m_parametros.balancaIpPorta);
}

// Drops only bytes waiting in the open serial ports. Texts already handed to m_textos and data of
// the network scale stay.
void DispositivosEstacao::LimparBuffers()
{
    if (ComPortLeitor.isOpen())
        ComPortLeitor.clear(QSerialPort::Input);
    if (ComPortBalanca && ComPortBalanca->isOpen())
        ComPortBalanca->clear(QSerialPort::Input);
}

void DispositivosEstacao::Fechar()
{
    // The watch and the timer are stopped first, because disconnecting the socket changes its
    // state and would otherwise count as a lost scale. Clearing the outage flag keeps the next
    // start from announcing a reconnection.
    m_acompanharBalancaRede = false;
    m_balancaRedeCaida = false;
    m_reconexao.stop();
    DesconectarDispositivo(&ComPortLeitor);
    if (ComPortBalanca)
        DesconectarDispositivo(ComPortBalanca);
    DesconectarDispositivo(&ssClientBalanca);
}
