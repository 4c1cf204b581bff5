// Cached updates: pending changes written back through the update statements, made final or
// pending again with the transaction.
#include "Database.h"
#include "DbError.h"
#include "ParamParser.h"
#include "QueryPrivate.h"

#include <QSqlQuery>
#include <QThread>
#include <algorithm>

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

// Builds the bind list in the order of parsed.occurrences, so a name that occurs twice is bound
// twice. A field with the exact name wins; otherwise OLD_ID, say, is cut to ID and takes that
// field's base value, or null for an insert. A name that fits neither throws before the statement
// runs.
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

// The rows' states are changed only after the whole batch has succeeded, so a failing statement
// leaves the changes queued as they were.
void Query::applyUpdates()
{
    checkActive();
    if (m_state == State::Edit || m_state == State::Insert)
        checkBrowseMode();

    // Pending rows in the order their changes were made.
    struct Pending
    {
        // Points into d->rows or d->deleted, so neither vector may grow or shrink until the last
        // loop is over.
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
    // Both lists are merged by seq because one change may depend on another: a deletion with seq 2
    // runs before an insert with seq 3, though the insert was collected first. edits is non-null
    // here, since a row without it reports Unmodified and was left out.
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
                                  .arg(QLatin1String(updateKindText(k))),
                              sqlText());
            // A row skipped here still passes through the marking loop below, so it leaves the
            // pending changes with nothing written.
            if (ParamParser::isBlank(*texts[k]))
                continue;
            if (!runners[k])
                runners[k] = std::make_unique<StatementRunner>(db, *texts[k]);
            const bool inserting = kind == UpdateKind::Inserted;
            QSqlQuery &done =
                runners[k]->run(updateValues(runners[k]->parsed(), *p.row, inserting), false);
            // Unless the statement returns a result set, an update or delete must hit exactly one
            // row; any other count throws and undoes the batch.
            if (k != 0)
                checkOneRowWritten(done, *texts[k]);
        }
    } catch (...) {
        try {
            if (ownTransaction) {
                db.rollback();
            } else if (db.inTransaction()) {
                // Rolling back to a savepoint leaves it defined, so it is released too and does
                // not linger in the caller's transaction.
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
        // A row inserted by one call and modified by a second within the same transaction stays
        // Inserted here, so after a rollback it is inserted again with its latest values.
        if (r.appliedStatus == UpdateKind::Unmodified || r.status == UpdateKind::Deleted)
            r.appliedStatus = r.status;
        // base() now returns these values, so a second change in the same transaction binds as
        // OLD_ what the first one wrote.
        r.applied = r.values;
        r.status = UpdateKind::Unmodified;
    }
    // Must be set before commit(), because transactionFinished() ignores a call for a thread other
    // than this one.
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
                // Takes applied, not values, because the row may have changed since: A written as
                // B and then edited to C ends with original B, values C and status still Modified.
                r.original = r.applied;
                r.applied.clear();
                r.appliedStatus = UpdateKind::Unmodified;
            }
        }
        // A deletion made after the last apply still has status Deleted, so it stays pending.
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
        // Combines the written change with one made since: an insert then deleted cancels out, an
        // insert then edited is a single insert again, and a modification then deleted is a
        // deletion.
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

// Accepts the changes in memory without running a statement: the values become the new base and
// the hidden deletions are forgotten. Clearing applyThread keeps a later rollback from making
// these rows pending again.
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
        // An insert that was never written simply vanishes. One already applied is in the
        // database, so it is kept and only its later edits are undone, back to base().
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
    // Each deletedAt counts positions as they were after the earlier deletions, so they are undone
    // in reverse. With A B C, deleting A and then B records 0 both times; putting B back at 0
    // gives B C, then A at 0 gives A B C.
    std::sort(back.begin(), back.end(),
              [](const Row &a, const Row &b) { return a.edits->seq > b.edits->seq; });
    for (Row &stored : back) {
        RowEdits &r = *stored.edits;
        r.values = r.base();
        r.status = UpdateKind::Unmodified;
        // Dropped inserts can leave the list shorter than at the deletion: position 5 with 3 rows
        // kept becomes 3, the end.
        const int at = std::clamp(r.deletedAt, 0, int(kept.size()));
        r.deletedAt = -1;
        kept.insert(kept.begin() + at, std::move(stored));
    }
    d->rows.swap(kept);
    // Brings the position back into range: 7 with 4 rows becomes 3, and -1 with rows present
    // becomes 0.
    if (m_current >= int(d->rows.size()) || m_current < 0)
        m_current = d->rows.empty() ? -1 : std::min(std::max(m_current, 0),
                                                    int(d->rows.size()) - 1);
    m_bof = m_current <= 0;
    m_eof = d->rows.empty();
    emit reset();
    emit currentChanged(m_current);
}

// Rows already applied in an open transaction do not count, as their status is Unmodified again.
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
    // post() has not set the row's status yet, so the dataset's state decides.
    if (m_state == State::Insert)
        return UpdateKind::Inserted;
    const Row &r = d->rows[size_t(m_current)];
    // A change not yet written comes before one written in the open transaction.
    return r.status() != UpdateKind::Unmodified ? r.status() : r.appliedStatus();
}

QVariant Query::cell(int row, int column) const
{
    if (row < 0 || row >= int(d->rows.size()) || column < 0
        || column >= int(d->fields.size()))
        return QVariant();
    return d->valueAt(d->rows[size_t(row)], column);
}

