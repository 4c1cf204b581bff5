#pragma once

#include "EstadoCaixa.h"

#include <QString>
#include <atomic>
#include <functional>

struct ContextoEstacao;
class FonteCaixa;
class SaidaEstacao;

// The reading thread's work, without the thread: one box per cycle from the box source,
// through the validation chain, to the recorded box and its label or the refused box's log
// row. Everything one box changes from the lot separation on is one transaction on the
// calling thread's connection; the label is printed after it commits.
class CicloProducao
{
public:
    enum class Desfecho { SemCaixa, Gravada, Recusada };

    // parar: the stop request, shared with the box source.
    CicloProducao(ContextoEstacao &contexto, FonteCaixa &fonte, SaidaEstacao &saida,
                  std::atomic<bool> &parar);

    // The whole run: cycles until parar is set or an unexpected error ends it (the failed
    // cycle row is written, vErroThread set), then the cleanup.
    void Execute();

    // One box. Raises on an unexpected error (the box's transaction is rolled back first).
    Desfecho ExecutarCiclo();

    // Validation steps 1 to 10 (reading, pre-label, line, sample, inspection number, weight,
    // pieces); sets estado.vERRO on the first refusal.
    void ValidarLeitura();

    std::atomic<bool> &parar;
    // The run ended by an unexpected error: the window goes back to its stopped state.
    std::atomic<bool> vErroThread{false};

    TEstadoCaixa estado;
    TEstadoLote estadoLote;
    QString FStringAnterior;
    // Box number and label verdict of the last recorded box (monitor, tests, benchmark).
    QString ultimoNumeroCaixa;
    bool ultimaEtiquetaImpressa = false;
    // How long the last label job took, from its request to its end (ms).
    double ultimaDuracaoEtiquetaMs = 0;

    // Validation steps 11 (order and product rules) and 12 (lot separation and sampling).
    std::function<void(ContextoEstacao &, TEstadoCaixa &)> regrasOrdemProduto;
    std::function<void(ContextoEstacao &, TEstadoCaixa &, TEstadoLote &)> separacaoLote;
    // Error label of a refused box (by its log row key), when the line asks for one.
    std::function<void(double idProducaoAutomatica)> imprimirEtiquetaErro;

    // How long after its box was recorded a conveyor's reading sent again is still taken
    // for a lost answer.
    static constexpr int JanelaReenvioSegundos = 600;

private:
    // A conveyor sends again the reading of a box recorded moments ago (its answer was lost,
    // the station may have restarted since): answer it as recorded. False: a box used
    // before, refused as such.
    bool ResponderReenvio();
    // Status "waiting" and the source's ready flag (not once a stop was asked).
    void Aguardando();
    void Refusar();
    void FalhaInesperada(const QString &texto);
    // A recorded box whose label failed and whose label-not-printed row could not be written.
    void EtiquetaSemRegistro(const QString &texto);

    ContextoEstacao &m_ctx;
    FonteCaixa &m_fonte;
    SaidaEstacao &m_saida;
};
