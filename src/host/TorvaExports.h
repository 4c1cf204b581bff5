#pragma once

// The library's surface towards its host program: four functions with C linkage, resolved by
// name (QLibrary::resolve / dlsym) by the host that loads libtorvapcp.so.
//
// Calling order: load the library; write the connection rows into torva.torva_session on the
// host's own connection; DBSync once (again after rewriting the rows, e.g. to change the
// language); the window exports as often as the user asks; LibExit once before unloading.
// Everything runs on the host's user-interface thread, after the host created its
// QApplication. The library and the host must share one Qt (the host links Qt dynamically).

#include <QtGlobal>

extern "C" {

// hostConnection points to the host's open QSqlDatabase (QSqlDatabase *); the library attaches
// its database "Data_Base" to it, takes over the "*BDE*" session rows as its parameter list
// (deleting them) and activates the language of the parameter "LANGUAGE" (1 Portuguese,
// 2 Spanish, 3 English; anything else 1). The first and third arguments are ignored.
// A database error leaves as a C++ exception (std::exception) towards the host.
Q_DECL_EXPORT void DBSync(void *ignored1, void *hostConnection, void *ignored3);

// Open the production line list / the automated production station. modal non-zero: the call
// returns when the window closes (refused, with a warning, when the workstation's clock is
// more than three hours away from the server's).
Q_DECL_EXPORT void Ex_F_LinhaProducao(void *ignored, unsigned char modal);
Q_DECL_EXPORT void Ex_F_ProducaoAutomatizada(void *ignored, unsigned char modal);

// Frees the library's global objects; a second call frees nothing.
Q_DECL_EXPORT void LibExit();

} // extern "C"

// Signatures for hosts that resolve the exports at run time.
using DBSyncFunction = void (*)(void *, void *, void *);
using WindowExportFunction = void (*)(void *, unsigned char);
using LibExitFunction = void (*)();
