#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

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

// Failed sign-ins per peer address: a few are free, then each further one locks the peer out
// twice as long as the last (up to a minute), so guessing a token takes years, not seconds.
// While locked, a token from that peer is not even looked at. Times are milliseconds of a
// monotonic clock the caller reads.
class FreioDeEntradas
{
public:
    static constexpr int FalhasLivres = 5;
    static constexpr int SegundosMaximos = 60;
    static constexpr int SegundosEsquecer = 15 * 60;
    static constexpr int MaximoEnderecos = 10000;

    // Seconds the peer must still wait before it may try a token; 0 when it may.
    int espera(const QString &endereco, qint64 agoraMs) const;
    void falhou(const QString &endereco, qint64 agoraMs);
    void acertou(const QString &endereco) { m_falhas.remove(endereco); }

private:
    struct Falhas
    {
        int quantas = 0;
        qint64 ultimaMs = 0;
        qint64 liberaMs = 0;
    };
    QHash<QString, Falhas> m_falhas;
};
