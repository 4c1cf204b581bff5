#pragma once

#include <QString>

// Device paths behind the port names the plant configures ("COM1", "LPT1"...).
//
// Defaults: COMn -> /dev/ttyS(n-1), LPTn -> /dev/usb/lp(n-1). Any name can be mapped
// elsewhere in an INI file, section [ports], key = port name, value = device path: the file
// named by the environment variable TORVA_PORTS_INI, else "ports.ini" beside the executable.
// Overrides set in the program (tests, a simulator) win over both. Names match without regard
// to case. A name that is already a path, or that nothing maps, is returned as given.
// Thread-safe.
class PortNameMap
{
public:
    static QString devicePath(const QString &portName);

    static void setOverride(const QString &portName, const QString &devicePath);
    static void removeOverride(const QString &portName);
    static void clearOverrides();

    // The INI file consulted (may not exist).
    static QString settingsFile();
};
