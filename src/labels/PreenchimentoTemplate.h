#pragma once

#include <QString>
#include <QStringList>

// The name under which a label layout knows a column of its data statement sql, the same on
// every backend: a name the statement writes as a double-quoted identifier keeps its case;
// any other name is read in upper case (unquoted aliases come back in lower case from
// PostgreSQL and as typed from SQLite).
QString NomeColunaEtiqueta(const QString &nomeDriver, const QString &sql);

// Fills a template for one row. For each column in order: when the text holds
// "<<NAME>>" exactly as written, every occurrence is replaced, ignoring case, by the value;
// then the same for "<<UNICODE NAME>>" with the value decoded from hexadecimal UTF-16.
// A value may bring the placeholder of a later column, which is then replaced in turn.
QString PreencherTemplate(const QString &modelo, const QStringList &colunas,
                          const QStringList &valores);
