#pragma once

#include <QString>

class QWidget;

// Opens one of the library's main windows for a window export. Non-modal: shown, and from
// then on the window's own business. Modal: refused with a warning when the workstation's
// clock is more than 0.125 day away from the server's; otherwise run until closed. A modal
// window is destroyed before returning, shown or not.
namespace WindowOpener {

void open(const QString &className, bool modal);

} // namespace WindowOpener
