#pragma once

#include <QString>
#include <QStringList>

// torva-dbinit's own options, taken out of its command line before the host's options are
// read from the rest:
//   --roles       after the schema, the PostgreSQL roles (owner, station, office, report)
//   --backup DIR  no schema work: an online copy of the SQLite database into DIR
struct DbInitExtraOptions
{
    bool roles = false;
    QString backupFolder;
    QStringList remaining; // the arguments left for the host's options
    QString error;

    static DbInitExtraOptions take(const QStringList &arguments);
};
