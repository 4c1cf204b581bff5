/*
 * Turns the command line into one options struct, stopping at the first problem. The caller has to
 * look at saida first, where 0 or more means end now, then at arquivoNovoToken and erro, before it
 * uses the rest. On an early return the fields not yet reached still hold their defaults.
 */
#include "OpcoesQuadro.h"

#include "HostOptions.h"
#include "LinhaDeComando.h"

#include <QCommandLineParser>

#include <climits>

namespace {

// "127.0.0.1:8470", "[::1]:8470" or ":8470" (loopback).
bool lerEscuta(const QString &texto, QHostAddress &endereco, quint16 &porta)
{
    // Splits at the last colon because an IPv6 address has colons of its own: "[::1]:8470" gives
    // "[::1]" and "8470", and the brackets are then removed.
    const int dois = texto.lastIndexOf(QLatin1Char(':'));
    if (dois < 0)
        return false;
    QString host = texto.left(dois);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    // setAddress() takes numeric addresses only, so a host name such as "localhost:8470" is
    // refused; leaving the host out is the short way to loopback.
    if (host.isEmpty())
        endereco = QHostAddress::LocalHost;
    else if (!endereco.setAddress(host))
        return false;
    // endereco may already be changed when the port turns out wrong, so the outputs count only
    // when the result is true.
    return LinhaDeComando::lerPorta(texto.mid(dois + 1), true, porta);
}

} // namespace

OpcoesQuadro OpcoesQuadro::ler(const QStringList &argumentos)
{
    OpcoesQuadro o;
    QCommandLineParser p;
    LinhaDeComando::preparar(p, QStringLiteral("Plant board: every line of the plant, live, in a "
                                               "browser"));
    p.addOption({QStringLiteral("db"),
                 QStringLiteral("sqlite:PATH or postgresql://user@host:port/db (no password)"),
                 QStringLiteral("url")});
    p.addOption({QStringLiteral("password-file"),
                 QStringLiteral("PostgreSQL password file (~/.pgpass format, mode 600)"),
                 QStringLiteral("file")});
    p.addOption({QStringLiteral("listen"),
                 QStringLiteral("address:port to listen on (default 127.0.0.1:8470; port 0 takes "
                                "a free one)"),
                 QStringLiteral("address:port")});
    p.addOption({QStringLiteral("token-file"),
                 QStringLiteral("file holding the token every request must carry"),
                 QStringLiteral("file")});
    p.addOption({QStringLiteral("tls-cert"),
                 QStringLiteral("serve HTTPS with this certificate (PEM; with --tls-key)"),
                 QStringLiteral("file")});
    p.addOption({QStringLiteral("tls-key"),
                 QStringLiteral("the certificate's private key (PEM, unencrypted)"),
                 QStringLiteral("file")});
    p.addOption({QStringLiteral("new-token"),
                 QStringLiteral("write a new random token to this file (mode 600) and end"),
                 QStringLiteral("file")});
    p.addOption({QStringLiteral("company"), QStringLiteral("company whose lines are shown"),
                 QStringLiteral("n"), QStringLiteral("1")});
    o.saida = LinhaDeComando::responder(p, argumentos);
    if (o.saida >= 0)
        return o;
    // Comes before the check for --db because making a token needs no database; the remaining
    // options are not looked at.
    if (p.isSet(QStringLiteral("new-token"))) {
        o.arquivoNovoToken = p.value(QStringLiteral("new-token"));
        return o;
    }
    if (!p.isSet(QStringLiteral("db"))) {
        o.erro = QStringLiteral("usage: torva-board --db sqlite:PATH|postgresql://..."
                                " [--listen ADDRESS:PORT] [--token-file FILE]"
                                " [--password-file FILE] [--company N];"
                                " torva-board --new-token FILE");
        return o;
    }
    if (!HostOptions::connectionOptions(p, o.parametrosConexao, o.arquivoSenha, &o.erro))
        return o;
    if (p.isSet(QStringLiteral("listen"))
        && !lerEscuta(p.value(QStringLiteral("listen")), o.endereco, o.porta)) {
        o.erro = QStringLiteral("--listen takes ADDRESS:PORT, not \"%1\"")
                     .arg(p.value(QStringLiteral("listen")));
        return o;
    }
    // value() gives an empty string for an option that was not passed, which is how the struct
    // marks these three as not in use.
    o.arquivoToken = p.value(QStringLiteral("token-file"));
    o.certificadoTls = p.value(QStringLiteral("tls-cert"));
    o.chaveTls = p.value(QStringLiteral("tls-key"));
    if (o.certificadoTls.isEmpty() != o.chaveTls.isEmpty()) {
        o.erro = QStringLiteral("--tls-cert and --tls-key go together");
        return o;
    }
    // The option is read into 64 bits and limited to 1 to INT_MAX, so the cast to int below loses
    // nothing.
    qint64 empresa = o.empresa;
    if (!LinhaDeComando::opcaoInteira(p, QStringLiteral("company"), 1, INT_MAX, empresa)) {
        o.saida = 2; // the mistake is printed
        return o;
    }
    o.empresa = int(empresa);
    // The board never creates a database: a missing file is a mistyped path.
    o.erro = HostOptions::missingDatabase(o.parametrosConexao);
    return o;
}
