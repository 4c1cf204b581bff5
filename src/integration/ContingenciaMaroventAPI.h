#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class Database;
class Query;
class tMaroventApi;

// A production line's contingency with the integration service, without a display: opening
// one (the line goes offline, its operations are only logged) and closing it (every pending
// logged operation is replayed once; the line goes online only when none is left pending).
class ContingenciaMaroventAPI : public QObject
{
    Q_OBJECT
public:
    // Creates its own integration client on the database (the client may raise the
    // registry's port error).
    explicit ContingenciaMaroventAPI(Database *dataBase, QObject *parent = nullptr);
    ~ContingenciaMaroventAPI() override;

    tMaroventApi *maroventapi() const { return m_maroventapi; }

    // The line's latest contingency; for an online line a new record is prepared (not
    // written) with its number, start, user and line.
    void abrir(qlonglong idLinhaProducao, const QString &descricaoLinhaProducao);

    // The line as shown: offline when its latest contingency is open.
    bool offline() const { return m_offline; }
    // What the caller reads when the window closes.
    bool apiEmContingencia() const { return m_apiEmContingencia; }

    // Opens the contingency with the reason: false (and nothing written) when the reason is
    // blank. Raises database errors after rolling back.
    bool ativarModoOffline(const QString &motivo);
    // Replays the pending entries, then closes the contingency and puts the line online.
    // Raises "Não foi possível ativar o modo Online, ..." when entries are left pending.
    void ativarModoOnline();

    // Number of pending entries in the list as last read.
    int pendentes() const;

    Query *QMaroventAPIContingencia = nullptr;
    Query *QLogsContingencia = nullptr;
    Query *qAtualizaLinhaProducao = nullptr;

signals:
    // Replay progress: done of total entries.
    void progressoReplay(int feitos, int total);
    // A request to the service started (true) or ended (false).
    void aguardandoResposta(bool aguardando);
    // The pending list was read again.
    void logsAtualizados();

private:
    void abrirLogs();
    bool aindaPendente(qlonglong idLog);
    void atualizarModoLinha(int modo);
    QVariant idContingencia() const;

    Database *m_dataBase = nullptr;
    tMaroventApi *m_maroventapi = nullptr;
    qlonglong m_idLinhaProducao = 0;
    bool m_offline = false;
    bool m_apiEmContingencia = false;
};
