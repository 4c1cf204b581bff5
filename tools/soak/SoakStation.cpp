/*
 * Runs one station process against a simulated reader and scale and feeds it boxes from a queue.
 * start() makes the terminals and the ports file and launches the process; its first waiting line
 * lets nextBox() take a box, and sendBox() sets the scale and sends the code. Output goes through
 * onOutput() to onLine(), which follows the cycle until the next waiting line, where cycleEnded()
 * completes the box or puts it back. m_current, the box in hand or -1, ties these steps together:
 * the timeout and the end of the process use it to return an unanswered box. Everything is driven
 * by signals and timers of the event loop.
 */
#include "SoakStation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTextStream>

#include <csignal>
#include <utility>

namespace {

// Texts searched for in the monitor lines: the first ends a cycle, the second opens one, the third
// marks its box as recorded. They must match the station's output; without the first, m_ready
// stays false and no box is sent.
const QString kWaiting = QStringLiteral("Inicio GetValue");
const QString kValid = QStringLiteral("Valor Retorno GetValue(PLC) valido");
const QString kRecorded = QStringLiteral("Gerado Numero Caixa:");
// Counts sendings, the first included.
constexpr int MaxAttempts = 6;

// A code of 0 gives an empty string, so the frame simply has no character there.
QString character(int code)
{
    return code > 0 ? QString(QChar(code)) : QString();
}

// Monitor lines start "dd/MM/yyyy hh:mm:ss:zzz: ".
QDateTime stampOf(const QString &line)
{
    // The stamp without its closing colon is 23 characters long. A line that does not parse gives
    // an invalid time, which cycleEnded() leaves out of the timings.
    return QDateTime::fromString(line.left(23), QStringLiteral("dd/MM/yyyy hh:mm:ss:zzz"));
}

} // namespace

SoakStation::SoakStation(const SoakStationSetup &setup, QList<SoakBox> boxes, QObject *parent)
    : QObject(parent), m_setup(setup), m_boxes(std::move(boxes))
{
    // The queue holds indexes, not boxes, so the attempts and printer state kept in m_boxes
    // survive a resend.
    for (int i = 0; i < m_boxes.size(); ++i)
        m_queue.append(i);
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, &SoakStation::boxTimedOut);
}

SoakStation::~SoakStation()
{
    // The process is ended, with up to 3 s to go, before the simulators it talks to are stopped.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(3000);
    }
    m_scale.stop();
    m_reader.stop();
}

QString SoakStation::printerFile() const
{
    return QDir(m_setup.folder).absoluteFilePath(QStringLiteral("printer.prn"));
}

// The order matters: the terminal names must exist before the ports file is written, and that file
// before launch() passes its path on. On failure it returns false with *error set, so error must
// not be null.
bool SoakStation::start(QString *error)
{
    QDir().mkpath(m_setup.folder);
    const QString readerTty = m_reader.startSerial();
    const QString scaleTty = m_scale.startSerial();
    if (readerTty.isEmpty() || scaleTty.isEmpty()) {
        *error = QStringLiteral("could not make the pseudo-terminals of the simulators");
        return false;
    }
    m_reader.setFraming(m_setup.devices.readerStart, m_setup.devices.readerStop);
    // Labels left by an earlier soak in this folder would otherwise be read as this one's.
    QFile::remove(printerFile());
    m_readerTty = readerTty;
    if (!writePortsIni(readerTty, scaleTty, error))
        return false;
    // The script is set before the frames start, so the scale begins empty.
    emptyScale();
    m_scale.start(m_setup.frameMs);
    launch();
    return true;
}

// Rewrites the whole file, so both terminal names are needed even when just the scale's has
// changed; m_readerTty is kept for that. The stream is destroyed before the file object, which
// flushes the text before the file closes.
bool SoakStation::writePortsIni(const QString &readerTty, const QString &scaleTty, QString *error)
{
    // Each station process maps the plant's port names onto its own devices.
    m_iniFile = QDir(m_setup.folder).absoluteFilePath(QStringLiteral("ports.ini"));
    QFile ini(m_iniFile);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("cannot write ") + m_iniFile;
        return false;
    }
    QTextStream out(&ini);
    out << "[ports]\n"
        << m_setup.devices.readerPort << '=' << readerTty << '\n'
        << m_setup.devices.scalePort << '=' << scaleTty << '\n'
        << m_setup.devices.printerPort << '=' << printerFile() << '\n';
    return true;
}

