#pragma once

class QSerialPort;

// Keeps an open serial port listening after a read that found nothing, and lets go of one
// whose line hung up.
//
// Qt's serial port takes a read wake-up that finds no data (the input was flushed between
// the wake-up and the read, or the wake-up was spurious) for a failed read, and when the
// leftover error number says "try again" it stops listening to the port for good: the
// station's per-box flush, posted from its reading thread, did exactly that to a streaming
// scale now and then, and every box after it was refused for no weight. Such a port is put
// back to listening.
//
// A line that hung up (a scale unplugged, its terminal gone) wakes the port without end and
// each read fails at once, which keeps the event loop busy at full speed; such a port is
// closed. Its boxes are then refused for no weight until the device is set up again.
// Installed once per port.
void keepSerialPortListening(QSerialPort &port);
