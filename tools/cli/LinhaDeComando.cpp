/*
 * Turns raw program arguments into checked values and exit codes, working before any application
 * object exists. A program gets its list from argumentos (or from Qt), declares its options after
 * preparar, and passes both to responder, going on only when that returns a negative number.
 * Numeric options then pass through opcaoInteira or opcaoPorta, which meet in confere and
 * lerInteiro, so one range test and one message serve them both. No state is kept here; results
 * come back through reference parameters, which change only on success.
 */
#include "LinhaDeComando.h"

#include <QCoreApplication>
#include <QTextStream>

namespace LinhaDeComando {

// The program name in argv[0] stays in the list, because QCommandLineParser::parse takes the first
// entry for it and skips it.
QStringList argumentos(int argc, char **argv)
{
    QStringList lista;
    for (int i = 0; i < argc; ++i)
        lista << QString::fromLocal8Bit(argv[i]);
    return lista;
}

// Call it before responder, which asks the parser for "help" and "version" by the names registered
// here.
void preparar(QCommandLineParser &parser, const QString &descricao)
{
    parser.setApplicationDescription(descricao);
    parser.addHelpOption();
    parser.addVersionOption();
}

QString versao()
{
    return QStringLiteral(TORVA_VERSION);
}

int responder(QCommandLineParser &parser, const QStringList &argumentos)
{
    const QString programa = QCoreApplication::applicationName();
    // parse, unlike process, neither prints nor exits, so the result can wait until help and
    // version have been looked at.
    const bool lido = parser.parse(argumentos);
    // Help and version win over any mistake in the other options.
    if (parser.isSet(QStringLiteral("help"))) {
        QString texto = parser.helpText();
        // Without an application object the parser cannot name the program.
        texto.replace(QStringLiteral("<executable_name>"), programa);
        QTextStream(stdout) << texto;
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        QTextStream(stdout) << programa << ' ' << versao() << Qt::endl;
        return 0;
    }
    if (!lido) {
        QTextStream(stderr) << programa << ": " << parser.errorText() << Qt::endl;
        return 2;
    }
    return -1;
}

bool lerInteiro(const QString &texto, qint64 minimo, qint64 maximo, qint64 &valor)
{
    bool ok = false;
    // toLongLong also clears ok on overflow and on empty text. Blanks around the number are
    // accepted: " 42 " gives 42.
    const qint64 lido = texto.trimmed().toLongLong(&ok);
    if (!ok || lido < minimo || lido > maximo)
        return false;
    valor = lido;
    return true;
}

bool lerPorta(const QString &texto, bool aceitaZero, quint16 &porta)
{
    qint64 valor = 0;
    if (!lerInteiro(texto, aceitaZero ? 0 : 1, 65535, valor))
        return false;
    porta = quint16(valor);
    return true;
}

QString foraDaFaixa(const QString &opcao, qint64 minimo, qint64 maximo, const QString &texto)
{
    // The user's text goes in last, so a "%1" typed in it is not taken for a placeholder by a
    // later arg.
    return QStringLiteral("--%1 takes a whole number from %2 to %3, not \"%4\"")
        .arg(opcao)
        .arg(minimo)
        .arg(maximo)
        .arg(texto);
}

bool confere(const QString &opcao, const QString &texto, qint64 minimo, qint64 maximo,
             qint64 &valor)
{
    if (lerInteiro(texto, minimo, maximo, valor))
        return true;
    QTextStream(stderr) << QCoreApplication::applicationName() << ": "
                        << foraDaFaixa(opcao, minimo, maximo, texto) << Qt::endl;
    return false;
}

bool opcaoInteira(const QCommandLineParser &parser, const QString &nome, qint64 minimo,
                  qint64 maximo, qint64 &valor)
{
    // values returns the declared default when the option was not given. If it was repeated the
    // last one wins: "--port 9102 --port 9200" gives 9200.
    const QStringList valores = parser.values(nome);
    return confere(nome, valores.isEmpty() ? QString::number(valor) : valores.constLast(), minimo,
                   maximo, valor);
}

bool opcaoPorta(const QCommandLineParser &parser, const QString &nome, bool aceitaZero,
                quint16 &porta)
{
    // The wider type lets 70000 reach the range test; cut to 16 bits first it would pass as 4464.
    qint64 valor = porta;
    if (!opcaoInteira(parser, nome, aceitaZero ? 0 : 1, 65535, valor))
        return false;
    porta = quint16(valor);
    return true;
}

} // namespace LinhaDeComando