void SoakStation::replugScale()
{
    // A scale plugged in again comes up on a new terminal; the operator restarts the
    // station, which opens it.
    const QString scaleTty = m_scale.startSerial();
    QString error;
    if (scaleTty.isEmpty() || !writePortsIni(m_readerTty, scaleTty, &error)) {
        QTextStream(stderr) << "soak: station " << m_setup.number
                            << ": the scale could not be plugged in again " << error << '\n';
        return;
    }
    ++replugs;
    emptyScale();
    // When called from onFinished() there is no process to stop, and the next launch reads the new
    // file. Otherwise the flag is set before the signal, so that a clean exit is not counted as an
    // unplanned restart.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_restartPlanned = true;
        ::kill(pid_t(m_process->processId()), SIGTERM);
    }
}

void SoakStation::launch()
{
    // Replaces the QProcess of the run before. onFinished() gets here through a timer, so the old
    // object is not deleted inside its own signal.
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVA_PORTS_INI"), m_iniFile);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process->setProcessEnvironment(env);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->setStandardErrorFile(QDir(m_setup.folder).absoluteFilePath(QStringLiteral("stderr.log")),
                                    QIODevice::Append);
    connect(m_process.get(), &QProcess::readyReadStandardOutput, this, &SoakStation::onOutput);
    connect(m_process.get(), &QProcess::finished, this, &SoakStation::onFinished);
    // Nothing of the last run may leak into this one: a half line left over would be joined to the
    // new output, and a box sent before the first waiting line could be missed.
    m_ready = false;
    m_cycleOpen = false;
    m_pending.clear();
    m_running = true;
    // Opened at the first launch and kept open, so the lines of later runs follow in the same file
    // instead of truncating it.
    if (!m_monitorLog) {
        m_monitorLog = std::make_unique<QFile>(
            QDir(m_setup.folder).absoluteFilePath(QStringLiteral("monitor.log")));
        m_monitorLog->open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    m_monitorLog->write("--- station started\n");
    m_process->start(m_setup.stationBinary,
                     {QStringLiteral("--db"), m_setup.databaseUrl, QStringLiteral("--line"),
                      QString::number(m_setup.line), QStringLiteral("--station"),
                      m_setup.stationName});
}

void SoakStation::stop()
{
    // Set before the signal: nextBox() then sends nothing more and onFinished() does not launch
    // again.
    m_stopping = true;
    if (m_process && m_process->state() != QProcess::NotRunning)
        ::kill(pid_t(m_process->processId()), SIGTERM);
}

void SoakStation::kill()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    // m_stopping is left alone, so onFinished() puts the box in hand back and starts the station
    // again.
    ++kills;
    m_process->kill();
}

void SoakStation::setPrinterDown(bool down)
{
    // A folder where the port file was: no process, root or not, can open it for writing.
    const QString file = printerFile();
    const QString aside = file + QStringLiteral(".aside");
    // The labels printed so far are kept aside. Checking the flag makes a repeated call do
    // nothing; a second one would otherwise take the folder for the port file.
    if (down && !m_printerDown) {
        QFile::rename(file, aside);
        QDir().mkpath(file);
    } else if (!down && m_printerDown) {
        // The folder has to go first, since QFile::rename() does not replace an existing name.
        QDir(file).removeRecursively();
        QFile::rename(aside, file);
    }
    m_printerDown = down;
}

// Output arrives in arbitrary pieces: from "ab\ncd" the line "ab" is handled and "cd" waits in
// m_pending. Decoding whole lines also keeps a multi-byte character from being cut in two.
void SoakStation::onOutput()
{
    m_pending += m_process->readAllStandardOutput();
    int end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_pending.left(end));
        m_pending.remove(0, end + 1);
        if (m_monitorLog)
            m_monitorLog->write(line.toUtf8() + '\n');
        onLine(line);
    }
}

void SoakStation::onLine(const QString &line)
{
    // A waiting line closes the open cycle, if there is one. The first after a launch also starts
    // the feeding; from then on cycleEnded() schedules the next box.
    if (line.contains(kWaiting)) {
        if (m_cycleOpen)
            cycleEnded(stampOf(line));
        m_cycleOpen = false;
        if (!m_ready) {
            m_ready = true;
            if (m_current < 0)
                QTimer::singleShot(0, this, &SoakStation::nextBox);
        }
        return;
    }
    // Does not return, so a box key on this same line still counts as a match below.
    if (line.contains(kValid)) {
        m_cycleOpen = true;
        m_cycleMatched = false;
        m_cycleRecorded = false;
        m_cycleErrors.clear();
        m_cycleStart = stampOf(line);
    }
    if (!m_cycleOpen)
        return;
    if (m_current >= 0 && line.contains(m_boxes.at(m_current).key()))
        m_cycleMatched = true;
    if (line.contains(kRecorded))
        m_cycleRecorded = true;
    // The stamp with its colon and space takes 25 characters; the error text follows.
    if (line.contains(QLatin1String("ERROR_")))
        m_cycleErrors << line.mid(25);
}

