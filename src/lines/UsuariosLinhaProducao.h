#pragma once

#include "db/UpdateSql.h"

#include <QString>
#include <QVariant>

class Query;

// The users allowed on a line (also the station's access list) and their turns.
namespace UsuariosLinhaProducao {

QString selecao();   // parameter :ID_LINHA_PRODUCAO
UpdateSql escrita();
QString sqlTipos();  // the two user types, CODIGO and "Descrição"

// Database users of the line's company not on the line yet (for the search dialog).
QString sqlPesquisa(Query &linha);

// A new row for the chosen user: operational, no turns.
void inserir(Query &usuarios, const QVariant &idLinha, const QString &usuario);

// A manager has no turns; an operator works in one turn at most.
void turnoAlterado(Query &usuarios, int turno);
void tipoAlterado(Query &usuarios);

// Whether turn 1..4 is defined for the plant.
bool turnoDefinido(int turno);

} // namespace UsuariosLinhaProducao
