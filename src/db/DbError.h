#pragma once

#include <QString>
#include <stdexcept>

// A statement the database refused, or a misuse of a dataset. Carries the driver's text and
// the statement so the error window and the logs can show both.
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, const QString &statement = {}, const QString &driverText = {});

    QString message() const { return m_message; }
    QString statement() const { return m_statement; }
    QString driverText() const { return m_driverText; }

private:
    QString m_message;
    QString m_statement;
    QString m_driverText;
};

// Raised by an event handler (typically before-post) to stop the action without any message:
// the dataset stays in its state with the user's values.
class AbortSilently : public std::exception
{
public:
    const char *what() const noexcept override { return "aborted"; }
};
