#pragma once

#include "EstadoCaixa.h"

#include "labels/Etiqueta.h"

#include <QString>

class Database;
struct ContextoEstacao;

// Writes what the cycle decided about a box: the recorded box (box number, lot entry, item
// completion, log row), the log rows of refused boxes and failed cycles, and the production
// label request. Statements run on the calling thread's connection; the caller owns the
// transaction.
class GravacaoCaixa
{
public:
    GravacaoCaixa(ContextoEstacao &contexto, TEstadoCaixa &estado);

    // Records a valid box: lot entry key, movement species, box number, lot entry, item
    // completion, log row "Gerado Lote Entrada". Returns the box number. Raises DbError.
    QString GravarCaixa();

    // The box number of the line of the box (vLinhaProducao): the company's picture (eight
    // digits when none) over the next box sequence value, then the factory code as "000"
    // when the company prints it. Empty on any failure.
    QString GerarNumeroCaixa();

    // GerarNumeroCaixa inside the box's transaction, behind a savepoint: a statement of it
    // that fails leaves the transaction usable (an empty number, as outside one).
    QString GerarNumeroCaixaNaTransacao();

    // Marks the order item complete when what was produced reaches what was planned.
    void VerificaQuantidadeProduzida();

    // Log rows; each returns its key.
    double GravarCaixaRecusada();
    double GravarFalhaCiclo(const QString &textoFalha);
    double GravarEtiquetaNaoImpressa();

    // The production label of the recorded box through the label generator; waits for its
    // end. False when it was not printed (the generator failed or reported no label).
    bool ImprimirEtiqueta(int quantidade, const QString &numeroCaixa);
    // The label request ImprimirEtiqueta sends.
    TEtiqueta MontarEtiqueta(int quantidade, const QString &numeroCaixa);
    // Label layout of the box: the order item's, else the product's; 0 when the product's is
    // inactive.
    double BuscarLayout();
    // The product's label layout (its own, else its material's); 0 when inactive or none.
    static double LayoutDoProduto(Database &db, const QString &codigoProduto);

    // Factory code of the box's line read by the last GerarNumeroCaixa.
    QString codigoFabrica() const { return m_codigoFabrica; }
    bool imprimeEmpresa() const { return m_imprimeEmpresa; }

private:
    QVariant valorProduto(const QString &coluna) const;

    ContextoEstacao &m_ctx;
    TEstadoCaixa &m_caixa;
    QString m_codigoFabrica;
    bool m_imprimeEmpresa = false;
    QString m_especieMovimento;
};
