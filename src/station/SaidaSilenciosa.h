#pragma once

#include "SaidaEstacao.h"

// A station run nobody watches (benchmarks, soak tools, tests that read the database): no
// status, no monitor lines, no grid to refresh, errors only in the rows written.
struct SaidaSilenciosa : SaidaEstacao
{
    void status(const QString &) override {}
    void monitorar(const QString &) override {}
    void atualizarGrade() override {}
    void erro(const QString &) override {}
};