void SoakStation::cycleEnded(const QDateTime &at)
{
    if (m_current < 0 || !m_cycleMatched)
        return; // a cycle of a repeated reading: the box it belongs to is already answered
    // Reached only for the box in hand, so a late cycle of an earlier code cannot stop its
    // timeout.
    m_timeout.stop();
    // From the valid reading to the next waiting line by the station's own stamps: 10:00:00:100 to
    // 10:00:00:450 is 350 ms.
    if (m_cycleStart.isValid() && at.isValid())
        cycleMs.append(double(m_cycleStart.msecsTo(at)));
    SoakBox &box = m_boxes[m_current];
    const bool failed = m_cycleErrors.filter(QStringLiteral("ERROR_9999")).size() > 0;
    // A good box the scale gave no weight for in its window (a starved machine) is weighed
    // again, as the operator would; the refusal row stays and is counted.
    const bool noWeight = box.expectRecorded() && !m_cycleRecorded
                          && m_cycleErrors.filter(QStringLiteral("ERROR_0002")).size() > 0;
    if (noWeight)
        ++reweighed;
    // Takes the box off the scale, so its weight is not there for the next one. The two cases
    // below undo what sendBox() did to the scale.
    emptyScale();
    if (box.kind == SoakBox::Kind::ScaleSilent)
        m_scale.start(m_setup.frameMs);
    if (box.kind == SoakBox::Kind::ScaleUnplugged)
        replugScale();
    // A box already recorded is not sent again even if its cycle had errors; that would record it
    // twice.
    if ((failed || noWeight) && !m_cycleRecorded) {
        requeueCurrent();
    } else {
        // The state is brought up to date before the signal, because its receiver reads
        // completed().
        const int index = m_current;
        m_current = -1;
        ++m_completed;
        emit boxCompleted(m_setup.number, index);
    }
    // A timer rather than a call, so the lines still in m_pending are read before another box is
    // sent.
    QTimer::singleShot(20, this, &SoakStation::nextBox);
}

// Puts the box at the front, ahead of those not yet sent. After its fifth sending it goes back
// once more; after the sixth it counts as completed, so that one hopeless box cannot keep the soak
// from ending.
void SoakStation::requeueCurrent()
{
    if (m_current < 0)
        return;
    SoakBox &box = m_boxes[m_current];
    if (box.attempts < MaxAttempts) {
        ++resent;
        m_queue.prepend(m_current);
    } else {
        ++m_completed;
        emit boxCompleted(m_setup.number, m_current);
    }
    m_current = -1;
}

void SoakStation::nextBox()
{
    // Both onLine() and cycleEnded() schedule this call, so it may come while a box is in hand or
    // before a restarted station is ready; it then does nothing.
    if (m_current >= 0 || !m_ready || m_stopping)
        return;
    if (m_queue.isEmpty()) {
        emit allDone(m_setup.number);
        return;
    }
    m_current = m_queue.takeFirst();
    SoakBox &box = m_boxes[m_current];
    ++box.attempts;
    // Once set it stays set: a box first sent during an outage may have left its row then, even if
    // it is resent later.
    box.printerDown = box.printerDown || m_printerDown || m_labelsRefused;
    sendBox(box);
    // The weighing window plus 15 s: 300 ms gives 15300 ms before boxTimedOut().
    m_timeout.start(m_setup.weighingMs + 15000);
}

