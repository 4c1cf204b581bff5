#pragma once

#include <QString>

// The module's own temporary folder (created when missing), with a trailing separator.
// Throws std::runtime_error when it cannot be created.
QString PastaTemporaria();
