/*
 * Loads the shared library from a folder and resolves its entry points into typed pointers, which
 * callers may use only after load has returned true.
 */
#include "TorvaLibrary.h"

#include <QDir>

bool TorvaLibrary::load(const QString &folder)
{
    m_library.setFileName(QDir(folder).filePath(QStringLiteral("libtorvapcp.so")));
    if (!m_library.load()) {
        m_error = m_library.errorString();
        return false;
    }
    dbSync = reinterpret_cast<DBSyncFunction>(m_library.resolve("DBSync"));
    linhaProducao =
        reinterpret_cast<WindowExportFunction>(m_library.resolve("Ex_F_LinhaProducao"));
    producaoAutomatizada =
        reinterpret_cast<WindowExportFunction>(m_library.resolve("Ex_F_ProducaoAutomatizada"));
    libExit = reinterpret_cast<LibExitFunction>(m_library.resolve("LibExit"));
    // resolve gives null for a name it does not find, so one test after the lookups covers them
    // all.
    if (!dbSync || !linhaProducao || !producaoAutomatizada || !libExit) {
        m_error = QStringLiteral("libtorvapcp.so lacks one of its exports");
        return false;
    }
    return true;
}
