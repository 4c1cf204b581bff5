#include "Query.h"

#include "ColumnStore.h"
#include "Database.h"
#include "DbError.h"
#include "LocalDateTimeMaker.h"
#include "ParamParser.h"
#include "SqlValues.h"
#include "StatementRunner.h"

#include <QHash>
#include <QPointer>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <deque>
#include <sqlite3.h>

using UpdateKind = Query::UpdateKind;

// The values of a row that was edited, inserted or deleted. "values" and "original" share
// their data until the row changes.
struct Query::RowEdits
{
    QList<QVariant> values;
    QList<QVariant> original; // as read, or as last made final in the database
    QList<QVariant> applied;  // as written by applyUpdates in a transaction still open
    UpdateKind status = UpdateKind::Unmodified;        // change not yet written
    UpdateKind appliedStatus = UpdateKind::Unmodified; // change written, transaction open
    quint64 seq = 0;                                   // order of the change
    int deletedAt = -1;                                // position before deletion

    // Values the database holds for the row now: what OLD_ parameters bind.
    const QList<QVariant> &base() const
    {
        return appliedStatus != UpdateKind::Unmodified ? applied : original;
    }
};

// One record in memory: a row of the fetched columns until it is edited, inserted or deleted;
// then its values live in "edits".
struct Query::Row
{
    int fetched = -1; // row in the fetched columns; -1 for an inserted row
    std::unique_ptr<RowEdits> edits;

    UpdateKind status() const { return edits ? edits->status : UpdateKind::Unmodified; }
    UpdateKind appliedStatus() const
    {
        return edits ? edits->appliedStatus : UpdateKind::Unmodified;
    }
};

struct Query::Private
{
    QPointer<Database> db;
    QString databaseName;

    std::vector<Field> fields;
    QHash<QString, int> fieldIndex; // lower-case name -> index
    ColumnStore fetched;
    std::vector<Row> rows;
    std::vector<Row> deleted; // cached deletions, hidden from navigation

    bool parsed = false;
    QStringList paramOrder;  // distinct names in order
    std::deque<Param> params;

    QList<QVariant> editBackup; // values when edit/insert began
    bool editTouched = false;
    quint64 seqCounter = 0;
    // Thread whose open transaction holds applied rows; read by Database from any thread.
    std::atomic<QThread *> applyThread = nullptr;
    bool inEvent = false;

    std::unique_ptr<StatementRunner> runner; // reused while text and connection stay
    QString runnerConnection;
    quint64 runnerOpening = 0;

    QVariant valueAt(const Row &r, int column) const
    {
        return r.edits ? r.edits->values.at(column) : fetched.value(r.fetched, column);
    }
    // What OLD_ parameters bind and old values show.
    QVariant baseAt(const Row &r, int column) const
    {
        return r.edits ? r.edits->base().at(column) : fetched.value(r.fetched, column);
    }
    RowEdits &edits(Row &r) const
    {
        if (!r.edits) {
            r.edits = std::make_unique<RowEdits>();
            if (r.fetched >= 0)
                r.edits->values = fetched.row(r.fetched);
            else
                r.edits->values = QList<QVariant>(qsizetype(fields.size()));
            r.edits->original = r.edits->values;
        }
        return *r.edits;
    }
};

