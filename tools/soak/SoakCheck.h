#pragma once

#include "SoakPlan.h"

#include <QStringList>

// The database and the printer port files checked against the boxes the soak sent.
struct SoakCheckResult
{
    int recorded = 0, refusedRows = 0, labelNotPrintedRows = 0, labels = 0, lots = 0;
    int lost = 0, doubled = 0;
    int sampled = 0; // good boxes the station set aside as samples
    int labelsLostToKills = 0; // recorded, the station killed before the label was written
    QStringList faults;        // every broken rule, one line each

    bool ok() const { return faults.isEmpty(); }
};

struct SoakStationRun
{
    QList<SoakBox> boxes;
    QStringList printerFiles;
    int kills = 0; // SIGKILLs and crashes: a label may be lost between commit and print
};

// Raises DbError.
SoakCheckResult checkSoak(const QList<SoakStationRun> &stations);
