#include "SerialPortListening.h"

#include <QSerialPort>
#include <QTimer>
#include <QVariant>

#include <poll.h>

namespace {

const char *const installedProperty = "torvaKeepsListening";
const char *const closingProperty = "torvaClosingHungUp";

// A delay before listening again: a line that keeps waking with nothing to read costs a
// wake-up every few milliseconds, not a busy loop.
constexpr int rearmDelayMs = 5;

bool lineHungUp(qintptr descriptor)
{
    pollfd fd {};
    fd.fd = int(descriptor);
    fd.events = POLLIN;
    if (::poll(&fd, 1, 0) < 0)
        return true;
    return (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void listenAgain(QSerialPort *port)
{
    if (!port->isOpen() || lineHungUp(port->handle()))
        return;
    // Peeking asks the port for data, which turns its read notification back on; nothing
    // is taken from what the packet splitter has still to read.
    char none;
    port->peek(&none, 1);
}

void closeHungUp(QSerialPort *port)
{
    port->setProperty(closingProperty, false);
    if (!port->isOpen() || !lineHungUp(port->handle()))
        return;
    qWarning("serial port %s hung up: closed", qPrintable(port->portName()));
    port->close();
}

} // namespace

void keepSerialPortListening(QSerialPort &port)
{
    if (port.property(installedProperty).toBool())
        return;
    port.setProperty(installedProperty, true);
    QObject::connect(
        &port, &QSerialPort::errorOccurred, &port, [p = &port](QSerialPort::SerialPortError error) {
            if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
                return;
            if (!p->isOpen())
                return;
            if (lineHungUp(p->handle())) {
                // Closed from the event loop, not from inside the port's own read handler.
                if (!p->property(closingProperty).toBool()) {
                    p->setProperty(closingProperty, true);
                    QTimer::singleShot(0, p, [p] { closeHungUp(p); });
                }
                return;
            }
            p->clearError();
            QTimer::singleShot(rearmDelayMs, p, [p] { listenAgain(p); });
        });
}
