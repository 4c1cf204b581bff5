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
    int exitCode = -1;      // 0 or more: end at once with it (help, version, a parse mistake)

    // --db PATH [--boxes N] [--out DIR] [--weighing-ms MS] [--variant NAME]; reads only the
    // arguments, before any application object.
    static DemoOptions parse(const QStringList &arguments);
};
