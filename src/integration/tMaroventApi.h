#pragma once

#include "MaroventTipos.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>

class ClienteHttp;
class Database;
class JsonOrdenado;
class Query;
class TDMMaroventAPI;

// Client of the livestock integration service registered as "MAROVENTAPI": sends or
// withdraws cattle receptions, slaughter schedules and carcass weighings, logs every attempt
// through the log procedure, and replays logged operations when a line leaves contingency.
// Main thread only; a request keeps the thread's events running while it waits.
class tMaroventApi : public QObject
{
    Q_OBJECT
public:
    // Loads the registry's configuration: raises the port error when the URL has no
    // readable port.
    explicit tMaroventApi(Database *dataBase, QObject *parent = nullptr);
    ~tMaroventApi() override;

    TResultado integrarRecebimentoGado(double id_ordem_compra_gado, tOperacao operacao);
    TResultado integrarEscalaAbate(const QDateTime &data_abate, tOperacao operacao);
    TResultado integrarPesagensAbate(double id_lote_abate, const QDateTime &data_abate,
                                     tOperacao operacao);
    // Replays the operation of one log entry online.
    TResultado resolverIntegracao(double id_log);

    // Time-limit of a whole request (120000 ms unless changed).
    void setTempoLimiteLeitura(int ms) { m_tempoLimiteLeitura = ms; }
    int tempoLimiteLeitura() const { return m_tempoLimiteLeitura; }

    // The configuration as read from the registry.
    QString host() const { return FHost; }
    quint16 porta() const { return FPorta; }
    QString usuario() const { return FUsuario; }
    tModoOperacao modoOperacao() const { return FModoOperacao; }
    QVariant idMaroventAPIContingencia() const { return FidMaroventAPIContingencia; }

    // The texts of the log identifiers.
    static const QString idEnviarRecebimento;
    static const QString idExcluirRecebimento;
    static const QString idEnviarEscalaAbate;
    static const QString idExcluirEscalaAbate;
    static const QString idEnviarPesagensAbate;
    static const QString idExcluirPesagensAbate;

signals:
    // A request started (true) or ended (false).
    void aguardandoResposta(bool aguardando);

private:
    void carregarConfiguracao();
    bool buscarRecurso(const QString &nomeRecurso);
    void criarHttpClient();
    void setarModoOperacao(Query &linha);
    void buscarContingencia(const QVariant &idLinhaProducao);

    TResultado enviarRecebimento(double id_ordem_compra_gado);
    TResultado excluirRecebimento(double id_ordem_compra_gado);
    TResultado enviarEscalaAbate(const QDateTime &data_abate);
    TResultado excluirEscalaAbate(const QDateTime &data_abate);
    TResultado enviarPesagensAbate(double id_lote_abate);
    TResultado excluirPesagensAbate(double id_lote_abate);

    // The common steps of the six operations.
    TResultado executar(const QString &recurso, const QByteArray &metodo,
                        const QString &identificador, const QString &chave,
                        const std::function<JsonOrdenado()> &corpo);
    QString enviarRequisicao(const QByteArray &metodo, const QByteArray &corpo);
    TResultado tratarRetorno(const QString &resposta) const;
    void gravarLog(const QString &identificador, const QString &chave, const TResultado &r);
    // Service texts may echo what they were sent; the credentials never reach the log.
    QString semCredenciais(const QString &texto) const;

    Database *FDataBase = nullptr;
    tModoOperacao FModoOperacao = tModoOperacao::tonline;
    std::unique_ptr<ClienteHttp> FHttpClient;
    QString FHost;
    quint16 FPorta = 0;
    QString FUsuario;
    QString FSenha;
    QString FServico;
    QString FServicoHost;
    qlonglong FServicoIdRecurso = 0;
    QString SQLBuscaRecurso;
    Query *QBuscaRecurso = nullptr;
    bool FResolve = false;
    QVariant FidMaroventAPIContingencia;
    TDMMaroventAPI *FDataModule = nullptr;
    int m_tempoLimiteLeitura = 120000;
};

// The key of a number as the log writes it: integers without decimals.
QString ChaveNumero(double valor);
