#pragma once

#include <QString>

class Database;

// torva-station reprint: a recorded box's label again, with a reason, as the window's
// "Reimprimir etiqueta" does. Prints what happened; returns the exit code.
namespace ComandoReimpressao {

enum Codigo {
    Impressa = 0,
    CaixaDesconhecida = 4,
    CaixaNaoReimprimivel = 5, // a refused row, a box without a number, a reversed box
    MotivoDesconhecido = 6,
    SemPermissao = 7,
    FalhaImpressao = 8,
};

int executar(Database &db, const QString &caixa, qint64 motivo, const QString &estacao);

} // namespace ComandoReimpressao
