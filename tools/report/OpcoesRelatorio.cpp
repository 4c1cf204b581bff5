/*
 * Turns torva-report's arguments into an OpcoesRelatorio, checking them in turn and stopping at
 * the first problem. An early return carries either saida, 0 or more, when the program should end
 * at once, or a message in erro; the fields not yet reached keep their defaults. The options are
 * usable only when saida is negative and erro is empty, so the caller tests both before using the
 * rest.
 */
#include "OpcoesRelatorio.h"

#include "HostOptions.h"
#include "LinhaDeComando.h"

#include <QCommandLineParser>

#include <climits>

namespace {

const char *const Uso = "usage: torva-report shift --db sqlite:PATH|postgresql://user@host:port/db"
                        " --line ID --date YYYY-MM-DD --pdf FILE [--password-file FILE]";

} // namespace

OpcoesRelatorio OpcoesRelatorio::ler(const QStringList &argumentos)
{
    OpcoesRelatorio o;
    QCommandLineParser p;
    LinhaDeComando::preparar(
        p, QStringLiteral("The system's reports without a window.\n"
                          "  shift: the end-of-shift report of a line and production day, "
                          "to a PDF file."));
    p.addPositionalArgument(QStringLiteral("report"), QStringLiteral("shift"));
    p.addOption({QStringLiteral("db"),
                 QStringLiteral("sqlite:PATH or postgresql://user@host:port/db (no password)"),
                 QStringLiteral("url")});
    p.addOption({QStringLiteral("password-file"),
                 QStringLiteral("PostgreSQL password file (~/.pgpass format, mode 600)"),
                 QStringLiteral("file")});
    p.addOption({QStringLiteral("line"), QStringLiteral("production line (0: every line)"),
                 QStringLiteral("id")});
    p.addOption({QStringLiteral("date"), QStringLiteral("production date YYYY-MM-DD"),
                 QStringLiteral("date")});
    p.addOption({QStringLiteral("pdf"), QStringLiteral("the PDF file to write"),
                 QStringLiteral("file")});
    o.saida = LinhaDeComando::responder(p, argumentos);
    if (o.saida >= 0)
        return o;
    const QStringList relatorios = p.positionalArguments();
    if (relatorios.isEmpty()) {
        o.erro = QStringLiteral("which report? %1").arg(QLatin1String(Uso));
        return o;
    }
    // Exactly one report name is accepted: "shift extra" is refused as a whole, with both words in
    // the message.
    if (relatorios.size() > 1 || relatorios.first() != QLatin1String("shift")) {
        o.erro = QStringLiteral("unknown report \"%1\"; %2")
                     .arg(relatorios.join(QLatin1Char(' ')), QLatin1String(Uso));
        return o;
    }
    // Reports the first one missing, in this order; --password-file stays optional. isSet tests
    // presence only, so an empty value passes here and is left to the checks below.
    for (const char *obrigatoria : {"db", "line", "date", "pdf"}) {
        if (!p.isSet(QLatin1String(obrigatoria))) {
            o.erro = QStringLiteral("--%1 is required; %2")
                         .arg(QLatin1String(obrigatoria), QLatin1String(Uso));
            return o;
        }
    }
    if (!HostOptions::connectionOptions(p, o.parametrosConexao, o.arquivoSenha, &o.erro))
        return o;
    // 0 is a valid line and stands for every line, so the range starts there and not at 1.
    if (!LinhaDeComando::lerInteiro(p.value(QStringLiteral("line")), 0, INT_MAX, o.linha)) {
        o.erro = LinhaDeComando::foraDaFaixa(QStringLiteral("line"), 0, INT_MAX,
                                             p.value(QStringLiteral("line")));
        return o;
    }
    // An impossible day such as February 30 gives an invalid QDate, just as malformed text does.
    o.data = QDate::fromString(p.value(QStringLiteral("date")), Qt::ISODate);
    if (!o.data.isValid()) {
        o.erro = QStringLiteral("--date takes a date YYYY-MM-DD, not \"%1\"")
                     .arg(p.value(QStringLiteral("date")));
        return o;
    }
    o.pdf = p.value(QStringLiteral("pdf"));
    // Trimming serves only this check; the file name is kept as given, blanks included.
    if (o.pdf.trimmed().isEmpty()) {
        o.erro = QStringLiteral("--pdf takes a file name");
        return o;
    }
    // A report never creates a database: a missing file is a mistyped path.
    o.erro = HostOptions::missingDatabase(o.parametrosConexao);
    return o;
}
