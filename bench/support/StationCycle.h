#pragma once

#include <QString>
#include <functional>
#include <vector>

class Database;

// Boxes through the station's real cycle, as the station benchmarks run them: the demo
// plant's serial line, an in-memory box source instead of the devices, the label going to a
// port file.
namespace StationCycle {

constexpr int Line = 905;

// Process-wide, before the first database opens: station name, temporary folder, no error
// sound, the server functions of SQLite, LPT1 written to portFile.
void prepareProcess(const QString &folder, const QString &portFile);

// count fresh pre-labels from firstPreLabel on, each like the demo's first box of the line,
// and open order items that never fill up.
void addPreLabels(Database &db, qint64 firstPreLabel, int count);

// The reading of the i-th box.
QString reading(qint64 firstPreLabel, int box);

struct Result
{
    std::vector<double> cycleMs; // per box: reading handed in -> label bytes at the port
    std::vector<double> labelMs; // of which the label job
    QString failure;             // empty when every box was recorded with its label
};

// Runs the boxes on a thread of their own while the calling (main) thread serves the label
// jobs' hand-overs. onBox(i, true) comes just before box i is handed in, onBox(i, false)
// just after its cycle.
Result run(Database &db, qint64 firstPreLabel, int count, const QString &portFile,
           const std::function<void(int box, bool starting)> &onBox = {});

double percentile(std::vector<double> values, double p);

} // namespace StationCycle
