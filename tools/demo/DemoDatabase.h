#pragma once

#include <QString>
#include <memory>

class Database;

// The demo plant as the station sees it: company 1, station "DEMO", and its serial line.
namespace DemoDatabase {

constexpr int Empresa = 1;
inline const QString Estacao = QStringLiteral("DEMO");

// Opens the SQLite file as "Data_Base"; every connection of it (the label thread's too)
// starts with the demo company selected. Raises DbError.
std::unique_ptr<Database> open(const QString &path);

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
