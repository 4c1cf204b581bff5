#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class Database;

// The demo plant as the station sees it: company 1, station "DEMO", and its serial line.
namespace DemoDatabase {

constexpr int Empresa = 1;
inline const QString Estacao = QStringLiteral("DEMO");

// The connection parameters for --db: a SQLite file path or a postgresql:// URL. Empty with
// the reason in *erro when the text is neither.
QStringList parametros(const QString &caminho, QString *senha, QString *erro);

// The automated line of the company read by the station's own serial reader and scale
// (a conveyor supplier other than the four with links of their own).
struct LinhaSerial
{
    int id = 0;
    QString descricao;
    int timeoutPesagem = 0; // ms
};
// Raises std::runtime_error when the plant has no such line.
LinhaSerial linhaSerial();

} // namespace DemoDatabase
