#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// What every program of the repository does with its command line first: -h/--help and
// -v/--version answer at once (no display, no database, no file touched), and numbers are
// refused outside their range instead of wrapping.
namespace LinhaDeComando {

// The arguments as the program got them, before any application object exists.
QStringList argumentos(int argc, char **argv);

// Adds -h/--help and -v/--version to the parser.
void preparar(QCommandLineParser &parser, const QString &descricao);

// Parses; -1 when the program goes on, otherwise its exit code: 0 after printing the help or
// the version to standard output, 2 after printing a mistake to standard error. Messages name
// the program by QCoreApplication::applicationName(), which may be set before any application
// object exists.
int responder(QCommandLineParser &parser, const QStringList &argumentos);

QString versao();

// A whole number within [minimo, maximo]; false for anything else ("abc", "70000", "1.5").
bool lerInteiro(const QString &texto, qint64 minimo, qint64 maximo, qint64 &valor);
// A TCP port 1..65535, or 0 (any free port) when aceitaZero.
bool lerPorta(const QString &texto, bool aceitaZero, quint16 &porta);

// "--port takes a whole number from 1 to 65535, not "70000"".
QString foraDaFaixa(const QString &opcao, qint64 minimo, qint64 maximo, const QString &texto);

// Reads option nome as a whole number in range (valor keeps its value when the option is
// neither given nor has a default); on a mistake prints it to standard error, false.
bool opcaoInteira(const QCommandLineParser &parser, const QString &nome, qint64 minimo,
                  qint64 maximo, qint64 &valor);
bool opcaoPorta(const QCommandLineParser &parser, const QString &nome, bool aceitaZero,
                quint16 &porta);
// The same for a value read elsewhere; prints the mistake, false.
bool confere(const QString &opcao, const QString &texto, qint64 minimo, qint64 maximo,
             qint64 &valor);

} // namespace LinhaDeComando
