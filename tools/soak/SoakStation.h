#pragma once

#include "SoakPlan.h"

#include "ReaderSimulator.h"
#include "ScaleSimulator.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTimer>

#include <memory>

struct SoakDevices
{
    QString readerPort, scalePort, printerPort; // the plant's port names
    QByteArray readerStart, readerStop;
    int frameStart = 0, frameEnd = 0; // scale frame characters (0: none)
};

struct SoakStationSetup
{
    int number = 0;
    QString stationBinary;
    QString databaseUrl;
    int line = 0;
    QString stationName;
    QString folder; // ports INI, printer port file, station output
    SoakDevices devices;
    int frameMs = 20;
    int weighingMs = 300;
};

// One headless station process with its own simulated reader and scale and printer port
// file, fed its boxes one at a time. What it did is read back from its monitor lines; a box
// whose cycle was cut short (the station died, the database failed) is put back on the
// scale once the station runs again, as the operator would.
class SoakStation : public QObject
{
    Q_OBJECT
public:
    SoakStation(const SoakStationSetup &setup, QList<SoakBox> boxes, QObject *parent = nullptr);
    ~SoakStation() override;

    bool start(QString *error);
    void stop();            // SIGTERM, as the operator's stop
    void kill();            // SIGKILL; the station is started again
    void setPrinterDown(bool down);
    // The spooler refuses this station's labels while set: its boxes expect the row saying so.
    void setLabelsRefused(bool refused) { m_labelsRefused = refused; }

    bool running() const { return m_running; }
    bool done() const { return m_queue.isEmpty() && m_current < 0; }
    int completed() const { return m_completed; }
    qint64 pid() const { return m_process ? m_process->processId() : 0; }
    QString printerFile() const;

    const QList<SoakBox> &boxes() const { return m_boxes; }
    QList<double> cycleMs;      // software cycle of each handled box
    int restarts = 0;           // unplanned exits the station came back from
    int replugs = 0;            // scale plugged in again, station restarted by the operator
    int kills = 0;
    int stuck = 0;              // boxes without an answer in the time allowed
    int resent = 0;
    int reweighed = 0;          // good boxes refused for no weight, put back on the scale
    QStringList exits;          // how each run ended
    int labelsMissedByKill = 0; // recorded, killed before its label

signals:
    void boxCompleted(int station, int index);
    void allDone(int station);

private:
    void launch();
    void onOutput();
    void onLine(const QString &line);
    void onFinished(int code, QProcess::ExitStatus status);
    void nextBox();
    void sendBox(const SoakBox &box);
    void cycleEnded(const QDateTime &at);
    void boxTimedOut();
    void requeueCurrent();
    QByteArray scaleFrame(double weight, bool stable) const;
    void emptyScale();
    bool writePortsIni(const QString &readerTty, const QString &scaleTty, QString *error);
    void replugScale();

    SoakStationSetup m_setup;
    QList<SoakBox> m_boxes;
    QList<int> m_queue; // box indexes waiting (resends first)
    std::unique_ptr<QProcess> m_process;
    ReaderSimulator m_reader;
    ScaleSimulator m_scale;
    QString m_iniFile;
    QTimer m_timeout;
    QByteArray m_pending; // partial output line
    std::unique_ptr<QFile> m_monitorLog;

    bool m_running = false;
    bool m_ready = false;
    bool m_stopping = false;
    bool m_printerDown = false;
    bool m_labelsRefused = false;
    bool m_restartPlanned = false; // the operator's restart after the scale was plugged in
    QString m_readerTty;
    int m_current = -1;
    int m_completed = 0;
    // The cycle being read from the monitor.
    bool m_cycleOpen = false;
    bool m_cycleMatched = false;
    bool m_cycleRecorded = false;
    QStringList m_cycleErrors;
    QDateTime m_cycleStart;
};
