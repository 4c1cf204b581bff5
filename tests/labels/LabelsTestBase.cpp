/*
 * Builds and takes down the surroundings a label test runs in, and gives it two one-shot SQL
 * helpers. setUpCase points the environment at the scratch folder before it makes the database and
 * installs the schema, and leaves m_db null on failure, which the tests check in init. openPort
 * then maps COM5 to a new pseudo-terminal for a test, and closePort drops both.
 */
#include "LabelsTestBase.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "devices/PortNameMap.h"
#include "host/serverobjects/SchemaInstaller.h"

#include <QtTest>

bool LabelsTestBase::setUpCase(const QString &label)
{
    qputenv("ClientName", kTerminal);
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    // Print files go to the user's runtime folder: one of this test's own, so two test
    // programs running at once never see each other's files.
    QDir(m_tmp.path()).mkdir(QStringLiteral("xdg"));
    QFile::setPermissions(m_tmp.filePath(QStringLiteral("xdg")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", m_tmp.filePath(QStringLiteral("xdg")).toLocal8Bit());
    qputenv("TORVA_ERROR_SOUND", QByteArray(m_tmp.filePath("sem-som.wav").toLocal8Bit()));
    m_db = TestDatabase::create(label);
    if (!m_db)
        return false;
    try {
        SchemaInstaller::install(m_db->database());
    } catch (const DbError &e) {
        QTest::qFail(qPrintable("schema: " + e.message()), __FILE__, __LINE__);
        m_db.reset();
        return false;
    }
    DialogService::install(&m_dialogs);
    return true;
}

void LabelsTestBase::tearDownCase()
{
    DialogService::install(nullptr);
    PortNameMap::clearOverrides();
    m_db.reset();
}

bool LabelsTestBase::openPort()
{
    m_dialogs.clear();
    m_pty = std::make_unique<PortaPty>();
    if (!m_pty->ok())
        return false;
    // The override holds the slave's path, which exists only while m_pty lives, so the two are
    // renewed together.
    PortNameMap::setOverride("COM5", m_pty->caminho());
    return true;
}

void LabelsTestBase::closePort()
{
    m_pty.reset();
    PortNameMap::clearOverrides();
}

void Exec(const QString &sql, const QVariantMap &params)
{
    Query q;
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execSQL();
}

QVariant Valor(const QString &sql, const QVariantMap &params)
{
    Query q;
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    // No rows gives an invalid QVariant, which toInt() reads as 0 and toString() as empty text.
    return q.isEmpty() ? QVariant() : q.field(0).value();
}
