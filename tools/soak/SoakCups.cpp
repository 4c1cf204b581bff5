/*
 * Runs the soak's print spooler through a script and the CUPS command-line tools. start() runs the
 * script, reads the server and the output folder from what it prints, and puts the server in this
 * process's environment, where child processes started later inherit it; it therefore has to
 * succeed before the queue commands or the stations run. stop(), also called on destruction, runs
 * the script again with the same state file.
 */
#include "SoakCups.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

const QString SoakCups::Queue = QStringLiteral("GENERIC_TEXTO");

SoakCups::~SoakCups()
{
    stop();
}

bool SoakCups::start(const QString &script, const QString &stateFile, QString *error)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVA_CUPS_STATE"), stateFile);
    p.setProcessEnvironment(env);
    p.start(script, {QStringLiteral("start")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("the print spooler did not start: ")
                 + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return false;
    }
    // Set before the output is parsed, because stop() does nothing while m_script is empty and the
    // branch for unusable output relies on stop() to end the daemon.
    m_script = script;
    m_stateFile = stateFile;
    // The script prints "export NAME='value'" lines.
    static const QRegularExpression line(QStringLiteral("^export (\\w+)='([^']*)'$"),
                                         QRegularExpression::MultilineOption);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    for (auto it = line.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1) == QLatin1String("CUPS_SERVER"))
            m_server = m.captured(2);
        else if (m.captured(1) == QLatin1String("TORVA_CUPS_OUT"))
            m_outDir = m.captured(2);
    }
    if (m_server.isEmpty() || m_outDir.isEmpty()) {
        *error = QStringLiteral("the print spooler script said nothing usable: ") + out;
        stop();
        return false;
    }
    // The stations started from here, and the queue commands, talk to this daemon only.
    qputenv("CUPS_SERVER", m_server.toLocal8Bit());
    return true;
}

void SoakCups::stop()
{
    if (m_script.isEmpty())
        return;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVA_CUPS_STATE"), m_stateFile);
    p.setProcessEnvironment(env);
    p.start(m_script, {QStringLiteral("stop")});
    p.waitForFinished(30000);
    m_script.clear();
}

QString SoakCups::outputFile() const
{
    return m_outDir + QStringLiteral("/generic.prn");
}

// True only when the program is found, ends within 30 seconds and exits normally with 0; a missing
// program, a timeout and a crash all give false.
bool SoakCups::run(const QString &program, const QStringList &arguments)
{
    // The queue commands live in sbin, which a user's PATH may leave out.
    QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"),
                                                        QStringLiteral("/sbin")});
    if (path.isEmpty())
        return false;
    QProcess p;
    p.start(path, arguments);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool SoakCups::setStopped(bool stopped)
{
    return run(stopped ? QStringLiteral("cupsdisable") : QStringLiteral("cupsenable"), {Queue});
}

// A refusing queue turns new jobs away at submission but still prints those it holds, whereas a
// stopped one takes jobs and keeps them waiting.
bool SoakCups::setRefusing(bool refusing)
{
    return run(refusing ? QStringLiteral("cupsreject") : QStringLiteral("cupsaccept"), {Queue});
}

bool SoakCups::waitUntilPrinted(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QProcess p;
        p.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), Queue});
        // lpstat prints a line per unfinished job, so empty output means done only together with
        // exit code 0; a failed call counts as not done and is repeated until the deadline.
        if (p.waitForFinished(30000) && p.exitCode() == 0 && p.readAllStandardOutput().trimmed().isEmpty())
            return true;
        QThread::msleep(200);
    }
    return false;
}
