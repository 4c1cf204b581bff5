#pragma once

#include <QString>
#include <stdexcept>

// A statement the database refused, or a misuse of a dataset. Carries the driver's text and
// the statement so the error window and the logs can show both.
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, const QString &statement = {}, const QString &driverText = {},
            const QString &code = {});

    QString message() const { return m_message; }
    QString statement() const { return m_statement; }
    QString driverText() const { return m_driverText; }
    // The backend's own error code when it gave one (PostgreSQL SQLSTATE "23505", SQLite
    // extended result code "2067"); empty for errors of this layer.
    QString code() const { return m_code; }

private:
    QString m_message;
    QString m_statement;
    QString m_driverText;
    QString m_code;
};

// Raised by an event handler (typically before-post) to stop the action without any message:
// the dataset stays in its state with the user's values.
class AbortSilently : public std::exception
{
public:
    const char *what() const noexcept override { return "aborted"; }
};
