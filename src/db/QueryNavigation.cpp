// Navigation over the rows in memory and the edit states (insert, edit, post, cancel, delete).
#include "Database.h"
#include "DbError.h"
#include "ParamParser.h"
#include "QueryPrivate.h"
#include "SqlValues.h"

#include <QSqlQuery>
#include <algorithm>

// ---------------------------------------------------------------------------------------
// Navigation

int Query::recordCount() const
{
    // Counts a row still being inserted but not cached deletions, which were moved to d->deleted.
    return int(d->rows.size());
}

void Query::checkActive() const
{
    if (!isActive())
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"),
                      sqlText());
}

// Ends an edit before the dataset moves: a touched row is posted, an untouched one cancelled, so
// an insert left blank disappears. An exception from post() passes through and the move does not
// happen.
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
    // On the last row the position stays and only m_eof changes: with 3 rows at index 2, next()
    // leaves 2 and sets m_eof. A loop until m_eof thus visits the last row too.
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
    // Mirror of next(): on row 0 only m_bof is set.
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
    // Out-of-range targets go to the nearest row. Both flags are cleared even on the first or last
    // row; it takes a further prior() or next() to set one.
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
    // Names are resolved once before the scan, and an unknown one throws even if there are no
    // rows.
    std::vector<int> idx;
    for (const QString &n : names)
        idx.push_back(fieldByName(n).m_index);
    // Scans from the first row and stops at the first match; without one the position stays. Empty
    // lists match the first row, as nothing can differ.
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
    // Runs before anything has changed, so an exception here stops the insert cleanly.
    if (beforeInsert)
        beforeInsert(*this);
    Row row;
    // fetched is -1, so edits() fills the row with one invalid value per field.
    d->edits(row);
    emit rowAboutToBeInserted(at);
    d->rows.insert(d->rows.begin() + at, std::move(row));
    m_current = at;
    m_bof = m_eof = false;
    m_state = State::Insert;
    d->editBackup = d->rows[size_t(at)].edits->values;
    // Reset before afterInsert runs: defaults the handler sets mark the row as touched, so it is
    // posted rather than dropped when the dataset moves on.
    d->editTouched = false;
    emit rowInserted(at);
    if (afterInsert)
        afterInsert(*this);
    scrolled();
}

void Query::insert()
{
    checkActive();
    // Done before the position is worked out, because cancelling an untouched insert removes a row
    // and shifts the indexes.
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
    // There is no row to edit, so the call becomes an insert.
    if (d->rows.empty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    // cancel() restores this copy and post() compares with it. edits() also gives a row still held
    // in the fetched columns its own values.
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
    // A value changed and then set back counts as no change.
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
        // Check and statement come before the state changes, so if either throws, the dataset
        // stays in edit with the user's values.
        checkWriteStatement(sql, inserting ? 0 : 1);
        if (!ParamParser::isBlank(sql)) {
            StatementRunner r(needDatabase(), sql);
            QSqlQuery &done = r.run(updateValues(r.parsed(), stored, inserting), false);
            if (!inserting)
                checkOneRowWritten(done, sql);
            done.finish();
        }
        // Only now, after the write, do the new values become what the next OLD_ parameters bind.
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
        // Kept because m_current may move before rowRemoved is emitted: an appended row at index 3
        // is removed, 3 rows remain and m_current becomes 2.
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
    // Only the values go back; status and seq stay, so a cached change posted earlier is still
    // pending.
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
        // Unposted edits are dropped first, so the delete statement, or a later cancelUpdates(),
        // works from the values before this edit.
        d->edits(d->rows[size_t(m_current)]).values = d->editBackup;
        m_state = State::Browse;
        d->editBackup.clear();
        d->editTouched = false;
    }
    Row &row = d->rows[size_t(m_current)];
    if (m_cachedUpdates) {
        // The database has never seen such a row, so it is dropped without a trace. An insert
        // already applied needs a real deletion.
        const bool onlyInMemory = row.status() == UpdateKind::Inserted
                                  && row.appliedStatus() == UpdateKind::Unmodified;
        if (!onlyInMemory) {
            Row gone = std::move(row);
            RowEdits &e = d->edits(gone);
            // Replaces an earlier pending modification, so only the delete runs, at this new place
            // in the order. deletedAt lets cancelUpdates() put the row back.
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
            // Throws before the row is removed from memory, so a failed deletion leaves it in
            // view.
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
    // Read before finish(), because an inactive QSqlQuery reports -1.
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
    // With insert and modify texts but no delete text, a deletion throws; with none of the three
    // it passes. A text of only comments is not empty, so it passes too, and the caller's
    // isBlank() test skips it.
    if (!none && sql.trimmed().isEmpty())
        throw DbError(QStringLiteral("No update statement to write %1 row")
                          .arg(QLatin1String(updateKindText(kind))),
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
    // A new row has nothing to compare with, so one non-null value is enough.
    if (m_state == State::Insert) {
        for (const QVariant &v : row.values) {
            if (v.isValid() && !v.isNull())
                return true;
        }
        return false;
    }
    // Compared with base() rather than editBackup, so a posted change still waiting in the cache
    // counts as modified too.
    const QList<QVariant> &old = row.base();
    for (qsizetype i = 0; i < row.values.size(); ++i) {
        if (SqlValues::textOf(row.values.at(i)) != SqlValues::textOf(old.value(i)))
            return true;
    }
    return false;
}

