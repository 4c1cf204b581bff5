/*
 * Turns the argument list into one options object for two commands, the station itself and
 * "reprint". The first argument picks the command, which decides the options registered, the ones
 * required and the usage text. Reading stops at the first problem: saida of 0 or more means the
 * parser has already answered, and a filled erro carries the message. Fields after that point keep
 * their defaults, so both must be checked before the rest is used.
 */
#include "OpcoesEstacao.h"

#include "HostOptions.h"
#include "LinhaDeComando.h"

#include <QCommandLineParser>

#include <climits>

OpcoesEstacao OpcoesEstacao::ler(const QStringList &argumentos)
{
    OpcoesEstacao o;
    QStringList args = argumentos;
    // Only the first argument after the program name selects the command; "reprint" placed after
    // an option does not.
    o.reimprimir = args.size() > 1 && args.at(1) == QLatin1String("reprint");
    // Taken out so that the parser sees nothing but options.
    if (o.reimprimir)
        args.removeAt(1);
    QCommandLineParser p;
    LinhaDeComando::preparar(p, o.reimprimir
                                    ? QStringLiteral("Prints a recorded box's label again")
                                    : QStringLiteral("Headless automated production station"));
    p.addOption({QStringLiteral("db"),
                 QStringLiteral("sqlite:PATH or postgresql://user@host:port/db (no password)"),
                 QStringLiteral("url")});
    p.addOption({QStringLiteral("password-file"),
                 QStringLiteral("PostgreSQL password file (~/.pgpass format, mode 600)"),
                 QStringLiteral("file")});
    // Options belong to one command: --line or --date given with "reprint" is unknown to the
    // parser, as --box and --reason are without it.
    if (!o.reimprimir) {
        p.addOption({QStringLiteral("line"), QStringLiteral("production line (0: TODAS)"),
                     QStringLiteral("id")});
        p.addOption({QStringLiteral("date"), QStringLiteral("production date YYYY-MM-DD"),
                     QStringLiteral("date")});
    }
    p.addOption({QStringLiteral("station"), QStringLiteral("station name"), QStringLiteral("name")});
    p.addOption({QStringLiteral("company"), QStringLiteral("session company"), QStringLiteral("n"),
                 QStringLiteral("1")});
    if (o.reimprimir) {
        p.addOption({QStringLiteral("box"), QStringLiteral("box number (or its pre-label's)"),
                     QStringLiteral("number")});
        p.addOption({QStringLiteral("reason"), QStringLiteral("reason of the second copy"),
                     QStringLiteral("n")});
    }
    // A negative result means nothing was answered and reading goes on.
    o.saida = LinhaDeComando::responder(p, args);
    if (o.saida >= 0)
        return o;
    if (o.reimprimir) {
        if (!p.isSet(QStringLiteral("db")) || !p.isSet(QStringLiteral("box"))
            || !p.isSet(QStringLiteral("reason"))) {
            o.erro = QStringLiteral("usage: torva-station reprint"
                                    " --db sqlite:PATH|postgresql://... --box NUMBER --reason N"
                                    " [--password-file FILE] [--station NAME] [--company N]");
            return o;
        }
        o.caixa = p.value(QStringLiteral("box")).trimmed();
        // A reason of 0 is refused, since the range starts at 1.
        if (!LinhaDeComando::lerInteiro(p.value(QStringLiteral("reason")), 1, INT_MAX, o.motivo)) {
            o.erro = LinhaDeComando::foraDaFaixa(QStringLiteral("reason"), 1, INT_MAX,
                                                 p.value(QStringLiteral("reason")));
            return o;
        }
    } else if (!p.isSet(QStringLiteral("db")) || !p.isSet(QStringLiteral("line"))) {
        o.erro = QStringLiteral("usage: torva-station --db sqlite:PATH|postgresql://... --line ID"
                                " [--password-file FILE] [--date YYYY-MM-DD] [--station NAME]"
                                " [--company N]");
        return o;
    }
    if (!HostOptions::connectionOptions(p, o.parametrosConexao, o.arquivoSenha, &o.erro))
        return o;
    // Shared by --line and --company, each read into it and copied out before the next.
    qint64 numero = 0;
    if (!o.reimprimir
        && !LinhaDeComando::lerInteiro(p.value(QStringLiteral("line")), 0, INT_MAX, numero)) {
        o.erro = LinhaDeComando::foraDaFaixa(QStringLiteral("line"), 0, INT_MAX,
                                             p.value(QStringLiteral("line")));
        return o;
    }
    // The range check above ends at INT_MAX, so the cast loses nothing. Under "reprint" nothing
    // has been read yet and linha becomes 0, not its default -1.
    o.linha = int(numero);
    if (!o.reimprimir && p.isSet(QStringLiteral("date"))) {
        o.data = QDate::fromString(p.value(QStringLiteral("date")), Qt::ISODate);
        // A day that does not exist, such as 2023-02-30, gives an invalid date and is refused
        // here. Without --date the field stays invalid and no error is set.
        if (!o.data.isValid()) {
            o.erro = QStringLiteral("--date takes YYYY-MM-DD");
            return o;
        }
    }
    o.estacao = p.value(QStringLiteral("station"));
    if (!LinhaDeComando::lerInteiro(p.value(QStringLiteral("company")), 1, INT_MAX, numero)) {
        o.erro = LinhaDeComando::foraDaFaixa(QStringLiteral("company"), 1, INT_MAX,
                                             p.value(QStringLiteral("company")));
        return o;
    }
    o.empresa = int(numero);
    // The station never creates a database: a missing file is a mistyped path.
    o.erro = HostOptions::missingDatabase(o.parametrosConexao);
    // Every earlier failure has already returned, so the assignment above overwrites no message.
    return o;
}
