#pragma once

#include <QString>
#include <QVariantMap>

class Database;
class Query;
class QDate;

// The statements behind the station window's lists: the lines the user may run (with the
// pseudo-line "TODAS"), the company parameters, the line's manual-output processes, the
// station's scale and reader settings and the grid of the day's boxes.
namespace ConsultasEstacao {

// Q_Empresa: "TODAS" (key 0) and the allowed lines, ordered by description.
QString sqlEmpresa(const Database &db);
// Q_Parametros for :codigo_empresa.
QString sqlParametros(const Database &db);
// Q_Processo for :id_linha_producao.
QString sqlProcesso();
// Q_ParametrosProducao for :codigo_empresa and :nome_estacao.
QString sqlParametrosProducao();
// MainTable for :data_criacao (a date) and :id_linha_producao (0 = every line).
QString sqlMainTable(const Database &db);
// Sets a dataset of its database up as MainTable for the boxes of a day on a line (0 =
// every line); the caller opens it.
void prepararGradeDoDia(Query &q, const QDate &dia, int idLinha);

// First row of a statement as lower-case names; empty when there is none.
QVariantMap primeiraLinha(Database &db, const QString &sql, const QVariantMap &params);

} // namespace ConsultasEstacao
