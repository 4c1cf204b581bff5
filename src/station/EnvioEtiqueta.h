#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

class Database;

// When a box's label left for the printer, kept on its lot entry: a box whose label never
// left (a failed print, or a station stopped between the box's commit and its label) is found
// again when a station of its line starts.
namespace EnvioEtiqueta {

// Stamps the server's time on the box's lot entry. Raises DbError.
void MarcarEnvio(Database &db, qlonglong idLoteEntrada);

struct CaixaSemEtiqueta
{
    qlonglong idProducaoAutomatica = 0;
    qlonglong idLoteEntrada = 0;
    QString numeroCaixa;
    QVariant idPreEtiqueta;
    QDateTime dataCriacao;
};

// The boxes recorded on the line (0: every line) over the day up to agora (the server's
// time), whose label never left; oldest first. A day back rather than the calendar day: a
// night shift's box recorded before midnight is still found by a station started after it.
// Reversed or cancelled boxes are left out. Raises DbError.
QList<CaixaSemEtiqueta> CaixasSemEtiqueta(Database &db, int idLinha, const QDateTime &agora);

// One line for the operator: the boxes' numbers, or empty when there are none.
QString Resumo(const QList<CaixaSemEtiqueta> &caixas);

} // namespace EnvioEtiqueta
