/*
 * Turns filter criteria into the WHERE part of a statement, as lines that begin with the
 * SqlMarkers::Where marker. whereLines looks up each criterion's field, lets the field's type
 * decide how values are written and joins the conditions; checkLines wraps its result so that the
 * statement runs without returning rows. Criteria that do not fit raise FilterError with a
 * translated message.
 */
#include "FilterBuilder.h"

#include "framework/LibrarySettings.h"
#include "framework/SqlMarkers.h"
#include "db/Dialect.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>

namespace {

enum class Kind { Text, Number, Date };

Kind kindOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long:
    case QMetaType::ULong:
        return Kind::Number;
    case QMetaType::QDateTime: case QMetaType::QDate: case QMetaType::QTime:
        return Kind::Date;
    // Types not listed, booleans included, are quoted as text.
    default:
        return Kind::Text;
    }
}

QString literal(const QString &value, Kind kind, const Dialect &d)
{
    switch (kind) {
    case Kind::Text:
        return d.stringLiteral(value);
    case Kind::Date: {
        const QDate date = LibrarySettings::parseShortDate(value);
        if (!date.isValid())
            throw FilterError(FilterBuilder::invalidDateMessage());
        return d.dateLiteral(QDateTime(date, QTime(0, 0)));
    }
    case Kind::Number: {
        // A sign, digits and one decimal separator (comma or point); nothing else.
        static const QRegularExpression number(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
        // The number goes into the SQL unquoted, so the pattern decides what may pass: "+1,5" does
        // and becomes 1.5, while "1.234,5" has two separators and is refused.
        if (!number.match(value).hasMatch())
            throw FilterError(FilterBuilder::invalidCriteriaMessage());
        QString n = value;
        n.replace(QLatin1Char(','), QLatin1Char('.'));
        if (n.startsWith(QLatin1Char('+')))
            n.remove(0, 1);
        return n;
    }
    }
    return {};
}

} // namespace

// The QString is kept beside the UTF-8 text of what(), so the message is available without
// converting it back.
FilterError::FilterError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

QString FilterBuilder::criteriaSql(const Dialect &d)
{
    // The false condition leaves an empty result; the casts only give the columns their names and
    // widths.
    return QStringLiteral("SELECT CAST('' AS VARCHAR(2)) AS conector,"
                          " CAST('' AS VARCHAR(30)) AS campo,"
                          " CAST('' AS VARCHAR(15)) AS operador,"
                          " CAST('' AS VARCHAR(40)) AS valor1,"
                          " CAST('' AS VARCHAR(40)) AS valor2 %1 WHERE 1 = 0")
        .arg(d.fromDual());
}

QStringList FilterBuilder::checkLines(const QStringList &body, const QStringList &where)
{
    // Fewer than two lines means no filter, so the false condition is all that is added.
    if (where.size() < 2)
        return body + QStringList{QStringLiteral("WHERE 1 = 0")};
    QStringList lines = body + where;
    // Replaces the "WHERE " line that follows the marker. The brackets are needed because AND
    // binds tighter than OR: without them, a OR b AND 1 = 0 would still return the rows where a
    // holds.
    lines[body.size() + 1] = QStringLiteral("WHERE (");
    lines << QStringLiteral(") AND 1 = 0");
    return lines;
}

QString FilterBuilder::invalidCriteriaMessage()
{
    return QCoreApplication::translate("TF_FiltroGlobal2", "Erro no Critério de Seleção!");
}

QString FilterBuilder::invalidDateMessage()
{
    return QCoreApplication::translate("TF_FiltroGlobal2", "Data Inválida!")
           + QStringLiteral("\n\r")
           + QCoreApplication::translate("TF_FiltroGlobal2", "Formato válido : DD/MM/AAAA");
}

// An entry here must also be a key of sqlOperator in whereLines, or choosing it raises the
// criteria error.
QStringList FilterBuilder::operators()
{
    return {QStringLiteral("CONTENDO"), QStringLiteral("DENTRO"), QStringLiteral("DIFERENTE"),
            QStringLiteral("ENTRE"), QStringLiteral("FINALIZADO"), QStringLiteral("IGUAL"),
            QStringLiteral("INICIADO"), QStringLiteral("MAIOR"), QStringLiteral("MAIOR IGUAL"),
            QStringLiteral("MENOR"), QStringLiteral("MENOR IGUAL"), QStringLiteral("NULO")};
}

