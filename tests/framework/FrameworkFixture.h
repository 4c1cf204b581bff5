#pragma once

// What the framework's database tests share: a database of the test's backend with the
// schema, two companies, a few warehouses, the answering dialog service and the error dialog
// installed as the application's error handler (as DBSync does).

#include "FakeDialogService.h"
#include "TestDatabase.h"

#include <QVariant>
#include <memory>

class FrameworkFixture
{
public:
    // Call from initTestCase; false when the backend is not available (skipped or failed).
    bool setUp(const QString &label);
    void tearDown();
    // The warehouses back to the three known rows; permissions cleared; boxes forgotten.
    void resetData();

    static QVariant scalar(const QString &sql);
    static void exec(const QString &sql);
    static int count(const QString &table);
    // A permission row for the session's user on every screen.
    static void setPermissions(const QVariant &noInsert, const QVariant &noUpdate,
                               const QVariant &noDelete);

    FakeDialogService dialogs;
    std::unique_ptr<TestDatabase> db;
};
