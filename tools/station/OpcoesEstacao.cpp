#include "OpcoesEstacao.h"

#include "HostOptions.h"
#include "LinhaDeComando.h"

#include <QCommandLineParser>

#include <climits>

OpcoesEstacao OpcoesEstacao::ler(const QStringList &argumentos)
{
    OpcoesEstacao o;
    QCommandLineParser p;
    LinhaDeComando::preparar(p, QStringLiteral("Headless automated production station"));
    p.addOption({QStringLiteral("db"),
                 QStringLiteral("sqlite:PATH or postgresql://user@host:port/db (no password)"),
                 QStringLiteral("url")});
    p.addOption({QStringLiteral("password-file"),
                 QStringLiteral("PostgreSQL password file (~/.pgpass format, mode 600)"),
                 QStringLiteral("file")});
    p.addOption({QStringLiteral("line"), QStringLiteral("production line (0: TODAS)"),
                 QStringLiteral("id")});
    p.addOption({QStringLiteral("date"), QStringLiteral("production date YYYY-MM-DD"),
                 QStringLiteral("date")});
    p.addOption({QStringLiteral("station"), QStringLiteral("station name"), QStringLiteral("name")});
    p.addOption({QStringLiteral("company"), QStringLiteral("session company"), QStringLiteral("n"),
                 QStringLiteral("1")});
    o.saida = LinhaDeComando::responder(p, argumentos);
    if (o.saida >= 0)
        return o;
    if (!p.isSet(QStringLiteral("db")) || !p.isSet(QStringLiteral("line"))) {
        o.erro = QStringLiteral("usage: torva-station --db sqlite:PATH|postgresql://... --line ID"
                                " [--password-file FILE] [--date YYYY-MM-DD] [--station NAME]"
                                " [--company N]");
        return o;
    }
    if (!HostOptions::connectionOptions(p, o.parametrosConexao, o.arquivoSenha, &o.erro))
        return o;
    qint64 numero = 0;
    if (!LinhaDeComando::lerInteiro(p.value(QStringLiteral("line")), 0, INT_MAX, numero)) {
        o.erro = LinhaDeComando::foraDaFaixa(QStringLiteral("line"), 0, INT_MAX,
                                             p.value(QStringLiteral("line")));
        return o;
    }
    o.linha = int(numero);
    if (p.isSet(QStringLiteral("date"))) {
        o.data = QDate::fromString(p.value(QStringLiteral("date")), Qt::ISODate);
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
    return o;
}
