#pragma once

#include <QString>

// The station's monitor, on standard output: "dd/MM/yyyy hh:mm:ss:zzz: text". Any thread.
namespace Monitor {

void line(const QString &text);
// A plain line without the time stamp (headings, the summary).
void plain(const QString &text = QString());

} // namespace Monitor
