/*
 * Runs a label job from start to finish on a worker thread and reports its outcome through a
 * shared state object. CriarEtq builds and starts the generator; Execute then takes the print lock
 * if needed, loops over the labels (box number, second-copy mark, main layout, secondary layout,
 * feedback) and finally publishes the results. Database work of the second-copy steps uses queries
 * created on the worker, while the caller's controls and datasets are touched through
 * ExecutarNaThreadPrincipal. A caller waiting on the main thread must therefore wait with
 * AguardarTermino, which keeps events moving.
 */
#include "GeraEtiquetaTesteira.h"

#include "labels/BloqueioImpressao.h"
#include "labels/NumeroCaixa.h"
#include "labels/TextoEtiqueta.h"
#include "labels/ThreadPrincipal.h"

#include "db/Query.h"
#include "framework/MensagemPadrao.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

// The finished flag is tested before the deadline, so a job already over returns true even with a
// limit of 0. A timeout does not stop the job.
bool TEstadoGeracao::AguardarTermino(int limiteMs) const
{
    QDeadlineTimer prazo = limiteMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                        : QDeadlineTimer(limiteMs);
    QCoreApplication *app = QCoreApplication::instance();
    const bool principal = app && QThread::currentThread() == app->thread();
    while (!processoTerminado) {
        if (prazo.hasExpired())
            return false;
        // Without this the main thread would sleep while the generator waits for it to do window
        // work, and neither would advance.
        if (principal)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    return true;
}

// The state is taken before start(), because once the thread runs the generator may be deleted at
// any moment; callers must keep the state and not the generator.
std::shared_ptr<TEstadoGeracao> TGeraEtiquetaTesteira::CriarEtq(const TEtiqueta &etq,
                                                                bool etqInterna)
{
    auto *gerador = new TGeraEtiquetaTesteira(etq, etqInterna);
    std::shared_ptr<TEstadoGeracao> estado = gerador->estado();
    // The generator releases itself once its run is over; it is deleted on the main thread's
    // event loop, so no caller thread needs one.
    connect(gerador, &QThread::finished, gerador, &QObject::deleteLater);
    // moveToThread has to be called from the thread the object lives in, and before start(), so
    // that the queued deleteLater already targets the main thread.
    if (QCoreApplication *app = QCoreApplication::instance())
        gerador->moveToThread(app->thread());
    gerador->start();
    return estado;
}

// An internal-label job makes a single pass and keeps the requested count aside: 30 requested
// gives quantidadeEtiquetasInternas = 30 and qtdEtiquetas = 1. Other jobs drop the settings that
// belong to internal labels, whatever the caller set.
TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const TEtiqueta &etq, bool etqInterna)
    : etiqueta(etq)
{
    if (etqInterna) {
        etiqueta.etiquetaInterna = true;
        quantidadeEtiquetasInternas = etiqueta.qtdEtiquetas;
        etiqueta.qtdEtiquetas = 1;
    } else {
        etiqueta.Q_ParametrosAdicionais = nullptr;
        etiqueta.atualizarQuantidadeEtiquetasInternasImpressas = false;
        etiqueta.etiquetaInterna = false;
    }
    dataBaseNameThread = etiqueta.dataBaseName.trimmed();
    if (dataBaseNameThread.isEmpty())
        dataBaseNameThread = QStringLiteral("data_base");
}

TGeraEtiquetaTesteira::~TGeraEtiquetaTesteira()
{
    // finished() is emitted while the thread is still winding down, and a QThread must not be
    // destroyed while running.
    wait();
}

void TGeraEtiquetaTesteira::run()
{
    Execute();
}

// Accepts a stop from either side: QThread's interruption request or the flag in the shared state.
// Execute asks between labels, so a label already begun is completed.
bool TGeraEtiquetaTesteira::PararSolicitado() const
{
    return isInterruptionRequested() || m_estado->pararSolicitado;
}

// The lambda reads the members rather than the arguments, which is sound because this thread waits
// until the window work is done.
void TGeraEtiquetaTesteira::ExibirMensagem(const QString &texto, int tamanhoFonte, bool somErro)
{
    mensagemSincronizada = texto;
    tamanhoFonteMsg = tamanhoFonte;
    disparaSomErro = somErro;
    ExecutarNaThreadPrincipal([this]() {
        ExibeMensagemPadrao(mensagemSincronizada, tamanhoFonteMsg, disparaSomErro);
    });
}

