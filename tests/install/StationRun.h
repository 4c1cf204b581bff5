#pragma once

// A torva-station process on the demo plant's serial line (905), its code reader and scale
// played by the simulators on pseudo-terminals, its labels to a port file. Boxes go one at a
// time: the next pre-label is sent once the station waits for a box again.

#include "ReaderSimulator.h"
#include "ScaleSimulator.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class StationRun
{
public:
    // The simulators on pseudo-terminals and the port map; false when they cannot start.
    bool prepare();
    // Starts `binary` (a build's or an installed torva-station) on the database URL.
    void start(const QString &binary, const QString &databaseUrl, const QStringList &extra = {});
    QProcess &process() { return *m_process; }
    // Everything the station printed so far (monitor lines, then its error output).
    QString output();
    // Waits until the station waits for a box (a reading sent while it still handles the one
    // before would wait its turn, and the boxes' rows would no longer come one per send).
    bool waitReady(int ms = 20000);
    // Sends the pre-label's reading once the station is ready and waits until rows() grows.
    bool box(qint64 preLabel, const std::function<int()> &rows, int ms = 10000);
    // As the service does: a station that ends other than with 0 or 1 (a refused start) is
    // started again, a moment later, while waitReady() waits.
    void restartOnFailure(bool on) { m_restartOnFailure = on; }
    int restarts() const { return m_restarts; }
    // SIGTERM, as "Parar": true when it ended with 0.
    bool stop();
    void end();

    QString folder() const { return m_folder.path(); }

    // The database URL of a test database's parameter list (sqlite:PATH or the server's URL
    // with that database), optionally for another login.
    static QString urlOf(const QStringList &params, const QString &login = {});
    // Waits up to ms for ready(), keeping the event loop turning.
    static bool waitFor(int ms, const std::function<bool()> &ready);

private:
    QTemporaryDir m_folder;
    ReaderSimulator m_reader;
    ScaleSimulator m_scale;
    QString m_portsIni;
    std::unique_ptr<QProcess> m_process;
    QString m_binary;
    QStringList m_arguments;
    bool m_restartOnFailure = false;
    int m_restarts = 0;
    qint64 m_endedAtMs = -1;
    QByteArray m_output;
    int m_readySeen = 0;
};

// What a stop at any moment must never leave: a recorded row without its lot entry, a lot
// entry without exactly one recorded row, a pre-label recorded twice. Empty when whole.
QString incompleteBoxes(const QString &databaseName = QStringLiteral("Data_Base"));
// Boxes recorded (log rows of a generated lot entry).
int recordedBoxes(const QString &databaseName = QStringLiteral("Data_Base"));