namespace {

const char *kindText(int k)
{
    return k == 0 ? "an inserted" : k == 1 ? "a modified" : "a deleted";
}

QString dbNameOf(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Data_Base") : name;
}

// Reads the rows of a SQLite statement that the driver has stepped onto its first row,
// straight into the columns: the same values the driver would give (integers as 64-bit,
// reals as double, texts as UTF-16, blobs as bytes), without a QVariant per cell. Date text
// in date or untyped columns becomes a date-time as on the driver's path. Returns the
// statement's last step code. Untyped columns get the type of their first value in "learnt".
int readSqliteRows(sqlite3_stmt *stmt, ColumnStore &store, const std::vector<char> &dateColumn,
                   const std::vector<char> &untypedColumn, std::vector<QMetaType> &learnt)
{
    const int n = store.columnCount();
    std::vector<LocalDateTimeMaker> dateMakers(static_cast<size_t>(n));
    const auto learn = [&](int i, QMetaType type) {
        if (untypedColumn[size_t(i)] && !learnt[size_t(i)].isValid())
            learnt[size_t(i)] = type;
    };
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_NULL:
                store.addNull(i);
                break;
            case SQLITE_INTEGER:
                store.addInt64(i, sqlite3_column_int64(stmt, i));
                learn(i, QMetaType(QMetaType::LongLong));
                break;
            case SQLITE_FLOAT:
                store.addDouble(i, sqlite3_column_double(stmt, i));
                learn(i, QMetaType(QMetaType::Double));
                break;
            case SQLITE_BLOB: {
                const auto *blob = static_cast<const char *>(sqlite3_column_blob(stmt, i));
                const QVariant v(QByteArray(blob, sqlite3_column_bytes(stmt, i)));
                store.add(i, v);
                learn(i, v.metaType());
                break;
            }
            default: {
                const auto *text = static_cast<const QChar *>(sqlite3_column_text16(stmt, i));
                const qsizetype size = sqlite3_column_bytes16(stmt, i) / qsizetype(sizeof(QChar));
                if (!text) { // out of memory: the driver's null string
                    store.add(i, QVariant(QString()));
                    learn(i, QMetaType(QMetaType::QString));
                    break;
                }
                const QStringView view(text, size);
                QDate date;
                QTime time;
                if ((dateColumn[size_t(i)] || untypedColumn[size_t(i)])
                    && SqlValues::parseIsoDateTime(view, date, time)) {
                    store.addDateTime(i, dateMakers[size_t(i)].make(date, time));
                    learn(i, QMetaType(QMetaType::QDateTime));
                } else {
                    store.addText(i, view);
                    learn(i, QMetaType(QMetaType::QString));
                }
                break;
            }
            }
        }
        store.endRow();
        rc = sqlite3_step(stmt);
    }
    return rc;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Field

QVariant Field::value() const
{
    if (!m_query)
        return {};
    const int r = m_query->m_current;
    const auto &rows = m_query->d->rows;
    if (r < 0 || r >= int(rows.size()))
        return {};
    return m_query->d->valueAt(rows[r], m_index);
}

QVariant Field::oldValue() const
{
    if (!m_query)
        return {};
    const int r = m_query->m_current;
    const auto &rows = m_query->d->rows;
    if (r < 0 || r >= int(rows.size()))
        return {};
    const Query::Row &row = rows[r];
    if (m_query->m_state == Query::State::Insert || row.status() == UpdateKind::Inserted)
        return {};
    return m_query->d->baseAt(row, m_index);
}

void Field::setValue(const QVariant &v)
{
    if (!m_query)
        throw DbError(QStringLiteral("Field '%1' has no dataset").arg(m_name));
    m_query->setFieldValue(m_index, v);
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return v.toString();
}

double Field::asFloat() const
{
    const QVariant v = value();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

int Field::asInteger() const
{
    return int(asLargeInt());
}

qlonglong Field::asLargeInt() const
{
    const QVariant v = value();
    bool ok = false;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::QString) {
        const double d = v.toDouble(&ok);
        return ok ? qRound64(d) : 0;
    }
    const qlonglong n = v.toLongLong(&ok);
    return ok ? n : 0;
}

QDateTime Field::asDateTime() const
{
    try {
        return SqlValues::coerce(value(), QMetaType(QMetaType::QDateTime), m_name).toDateTime();
    } catch (const DbError &) {
        return {};
    }
}

// ---------------------------------------------------------------------------------------
// Query: construction, SQL text, parameters

Query::Query(const QString &databaseName, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->databaseName = dbNameOf(databaseName);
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
    d->runner.reset();
    if (d->db)
        d->db->unregisterDataset(this);
}

Database *Query::database() const
{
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
    d->runner.reset();
    d->parsed = false;
}

