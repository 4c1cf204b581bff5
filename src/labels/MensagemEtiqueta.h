#pragma once

#include <QString>
#include <functional>

// How the printing routines show a message to the operator: text, font size in points, and
// whether the error sound plays. The generator hands it to the main thread and waits.
using ExibirMensagemEtiqueta =
    std::function<void(const QString &texto, int tamanhoFonte, bool disparaSomErro)>;
