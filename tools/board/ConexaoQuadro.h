#pragma once

#include <QStringList>

class Database;

// Opens the board's database so that it cannot write: an SQLite file (and its schema files)
// opened read-only; a PostgreSQL session that takes the reading role torva_report where the
// plant's roles exist (made, and granted on this database), refusing to go on when it cannot,
// and whose transactions are read-only either way. Throws DbError.
namespace ConexaoQuadro {

inline constexpr const char *PapelLeitura = "torva_report";

void abrir(Database &db, const QStringList &parametros);

} // namespace ConexaoQuadro
