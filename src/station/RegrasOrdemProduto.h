#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include "EstadoCaixa.h"

struct ContextoEstacao;
struct TEstadoCaixa;

// The order item and product rules of a box: which order and item it belongs to, its dates,
// validity, tare, weight and piece limits. They only set vERRO; database failures are
// thrown (the cycle ends with its general error).
class RegrasOrdemProduto
{
public:
    RegrasOrdemProduto(ContextoEstacao &contexto, TEstadoCaixa &caixa);

    // The whole validation step: origin, storage location, product details, then the
    // piece, weight, standard-weight and piece-control rules. Nothing runs once vERRO is set.
    void Validar();

    void DefinirOrigem();
    void DefinirAlmoxarifado();
    void SelecionarOrdemProducao(const QString &codigoProduto);
    void CarregarDetalhesProduto(const QString &codigoProduto);
    void DefinirDatas();
    void CalcularTara();
    // QUANTIDADE_PC_RESTANTE of the piece-control query.
    double QuantidadePcRestante(double idItemTabelaPcp, const QString &codigoProduto);

    // The production day: the server date, or the day before while the transaction time sorts
    // before the company's day start.
    QDate DiaProducao() const;

private:
    QVariant valorLinha(const QString &coluna);
    void reabrirParametros();
    // The reprocessing layout of the item is the label's (the company asks for it on "RP").
    bool layoutReprocesso() const;

    ContextoEstacao &m_ctx;
    TEstadoCaixa &m_caixa;
    // The product row the order choice read with the chosen item (SelecionarOrdemProducao).
    TLinhaConsulta m_detalhes;
    bool m_detalhesLidos = false;
};

// Entry point of the cycle's validation step.
void ValidarRegrasOrdemProduto(ContextoEstacao &contexto, TEstadoCaixa &caixa);
