#pragma once

#include <functional>

// Runs work on the application's main thread and waits until it is done (at once when the
// caller already is the main thread). Exceptions of the work are swallowed and reported as
// false: a worker must never be taken down by a window's problem.
bool ExecutarNaThreadPrincipal(const std::function<void()> &trabalho);