void Query::prepare()
{
    if (d->parsed)
        return;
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
    if (!d->runner || d->runnerConnection != conn || d->runnerOpening != opening) {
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
    for (const QString &name : occurrences) {
        const Param *p = findParam(name);
        if (!p || !p->m_bound)
            throw DbError(QStringLiteral("No value for parameter '%1'").arg(name), sqlText());
        values << p->m_value;
    }
    return values;
}

void Query::execSQL()
{
    const QString text = sqlText();
    if (ParamParser::isBlank(text)) {
        m_rowsAffected = 0;
        return;
    }
    prepare();
    StatementRunner &r = runner();
    const QVariantList values = boundValues(r.parsed().occurrences);
    QSqlQuery &q = r.run(values, false);
    m_rowsAffected = q.numRowsAffected();
    q.finish();
}

void Query::open()
{
    if (isActive())
        return;
    const QString text = sqlText();
    if (ParamParser::isBlank(text))
        throw DbError(QStringLiteral("No SQL statement to open"), text);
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
    m_current = d->rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = d->rows.empty();
    emit reset();
    emit currentChanged(m_current);
    if (afterOpen)
        afterOpen(*this);
    if (!d->rows.empty() && afterScroll)
        afterScroll(*this);
}

void Query::readResult(QSqlQuery &q, int backendKind)
{
    const bool sqlite = backendKind == int(Dialect::Kind::SQLite);
    const QSqlRecord rec = q.record();
    const int n = rec.count();

    // Column types; SQLite's come from the declared types of the columns.
    std::vector<QMetaType> types(static_cast<size_t>(n));
    std::vector<char> dateColumn(size_t(n), 0);   // text to convert to date-times
    std::vector<char> untypedColumn(size_t(n), 0); // expression: convert ISO-looking text
    sqlite3_stmt *stmt = nullptr;
    if (sqlite) {
        const QVariant h = q.result()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
            stmt = *static_cast<sqlite3_stmt *const *>(h.constData());
    }
    for (int i = 0; i < n; ++i) {
        QMetaType t = rec.field(i).metaType();
        if (sqlite) {
            const char *decl = stmt ? sqlite3_column_decltype(stmt, i) : nullptr;
            const QMetaType declared = SqlValues::sqliteDeclaredType(QByteArray(decl));
            if (declared.isValid()) {
                t = declared;
                dateColumn[size_t(i)] = SqlValues::isDateTimeType(t);
            } else {
                untypedColumn[size_t(i)] = 1;
            }
        } else if (t.id() == QMetaType::QDate) {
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
    // The driver steps onto the first row when it runs the statement: read from there on.
    const bool direct = stmt && sqlite3_stmt_busy(stmt) && sqlite3_data_count(stmt) == n;
    if (direct) {
        std::vector<QMetaType> learnt(static_cast<size_t>(n));
        const int rc = readSqliteRows(stmt, d->fetched, dateColumn, untypedColumn, learnt);
        for (int i = 0; i < n; ++i) {
            if (learnt[size_t(i)].isValid())
                d->fields[size_t(i)].m_type = learnt[size_t(i)];
        }
        if (rc != SQLITE_DONE) {
            sqlite3 *handle = sqlite3_db_handle(stmt);
            const QSqlError error(QStringLiteral("Unable to fetch row"),
                                  QString::fromUtf8(sqlite3_errmsg(handle)),
                                  QSqlError::StatementError, QString::number(rc));
            throw needDatabase().statementError(error, sqlText());
        }
    }
    while (!direct && q.next()) {
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            if (!v.isNull()) {
                const int id = v.typeId();
                if (id == QMetaType::QString && sqlite
                    && (dateColumn[size_t(i)] || untypedColumn[size_t(i)])) {
                    QDateTime dt;
                    if (SqlValues::parseIsoDateTime(
                            QStringView(*static_cast<const QString *>(v.constData())), dt))
                        v = dt;
                } else if (id == QMetaType::QDate) {
                    v = QDateTime(v.toDate(), QTime(0, 0));
                } else if (id == QMetaType::QDateTime && !sqlite) {
                    // Timestamps carry no zone: keep the wall-clock time as local.
                    const QDateTime dt = v.toDateTime();
                    if (dt.timeSpec() != Qt::LocalTime)
                        v = QDateTime(dt.date(), dt.time());
                }
                if (untypedColumn[size_t(i)] && !typeLearnt[size_t(i)]) {
                    d->fields[size_t(i)].m_type = v.metaType();
                    typeLearnt[size_t(i)] = 1;
                }
            } else {
                v = QVariant();
            }
            d->fetched.add(i, v);
        }
        d->fetched.endRow();
    }
    if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError)
        throw needDatabase().statementError(q.lastError(), sqlText());
    d->fetched.squeeze();
    d->rows.resize(size_t(d->fetched.rowCount()));
    for (int r = 0; r < int(d->rows.size()); ++r)
        d->rows[size_t(r)].fetched = r;
}

void Query::close()
{
    if (!isActive())
        return;
    m_state = State::Inactive;
    d->rows.clear();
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

// ---------------------------------------------------------------------------------------
// Fields

int Query::fieldCount() const
{
    return int(d->fields.size());
}

Field &Query::field(int index)
{
    if (index < 0 || index >= int(d->fields.size()))
        throw DbError(QStringLiteral("Field index %1 out of range").arg(index), sqlText());
    return d->fields[size_t(index)];
}

Field *Query::findField(const QString &name)
{
    const auto it = d->fieldIndex.constFind(name.toLower());
    if (it == d->fieldIndex.constEnd())
        return nullptr;
    return &d->fields[size_t(*it)];
}

Field &Query::fieldByName(const QString &name)
{
    if (Field *f = findField(name))
        return *f;
    throw DbError(QStringLiteral("Field '%1' not found").arg(name), sqlText());
}

QStringList Query::fieldNames() const
{
    QStringList names;
    names.reserve(int(d->fields.size()));
    for (const Field &f : d->fields)
        names << f.m_name;
    return names;
}

void Query::setFieldValue(int index, const QVariant &value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw DbError(QStringLiteral("Dataset not in edit or insert mode (field '%1')")
                          .arg(d->fields[size_t(index)].m_name),
                      sqlText());
    const Field &f = d->fields[size_t(index)];
    const QVariant v = SqlValues::coerce(value, f.m_type, f.m_name);
    d->edits(d->rows[size_t(m_current)]).values[index] = v;
    d->editTouched = true;
    emit rowChanged(m_current);
}

// ---------------------------------------------------------------------------------------
// Navigation

int Query::recordCount() const
{
    return int(d->rows.size());
}

void Query::checkActive() const
{
    if (!isActive())
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"),
                      sqlText());
}

void Query::checkBrowseMode()
{
    checkActive();
    if (m_state == State::Edit || m_state == State::Insert) {
        if (d->editTouched)
            post();
        else
            cancel();
    }
}

void Query::scrolled()
{
    emit currentChanged(m_current);
    if (afterScroll)
        afterScroll(*this);
}

void Query::first()
{
    checkBrowseMode();
    m_current = d->rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = d->rows.empty();
    scrolled();
}

void Query::last()
{
    checkBrowseMode();
    m_current = int(d->rows.size()) - 1;
    m_eof = true;
    m_bof = d->rows.empty();
    scrolled();
}

void Query::next()
{
    checkBrowseMode();
    if (m_eof)
        return;
    if (m_current + 1 < int(d->rows.size())) {
        ++m_current;
        m_bof = false;
    } else {
        m_eof = true;
    }
    scrolled();
}

void Query::prior()
{
    checkBrowseMode();
    if (m_bof)
        return;
    if (m_current > 0) {
        --m_current;
        m_eof = false;
    } else {
        m_bof = true;
    }
    scrolled();
}

void Query::moveTo(int row)
{
    checkBrowseMode();
    if (d->rows.empty())
        return;
    m_current = std::clamp(row, 0, int(d->rows.size()) - 1);
    m_bof = m_eof = false;
    scrolled();
}

bool Query::locate(const QStringList &names, const QVariantList &values)
{
    checkBrowseMode();
    if (names.size() != values.size())
        throw DbError(QStringLiteral("locate: %1 fields but %2 values")
                          .arg(names.size())
                          .arg(values.size()));
    std::vector<int> idx;
    for (const QString &n : names)
        idx.push_back(fieldByName(n).m_index);
    for (int r = 0; r < int(d->rows.size()); ++r) {
        const Row &row = d->rows[size_t(r)];
        bool all = true;
        for (size_t k = 0; k < idx.size() && all; ++k)
            all = SqlValues::sameValue(d->valueAt(row, idx[k]), values.at(qsizetype(k)));
        if (all) {
            m_current = r;
            m_bof = m_eof = false;
            scrolled();
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Edit states

void Query::insertRow(int at)
{
    checkBrowseMode();
    if (beforeInsert)
        beforeInsert(*this);
    Row row;
    d->edits(row);
    emit rowAboutToBeInserted(at);
    d->rows.insert(d->rows.begin() + at, std::move(row));
    m_current = at;
    m_bof = m_eof = false;
    m_state = State::Insert;
    d->editBackup = d->rows[size_t(at)].edits->values;
    d->editTouched = false;
    emit rowInserted(at);
    if (afterInsert)
        afterInsert(*this);
    scrolled();
}

void Query::insert()
{
    checkActive();
    if (m_state == State::Edit || m_state == State::Insert)
        checkBrowseMode();
    insertRow(m_current < 0 ? 0 : m_current);
}

void Query::append()
{
    checkActive();
    if (m_state == State::Edit || m_state == State::Insert)
        checkBrowseMode();
    insertRow(int(d->rows.size()));
}

void Query::edit()
{
    checkActive();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (d->rows.empty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    d->editBackup = d->edits(d->rows[size_t(m_current)]).values;
    d->editTouched = false;
    m_state = State::Edit;
    if (afterEdit)
        afterEdit(*this);
}

void Query::post()
{
    checkActive();
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (beforePost)
        beforePost(*this); // AbortSilently passes through: state and values stay
    Row &stored = d->rows[size_t(m_current)];
    RowEdits &row = d->edits(stored);
    const bool inserting = m_state == State::Insert;
    if (!inserting && row.values == d->editBackup) {
        // Nothing changed: no pending entry, nothing written.
    } else if (m_cachedUpdates) {
        if (inserting) {
            row.status = UpdateKind::Inserted;
            row.seq = ++d->seqCounter;
        } else if (row.status == UpdateKind::Unmodified) {
            row.status = UpdateKind::Modified;
            row.seq = ++d->seqCounter;
        }
    } else {
        const QString &sql = inserting ? m_updateSql.insertSql : m_updateSql.modifySql;
        checkWriteStatement(sql, inserting ? 0 : 1);
        if (!ParamParser::isBlank(sql)) {
            StatementRunner r(needDatabase(), sql);
            QSqlQuery &done = r.run(updateValues(r.parsed(), stored, inserting), false);
            if (!inserting)
                checkOneRowWritten(done, sql);
            done.finish();
        }
        row.original = row.values;
    }
    m_state = State::Browse;
    d->editBackup.clear();
    d->editTouched = false;
    emit rowChanged(m_current);
    if (afterPost)
        afterPost(*this);
}

void Query::cancel()
{
    checkActive();
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (beforeCancel)
        beforeCancel(*this);
    const bool inserting = m_state == State::Insert;
    m_state = State::Browse;
    d->editTouched = false;
    if (inserting) {
        const int gone = m_current;
        emit rowAboutToBeRemoved(gone);
        d->rows.erase(d->rows.begin() + m_current);
        if (m_current >= int(d->rows.size()))
            m_current = int(d->rows.size()) - 1;
        m_bof = m_current <= 0;
        m_eof = d->rows.empty();
        d->editBackup.clear();
        emit rowRemoved(gone);
        if (afterCancel)
            afterCancel(*this);
        scrolled();
        return;
    }
    d->edits(d->rows[size_t(m_current)]).values = d->editBackup;
    d->editBackup.clear();
    emit rowChanged(m_current);
    if (afterCancel)
        afterCancel(*this);
}

void Query::deleteRecord()
{
    checkActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (d->rows.empty())
        throw DbError(QStringLiteral("Cannot perform this operation on an empty dataset"),
                      sqlText());
    if (beforeDelete)
        beforeDelete(*this);
    if (m_state == State::Edit) {
        d->edits(d->rows[size_t(m_current)]).values = d->editBackup;
        m_state = State::Browse;
        d->editBackup.clear();
        d->editTouched = false;
    }
    Row &row = d->rows[size_t(m_current)];
    if (m_cachedUpdates) {
        const bool onlyInMemory = row.status() == UpdateKind::Inserted
                                  && row.appliedStatus() == UpdateKind::Unmodified;
        if (!onlyInMemory) {
            Row gone = std::move(row);
            RowEdits &e = d->edits(gone);
            e.status = UpdateKind::Deleted;
            e.seq = ++d->seqCounter;
            e.deletedAt = m_current;
            d->deleted.push_back(std::move(gone));
        }
    } else {
        checkWriteStatement(m_updateSql.deleteSql, 2);
        if (!ParamParser::isBlank(m_updateSql.deleteSql)) {
            StatementRunner r(needDatabase(), m_updateSql.deleteSql);
            QSqlQuery &done = r.run(updateValues(r.parsed(), row, false), false);
            checkOneRowWritten(done, m_updateSql.deleteSql);
            done.finish();
        }
    }
    const int gone = m_current;
    emit rowAboutToBeRemoved(gone);
    d->rows.erase(d->rows.begin() + m_current);
    if (m_current >= int(d->rows.size()))
        m_current = int(d->rows.size()) - 1;
    m_bof = m_current <= 0;
    m_eof = d->rows.empty();
    emit rowRemoved(gone);
    if (afterDelete)
        afterDelete(*this);
    scrolled();
}

void Query::checkOneRowWritten(QSqlQuery &done, const QString &statement) const
{
    // An update statement that calls a routine reports no rows of its own.
    if (done.isSelect())
        return;
    const int rows = done.numRowsAffected();
    if (rows == 1)
        return;
    done.finish();
    if (rows == 0)
        throw DbError(QStringLiteral("Falha na atualização: o registro foi alterado ou excluído "
                                     "por outro usuário."),
                      statement);
    throw DbError(QStringLiteral("Falha na atualização: a gravação atingiria %1 registros em "
                                 "vez de um.")
                      .arg(rows),
                  statement);
}

void Query::checkWriteStatement(const QString &sql, int kind) const
{
    // A dataset with no update statements at all edits in memory only; one with some but not
    // this one would silently drop the change.
    const bool none = m_updateSql.insertSql.trimmed().isEmpty()
                      && m_updateSql.modifySql.trimmed().isEmpty()
                      && m_updateSql.deleteSql.trimmed().isEmpty();
    if (!none && sql.trimmed().isEmpty())
        throw DbError(QStringLiteral("No update statement to write %1 row")
                          .arg(QLatin1String(kindText(kind))),
                      sqlText());
}

bool Query::isModified() const
{
    if (!isActive() || m_current < 0 || m_current >= int(d->rows.size()))
        return false;
    const Row &stored = d->rows[size_t(m_current)];
    if (!stored.edits)
        return false; // as fetched
    const RowEdits &row = *stored.edits;
    if (m_state == State::Insert) {
        for (const QVariant &v : row.values) {
            if (v.isValid() && !v.isNull())
                return true;
        }
        return false;
    }
    const QList<QVariant> &old = row.base();
    for (qsizetype i = 0; i < row.values.size(); ++i) {
        if (SqlValues::textOf(row.values.at(i)) != SqlValues::textOf(old.value(i)))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Cached updates

void Query::setCachedUpdates(bool on)
{
    if (on == m_cachedUpdates)
        return;
    if (!on && updatesPending())
        throw DbError(QStringLiteral("Apply or cancel the cached updates first"), sqlText());
    m_cachedUpdates = on;
}

QVariantList Query::updateValues(const ParsedSql &parsed, const Row &row, bool inserting)
{
    QVariantList values;
    values.reserve(parsed.occurrences.size());
    for (const QString &name : parsed.occurrences) {
        const Field *f = findField(name);
        if (f) {
            values << d->valueAt(row, f->m_index);
            continue;
        }
        if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
            f = findField(name.mid(4));
            if (f) {
                values << (inserting ? QVariant() : d->baseAt(row, f->m_index));
                continue;
            }
        }
        throw DbError(QStringLiteral("Parameter '%1' of the update statement matches no field")
                          .arg(name));
    }
    return values;
}

void Query::applyUpdates()
{
    checkActive();
    if (m_state == State::Edit || m_state == State::Insert)
        checkBrowseMode();

    // Pending rows in the order their changes were made.
    struct Pending
    {
        Row *row;
        bool deleted;
    };
    std::vector<Pending> pending;
    for (Row &r : d->rows)
        if (r.status() != UpdateKind::Unmodified)
            pending.push_back({&r, false});
    for (Row &r : d->deleted)
        if (r.status() != UpdateKind::Unmodified)
            pending.push_back({&r, true});
    if (pending.empty())
        return;
    std::stable_sort(pending.begin(), pending.end(), [](const Pending &a, const Pending &b) {
        return a.row->edits->seq < b.row->edits->seq;
    });

    Database &db = needDatabase();
    const bool ownTransaction = !db.inTransaction();
    // Inside the caller's transaction a savepoint makes the batch all or nothing without
    // undoing what the caller did before it (and keeps a PostgreSQL transaction usable).
    const QString savepoint = QStringLiteral("torva_aplica_alteracoes");
    if (ownTransaction)
        db.startTransaction();
    else
        StatementRunner(db, QStringLiteral("SAVEPOINT ") + savepoint).run({}, false).finish();
    try {
        std::unique_ptr<StatementRunner> runners[3];
        const QString *texts[3] = {&m_updateSql.insertSql, &m_updateSql.modifySql,
                                   &m_updateSql.deleteSql};
        for (const Pending &p : pending) {
            const UpdateKind kind = p.row->status();
            // An inserted row applied earlier in this transaction is now modified.
            const int k = kind == UpdateKind::Inserted ? 0 : kind == UpdateKind::Modified ? 1 : 2;
            // No statement at all would lose the change; one of only comments keeps it in
            // memory on purpose.
            if (texts[k]->trimmed().isEmpty())
                throw DbError(QStringLiteral("No update statement to write %1 row")
                                  .arg(QLatin1String(kindText(k))),
                              sqlText());
            if (ParamParser::isBlank(*texts[k]))
                continue;
            if (!runners[k])
                runners[k] = std::make_unique<StatementRunner>(db, *texts[k]);
            const bool inserting = kind == UpdateKind::Inserted;
            QSqlQuery &done =
                runners[k]->run(updateValues(runners[k]->parsed(), *p.row, inserting), false);
            if (k != 0)
                checkOneRowWritten(done, *texts[k]);
        }
    } catch (...) {
        try {
            if (ownTransaction) {
                db.rollback();
            } else if (db.inTransaction()) {
                StatementRunner(db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint)
                    .run({}, false)
                    .finish();
                StatementRunner(db, QStringLiteral("RELEASE SAVEPOINT ") + savepoint)
                    .run({}, false)
                    .finish();
            }
        } catch (const DbError &) {
            // the statement's error is the one to report
        }
        throw;
    }
    if (!ownTransaction)
        StatementRunner(db, QStringLiteral("RELEASE SAVEPOINT ") + savepoint).run({}, false).finish();

    // Written: the rows now wait for the transaction's end.
    for (const Pending &p : pending) {
        RowEdits &r = *p.row->edits;
        if (r.appliedStatus == UpdateKind::Unmodified || r.status == UpdateKind::Deleted)
            r.appliedStatus = r.status;
        r.applied = r.values;
        r.status = UpdateKind::Unmodified;
    }
    d->applyThread = QThread::currentThread();
    db.noteTransactionWrite(this);
    if (ownTransaction)
        db.commit(); // makes them final through transactionFinished()
}

void Query::transactionFinished(QThread *thread, bool committed)
{
    if (d->applyThread != thread)
        return;
    d->applyThread = nullptr;
    if (committed) {
        for (Row &stored : d->rows) {
            if (stored.appliedStatus() != UpdateKind::Unmodified) {
                RowEdits &r = *stored.edits;
                r.original = r.applied;
                r.applied.clear();
                r.appliedStatus = UpdateKind::Unmodified;
            }
        }
        std::erase_if(d->deleted, [](const Row &r) {
            return r.appliedStatus() == UpdateKind::Deleted
                   && r.status() == UpdateKind::Unmodified;
        });
        return;
    }
    // Rolled back: what was written is pending again.
    const auto merge = [](Row &stored) {
        if (stored.appliedStatus() == UpdateKind::Unmodified)
            return;
        RowEdits &r = *stored.edits;
        if (r.appliedStatus == UpdateKind::Inserted)
            r.status = r.status == UpdateKind::Deleted ? UpdateKind::Unmodified
                                                       : UpdateKind::Inserted;
        else if (r.appliedStatus == UpdateKind::Modified)
            r.status = r.status == UpdateKind::Deleted ? UpdateKind::Deleted
                                                       : UpdateKind::Modified;
        else
            r.status = UpdateKind::Deleted;
        r.applied.clear();
        r.appliedStatus = UpdateKind::Unmodified;
    };
    for (Row &r : d->rows)
        merge(r);
    for (Row &r : d->deleted)
        merge(r);
    // An insert undone and then deleted leaves nothing to do.
    std::erase_if(d->deleted, [](const Row &r) { return r.status() == UpdateKind::Unmodified; });
}

void Query::commitUpdates()
{
    checkActive();
    if (m_state == State::Edit || m_state == State::Insert)
        checkBrowseMode();
    for (Row &stored : d->rows) {
        if (!stored.edits)
            continue;
        RowEdits &r = *stored.edits;
        r.original = r.values;
        r.applied.clear();
        r.status = r.appliedStatus = UpdateKind::Unmodified;
    }
    d->deleted.clear();
    d->applyThread = nullptr;
}

void Query::cancelUpdates()
{
    checkActive();
    if (m_state == State::Edit || m_state == State::Insert)
        cancel();
    std::vector<Row> kept;
    kept.reserve(d->rows.size());
    for (Row &r : d->rows) {
        if (r.status() == UpdateKind::Inserted && r.appliedStatus() == UpdateKind::Unmodified)
            continue;
        if (r.status() != UpdateKind::Unmodified) {
            r.edits->values = r.edits->base();
            r.edits->status = UpdateKind::Unmodified;
        }
        kept.push_back(std::move(r));
    }
    // Deleted rows come back where they were, earliest deletion last so positions hold.
    std::vector<Row> back;
    for (Row &r : d->deleted) {
        if (r.status() == UpdateKind::Deleted)
            back.push_back(std::move(r));
    }
    std::erase_if(d->deleted, [](const Row &r) { return r.status() == UpdateKind::Deleted; });
    std::sort(back.begin(), back.end(),
              [](const Row &a, const Row &b) { return a.edits->seq > b.edits->seq; });
    for (Row &stored : back) {
        RowEdits &r = *stored.edits;
        r.values = r.base();
        r.status = UpdateKind::Unmodified;
        const int at = std::clamp(r.deletedAt, 0, int(kept.size()));
        r.deletedAt = -1;
        kept.insert(kept.begin() + at, std::move(stored));
    }
    d->rows.swap(kept);
    if (m_current >= int(d->rows.size()) || m_current < 0)
        m_current = d->rows.empty() ? -1 : std::min(std::max(m_current, 0),
                                                    int(d->rows.size()) - 1);
    m_bof = m_current <= 0;
    m_eof = d->rows.empty();
    emit reset();
    emit currentChanged(m_current);
}

int Query::pendingCount() const
{
    int n = 0;
    for (const Row &r : d->rows)
        n += r.status() != UpdateKind::Unmodified;
    for (const Row &r : d->deleted)
        n += r.status() != UpdateKind::Unmodified;
    return n;
}

Query::UpdateKind Query::updateStatus() const
{
    if (m_current < 0 || m_current >= int(d->rows.size()))
        return UpdateKind::Unmodified;
    if (m_state == State::Insert)
        return UpdateKind::Inserted;
    const Row &r = d->rows[size_t(m_current)];
    return r.status() != UpdateKind::Unmodified ? r.status() : r.appliedStatus();
}

QVariant Query::cell(int row, int column) const
{
    if (row < 0 || row >= int(d->rows.size()) || column < 0
        || column >= int(d->fields.size()))
        return QVariant();
    return d->valueAt(d->rows[size_t(row)], column);
}
