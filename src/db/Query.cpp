/*
 * Runs SQL with named parameters and holds a SELECT's complete result in memory. New text discards
 * the runner and marks the parameters for parsing again; open() and execSQL() then parse, fetch a
 * runner for the present connection, bind one value per placeholder and run. open() passes the
 * result to readResult(), which builds the fields and rows that stay until close(). The query
 * registers with its Database, whose closing notices make it drop the runner before the connection
 * goes.
 */
#include "Query.h"

#include "Database.h"
#include "DbError.h"
#include "ParamParser.h"
#include "QueryPrivate.h"
#include "SqlValues.h"
#include "SqliteResultReader.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QThread>

namespace {

QString dbNameOf(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Data_Base") : name;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Query: construction, SQL text, parameters

Query::Query(const QString &databaseName, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->databaseName = dbNameOf(databaseName);
    // A database not registered yet is no error here: the name is kept and database() looks again
    // later.
    if (Database *db = Database::find(d->databaseName)) {
        d->db = db;
        db->registerDataset(this);
    }
}

Query::Query(Database *database, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->db = database;
    if (database) {
        d->databaseName = database->databaseName();
        database->registerDataset(this);
    }
}

Query::~Query()
{
    // The runner was built on the database, so it goes while the query is still registered there.
    d->runner.reset();
    if (d->db)
        d->db->unregisterDataset(this);
}

Database *Query::database() const
{
    // The lookup is repeated until it succeeds, so a query may be created before its database, or
    // find a new one of the same name after the old was destroyed.
    if (!d->db) {
        if (Database *db = Database::find(d->databaseName)) {
            d->db = db;
            db->registerDataset(const_cast<Query *>(this));
        }
    }
    return d->db;
}

Database &Query::needDatabase() const
{
    Database *db = database();
    if (!db)
        throw DbError(QStringLiteral("Database '%1' not found").arg(d->databaseName));
    return *db;
}

void Query::connectionClosing(const QString &connectionName)
{
    // A runner on another connection is left alone. The rows already fetched do not depend on the
    // runner and stay.
    if (d->runnerConnection == connectionName)
        d->runner.reset();
}

void Query::databaseDestroyed()
{
    d->runner.reset();
    d->db = nullptr;
}

void Query::setSql(const QStringList &lines)
{
    // Closing comes first, so an afterClose handler still sees the old text. Setting identical
    // text closes the dataset as well.
    if (isActive())
        close();
    m_sql = lines;
    sqlChanged();
}

void Query::setSql(const QString &text)
{
    setSql(text.split(QLatin1Char('\n')));
}

void Query::addSql(const QString &line)
{
    // Goes through setSql(), so each added line closes an open dataset and discards the runner.
    QStringList lines = m_sql;
    lines << line;
    setSql(lines);
}

void Query::clearSql()
{
    setSql(QStringList());
}

QString Query::sqlText() const
{
    return m_sql.join(QLatin1Char('\n'));
}

void Query::sqlChanged()
{
    // The old parameters are left in place on purpose: prepare() takes their values over when the
    // new text is parsed.
    d->runner.reset();
    d->parsed = false;
}

void Query::prepare()
{
    if (d->parsed)
        return;
    // Going from :Dia to :DIA and :x, DIA keeps its value and bound state while x starts unbound.
    // The list is replaced as a whole, so a reference obtained from param() must not be used after
    // changed text has been parsed.
    const ParsedSql parsed = ParamParser::parse(sqlText());
    // Values of parameters that keep their name survive a change of text.
    std::deque<Param> kept;
    for (const QString &name : parsed.names) {
        Param p;
        p.m_name = name;
        for (const Param &old : d->params) {
            if (old.m_name.compare(name, Qt::CaseInsensitive) == 0) {
                p.m_value = old.m_value;
                p.m_bound = old.m_bound;
                break;
            }
        }
        kept.push_back(p);
    }
    d->params.swap(kept);
    d->paramOrder = parsed.names;
    d->parsed = true;
}

QStringList Query::paramNames()
{
    prepare();
    return d->paramOrder;
}

Param *Query::findParam(const QString &name)
{
    // Parsing happens here on demand, so parameters can be set right after the text. The name is
    // accepted with or without its leading colon.
    prepare();
    const QString bare = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    for (Param &p : d->params) {
        if (p.m_name.compare(bare, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

Param &Query::param(const QString &name)
{
    if (Param *p = findParam(name))
        return *p;
    throw DbError(QStringLiteral("Parameter '%1' not found").arg(name), sqlText());
}

bool Query::hasParam(const QString &name)
{
    return findParam(name) != nullptr;
}

// ---------------------------------------------------------------------------------------
// Running statements

StatementRunner &Query::runner()
{
    Database &db = needDatabase();
    quint64 opening = 0;
    const QString conn = db.connectionName(&opening);
    // The name alone is not enough: a connection can be closed and opened again under the same
    // name, and the opening number tells the two apart.
    if (!d->runner || d->runnerConnection != conn || d->runnerOpening != opening) {
        // The old runner is destroyed before the new one is built. If building fails, none is left
        // and the next call tries again.
        d->runner.reset();
        d->runner = std::make_unique<StatementRunner>(db, sqlText());
        d->runnerConnection = conn;
        d->runnerOpening = opening;
        db.noteRunner(this, conn);
    }
    return *d->runner;
}

QVariantList Query::boundValues(const QStringList &occurrences)
{
    QVariantList values;
    values.reserve(occurrences.size());
    // A name used twice yields two values: for :a, :b, :a the list holds a, b, a, in placeholder
    // order.
    for (const QString &name : occurrences) {
        const Param *p = findParam(name);
        // A parameter cleared explicitly counts as bound and sends null; only one that was never
        // given a value is refused.
        if (!p || !p->m_bound)
            throw DbError(QStringLiteral("No value for parameter '%1'").arg(name), sqlText());
        values << p->m_value;
    }
    return values;
}

void Query::execSQL()
{
    const QString text = sqlText();
    // Blank text is a harmless no-op here, whereas open() treats it as an error.
    if (ParamParser::isBlank(text)) {
        m_rowsAffected = 0;
        return;
    }
    prepare();
    StatementRunner &r = runner();
    const QVariantList values = boundValues(r.parsed().occurrences);
    QSqlQuery &q = r.run(values, false);
    // The count is read before finish() releases the statement.
    m_rowsAffected = q.numRowsAffected();
    q.finish();
}

void Query::open()
{
    // An open dataset is not read again; fresh rows need close() first.
    if (isActive())
        return;
    const QString text = sqlText();
    if (ParamParser::isBlank(text))
        throw DbError(QStringLiteral("No SQL statement to open"), text);
    // Called before parsing and binding, so parameter values set by the handler are used by this
    // very open.
    if (beforeOpen)
        beforeOpen(*this);
    prepare();
    StatementRunner &r = runner();
    const QVariantList values = boundValues(r.parsed().occurrences);
    QSqlQuery &q = r.run(values, true);
    if (!q.isSelect()) {
        q.finish();
        throw DbError(QStringLiteral("The statement returns no rows"), text);
    }
    // The state is still Inactive here, so close() would do nothing. A failed read must clear its
    // partial rows and fields itself.
    try {
        readResult(q, int(needDatabase().dialect().kind()));
    } catch (...) {
        q.finish();
        d->rows.clear();
        d->fetched.clear();
        d->fields.clear();
        d->fieldIndex.clear();
        throw;
    }
    q.finish();

    m_state = State::Browse;
    // With no rows the position is -1 and both ends are true at once; otherwise the dataset stands
    // on row 0 with only the beginning flag set.
    m_current = d->rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = d->rows.empty();
    // Signals and handlers come after the state is complete, so they see the opened dataset. The
    // rows are checked again after afterOpen, whose handler may have closed it.
    emit reset();
    emit currentChanged(m_current);
    if (afterOpen)
        afterOpen(*this);
    if (!d->rows.empty() && afterScroll)
        afterScroll(*this);
}

void Query::readResult(QSqlQuery &q, int backendKind)
{
    // SQLite types values, not columns, so its columns are typed by declaration, and those without
    // one, such as expressions, by the values found. Other backends keep the driver's type.
    const bool sqlite = backendKind == int(Dialect::Kind::SQLite);
    const QSqlRecord rec = q.record();
    const int n = rec.count();

    // Column types; SQLite's come from the declared types of the columns.
    std::vector<QMetaType> types(static_cast<size_t>(n));
    std::vector<char> dateColumn(size_t(n), 0);   // text to convert to date-times
    std::vector<char> untypedColumn(size_t(n), 0); // expression: convert ISO-looking text
    for (int i = 0; i < n; ++i) {
        QMetaType t = rec.field(i).metaType();
        if (sqlite) {
            const QMetaType declared =
                SqlValues::sqliteDeclaredType(SqliteResultReader::declaredType(q, i));
            if (declared.isValid()) {
                t = declared;
                dateColumn[size_t(i)] = SqlValues::isDateTimeType(t);
            } else {
                untypedColumn[size_t(i)] = 1;
            }
        } else if (t.id() == QMetaType::QDate) {
            // Plain dates are announced as date-times because the values are converted to midnight
            // of that day below.
            t = QMetaType(QMetaType::QDateTime);
        }
        types[size_t(i)] = t;
    }

    // Field names as the driver gives them; repeats become NAME_1, NAME_2...
    d->fields.clear();
    d->fieldIndex.clear();
    d->fields.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const QString base = rec.fieldName(i);
        QString name = base;
        // Names are compared in lower case. The columns ID, ID, ID_1 become ID, ID_1, ID_1_1, so
        // the index never holds a name twice.
        for (int k = 1; d->fieldIndex.contains(name.toLower()); ++k)
            name = base + QLatin1Char('_') + QString::number(k);
        Field f;
        f.m_query = this;
        f.m_name = name;
        f.m_type = types[size_t(i)];
        f.m_index = i;
        d->fields.push_back(f);
        d->fieldIndex.insert(name.toLower(), i);
    }

    d->rows.clear();
    d->deleted.clear();
    d->fetched.reset(n);
    std::vector<char> typeLearnt(size_t(n), 0);
    bool direct = false;
    if (sqlite) {
        std::vector<QMetaType> learnt(static_cast<size_t>(n));
        QSqlError error;
        // When the direct reader handles the result, the loop below is skipped; when it returns
        // false without an error, the rows are read through the driver.
        direct = SqliteResultReader::read(q, d->fetched, dateColumn, untypedColumn, learnt,
                                          error);
        for (int i = 0; direct && i < n; ++i) {
            if (learnt[size_t(i)].isValid())
                d->fields[size_t(i)].m_type = learnt[size_t(i)];
        }
        if (error.type() != QSqlError::NoError)
            throw needDatabase().statementError(error, sqlText());
    }
    while (!direct && q.next()) {
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            if (!v.isNull()) {
                const int id = v.typeId();
                if (id == QMetaType::QString && sqlite
                    && (dateColumn[size_t(i)] || untypedColumn[size_t(i)])) {
                    QDateTime dt;
                    // Text that does not parse as a date-time stays text, even in a date column.
                    if (SqlValues::parseIsoDateTime(
                            QStringView(*static_cast<const QString *>(v.constData())), dt))
                        v = dt;
                } else if (id == QMetaType::QDate) {
                    v = QDateTime(v.toDate(), QTime(0, 0));
                } else if (id == QMetaType::QDateTime && !sqlite) {
                    // Timestamps carry no zone: keep the wall-clock time as local.
                    const QDateTime dt = v.toDateTime();
                    // 14:30 marked as UTC becomes 14:30 local; converting the instant instead
                    // would shift the displayed hour.
                    if (dt.timeSpec() != Qt::LocalTime)
                        v = QDateTime(dt.date(), dt.time());
                }
                // The first non-null value sets the type of an undeclared column and later ones do
                // not change it. A column of nulls keeps the driver's type.
                if (untypedColumn[size_t(i)] && !typeLearnt[size_t(i)]) {
                    d->fields[size_t(i)].m_type = v.metaType();
                    typeLearnt[size_t(i)] = 1;
                }
            } else {
                // The driver's typed nulls are reduced to the invalid QVariant, the dataset's
                // single form of null.
                v = QVariant();
            }
            d->fetched.add(i, v);
        }
        d->fetched.endRow();
    }
    // next() returns false both at the end and on failure, so without this check an interrupted
    // read would pass for a shorter result.
    if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError)
        throw needDatabase().statementError(q.lastError(), sqlText());
    d->fetched.squeeze();
    d->rows.resize(size_t(d->fetched.rowCount()));
    // Rows refer to the fetched values by index instead of copying them.
    for (int r = 0; r < int(d->rows.size()); ++r)
        d->rows[size_t(r)].fetched = r;
}

void Query::close()
{
    if (!isActive())
        return;
    // Set before the signal and the handler, so a close() called from either returns at once. The
    // text, parameters and runner are kept, and open() can run the same statement again.
    m_state = State::Inactive;
    d->rows.clear();
    // clear() alone would keep the vector's memory allocated after a large result.
    d->rows.shrink_to_fit();
    d->fetched.clear();
    d->deleted.clear();
    d->fields.clear();
    d->fieldIndex.clear();
    d->editBackup.clear();
    d->editTouched = false;
    d->applyThread = nullptr;
    m_current = -1;
    m_bof = m_eof = true;
    emit reset();
    if (afterClose)
        afterClose(*this);
}

