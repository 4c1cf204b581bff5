#pragma once

// How often the window replaces the reading thread of an "Asuan" station, in milliseconds:
// the environment variable TORVA_ASUAN_RESTART_MS, else "asuan_restart_ms" under [station]
// in torvapcp.ini beside the executable, else 1 500 000 (25 minutes). A value that is not a
// whole number from 1000 to 86 400 000 is ignored.
int intervaloReinicioAsuanMs();