void TGeraEtiquetaTesteira::Execute()
{
    // Decided once, so that Enter and Leave match whatever happens to the job record in between.
    const bool usaBloqueio = !etiqueta.usaSpoolImpressora;
    if (usaBloqueio)
        BloqueioImpressao().Enter();
    try {
        m_estado->processoTerminado = false;
        etiqueta.iteracaoEtiquetas = 0;
        FeedbackInicio();
        for (int i = 1; i <= etiqueta.qtdEtiquetas; ++i) {
            if (PararSolicitado())
                break;
            ++etiqueta.iteracaoEtiquetas;
            // With qtdEtiquetas = 3 and box "123", label 1 keeps "123" and labels 2 and 3 each get
            // a new number.
            if (etiqueta.numeroCaixa.toUpper() != QLatin1String("ISENTO")
                && (etiqueta.numeroCaixa.isEmpty() || i > 1)) {
                etiqueta.numeroCaixa = GerarNovoNumeroCaixa(
                    dataBaseNameThread, etiqueta.idLinhaProducao, etiqueta.codigoFabricaCodBar);
            }
            validouEtq = true;
            etiqueta.retornoValidacaoTesteira = true;
            // The box validation, box record, slaughter-lot and shelf options are not used by
            // this module's station and are skipped.

            if (validouEtq && etiqueta.imprimeTesteira) {
                // A failed copy puts the flag back as it was: a box printed again before
                // keeps the mark of that copy.
                int flagAnterior = 0;
                if (etiqueta.seta2ViaImpressa) {
                    // Must be read before RegistrarSegundaVia, which overwrites the flag with 1.
                    flagAnterior = FlagSegundaVia();
                    RegistrarSegundaVia();
                }
                bool impresso = ProcessarImpressaoEtiqueta(false);
                if (m_abandonar)
                    break;
                // The secondary layout is tried only after the main one succeeded, and a failure
                // of either counts as a failed copy.
                if (impresso) {
                    impresso = ProcessarImpressaoEtiqueta(true);
                    if (m_abandonar)
                        break;
                }
                if (!impresso && etiqueta.seta2ViaImpressa)
                    MarcarSegundaVia(flagAnterior);
            }
            etiqueta.retornoValidacaoTesteira = validouEtq;
            FeedbackEtiqueta();
            if (validouEtq) {
                // A job that does not print still shows the weighing confirmation; a job that
                // prints shows it only when the label came out.
                if (etiquetaImpressa || !etiqueta.imprimeTesteira)
                    ConfirmarPesagem();
                else
                    etiqueta.retornoValidacaoTesteira = etiquetaImpressa;
            } else {
                etiqueta.retornoValidacaoTesteira = etiquetaImpressa;
            }
        }
    } catch (...) {
        // A failing second-copy statement (or anything unexpected) ends the run here.
    }
    // The results are stored before processoTerminado, so a caller that sees the job finished also
    // reads its final results. This sits after the catch, so a run ended by an exception still
    // reports its end and releases the lock.
    m_estado->etiquetaImpressa = etiquetaImpressa;
    m_estado->retornoValidacaoTesteira = etiqueta.retornoValidacaoTesteira;
    m_estado->processoTerminado = true;
    if (usaBloqueio)
        BloqueioImpressao().Leave();
}

void TGeraEtiquetaTesteira::MarcarSegundaVia(int valor)
{
    Query q(dataBaseNameThread);
    q.setSql(QStringLiteral("UPDATE torva_pcp.lote_entrada SET segunda_via = :segunda_via"
                            " WHERE numero_caixa = :numero_caixa"));
    q.setParam(QStringLiteral("segunda_via"), valor);
    q.setParam(QStringLiteral("numero_caixa"), etiqueta.numeroCaixa);
    q.execSQL();
}

// MAX with COALESCE yields one row even for an unknown box, giving 0. If rows of the same box hold
// 0 and 1 the answer is 1, and restoring it writes 1 to all of them.
int TGeraEtiquetaTesteira::FlagSegundaVia()
{
    Query q(dataBaseNameThread);
    q.setSql(QStringLiteral("SELECT COALESCE(MAX(segunda_via), 0) FROM torva_pcp.lote_entrada"
                            " WHERE numero_caixa = :numero_caixa"));
    q.setParam(QStringLiteral("numero_caixa"), etiqueta.numeroCaixa);
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInteger();
}

void TGeraEtiquetaTesteira::RegistrarSegundaVia()
{
    MarcarSegundaVia(1);
    Query q(dataBaseNameThread);
    q.addSql(QStringLiteral("INSERT INTO torva_pcp.segunda_via"
                            " (id_lote_entrada, id_motivo_segunda_via, estacao)"));
    q.addSql(QStringLiteral("VALUES (:id_lote_entrada, :id_motivo_segunda_via, :estacao)"));
    // A missing id is bound as a null of type double, so the parameter has the same type with or
    // without a value.
    auto comoFloat = [](const QVariant &v) {
        return (!v.isValid() || v.isNull()) ? QVariant(QMetaType(QMetaType::Double))
                                            : QVariant(v.toDouble());
    };
    q.setParam(QStringLiteral("id_lote_entrada"), comoFloat(etiqueta.idLoteEntrada));
    q.setParam(QStringLiteral("id_motivo_segunda_via"), comoFloat(etiqueta.idMotivoSegundaVia));
    q.setParam(QStringLiteral("estacao"), etiqueta.nomeTerminal);
    q.execSQL();
}

