// Parts of the host integration that need no database: the clock tolerance, the language
// dispatcher, the grid texts and looks, the role password setting, the default parameters.

#include "host/DataModuleLibrary.h"
#include "host/GridLocalizer.h"
#include "host/GridStyleRepository.h"
#include "host/LanguageDispatcher.h"
#include "host/RolePassword.h"
#include "host/ServerClockCheck.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

// Counts the LanguageChange events a window receives.
class LanguageWatcher : public QWidget
{
public:
    // Runs up for the window's whole life and is never reset, so a test notes the value first and
    // looks for a rise.
    int changes = 0;

protected:
    // The base class still gets every event, counted or not, so QWidget's own reaction to a change
    // is kept.
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++changes;
        QWidget::changeEvent(event);
    }
};

// Serves as lookup key and as expected result, because Qt returns the source text when no
// installed translator knows it. It holds UTF-8 bytes, hence fromUtf8 wherever it is compared.
const char *const clockText = "Data/hora do servidor é muito diferente do computador local.";

// The lookup runs through the translators installed at the moment of the call, so the result shows
// which language is in force right now.
QString translated()
{
    return QCoreApplication::translate("WindowOpener", clockText);
}

} // namespace

// A slot ending in _data supplies rows to the test of the same name, which runs once per row. The
// tests share one process, so those that change the clock, the translators or the environment also
// put them back.
class TestHostParts : public QObject
{
    Q_OBJECT

private slots:
    void clocksAgree_data();
    void clocksAgree();
    void localClock_isReplaceable();
    void languageDispatcher_data();
    void languageDispatcher();
    void languageDispatcher_tellsOpenWindows();
    void gridLocalizer_missingFileChangesNothing();
    void gridLocalizer_usesSecondLanguage_data();
    void gridLocalizer_usesSecondLanguage();
    void gridLocalizer_singleLanguageIsClamped();
    void gridStyles_defaultAndBanded();
    void rolePassword_fromEnvironmentOrFile();
    void defaultParams_listAndCompany();
};

void TestHostParts::clocksAgree_data()
{
    QTest::addColumn<qint64>("localMinusServerMs");
    QTest::addColumn<bool>("agree");
    // 3 h is 10,800,000 ms, or 0.125 day. The limit itself still agrees, and one millisecond more
    // on either side does not.
    const qint64 tolerance = 3LL * 60 * 60 * 1000;
    QTest::newRow("same") << qint64(0) << true;
    QTest::newRow("exactly +0.125 day") << tolerance << true;
    QTest::newRow("exactly -0.125 day") << -tolerance << true;
    QTest::newRow("one ms beyond, local ahead") << tolerance + 1 << false;
    QTest::newRow("one ms beyond, local behind") << -tolerance - 1 << false;
    // The cast gives the value the column's type, which QTest requires to match exactly.
    QTest::newRow("a day off") << qint64(24) * 3600 * 1000 << false;
}

void TestHostParts::clocksAgree()
{
    QFETCH(qint64, localMinusServerMs);
    QFETCH(bool, agree);
    // The offset is added to the local side, so a positive one means the local clock is ahead:
    // +0.125 day compares 10:00 with 13:00. A day off has the same time of day, so the date must
    // count too.
    const QDateTime server(QDate(2026, 12, 15), QTime(10, 0));
    QCOMPARE(ServerClockCheck::clocksAgree(server, server.addMSecs(localMinusServerMs)), agree);
}

void TestHostParts::localClock_isReplaceable()
{
    const QDateTime fixed(QDate(2020, 1, 2), QTime(3, 4, 5));
    // The replacement outlives this call and applies to later localNow calls, until an empty
    // function brings the system clock back.
    ServerClockCheck::setLocalClock([fixed] { return fixed; });
    QCOMPARE(ServerClockCheck::localNow(), fixed);
    ServerClockCheck::setLocalClock({});
    // The two clock readings happen at different moments, so a few seconds of difference are
    // allowed.
    QVERIFY(qAbs(ServerClockCheck::localNow().secsTo(QDateTime::currentDateTime())) < 5);
}

