#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

// The few places where SQL text differs between the backends. Everything else is portable
// SQL written once.
class Dialect
{
public:
    enum class Kind { SQLite, PostgreSQL };

    virtual ~Dialect() = default;
    virtual Kind kind() const = 0;
    bool isSQLite() const { return kind() == Kind::SQLite; }
    bool isPostgreSQL() const { return kind() == Kind::PostgreSQL; }

    // A one-row, one-column SELECT giving the next value of the sequence named Oracle-style
    // ("TORVA_PCP.SEQ_LOTE_ENTRADA").
    virtual QString nextValueSql(const QString &sequence) const = 0;
    // One-row SELECTs: the server's current date-time, the database user name.
    virtual QString serverTimeSql() const = 0;
    virtual QString databaseUserSql() const = 0;

    // Name under which a server object named Oracle-style ("TORVA.PKG_TORVA.SET_EMPRESA") is
    // callable: PostgreSQL "torva.pkg_torva_set_empresa" (package folded into the function
    // name inside its schema), SQLite "torva_pkg_torva_set_empresa" (registered function).
    virtual QString routineName(const QString &oracleName) const = 0;
    // A statement that calls a procedure with the given named parameters (":name", in order).
    QString callSql(const QString &oracleName, const QStringList &paramNames) const;
    // An expression calling a function with the given argument expressions.
    QString functionSql(const QString &oracleName, const QStringList &args) const;

    // Truncation of a date-time expression to its day, and the start of the day after.
    virtual QString dateOnly(const QString &expr) const = 0;
    virtual QString nextDay(const QString &expr) const = 0;
    // A date-time column on the calendar day of another expression (a parameter, or a column
    // of a table read before this one): a half-open range on the bare column, so that an
    // index on the column serves it. A function of the column would read every row.
    QString onDay(const QString &column, const QString &day) const;
    // Minutes since midnight of a date-time expression, as an integer (0-1439).
    virtual QString minuteOfDay(const QString &expr) const = 0;

    // Literals for SQL the framework writes itself (filters): quotes doubled.
    QString stringLiteral(const QString &text) const;
    virtual QString dateLiteral(const QDateTime &value) const = 0;

    // A FROM clause for one-row selects ("FROM dual" in Oracle's text). Empty on SQLite.
    virtual QString fromDual() const = 0;

    static std::unique_ptr<Dialect> create(Kind kind);
    // The one shared instance of each backend's dialect.
    static const Dialect &of(Kind kind);

    // The ERP's schemas. PostgreSQL: schemas of these names. SQLite: databases attached under
    // these names on every connection, files beside the main one ("plant.db" ->
    // "plant.torva_pcp.db").
    static const QStringList &schemaNames();
};
