/*
 * Runs the station program as a child process between a simulated reader and scale, and judges the
 * result from its output and the database. prepare must come first, since it writes the ports file
 * that start hands over through the environment. waitReady then counts a marker in the collected
 * output, and box uses it before sending a reading and waiting for a new row. stop tests a clean
 * exit, while end clears away whatever still runs. The functions at the bottom query the database
 * for recorded and inconsistent boxes.
 */
#include "StationRun.h"

#include "db/Query.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUrl>
#include <csignal>

namespace {

// Without a row the result is an invalid QVariant, which the callers' toInt turns into 0.
QVariant firstValue(const QString &sql, const QString &databaseName)
{
    Query q(databaseName);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

// Pads the weight with leading zeros to nine characters: 12.345 becomes 00012.345, between the
// fixed plus sign and kg. Longer numbers are not cut.
QByteArray scaleFrame(double kg)
{
    return QByteArray("\x02ST,GS,+") + QByteArray::number(kg, 'f', 3).rightJustified(9, '0')
           + QByteArray("kg\x03");
}

} // namespace

bool StationRun::prepare()
{
    const QString readerTty = m_reader.startSerial();
    const QString scaleTty = m_scale.startSerial();
    if (readerTty.isEmpty() || scaleTty.isEmpty())
        return false;
    m_reader.setFraming("", "\r\n");
    ScaleScript script;
    script.readings.append({ScaleReading::Kind::Raw, 0, true, scaleFrame(12.345)});
    m_scale.setScript(script);
    m_scale.start(40);
    m_portsIni = m_folder.filePath(QStringLiteral("ports.ini"));
    QFile ini(m_portsIni);
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    // One arg call fills all three places, so a percent sign inside a path is not taken for a
    // placeholder.
    ini.write(QStringLiteral("[ports]\nCOM6=%1\nCOM5=%2\nLPT1=%3\n")
                  .arg(readerTty, scaleTty, m_folder.filePath(QStringLiteral("LPT1.prn")))
                  .toUtf8());
    return true;
}

void StationRun::start(const QString &binary, const QString &databaseUrl,
                       const QStringList &extra)
{
    m_process = std::make_unique<QProcess>();
    m_output.clear();
    // Cleared together with the output, because waitReady compares this number with the markers
    // found in that text.
    m_readySeen = 0;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVA_PORTS_INI"), m_portsIni);
    env.insert(QStringLiteral("TMPDIR"), m_folder.path());
    env.insert(QStringLiteral("TORVA_ERROR_SOUND"), m_folder.filePath(QStringLiteral("none.wav")));
    env.insert(QStringLiteral("TORVA_TAGSERVERS"), m_folder.filePath(QStringLiteral("none.conf")));
    m_process->setProcessEnvironment(env);
    // Kept so that waitReady can launch the same command again after a failure.
    m_binary = binary;
    m_arguments = QStringList{QStringLiteral("--db"), databaseUrl, QStringLiteral("--line"),
                              QStringLiteral("905"), QStringLiteral("--station"),
                              QStringLiteral("DEMO")}
                  + extra;
    m_process->start(m_binary, m_arguments);
}

// Reading empties the process's buffers, so the text is gathered in m_output. Standard output is
// appended before standard error, whatever order they were written in.
QString StationRun::output()
{
    if (m_process) {
        m_output += m_process->readAllStandardOutput();
        m_output += m_process->readAllStandardError();
    }
    return QString::fromUtf8(m_output);
}

// Each success uses up the markers seen so far. If two arrive together the count goes from 0 to 2,
// and the next call waits for a third.
bool StationRun::waitReady(int ms)
{
    return waitFor(ms, [this] {
        if (!m_process)
            return false;
        if (m_process->state() == QProcess::NotRunning) {
            // Exit codes 0 and 1 count as a regular end and bring no restart; a crash or another
            // code does.
            const bool failed = m_process->exitStatus() != QProcess::NormalExit
                                || (m_process->exitCode() != 0 && m_process->exitCode() != 1);
            if (!m_restartOnFailure || !failed)
                return false;
            // The unit's RestartSec, shortened.
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            // A negative value means no end has been noted yet. The pause runs from the poll that
            // first notices the end: noted at 1000 ms, the restart comes at 1500 ms or later.
            if (m_endedAtMs < 0)
                m_endedAtMs = now;
            if (now - m_endedAtMs < 500)
                return false;
            // Collects the last words of the ended run. The text is not cleared, so m_readySeen
            // stays valid and only a marker from the new run counts.
            output();
            m_endedAtMs = -1;
            ++m_restarts;
            m_process->start(m_binary, m_arguments);
            return false;
        }
        output();
        const int seen = int(m_output.count("Inicio GetValue"));
        if (seen <= m_readySeen)
            return false;
        m_readySeen = seen;
        return true;
    });
}

bool StationRun::box(qint64 preLabel, const std::function<int()> &rows, int ms)
{
    if (!waitReady())
        return false;
    // Counted before the reading goes out; otherwise a quickly written row would already be
    // included and the wait would time out.
    const int before = rows();
    // The number is padded to ten digits: 42 gives 0000000120000000042R1005%.
    m_reader.sendReading(
        QStringLiteral("000000012%1R1005%").arg(preLabel, 10, 10, QLatin1Char('0')));
    return waitFor(ms, [&] { return rows() > before; });
}

bool StationRun::stop()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return false;
    ::kill(pid_t(m_process->processId()), SIGTERM);
    const bool ended = m_process->waitForFinished(20000);
    output();
    // A process that dies from the signal instead of handling it has no normal exit and so yields
    // false.
    return ended && m_process->exitStatus() == QProcess::NormalExit
           && m_process->exitCode() == 0;
}

