#pragma once

#include "PortaPty.h"

#include "FakeDialogService.h"
#include "TestDatabase.h"

#include <QObject>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

// What the label test programs share: the station name, a fresh database with the schema,
// the answering dialog service, a pseudo-terminal standing for the printer port COM5 and a
// scratch folder (temporary print files, no error sound).
inline constexpr const char *kTerminal = "ESTACAO_TESTE";

// One statement on "Data_Base" / the first value of a query's first row.
void Exec(const QString &sql, const QVariantMap &params = {});
QVariant Valor(const QString &sql, const QVariantMap &params = {});

class LabelsTestBase : public QObject
{
    Q_OBJECT
protected:
    // For initTestCase: false when the database could not be made (the test was skipped or
    // failed already).
    bool setUpCase(const QString &label);
    void tearDownCase();
    // For init / cleanup: the printer port of each test.
    bool openPort();
    void closePort();

    std::unique_ptr<TestDatabase> m_db;
    FakeDialogService m_dialogs;
    std::unique_ptr<PortaPty> m_pty;
    QTemporaryDir m_tmp;
};