void TestHostParts::languageDispatcher_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("active");
    QTest::addColumn<QString>("text");
    QTest::newRow("Portuguese") << 1 << 1 << QString::fromUtf8(clockText);
    QTest::newRow("Spanish") << 2 << 2
                             << QStringLiteral("La fecha/hora del servidor es muy diferente de "
                                               "la del ordenador local.");
    QTest::newRow("English") << 3 << 3
                             << QStringLiteral("The server date/time is very different from the "
                                               "local computer.");
    // Numbers outside 1 to 3 select Portuguese: both 7 and 0 end as active language 1 with the
    // source text.
    QTest::newRow("out of range") << 7 << 1 << QString::fromUtf8(clockText);
    QTest::newRow("zero") << 0 << 1 << QString::fromUtf8(clockText);
}

void TestHostParts::languageDispatcher()
{
    QFETCH(int, language);
    QFETCH(int, active);
    QFETCH(QString, text);
    LanguageDispatcher dispatcher;
    // Starting from English makes the Portuguese and out-of-range rows prove a real switch:
    // English text left installed would fail the text comparison.
    dispatcher.setActiveLanguage(3);
    dispatcher.setActiveLanguage(language);
    QCOMPARE(dispatcher.activeLanguage(), active);
    QCOMPARE(translated(), text);
}

void TestHostParts::languageDispatcher_tellsOpenWindows()
{
    // Declared outside the inner block so that the window is open before the dispatcher exists and
    // outlives it.
    LanguageWatcher window;
    window.show();
    {
        LanguageDispatcher dispatcher;
        dispatcher.setActiveLanguage(LanguageDispatcher::English);
        // Qt may deliver the event through the event loop, which QTRY_VERIFY keeps running while
        // it waits.
        QTRY_VERIFY(window.changes > 0);
        const int before = window.changes;
        dispatcher.setActiveLanguage(LanguageDispatcher::Portuguese);
        QTRY_VERIFY(window.changes > before);
        // Leaves a language whose text differs from the source, so a translator that survived the
        // dispatcher would show up in the comparison after the block.
        dispatcher.setActiveLanguage(LanguageDispatcher::Spanish);
    }
    // The dispatcher took its translator with it.
    QCOMPARE(translated(), QString::fromUtf8(clockText));
}

void TestHostParts::gridLocalizer_missingFileChangesNothing()
{
    QTemporaryDir dir;
    GridLocalizer localizer;
    // The temporary folder is empty, so load has no file to read and must report false. Lookups
    // then return the default handed in.
    QVERIFY(!localizer.load(dir.filePath(GridLocalizer::fileName())));
    QVERIFY(!localizer.isActive());
    QCOMPARE(localizer.text("cxSGridNoDataInfoText", "<No data to display>"),
             QStringLiteral("<No data to display>"));
}

void TestHostParts::gridLocalizer_usesSecondLanguage_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");

    // The sections share one key with different texts, so the text found reveals which section was
    // picked.
    const QByteArray en = "[1033]\ncxSGridNoDataInfoText=<No data to display>\n";
    const QByteArray pt = "[1046]\ncxSGridNoDataInfoText=<Sem dados para exibir>\n";
    const QByteArray es = "[3082]\ncxSGridNoDataInfoText=<Sin datos>\n";
    QTest::newRow("file order is sorted order") << en + pt + es << "1046"
                                                << "<Sem dados para exibir>";
    // Sorted, 1046 would come second; the file's own order decides.
    QTest::newRow("second in the file, first when sorted") << pt + en + es << "1033"
                                                           << "<No data to display>";
    QTest::newRow("second in the file, last when sorted") << pt + es + en << "3082"
                                                          << "<Sin datos>";
    // Sorting would put English first and Portugues second. Expecting English shows that file
    // order holds for names as well as numbers.
    QTest::newRow("named sections") << QByteArray("[Portugues]\ncxSGridNoDataInfoText=pt\n"
                                                  "[English]\ncxSGridNoDataInfoText=en\n")
                                    << "English" << "en";
    // The order is 1046, 3082, then 1046 again, which adds no new position, so 3082 stays second.
    // The extra caption key belongs to 1046 and must not be found through 3082.
    QTest::newRow("repeated section counts where it first appears")
        << pt + es + pt + "cxSGridGroupByBoxCaption=x\n" << "3082" << "<Sin datos>";
}

