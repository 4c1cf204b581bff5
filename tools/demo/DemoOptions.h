#pragma once

#include <QString>
#include <QStringList>

// What the demo was asked to do on its command line.
struct DemoOptions
{
    QString databasePath;   // SQLite file made by torva-host --init-db --demo
    int boxes = 21;         // boxes in the batch; the first twenty-one show every kind once
    QString outputDir;      // where LPT1 and the label copies go
    int weighingMs = 0;     // 0: the line's own weighing window (timeout_pesagem)
    // "serial" (the default), or the conveyor line run: "asuan", "aplipack", "torfresma", "wr"
    QString variant = QStringLiteral("serial");
    QString error;          // set when the command line cannot be used

    // --db PATH [--boxes N] [--out DIR] [--weighing-ms MS] [--variant NAME]
    static DemoOptions parse(const QStringList &arguments);
};
