#include "LibraryGlobals.h"

#include "DataModuleLibrary.h"
#include "framework/LibraryObjects.h"
#include "framework/LibrarySettings.h"
#include "host/serverobjects/ServerObjects.h"

#include <QApplication>
#include <stdexcept>

namespace {

const bool dataModuleRegistered = LibraryObjects::add(
    LibraryObjects::DataModule, [] { DataModule_Library = new TDataModule_Library; },
    [] {
        TDataModule_Library *module = DataModule_Library;
        DataModule_Library = nullptr;
        delete module;
    });

} // namespace

void LibraryGlobals::ensureCreated()
{
    if (LibraryObjects::created())
        return;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("torvapcp: the host must create its QApplication first");
    (void)dataModuleRegistered;
    // Connections the library opens itself (worker threads) need the server functions too.
    ServerObjects::registerSqliteFunctions();
    LibraryObjects::createAll();
    LibrarySettings::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
}

void LibraryGlobals::release()
{
    LibraryObjects::releaseAll();
}
