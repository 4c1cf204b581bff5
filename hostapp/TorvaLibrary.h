#pragma once

#include "host/TorvaExports.h"

#include <QLibrary>
#include <QString>

// libtorvapcp.so loaded at run time, with its four exports.
class TorvaLibrary
{
public:
    // Loads the library from the given folder; false with a reason in error() when it or one
    // of the exports is missing.
    bool load(const QString &folder);
    QString error() const { return m_error; }

    DBSyncFunction dbSync = nullptr;
    WindowExportFunction linhaProducao = nullptr;
    WindowExportFunction producaoAutomatizada = nullptr;
    LibExitFunction libExit = nullptr;

private:
    QLibrary m_library;
    QString m_error;
};
