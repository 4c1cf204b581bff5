#pragma once

#include <QString>
#include <QStringList>

// The name under which a label layout knows a data statement's column. Unquoted aliases come
// back in lower case from PostgreSQL and as typed from SQLite, while the stored layouts were
// written for a server that folds them to upper case: a name with no upper-case letter is
// read in upper case; any other name stays as the driver returned it.
QString NomeColunaEtiqueta(const QString &nomeDriver);

// Fills a template for one row. For each column in order: when the text holds
// "<<NAME>>" exactly as written, every occurrence is replaced, ignoring case, by the value;
// then the same for "<<UNICODE NAME>>" with the value decoded from hexadecimal UTF-16.
// A value may bring the placeholder of a later column, which is then replaced in turn.
QString PreencherTemplate(const QString &modelo, const QStringList &colunas,
                          const QStringList &valores);
