#pragma once

// The inside of a Query, shared by the files that implement it.
#include "ColumnStore.h"
#include "Query.h"
#include "StatementRunner.h"

#include <QHash>
#include <QPointer>
#include <atomic>
#include <deque>
#include <memory>
#include <vector>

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

// "an inserted", "a modified", "a deleted" row, for messages (0, 1, 2).
inline const char *updateKindText(int kind)
{
    return kind == 0 ? "an inserted" : kind == 1 ? "a modified" : "a deleted";
}
