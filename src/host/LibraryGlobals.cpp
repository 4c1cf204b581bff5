/*
 * Registers a create and a release function for each shared dialog and for the data module during
 * static initialisation, and has LibraryObjects run them later. Registration constructs none of
 * the objects itself, so it can happen before the host has its QApplication. ensureCreated does
 * the real set-up on the first call, and release frees the objects again.
 */
#include "LibraryGlobals.h"

#include "DataModuleLibrary.h"
#include "framework/LibraryObjects.h"
#include "framework/LibrarySettings.h"
#include "framework/TF_Erro.h"
#include "framework/search/TF_PesquisaGlobal.h"
#include "framework/search/TF_PesquisaGlobal2.h"
#include "framework/search/TF_PesquisaGlobal5.h"
#include "framework/search/TF_PesquisaGlobal5Report.h"
#include "host/serverobjects/ServerObjects.h"

#include <QApplication>
#include <stdexcept>

namespace {

// Each global reference is cleared before its object is freed.
template <typename T>
void release(T *&global)
{
    // Code that runs during the destructor finds a null global instead of a half-destroyed object.
    T *object = global;
    global = nullptr;
    delete object;
}

const bool searchDialogRegistered = LibraryObjects::add(
    LibraryObjects::SearchDialog, [] { F_PesquisaGlobal = new TF_PesquisaGlobal; },
    [] { release(F_PesquisaGlobal); });

const bool searchDialog2Registered = LibraryObjects::add(
    LibraryObjects::SearchDialog2, [] { F_PesquisaGlobal2 = new TF_PesquisaGlobal2; },
    [] { release(F_PesquisaGlobal2); });

const bool searchDialog5Registered = LibraryObjects::add(
    LibraryObjects::SearchDialog5, [] { F_PesquisaGlobal5 = new TF_PesquisaGlobal5; },
    [] { release(F_PesquisaGlobal5); });

const bool searchDialog5ReportRegistered = LibraryObjects::add(
    LibraryObjects::SearchDialog5Report,
    [] { F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report; },
    [] { release(F_PesquisaGlobal5Report); });

const bool errorDialogRegistered = LibraryObjects::add(
    LibraryObjects::ErrorDialog, [] { F_Erro = new TF_Erro; }, [] { release(F_Erro); });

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
    // Repeated calls end here, so an export can call this without building the objects twice.
    if (LibraryObjects::created())
        return;
    // Widgets need a QApplication. A plain QCoreApplication fails the cast, and so does having no
    // application object, since qobject_cast passes null through.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("torvapcp: the host must create its QApplication first");
    (void)dataModuleRegistered;
    (void)searchDialogRegistered;
    (void)searchDialog2Registered;
    (void)searchDialog5ReportRegistered;
    (void)searchDialog5Registered;
    (void)errorDialogRegistered;
    // Connections the library opens itself (worker threads) need the server functions too.
    ServerObjects::registerSqliteFunctions();
    LibraryObjects::createAll();
    LibrarySettings::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
}

void LibraryGlobals::release()
{
    LibraryObjects::releaseAll();
}
