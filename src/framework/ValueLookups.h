#pragma once

#include <QString>
#include <QVariant>

// One value of any table by key. Table, result column and key column come from code and go
// into the statement as written (a key expression such as "upper(ESTACAO)" is allowed); the
// key value is always bound as a parameter, as text. Null when no row matches (a null key
// matches nothing). A non-empty extra condition is added as "AND (condition)".
QVariant BuscaValor(const QString &tabela, const QString &campoRetorno, const QString &campoChave,
                    const QString &condicaoExtra, const QVariant &valorChave);

// One setting (a column) of the system configuration row; null when the table has no row.
// The column must be a plain name: anything else is refused before any SQL runs.
QVariant ValorConfiguracao(const QString &coluna);
