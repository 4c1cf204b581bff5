/*
 * Turns a field, an operator and a typed word into one WHERE line for a search dialog. whereLine
 * picks the field expression and the case of the word, then Predicado adds the operator and the
 * literal.
 */
#include "SearchCondition.h"

#include "framework/SqlMarkers.h"
#include "db/Dialect.h"

namespace SearchCondition {

// The order is part of the contract: the first three entries become LIKE patterns and the rest,
// from index 3, are written into the SQL as they stand. Predicado and whereLine both split the
// list there.
const QStringList &operators()
{
    static const QStringList list = {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                                     QStringLiteral("Contendo"), QStringLiteral("="),
                                     QStringLiteral("<"), QStringLiteral("<="),
                                     QStringLiteral(">"), QStringLiteral(">="),
                                     QStringLiteral("<>")};
    return list;
}

// Accented letters pass through unchanged, so "ação" gives "AçãO".
QString asciiUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

QString asciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

QString Predicado(const QString &operador, const QString &valor, const Dialect &d)
{
    // Spaces around the word are dropped before the % signs go on, so " silva " with "Contendo"
    // searches for %silva%.
    const QString v = valor.trimmed();
    if (operador == QLatin1String("Contendo"))
        return QStringLiteral("LIKE ") + d.stringLiteral(QLatin1Char('%') + v + QLatin1Char('%'));
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE ") + d.stringLiteral(v + QLatin1Char('%'));
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + d.stringLiteral(QLatin1Char('%') + v);
    if (operators().mid(3).contains(operador))
        return operador + QLatin1Char(' ') + d.stringLiteral(v);
    return {};
}

// For field NOME, "Contendo", "silva" and Maiusculas, the line is WHERE UPPER(CAST(NOME AS
// VARCHAR(4000))) LIKE '%SILVA%', with NOME quoted.
QString whereLine(const QString &fieldName, const QString &operador, const QString &text,
                  CaseMode mode, const Dialect &d)
{
    const QString quoted = SqlMarkers::quoteField(fieldName);
    // UPPER, LOWER and LIKE need text; PostgreSQL does not convert numbers or dates itself.
    const bool like = operators().mid(0, 3).contains(operador);
    const QString asText = QStringLiteral("CAST(%1 AS VARCHAR(4000))").arg(quoted);
    QString field;
    QString value = text;
    switch (mode) {
    case CaseMode::Maiusculas:
        field = QStringLiteral("UPPER(%1)").arg(asText);
        value = asciiUpper(text);
        break;
    case CaseMode::Minusculas:
        field = QStringLiteral("LOWER(%1)").arg(asText);
        value = asciiLower(text);
        break;
    case CaseMode::Identico:
        // Comparisons keep the bare column, so a number is compared by value; as text, '10' would
        // come before '9'.
        field = like ? asText : quoted;
        break;
    }
    return QStringLiteral("WHERE ") + field + QLatin1Char(' ') + Predicado(operador, value, d);
}

} // namespace SearchCondition