// The scale is set up first, so that the weight is already there when the code arrives.
// ScaleSilent and ScaleUnplugged leave the scale off until cycleEnded() or onFinished() brings it
// back.
void SoakStation::sendBox(const SoakBox &box)
{
    ScaleScript script;
    switch (box.kind) {
    case SoakBox::Kind::ScaleSilent:
        m_scale.stop();
        break;
    case SoakBox::Kind::ScaleUnplugged:
        m_scale.closeLine();
        break;
    case SoakBox::Kind::ScaleGarbage: {
        ScaleReading r;
        r.kind = ScaleReading::Kind::Raw;
        r.raw = QByteArrayLiteral("\x01\xfe?GS,+0#!\x7f");
        script.readings.append(r);
        m_scale.setScript(script);
        break;
    }
    default: {
        // The arguments depend on the box alone, so a resend asks for the same readings. Each is
        // then sent as raw bytes in the frame this plant's scale uses.
        const ScaleScript weights =
            ScaleScript::settling(box.gross, 3, 0.080, 1, quint32(box.index + 1));
        for (const ScaleReading &w : weights.readings) {
            ScaleReading r;
            r.kind = ScaleReading::Kind::Raw;
            r.raw = scaleFrame(w.weight, w.stable);
            script.readings.append(r);
        }
        m_scale.setScript(script);
        break;
    }
    }
    switch (box.kind) {
    // The repeats may cause further cycles; cycleEnded() drops those that do not show the key of
    // the box in hand.
    case SoakBox::Kind::ReaderBurst:
        for (int i = 0; i < 3; ++i)
            m_reader.sendReading(box.reading);
        break;
    case SoakBox::Kind::ReaderFragments: {
        // The start string with the first piece, the rest with the end string, 30 ms apart.
        m_reader.setFraming(m_setup.devices.readerStart, QByteArray());
        m_reader.sendReading(box.reading.left(11));
        // Copied for the timer, which fires after this call has returned.
        const QString rest = box.reading.mid(11);
        QTimer::singleShot(30, this, [this, rest] {
            m_reader.setFraming(QByteArray(), m_setup.devices.readerStop);
            m_reader.sendReading(rest);
            // Full framing is restored for the boxes that follow.
            m_reader.setFraming(m_setup.devices.readerStart, m_setup.devices.readerStop);
        });
        break;
    }
    default: m_reader.sendReading(box.reading); break;
    }
}

// With the process alive the box is not put back here: the kill leads to onFinished(), which does
// it. Doing both would use the box's place twice.
void SoakStation::boxTimedOut()
{
    if (m_current < 0)
        return;
    ++stuck;
    QTextStream(stderr) << "soak: station " << m_setup.number << " gave no answer for box "
                        << m_current << " (" << kindName(m_boxes.at(m_current).kind)
                        << "); killing it\n";
    // A station that does not answer is killed and started again; the box goes back.
    if (m_process && m_process->state() != QProcess::NotRunning)
        m_process->kill();
    else
        requeueCurrent();
}

void SoakStation::onFinished(int code, QProcess::ExitStatus status)
{
    m_running = false;
    m_ready = false;
    exits << (status == QProcess::CrashExit ? QStringLiteral("killed/crashed")
                                            : QStringLiteral("exit %1").arg(code));
    // The run ended with a box unanswered. Its timeout is stopped and the scale made usable again
    // before the box returns to the queue.
    if (m_current >= 0) {
        m_timeout.stop();
        emptyScale();
        if (m_boxes.at(m_current).kind == SoakBox::Kind::ScaleSilent)
            m_scale.start(m_setup.frameMs);
        // A station that ended with its scale unplugged finds it plugged in when it starts.
        if (m_boxes.at(m_current).kind == SoakBox::Kind::ScaleUnplugged)
            replugScale();
        requeueCurrent();
    }
    if (m_stopping)
        return;
    // exchange() clears the flag, so it excuses a single exit, and only a normal one with code 0.
    // Exit code 2 is not counted as a restart either.
    const bool planned = std::exchange(m_restartPlanned, false) && code == 0
                         && status == QProcess::NormalExit;
    if (!planned && (code != 2 || status == QProcess::CrashExit))
        ++restarts;
    // Started again after a pause (the database may still be down: it exits 2 and is retried).
    QTimer::singleShot(1000, this, [this] {
        // stop() may have been called during the pause.
        if (!m_stopping)
            launch();
    });
}

// Example without frame characters: 12.5 stable gives "ST,GS,+00012.500kg", and -0.25 unstable
// gives "US,GS,-00000.250kg". The number is padded from its absolute value so that the zeros come
// after the sign.
QByteArray SoakStation::scaleFrame(double weight, bool stable) const
{
    const QByteArray number = QByteArray::number(qAbs(weight), 'f', 3).rightJustified(9, '0');
    return character(m_setup.devices.frameStart).toLatin1()
           + (stable ? QByteArrayLiteral("ST") : QByteArrayLiteral("US"))
           + QByteArrayLiteral(",GS,") + (weight < 0 ? '-' : '+') + number
           + QByteArrayLiteral("kg") + character(m_setup.devices.frameEnd).toLatin1();
}

// An empty scale still talks: it sends a stable zero in the same frame as the real weights.
void SoakStation::emptyScale()
{
    ScaleScript script;
    ScaleReading r;
    r.kind = ScaleReading::Kind::Raw;
    r.raw = scaleFrame(0.0, true);
    script.readings.append(r);
    m_scale.setScript(script);
}
