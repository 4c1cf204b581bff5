#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Query;

// Accounting references of a line: the user types an account number or a history code, the
// line stores the account's internal code or the history's id.
namespace ContasLinhaProducao {

struct Referencia
{
    QString tipado;    // display field the user types into
    QString coluna;    // stored column
    QString descricao; // display field with the description
    bool folha = false; // accounts: only a leaf account is accepted
};

const QList<Referencia> &contas();     // the consumption account first
const QList<Referencia> &historicos();

// Leaving the edit: the typed value resolved (true), or refused with its warning (false; the
// stored column and the description cleared, the typed value kept). Empty clears all three.
bool sairConta(Query &linha, const Referencia &conta);
bool sairHistorico(Query &linha, const Referencia &historico);

// A search result: the stored column and the typed field set from the chosen key (the exit
// then runs as usual).
void escolherConta(Query &linha, const Referencia &conta, const QVariant &codigoConta);
void escolherHistorico(Query &linha, const Referencia &historico, const QVariant &idHistorico);

// Search statements; the line's company goes in as a number.
QString sqlPesquisaConta(Query &linha, bool folha);
QString sqlPesquisaHistorico();

} // namespace ContasLinhaProducao