void TGeraEtiquetaTesteira::FeedbackInicio()
{
    const int pedidas = etiqueta.qtdEtiquetas;
    // This test merely decides whether to hand work over; the pointer is checked again on the main
    // thread, since the control may be destroyed in between.
    if (etiqueta.BarraStatus) {
        ExecutarNaThreadPrincipal([this, pedidas]() {
            if (QStatusBar *barra = etiqueta.BarraStatus.data()) {
                barra->clearMessage();
                barra->showMessage(
                    TextoEtiqueta(QT_TRANSLATE_NOOP("Etiqueta", "Etiquetas : 1 de %1"))
                        .arg(pedidas));
            }
        });
    }
    // Has to happen before the progress bar takes its maximum and before the loop in Execute reads
    // the count.
    if (etiqueta.qtdEtiquetas < 1)
        etiqueta.qtdEtiquetas = 1;
    if (etiqueta.BarraProgressao) {
        const int total = etiqueta.qtdEtiquetas;
        ExecutarNaThreadPrincipal([this, total]() {
            if (QProgressBar *barra = etiqueta.BarraProgressao.data()) {
                barra->setMaximum(total);
                barra->setValue(0);
            }
        });
    }
}

void TGeraEtiquetaTesteira::FeedbackEtiqueta()
{
    const int iteracao = etiqueta.iteracaoEtiquetas;
    const int total = etiqueta.qtdEtiquetas;
    auto reabrir = [](Query *q) {
        q->close();
        q->open();
    };
    // Each step is a hand-over to the main thread, made only for what the caller gave.
    if (!etiqueta.BarraProgressao.isNull()) {
        ExecutarNaThreadPrincipal([this]() {
            if (QProgressBar *barra = etiqueta.BarraProgressao.data())
                barra->setValue(barra->value() + 1);
        });
    }
    if (!etiqueta.BarraStatus.isNull()) {
        ExecutarNaThreadPrincipal([this, iteracao, total]() {
            if (QStatusBar *barra = etiqueta.BarraStatus.data())
                barra->showMessage(
                    TextoEtiqueta(QT_TRANSLATE_NOOP("Etiqueta", "Etiquetas Impressas: %1 de %2"))
                        .arg(iteracao)
                        .arg(total));
        });
    }
    if (etiqueta.Q_Rastreabilidade)
        ExecutarNaThreadPrincipal([&]() { reabrir(etiqueta.Q_Rastreabilidade); });
    if (etiqueta.Q_Resumo)
        ExecutarNaThreadPrincipal([&]() { reabrir(etiqueta.Q_Resumo); });
    if (etiqueta.Q_BuscaPallet) {
        // Of the dataset refreshes, this is the one whose failed hand-over is reported to the
        // operator.
        if (!ExecutarNaThreadPrincipal([&]() { reabrir(etiqueta.Q_BuscaPallet); }))
            ExibirMensagem(
                TextoEtiqueta(QT_TRANSLATE_NOOP("Etiqueta",
                                                "Problemas com a impressão da Etiqueta Pallet!")),
                20, true);
    }
    if (!etiqueta.Q_SaldoProducao)
        return;
    ExecutarNaThreadPrincipal([this]() {
        Query *saldo = etiqueta.Q_SaldoProducao;
        // Reopening loses the current row, so the product code is remembered first and located
        // again afterwards. If no code could be read, the cursor stays where open() left it; an
        // empty result leaves the dataset closed.
        QVariant produto;
        if (saldo->isActive() && !saldo->isEmpty())
            if (Field *f = saldo->findField(QStringLiteral("CODIGO_PRODUTO")))
                produto = f->value();
        saldo->close();
        saldo->open();
        if (saldo->isEmpty()) {
            saldo->close();
            return;
        }
        if (produto.isValid())
            saldo->locate({QStringLiteral("CODIGO_PRODUTO")}, {produto});
    });
}

void TGeraEtiquetaTesteira::ConfirmarPesagem()
{
    if (!etiqueta.pnlConfirmaPesagem)
        return;
    ExecutarNaThreadPrincipal([this]() {
        if (QWidget *painel = etiqueta.pnlConfirmaPesagem.data()) {
            painel->setVisible(true);
            // Paints at once instead of waiting for the next paint event.
            painel->repaint();
        }
    });
    // The pause is on the worker, so the window stays responsive; it also delays the next label by
    // 800 ms.
    QThread::msleep(800);
    ExecutarNaThreadPrincipal([this]() {
        if (QWidget *painel = etiqueta.pnlConfirmaPesagem.data())
            painel->setVisible(false);
    });
}
