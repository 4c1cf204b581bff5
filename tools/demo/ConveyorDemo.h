#pragma once

#include "DemoOptions.h"

class ConsoleDialogService;

// The demo plant's conveyor lines end to end: the station (as torva-station runs it) on the
// line of one conveyor supplier, the conveyor played by its simulator, a batch of boxes with
// the supplier's own faults, and the same summary as the serial demo.
namespace ConveyorDemo {

// Lines of the demo plant per variant ("asuan" 901, "aplipack" 902, "torfresma" 903,
// "wr" 904); 0 for an unknown variant.
int linha(const QString &variante);

int executar(const DemoOptions &opcoes, ConsoleDialogService &dialogos);

} // namespace ConveyorDemo
