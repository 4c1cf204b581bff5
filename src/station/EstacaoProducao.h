#pragma once

#include "ContextoEstacao.h"
#include "DispositivosEstacao.h"
#include "SaidaEstacao.h"
#include "EsteiraDeteccaoTodas.h"
#include "TextosCompartilhados.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

class Database;
class LigacaoEsteira;
#include "TThreadLeitura.h"

// Starting and stopping the station, without widgets: what the Start and Stop buttons do.
// Lives on the window's thread with the devices; the reading thread reports back through the
// signals, which reach this thread as queued calls.
class EstacaoProducao : public QObject
{
    Q_OBJECT
public:
    explicit EstacaoProducao(Database &db, QObject *parent = nullptr);
    ~EstacaoProducao() override;

    // What the window's selections give the start.
    struct Selecao
    {
        int idLinha = 0;        // 0: "TODAS"
        QVariantMap linha;      // the line's row of Q_Empresa (empty: read here)
        QDate data;
        QString nomeEstacao;
        QVariantMap processo;   // current row of Q_Processo
        // The conveyor of "TODAS" as the window found it when shown (detected here when
        // absent).
        std::optional<EsteiraDeteccaoTodas::Deteccao> todas;
    };

    // Sets the station up and starts the reading thread. False when the start was refused:
    // mensagem() holds the text shown (empty when the line was not found).
    bool Iniciar(const Selecao &selecao);
    // Asks the thread to stop: the box in hand finishes or is abandoned, nothing half-written.
    void Parar();
    // Waits for the reading thread to end; false on timeout.
    bool AguardarFim(int limiteMs = LimiteFimMs);
    // How long a stop may take: the box in hand plus the PLC and database time-outs.
    static constexpr int LimiteFimMs = 60000;

    bool rodando() const;
    QString mensagem() const { return m_mensagem; }
    // The last start was refused because a device or port is away or taken (not the
    // configuration): the same start may succeed later.
    bool dispositivoAusente() const { return m_dispositivoAusente; }
    TextosCompartilhados &textos() { return m_textos; }
    DispositivosEstacao &dispositivos() { return *m_dispositivos; }
    TThreadLeitura *thread() const { return m_thread; }
    // The conveyor of the running station, empty for the serial reader and scale.
    QString fornecedorEsteira() const;
    LigacaoEsteira *ligacao() const { return m_ligacao.get(); }
    // Where the PLC tag client library is looked for (the executable's folder when empty).
    void setPastaBibliotecaTags(const QString &pasta) { m_pastaBibliotecaTags = pasta; }

    // Reads the context of a start: line, company parameters, station settings, process,
    // utiliza_rendimento. Raises DbError.
    static ContextoEstacao MontarContexto(Database &db, const Selecao &selecao);

signals:
    void status(const QString &texto);
    void monitor(const QString &texto);
    void atualizarGrade();
    void erroMensagem(const QString &texto);
    // The reading thread ended; comErro: an unexpected error ended it.
    void terminou(bool comErro);

private:
    // The end of the run numbered `execucao`; an older run's late notice is ignored.
    void ExecutarDepoisThread(quint64 execucao);

private:
    class Saida;
    void EncerrarLigacao();
    static void AplicarDeteccaoTodas(ContextoEstacao &ctx,
                                     const EsteiraDeteccaoTodas::Deteccao &deteccao);
    void GravarFalhasConfiguracao(const ContextoEstacao &ctx, const QStringList &erros);

    Database &m_db;
    TextosCompartilhados m_textos;
    std::unique_ptr<DispositivosEstacao> m_dispositivos;
    std::unique_ptr<Saida> m_saida;
    QPointer<TThreadLeitura> m_thread;
    // Numbers the runs: a thread's queued end notice may arrive after the thread was deleted
    // and a new one made at the same address, so the pointer cannot tell them apart.
    quint64 m_execucao = 0;
    bool m_iniciando = false;
    QString m_mensagem;
    bool m_dispositivoAusente = false;
    std::unique_ptr<LigacaoEsteira> m_ligacao;
    QString m_pastaBibliotecaTags;
};