void StationRun::end()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    // The simulators stop after the process, which may hold their ports open until then.
    m_scale.stop();
    m_reader.stop();
}

QString StationRun::urlOf(const QStringList &params, const QString &login)
{
    QString database;
    bool sqlite = true;
    for (const QString &p : params) {
        // The prefix is nine characters long, so mid(9) leaves the bare name or path. SQLite is
        // assumed unless the exact PostgreSQL entry appears.
        if (p.startsWith(QLatin1String("DATABASE=")))
            database = p.mid(9);
        if (p == QLatin1String("BACKEND=postgres"))
            sqlite = false;
    }
    if (sqlite)
        return QStringLiteral("sqlite:") + database;
    // Server address and options come from the environment; the database, and the user if a login
    // is given, are replaced and the password is dropped.
    QUrl url(qEnvironmentVariable("TORVA_TEST_PG"));
    url.setPath(QLatin1Char('/') + database);
    url.setPassword({});
    if (!login.isEmpty())
        url.setUserName(login);
    return url.toString();
}

bool StationRun::waitFor(int ms, const std::function<bool()> &ready)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        // Keeps this thread's event loop turning, which QProcess needs to notice output and the
        // end of the child.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (ready())
            return true;
        QThread::msleep(5);
    }
    // One last check after the deadline, so a condition met during the final sleep still counts,
    // and a wait of 0 ms tests once.
    return ready();
}

QString incompleteBoxes(const QString &databaseName)
{
    struct Check
    {
        const char *fault;
        const char *sql;
    };
    // Each query counts violations, so 0 is the good result. The second catches lot entries with
    // no recorded row as well as those with several; the third counts a pre-label once however
    // often it repeats.
    static const Check checks[] = {
        {"recorded rows without lot entry",
         "select count(*) from torva_pcp.producao_automatica pa"
         " where pa.mensagem_erro = 'Gerado Lote Entrada' and not exists"
         " (select 1 from torva_pcp.lote_entrada le"
         "   where le.id_lote_entrada = pa.id_lote_entrada)"},
        {"lot entries without exactly one recorded row",
         "select count(*) from torva_pcp.lote_entrada le"
         " where le.nome_terminal = 'DEMO' and 1 <> (select count(*)"
         "  from torva_pcp.producao_automatica pa"
         "  where pa.id_lote_entrada = le.id_lote_entrada"
         "    and pa.mensagem_erro = 'Gerado Lote Entrada')"},
        {"pre-labels recorded twice",
         "select count(*) from (select id_pre_etiqueta from torva_pcp.producao_automatica"
         " where mensagem_erro = 'Gerado Lote Entrada'"
         " group by id_pre_etiqueta having count(*) > 1) d"},
    };
    // A count of 2 from the last query reads "2 pre-labels recorded twice"; an empty result means
    // no query found anything.
    QStringList faults;
    for (const Check &c : checks)
        if (const int n = firstValue(QString::fromUtf8(c.sql), databaseName).toInt())
            faults << QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(c.fault));
    return faults.join(QStringLiteral("; "));
}

// Filters on the same message text as incompleteBoxes, so both speak of the same rows; change them
// together.
int recordedBoxes(const QString &databaseName)
{
    return firstValue(QStringLiteral("select count(*) from torva_pcp.producao_automatica"
                                     " where mensagem_erro = 'Gerado Lote Entrada'"),
                      databaseName)
        .toInt();
}
