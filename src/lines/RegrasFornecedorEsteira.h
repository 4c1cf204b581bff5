#pragma once

#include <QList>
#include <QPair>
#include <QString>

class Query;

// What a conveyor supplier implies for the automation settings of a line.
namespace RegrasFornecedorEsteira {

// The suppliers offered, as (shown text, stored code); "Nenhum" stores nothing (empty code).
const QList<QPair<QString, QString>> &fornecedores();

bool usaPorta(const QString &fornecedor); // "Torfresma", "Aplipack", "WR Automação"
bool usaHost(const QString &fornecedor);  // "Aplipack" (and its time-out is a ping time-out)
bool ehSerial(const QString &fornecedor);

// Another supplier for an existing line: its connection, time-out, pre-label layouts, line
// code and pre-label options start over; "Aplipack" always uses alphanumeric ids.
void reiniciar(Query &linha, const QString &fornecedor);

} // namespace RegrasFornecedorEsteira
