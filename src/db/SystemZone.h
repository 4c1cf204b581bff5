#pragma once

// With TZ unset, the C library looks at /etc/localtime again on every local-time conversion
// (a file check each time, some microseconds per date read). Naming that same file in TZ
// (":/etc/localtime", the C library's documented equivalent of an unset TZ) makes it read the
// zone once. Results are the same; only a change of the machine's zone made while the
// program runs is no longer seen until it restarts. Does nothing when TZ is set (even empty)
// or the file is missing. Runs once. It changes the process's environment, so only a program's
// own main() may call it, before it starts threads; the library never does (it lives in a
// host's process, whose threads and child processes would see the change).
namespace SystemZone {
void readOnce();
}
