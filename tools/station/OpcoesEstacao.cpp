#include "OpcoesEstacao.h"

#include "HostOptions.h"

#include <QCommandLineParser>

OpcoesEstacao OpcoesEstacao::ler(const QStringList &argumentos)
{
    OpcoesEstacao o;
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Headless automated production station"));
    p.addHelpOption();
    p.addOption({QStringLiteral("db"), QStringLiteral("sqlite:PATH or postgresql://user:pass@host:port/db"),
                 QStringLiteral("url")});
    p.addOption({QStringLiteral("line"), QStringLiteral("production line (0: TODAS)"),
                 QStringLiteral("id")});
    p.addOption({QStringLiteral("date"), QStringLiteral("production date YYYY-MM-DD"),
                 QStringLiteral("date")});
    p.addOption({QStringLiteral("station"), QStringLiteral("station name"), QStringLiteral("name")});
    p.addOption({QStringLiteral("company"), QStringLiteral("session company"), QStringLiteral("n"),
                 QStringLiteral("1")});
    if (!p.parse(argumentos)) {
        o.erro = p.errorText();
        return o;
    }
    if (!p.isSet(QStringLiteral("db")) || !p.isSet(QStringLiteral("line"))) {
        o.erro = QStringLiteral("usage: torva-station --db sqlite:PATH|postgresql://... --line ID"
                                " [--date YYYY-MM-DD] [--station NAME] [--company N]");
        return o;
    }
    o.parametrosConexao =
        HostOptions::paramsForUrl(p.value(QStringLiteral("db")), &o.senha, &o.erro);
    if (o.parametrosConexao.isEmpty())
        return o;
    bool ok = false;
    o.linha = p.value(QStringLiteral("line")).toInt(&ok);
    if (!ok || o.linha < 0) {
        o.erro = QStringLiteral("--line takes a production line number");
        return o;
    }
    if (p.isSet(QStringLiteral("date"))) {
        o.data = QDate::fromString(p.value(QStringLiteral("date")), Qt::ISODate);
        if (!o.data.isValid()) {
            o.erro = QStringLiteral("--date takes YYYY-MM-DD");
            return o;
        }
    }
    o.estacao = p.value(QStringLiteral("station"));
    o.empresa = p.value(QStringLiteral("company")).toInt(&ok);
    if (!ok || o.empresa <= 0)
        o.erro = QStringLiteral("--company takes a company number");
    return o;
}
