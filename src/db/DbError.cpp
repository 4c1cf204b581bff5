#include "DbError.h"

DbError::DbError(const QString &message, const QString &statement, const QString &driverText,
                 const QString &code)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_statement(statement)
    , m_driverText(driverText)
    , m_code(code)
{
}
