#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The values a new production line starts with, column by column; every other column of the
// line stays empty.
namespace PadroesLinhaProducao {

QList<QPair<QString, QVariant>> valores();

} // namespace PadroesLinhaProducao
