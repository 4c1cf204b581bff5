#pragma once

// Load-time set-up of the library. A static initialiser would run before the host has its
// QApplication, so the global objects are made on the first export call instead (DBSync, or a
// window export called first) and freed by LibExit.
namespace LibraryGlobals {

// Creates the global objects (the data module last) and sets the short date format
// "dd/MM/yyyy"; does nothing when they exist. Throws when there is no QApplication.
void ensureCreated();
// Frees them in creation order, each global reference cleared before its object is freed.
void release();

} // namespace LibraryGlobals
