#pragma once

#include "labels/Etiqueta.h"

#include <QThread>
#include <atomic>
#include <memory>

// What the caller of a label job keeps: it outlives the generator, which releases itself
// after its run, so waiting on it never touches freed memory.
struct TEstadoGeracao
{
    std::atomic<bool> processoTerminado{false};
    std::atomic<bool> retornoValidacaoTesteira{false};
    std::atomic<bool> etiquetaImpressa{false};
    std::atomic<bool> pararSolicitado{false};

    // Asks the generator to stop before its next label.
    void SolicitarParada() { pararSolicitado = true; }

    // Waits for the end of the run, looking every 10 ms; false on timeout (-1: no limit).
    // On the main thread it keeps serving events, since the generator hands its window work
    // to that thread and waits for it.
    bool AguardarTermino(int limiteMs = -1) const;
};

// Prints the labels of one job on a thread of its own. Jobs that print directly to a port
// hold the process-wide print lock for their whole run; spooled jobs take no lock. Window
// work (message window, progress, status bar, datasets, confirmation panel) is handed to the
// main thread, and the generator waits until it is done.
class TGeraEtiquetaTesteira : public QThread
{
    Q_OBJECT
public:
    // Starts a generator for the job and returns what the caller waits on. The generator
    // runs at once and releases itself after its run.
    static std::shared_ptr<TEstadoGeracao> CriarEtq(const TEtiqueta &etq, bool etqInterna);

    // A generator that is not started (CriarEtq starts one); the job's preparation of CriarEtq
    // is already applied.
    TGeraEtiquetaTesteira(const TEtiqueta &etq, bool etqInterna);
    ~TGeraEtiquetaTesteira() override;

    bool processoTerminado() const { return m_estado->processoTerminado; }
    std::shared_ptr<TEstadoGeracao> estado() const { return m_estado; }

    // Prints the current label with the main or the secondary layout. True when the label was
    // produced and delivered; also stored in etiquetaImpressa.
    bool ProcessarImpressaoEtiqueta(bool secundaria);
    // Set by ProcessarImpressaoEtiqueta when the layout row is missing: the job ends.
    bool jobAbandonado() const { return m_abandonar; }

    // Undoes what this job created for a label that cannot be produced; the reason starts with
    // its code ("02-", "03-", "04-").
    void CancelarLoteEntrada(const QString &motivo);

    // The job's own state, as the printing steps use it.
    bool validouEtq = false;
    bool etiquetaImpressa = false;
    bool Impressaodll = false;
    QString mensagemSincronizada;
    int tamanhoFonteMsg = 0;
    bool disparaSomErro = false;
    int quantidadeEtiquetasInternas = 0;
    TEtiqueta etiqueta;
    QString dataBaseNameThread;
    TLoteAbate loteAbate;
    // Reasons this job gave CancelarLoteEntrada, in order (what the operator's records get).
    QStringList motivosCancelamento;

protected:
    void run() override;
    virtual void Execute();

private:
    // Shows the standard message window on the main thread and waits for the operator.
    void ExibirMensagem(const QString &texto, int tamanhoFonte, bool somErro);
    bool ImprimirLayoutNovo(double idLayout, const QString &sqlLayout);
    bool ImprimirLayoutAntigo(double idLayout, const QVariantList &layout);
    void MarcarSegundaVia(int valor);
    // The second-copy flag of the job's box number before this copy.
    int FlagSegundaVia();
    void RegistrarSegundaVia();
    void FeedbackInicio();
    void FeedbackEtiqueta();
    void ConfirmarPesagem();
    bool PararSolicitado() const;

    std::shared_ptr<TEstadoGeracao> m_estado = std::make_shared<TEstadoGeracao>();
    bool m_abandonar = false;
};
