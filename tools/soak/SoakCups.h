#pragma once

#include <QString>

// A private print spooler for the soak's box labels: its own CUPS daemon (the test script's),
// whose "GENERIC" queue appends every job to one file. The queue can be stopped (jobs wait)
// and made to refuse jobs, as a printer out of paper or a queue an operator closed.
class SoakCups
{
public:
    ~SoakCups();

    bool start(const QString &script, const QString &stateFile, QString *error);
    void stop();

    QString outputFile() const; // where the queue's jobs end up
    bool setStopped(bool stopped);
    bool setRefusing(bool refusing);
    // Waits until the queue has printed every job it took; false when some are left.
    bool waitUntilPrinted(int ms);

    static const QString Queue;

private:
    bool run(const QString &program, const QStringList &arguments);

    QString m_script, m_stateFile, m_server, m_outDir;
};
