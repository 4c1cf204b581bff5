#pragma once

#include <QVariant>

// The rows that belong to a line and go with it when it is deleted, inside the caller's
// transaction: users, processes with their stations and products, input accounts, indicators
// with their items.
namespace ExclusaoLinhaProducao {

void excluirFilhos(const QVariant &idLinha);

} // namespace ExclusaoLinhaProducao
