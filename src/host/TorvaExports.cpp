/*
 * Implements the entry points through which the host connects the library, opens windows and shuts
 * it down. DBSync creates the globals, installs error translation, attaches the host's connection
 * and takes over its parameters. The window exports go through openWindow, which creates the
 * globals if needed and passes a class name to WindowOpener.
 */
#include "TorvaExports.h"

#include "DataModuleLibrary.h"
#include "LanguageDispatcher.h"
#include "LibraryGlobals.h"
#include "SessionHandOff.h"
#include "WindowOpener.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"
#include "framework/TF_Erro.h"

#include <QSqlDatabase>

namespace {

int languageNumber(const QString &text)
{
    // Text that is not a number gives Portuguese; a number out of range passes through and
    // setActiveLanguage replaces it.
    bool ok = false;
    const int language = text.trimmed().toInt(&ok);
    return ok ? language : LanguageDispatcher::Portuguese;
}

void openWindow(const char *className, unsigned char modal)
{
    try {
        LibraryGlobals::ensureCreated();
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
        return;
    }
    WindowOpener::open(QString::fromLatin1(className), modal != 0);
}

} // namespace

extern "C" {

void DBSync(void *, void *hostConnection, void *)
{
    if (!hostConnection)
        throw DbError(QStringLiteral("DBSync: a conexão do host não foi informada."));
    LibraryGlobals::ensureCreated();
    // From now on every error escaping a window's handler is translated by the error dialog.
    ApplicationErrorHandler::setTranslator([](const std::exception &e) {
        if (F_Erro)
            F_Erro->Translate(e);
        else
            DialogService::error(QString::fromUtf8(e.what()));
    });
    ApplicationErrorHandler::install();

    const QSqlDatabase host = *static_cast<const QSqlDatabase *>(hostConnection);
    Database &db = *DataModule_Library->Database1;
    // A repeated DBSync can find the earlier connection still attached, so datasets are closed
    // before it is detached.
    db.closeDatasets();
    if (db.isAttached())
        db.detach();
    db.close();

    db.attach(host);
    // The rows can be read only through an attached connection, hence attach, read, detach, set,
    // attach.
    const QStringList params = SessionHandOff::takeConnectionParams();
    db.detach();
    // The list changes only while no connection is attached.
    db.setParams(params);
    db.attach(host);

    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(
        languageNumber(db.param(QStringLiteral("LANGUAGE"))));
}

void Ex_F_LinhaProducao(void *, unsigned char modal)
{
    openWindow("TF_LinhaProducao", modal);
}

void Ex_F_ProducaoAutomatizada(void *, unsigned char modal)
{
    openWindow("TF_ProducaoAutomatizada", modal);
}

void LibExit()
{
    // The translator uses F_Erro, so it is removed before that dialog is freed.
    ApplicationErrorHandler::setTranslator(nullptr);
    LibraryGlobals::release();
}

} // extern "C"
