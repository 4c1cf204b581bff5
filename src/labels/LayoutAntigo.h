#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class Query;

// One field of an old-style (field list) layout, with the order of its record.
struct CampoLayout
{
    QString tipo;            // 'V' data column, 'U' data column holding hex UTF-16, else text
    QString formato;         // number or date picture
    QVariant tamanho;        // padded width
    QString conteudo;        // column name, or the fixed text
    int fixo = 0;            // 1: the record is fixed-width
    int eliminaEspacoVazio = 0; // 1: trim instead of pad
    QVariant ordemRegistro;  // the record's order: the expression's alias is "X" + it
};

// The select-list expression of one field over the data statement's columns (the data
// statement must be open: its column types choose the form). Empty when the field's column
// has a type that is not a number, date-time or text. Texts and pictures go in as SQL string
// literals and column names as quoted identifiers, so no layout text can change the
// statement. Throws DbError when the data statement has no such column.
QString MontarColunaLayout(const CampoLayout &campo, Query &dados);

// "SELECT <expressions>   FROM (<data statement>)", or "SELECT NULL LINHA ..." when no
// field gave an expression.
QString MontarSqlEtiqueta(const QStringList &expressoes, const QString &sqlDados);

// File mode: one output line per record of each row. A column's record is its name up to the
// first underscore (X1, X1_1 and X1_2 share record X1); each line is trimmed.
QStringList LinhasArquivoEtiqueta(Query &etiqueta);

// Direct mode: every value of every row in order; columns named with "UNICODE" are decoded
// from hexadecimal UTF-16 first.
QString TextoDiretoEtiqueta(Query &etiqueta);