QStringList FilterBuilder::whereLines(const QList<Criterio> &criterios,
                                      const QList<FieldInfo> &fields, const Dialect &d)
{
    static const QHash<QString, QString> sqlOperator = {
        {QStringLiteral("IGUAL"), QStringLiteral("=")},
        {QStringLiteral("DIFERENTE"), QStringLiteral("<>")},
        {QStringLiteral("MAIOR"), QStringLiteral(">")},
        {QStringLiteral("MAIOR IGUAL"), QStringLiteral(">=")},
        {QStringLiteral("MENOR"), QStringLiteral("<")},
        {QStringLiteral("MENOR IGUAL"), QStringLiteral("<=")},
        {QStringLiteral("CONTENDO"), QStringLiteral("LIKE")},
        {QStringLiteral("INICIADO"), QStringLiteral("LIKE")},
        {QStringLiteral("FINALIZADO"), QStringLiteral("LIKE")},
        {QStringLiteral("ENTRE"), QStringLiteral("BETWEEN")},
        {QStringLiteral("DENTRO"), QStringLiteral("IN")},
        {QStringLiteral("NULO"), QStringLiteral("IS NULL")}};

    QStringList lines;
    if (criterios.isEmpty())
        return lines;
    // checkLines relies on this order: the marker, then WHERE alone on its line, then one line per
    // criterion.
    lines << SqlMarkers::Where << QStringLiteral("WHERE ");
    bool first = true;
    for (const Criterio &c : criterios) {
        const QString operador = c.operador.trimmed();
        // The name is matched regardless of case, and the field's own spelling is what gets quoted
        // below.
        const auto field = std::find_if(fields.cbegin(), fields.cend(), [&](const FieldInfo &f) {
            return f.name.compare(c.campo.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (field == fields.cend() || !sqlOperator.contains(operador))
            throw FilterError(invalidCriteriaMessage());
        const Kind kind = kindOf(field->type);
        QString conector;
        // The first criterion's connector is ignored; later ones must be E or OU.
        if (!first) {
            const QString k = c.conector.trimmed();
            if (k == QLatin1String("E"))
                conector = QStringLiteral("AND");
            else if (k == QLatin1String("OU"))
                conector = QStringLiteral("OR");
            else
                throw FilterError(invalidCriteriaMessage());
        }
        QString v = c.valor1.trimmed();
        // The wildcards are added before literal runs, so they end up inside the quotes of a text
        // value. On a number field the % fails the pattern there and raises FilterError.
        if (operador == QLatin1String("CONTENDO"))
            v = QLatin1Char('%') + v + QLatin1Char('%');
        else if (operador == QLatin1String("INICIADO"))
            v += QLatin1Char('%');
        else if (operador == QLatin1String("FINALIZADO"))
            v.prepend(QLatin1Char('%'));
        QString value;
        if (operador == QLatin1String("NULO")) {
            value.clear();
        } else if (operador == QLatin1String("ENTRE")) {
            value = literal(v, kind, d) + QStringLiteral(" AND ")
                    + literal(c.valor2.trimmed(), kind, d);
        } else if (operador == QLatin1String("DENTRO")) {
            QStringList items;
            // On a number field "1, 2" gives (1, 2), and the empty item in "1,,2" is refused. The
            // comma separates items here, so "1,5" is two values and a decimal needs a point.
            for (const QString &item : v.split(QLatin1Char(',')))
                items << literal(item.trimmed(), kind, d);
            value = QLatin1Char('(') + items.join(QStringLiteral(", ")) + QLatin1Char(')');
        } else {
            value = literal(v, kind, d);
        }
        // For a numeric field PESO, a second criterion with OU, MAIOR and 5 gives OR  "PESO" > 5.
        lines << conector + QStringLiteral("  ") + SqlMarkers::quoteField(field->name)
                     + QLatin1Char(' ') + sqlOperator.value(operador) + QLatin1Char(' ') + value;
        first = false;
    }
    return lines;
}
