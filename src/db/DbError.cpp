/*
 * Builds a database error whose text is never blank, falling back from the caller's message to the
 * driver's text, then to the code, then to a fixed sentence.
 */
#include "DbError.h"

namespace {

// An error always says something: the driver's text, or at least its code.
QString nonEmpty(const QString &message, const QString &driverText, const QString &code)
{
    if (!message.trimmed().isEmpty())
        return message;
    if (!driverText.trimmed().isEmpty())
        return driverText.trimmed();
    if (!code.isEmpty())
        return QStringLiteral("Erro do banco de dados (código %1)").arg(code);
    return QStringLiteral("Erro do banco de dados sem descrição");
}

} // namespace

// The base is built before the members, so the text is worked out twice: what() gives it as UTF-8,
// message() as a QString.
DbError::DbError(const QString &message, const QString &statement, const QString &driverText,
                 const QString &code)
    : std::runtime_error(nonEmpty(message, driverText, code).toStdString())
    , m_message(nonEmpty(message, driverText, code))
    , m_statement(statement)
    , m_driverText(driverText)
    , m_code(code)
{
}
