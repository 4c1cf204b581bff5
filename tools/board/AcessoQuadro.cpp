/*
 * Decides whether a request may read the board and slows down repeated wrong tokens. A request
 * passes by its bearer token or by a session cookie from abrirSessao(), both compared through
 * iguais(). The brake keeps its own table by address and takes the time from its caller, who has
 * to ask espera() before a try and report the outcome afterwards.
 */
#include "AcessoQuadro.h"

#include <QCryptographicHash>
#include <QHttpServerRequest>
#include <QRandomGenerator>

namespace {

QByteArray resumo(const QByteArray &v)
{
    return QCryptographicHash::hash(v, QCryptographicHash::Sha256);
}

QByteArray cookieDoPedido(const QHttpServerRequest &pedido)
{
    // The '=' belongs to the search text, so a cookie named "torva_board2" is not mistaken for
    // this one.
    const QByteArray nome = QByteArray(AcessoQuadro::NomeCookie) + '=';
    for (const QByteArray &parte : AcessoQuadro::cabecalho(pedido, QByteArrayLiteral("cookie")).split(';')) {
        const QByteArray p = parte.trimmed();
        if (p.startsWith(nome))
            return p.mid(nome.size());
    }
    return {};
}

} // namespace

QByteArray AcessoQuadro::cabecalho(const QHttpServerRequest &pedido, const QByteArray &nome)
{
    for (const auto &[chave, valor] : pedido.headers())
        if (chave.compare(nome, Qt::CaseInsensitive) == 0)
            return valor;
    return {};
}

bool AcessoQuadro::iguais(const QByteArray &a, const QByteArray &b)
{
    // Digests first: equal lengths whatever was offered, so the length leaks nothing either.
    const QByteArray x = resumo(a);
    const QByteArray y = resumo(b);
    unsigned char diferenca = 0;
    // Differences are gathered with OR and there is no early exit, so all 32 digest bytes are
    // visited wherever the first difference lies.
    for (int i = 0; i < x.size(); ++i)
        diferenca |= static_cast<unsigned char>(x[i] ^ y[i]);
    return diferenca == 0;
}

bool AcessoQuadro::tokenConfere(const QByteArray &oferecido) const
{
    return exigeToken() && !oferecido.isEmpty() && iguais(oferecido, m_token);
}

bool AcessoQuadro::autorizado(const QHttpServerRequest &pedido)
{
    if (!exigeToken())
        return true;
    const QByteArray autorizacao = cabecalho(pedido, QByteArrayLiteral("authorization"));
    const QByteArray prefixo = QByteArrayLiteral("Bearer ");
    // A bearer header settles the matter alone: with a wrong token the request is refused even if
    // it also carries a good cookie.
    if (autorizacao.startsWith(prefixo))
        return tokenConfere(autorizacao.mid(prefixo.size()).trimmed());
    const QByteArray cookie = cookieDoPedido(pedido);
    if (cookie.isEmpty())
        return false;
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    bool valido = false;
    for (auto it = m_sessoes.begin(); it != m_sessoes.end();) {
        if (it.value() < agora) {
            // erase() returns the next entry, hence the continue: advancing again would skip one.
            it = m_sessoes.erase(it);
            continue;
        }
        // No break on a match, so the time taken does not tell which session matched.
        valido |= iguais(it.key(), cookie);
        ++it;
    }
    return valido;
}

QByteArray AcessoQuadro::abrirSessao()
{
    QByteArray bytes(32, Qt::Uninitialized);
    // Fills the 32 bytes as eight 32-bit words; in hex they make a 64-character cookie value.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          bytes.size() / int(sizeof(quint32)));
    const QByteArray valor = bytes.toHex();
    if (m_sessoes.size() >= MaximoSessoes) {
        // The one that ends first makes room; a plant has far fewer screens than this.
        auto primeira = m_sessoes.begin();
        for (auto it = m_sessoes.begin(); it != m_sessoes.end(); ++it)
            if (it.value() < primeira.value())
                primeira = it;
        m_sessoes.erase(primeira);
    }
    m_sessoes.insert(valor, QDateTime::currentDateTimeUtc().addSecs(SegundosSessao));
    return valor;
}

int FreioDeEntradas::espera(const QString &endereco, qint64 agoraMs) const
{
    const auto it = m_falhas.constFind(endereco);
    if (it == m_falhas.constEnd() || it->liberaMs <= agoraMs)
        return 0;
    // Rounds up, so a locked peer is never told 0: 1 ms left gives 1 second, 1500 ms gives 2.
    return int((it->liberaMs - agoraMs + 999) / 1000);
}

void FreioDeEntradas::falhou(const QString &endereco, qint64 agoraMs)
{
    if (m_falhas.size() >= MaximoEnderecos) {
        // Forgotten peers first; a crowd of addresses cannot grow the table without end.
        m_falhas.removeIf([agoraMs](const auto &f) {
            return agoraMs - f.value().ultimaMs > SegundosEsquecer * 1000LL;
        });
        if (m_falhas.size() >= MaximoEnderecos)
            m_falhas.erase(m_falhas.begin());
    }
    Falhas &f = m_falhas[endereco];
    // A peer quiet for more than 15 minutes starts afresh, and this failure then counts as its
    // first.
    if (f.quantas > 0 && agoraMs - f.ultimaMs > SegundosEsquecer * 1000LL)
        f = {};
    ++f.quantas;
    f.ultimaMs = agoraMs;
    if (f.quantas >= FalhasLivres) {
        // The fifth failure gives 1 << 0, a lock of 1 second, the sixth 2 and the tenth 32. From
        // the eleventh on the exponent stays at 6, and its 64 seconds are cut to 60.
        const int excesso = qMin(f.quantas - FalhasLivres, 6);
        f.liberaMs = agoraMs + 1000LL * qMin(SegundosMaximos, 1 << excesso);
    }
}
