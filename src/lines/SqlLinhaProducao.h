#pragma once

#include "db/UpdateSql.h"

#include <QStringList>

class Database;

// The statements of the line list's dataset: every column of the line with the descriptions
// of its references, and the writes of the line row.
namespace SqlLinhaProducao {

// Every column of torva_pcp.linha_producao, in table order.
const QStringList &colunas();
// The list's statement as lines, with the filter and sort markers; parameter :ativa.
QStringList selecao(const Database &db);
// Insert writes every column but MODO_OPERACAO_INTEGRACAO (the contingency window owns it);
// update leaves the key and the company as they are.
UpdateSql escrita();

} // namespace SqlLinhaProducao