void TestHostParts::gridLocalizer_usesSecondLanguage()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, language);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(GridLocalizer::fileName());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    // Closing flushes the buffered text to disk before load reads the path.
    file.close();
    GridLocalizer localizer;
    QVERIFY(localizer.load(path));
    QVERIFY(localizer.isActive());
    QCOMPARE(localizer.languageName(), language);
    // The default "x" matches no expected text, so a failed lookup cannot pass as a hit.
    QCOMPARE(localizer.text("cxSGridNoDataInfoText", "x"), text);
    QCOMPARE(localizer.text("cxSGridGroupByBoxCaption", "fallback"), QStringLiteral("fallback"));
}

// With one section there is no second language to take, so the choice falls back to the one
// present.
void TestHostParts::gridLocalizer_singleLanguageIsClamped()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(GridLocalizer::fileName());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[1046]\ncxSGridNoDataInfoText=<Sem dados>\n");
    file.close();
    GridLocalizer localizer;
    QVERIFY(localizer.load(path));
    QCOMPARE(localizer.text("cxSGridNoDataInfoText", "x"), QStringLiteral("<Sem dados>"));
}

void TestHostParts::gridStyles_defaultAndBanded()
{
    GridStyleRepository repository;
    QCOMPARE(repository.styleSheets().size(), 2);
    // Both names must carry identical looks and the same caption; only the name tells them apart.
    for (const QString &name : {QStringLiteral("Default"), QStringLiteral("Default2")}) {
        const GridStyleSheet &sheet = repository.styleSheet(name);
        QCOMPARE(sheet.name, name);
        QCOMPARE(sheet.caption, QStringLiteral("Windows Standard"));
        QCOMPARE(sheet.contentAlternate, QColor(241, 240, 237));
        QCOMPARE(sheet.selection, QColor(10, 36, 106));
        QCOMPARE(sheet.selectionText, QColor(Qt::white));
    }
    QTableView view;
    repository.styleSheet("Default").applyTo(&view);
    QVERIFY(view.alternatingRowColors());
    QCOMPARE(view.font().family(), QStringLiteral("Verdana"));
    // The colour group is named because a palette can hold different colours for active and
    // inactive windows.
    QCOMPARE(view.palette().color(QPalette::Active, QPalette::AlternateBase),
             QColor(241, 240, 237));
    QCOMPARE(view.palette().color(QPalette::Active, QPalette::Highlight), QColor(10, 36, 106));
    // The selection colour in hexadecimal: 10, 36, 106 is 0a, 24, 6a. The search is
    // case-sensitive, so the digits must be lower case.
    QVERIFY(repository.styleSheet("Default").qtStyleSheet().contains("#0a246a"));
}

void TestHostParts::rolePassword_fromEnvironmentOrFile()
{
    qputenv("TORVA_ROLE_PASSWORD", "ENV0PASSWORD");
    QCOMPARE(RolePassword::value(), QStringLiteral("ENV0PASSWORD"));
    // With the variable gone, the value has to come from the file. The calls in this test give
    // different results in one process, so value must look at its sources afresh.
    qunsetenv("TORVA_ROLE_PASSWORD");
    QFile file(RolePassword::settingsFilePath());
    QVERIFY(!file.exists()); // nothing of ours may linger beside the test binary
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[database]\nrole_password=FILE0PASSWORD\n");
    file.close();
    const QString fromFile = RolePassword::value();
    // Removed before the comparison, because a failing QCOMPARE leaves the function at once and
    // the file would stay behind.
    file.remove();
    QCOMPARE(fromFile, QStringLiteral("FILE0PASSWORD"));
    QVERIFY(RolePassword::value().isEmpty());
}

void TestHostParts::defaultParams_listAndCompany()
{
    const QStringList params = TDataModule_Library::defaultParams();
    QCOMPARE(params.size(), 18);
    QVERIFY(params.contains("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"));
    // contains compares whole entries, so this one must have nothing after the equals sign.
    QVERIFY(params.contains("SCHEMA CACHE DIR="));
    QCOMPARE(params.last(), QStringLiteral("DEFAULT COMPANY=1"));
}

QTEST_MAIN(TestHostParts)
#include "tst_hostparts.moc"
