#pragma once

// With TZ unset, the C library looks at /etc/localtime again on every local-time conversion
// (a file check each time, some microseconds per date read). Naming that same file in TZ
// (":/etc/localtime", the C library's documented equivalent of an unset TZ) makes it read the
// zone once. Results are the same; only a change of the machine's zone made while the
// program runs is no longer seen until it restarts. Does nothing when TZ is set (even empty)
// or the file is missing. Runs once; call it before starting threads.
namespace SystemZone {
void readOnce();
}
