/*
 * Points TZ at the machine's zone file, at most once per process and only when TZ is unset.
 */
#include "SystemZone.h"

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unistd.h>

namespace SystemZone {

void readOnce()
{
    static std::once_flag done;
    std::call_once(done, [] {
        if (std::getenv("TZ") || access("/etc/localtime", R_OK) != 0)
            return;
        setenv("TZ", ":/etc/localtime", 0);
        tzset();
    });
}

} // namespace SystemZone
