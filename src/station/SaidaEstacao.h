#pragma once

#include <QString>

// Where the reading thread's cycle reports to: the window (by queued calls) or the headless
// station. Every call returns at once; none may wait for the other side.
class SaidaEstacao
{
public:
    virtual ~SaidaEstacao() = default;
    // Status texts of the progress box.
    virtual void status(const QString &texto) = 0;
    // A monitor line.
    virtual void monitorar(const QString &texto) = 0;
    // The grid of the day's boxes should be read again.
    virtual void atualizarGrade() = 0;
    // A message box with the error icon and an OK button, shown without blocking the cycle.
    virtual void erro(const QString &texto) = 0;
};
