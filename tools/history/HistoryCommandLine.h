#pragma once

#include "HistoryOptions.h"

#include <QString>
#include <QStringList>

// torva-history's command line: where to write and how much history.
struct HistoryCommandLine
{
    QStringList connectionParams; // "NAME=value" lines, never a password
    QString passwordFile;         // --password-file, checked; empty when not given
    HistoryOptions options;
    bool help = false;
    QString helpText;
    QString error; // set when the command line cannot be used

    static HistoryCommandLine parse(const QStringList &arguments);
};
