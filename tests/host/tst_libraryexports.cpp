// What the built library shows a host process, and what the host program carries itself.

#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

namespace {

// The global symbols a binary defines (dynamic table or full table), demangled.
QStringList definedSymbols(const QString &binary, bool dynamic)
{
    // These switches drop imported and local symbols and print one bare name per line. Demangling
    // yields names such as Database::open(), which the prefix test relies on.
    QStringList arguments{QStringLiteral("--extern-only"), QStringLiteral("--defined-only"),
                          QStringLiteral("--format=just-symbols"), QStringLiteral("--demangle")};
    // The dynamic table holds what the loader can offer to others; without the switch nm reads the
    // full symbol table.
    if (dynamic)
        arguments << QStringLiteral("--dynamic");
    arguments << binary;
    QProcess nm;
    nm.start(QStringLiteral("nm"), arguments);
    // A timeout or error gives an empty list, which both callers treat as a failure and not as a
    // binary without symbols.
    if (!nm.waitForFinished(60000) || nm.exitCode() != 0) {
        qWarning("nm failed: %s", nm.readAllStandardError().constData());
        return {};
    }
    QStringList names;
    const QList<QByteArray> lines = nm.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        if (!line.trimmed().isEmpty())
            names << QString::fromUtf8(line.trimmed());
    }
    return names;
}

} // namespace

class TestLibraryExports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void libraryExportsOnlyItsEntryPoints();
    void hostProgramHoldsNoCopyOfTheDataLayer_data();
    void hostProgramHoldsNoCopyOfTheDataLayer();
};

void TestLibraryExports::initTestCase()
{
    // A failure here makes QTest skip the remaining tests, so a missing tool is reported once.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("nm")).isEmpty(),
             "nm (binutils) is needed to read the symbol tables");
}

void TestLibraryExports::libraryExportsOnlyItsEntryPoints()
{
    const QStringList exported = definedSymbols(QStringLiteral(TORVA_LIBRARY_PATH), true);
    QVERIFY(!exported.isEmpty());
    // Bare names imply C linkage: a C++ function would be listed with its parameter types and
    // count as extra.
    const QSet<QString> expected{"DBSync", "Ex_F_LinhaProducao", "Ex_F_ProducaoAutomatizada",
                                 "LibExit"};
    QSet<QString> extra(exported.cbegin(), exported.cend());
    extra.subtract(expected);
    // Surplus names are reported first, at most five of them, to keep the message readable. The
    // comparison after it then catches missing ones.
    QVERIFY2(extra.isEmpty(), qPrintable(QStringLiteral("%1 more exported symbols, e.g. %2")
                                             .arg(extra.size())
                                             .arg(QStringList(extra.values()).mid(0, 5)
                                                      .join(QStringLiteral(", ")))));
    QCOMPARE(QSet<QString>(exported.cbegin(), exported.cend()), expected);
}

void TestLibraryExports::hostProgramHoldsNoCopyOfTheDataLayer_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::newRow("database") << "Database::";
    QTest::newRow("dataset") << "Query::";
    QTest::newRow("errors") << "DbError::";
    QTest::newRow("dialects") << "SqliteDialect::";
    QTest::newRow("server objects") << "ServerObjects::";
}

void TestLibraryExports::hostProgramHoldsNoCopyOfTheDataLayer()
{
    QFETCH(QString, prefix);
    // The full table is read because an executable does not normally list its own functions in the
    // dynamic one, where a copy would go unnoticed.
    const QStringList symbols = definedSymbols(QStringLiteral(TORVA_HOST_PATH), false);
    QVERIFY(!symbols.isEmpty());
    // Matching only at the start leaves alone a function that merely takes one of these types as a
    // parameter.
    for (const QString &name : symbols)
        QVERIFY2(!name.startsWith(prefix), qPrintable(name));
}

QTEST_MAIN(TestLibraryExports)
#include "tst_libraryexports.moc"
