#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>

class QHttpServerRequest;

// Who may read the board. Without a token everybody on the listening address may; with one,
// a request carries it as "Authorization: Bearer TOKEN", or carries the session cookie a
// browser got by posting the token once to /login (a page cannot put a header on its own
// navigation nor on an event stream, and a token in the address would end in histories and
// logs). Tokens and cookies are compared in constant time.
class AcessoQuadro
{
public:
    static constexpr const char *NomeCookie = "torva_board";
    // A shift: the tablet signs in again the next one.
    static constexpr int SegundosSessao = 8 * 3600;
    static constexpr int MaximoSessoes = 1000;

    AcessoQuadro() = default;
    explicit AcessoQuadro(const QByteArray &token) : m_token(token) {}

    bool exigeToken() const { return !m_token.isEmpty(); }
    bool autorizado(const QHttpServerRequest &pedido);
    bool tokenConfere(const QByteArray &oferecido) const;
    // A new session for a browser that gave the right token: the Set-Cookie value.
    QByteArray abrirSessao();

    // A request header by name, without regard to case; empty when absent.
    static QByteArray cabecalho(const QHttpServerRequest &pedido, const QByteArray &nome);
    // Same length and bytes, taking the same time wherever they differ.
    static bool iguais(const QByteArray &a, const QByteArray &b);

private:
    QByteArray m_token;
    QHash<QByteArray, QDateTime> m_sessoes; // cookie value -> when it ends
};
