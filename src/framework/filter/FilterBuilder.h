#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <stdexcept>

class Dialect;

// One criterion of the filter dialog.
struct Criterio
{
    QString conector; // "E" or "OU"
    QString campo;
    QString operador; // "IGUAL", "CONTENDO", ... (see FilterBuilder::operators())
    QString valor1;
    QString valor2;
};

// A criterion that cannot become SQL; message is the text to show.
class FilterError : public std::runtime_error
{
public:
    explicit FilterError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Writes the filter's WHERE lines. Field names come only from the query's own field list and
// are written quoted; every value becomes a literal of its field's type through the dialect
// (text quoted, numbers checked, dates parsed), so nothing typed can change the statement.
class FilterBuilder
{
public:
    struct FieldInfo
    {
        QString name;
        QMetaType type;
    };

    // The operators offered, sorted.
    static QStringList operators();

    // "/* Clausula WHERE */", "WHERE " and one line per criterion; empty for no criteria.
    // Throws FilterError: "Data Inválida!..." for a date that does not read, otherwise
    // "Erro no Critério de Seleção!".
    static QStringList whereLines(const QList<Criterio> &criterios,
                                  const QList<FieldInfo> &fields, const Dialect &dialect);

    // The statement that checks the filter without fetching a row: the body, the criteria in
    // parentheses (they may be OR-joined) and an always-false term.
    static QStringList checkLines(const QStringList &body, const QStringList &where);

    // An empty row set of the criteria's five columns (conector, campo, operador, valor1,
    // valor2), edited in memory only.
    static QString criteriaSql(const Dialect &dialect);

    static QString invalidCriteriaMessage();
    static QString invalidDateMessage();
};
