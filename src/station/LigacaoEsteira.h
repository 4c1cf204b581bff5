#pragma once

#include "FonteCaixa.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class Database;
struct ContextoEstacao;
class EsteiraClienteAplipack;
class EsteiraServidorConversor;
class EsteiraTagLink;
class EsteiraTextoRecebido;

// A station's link to its conveyor ("Asuan", "Aplipack", "Torfresma", "WR Automação"): opened
// on the window's thread when the station starts, read by the reading thread through the box
// source it makes, closed when the station stops. One link per start.
class LigacaoEsteira : public QObject
{
    Q_OBJECT
public:
    static bool ehEsteira(const QString &fornecedor);

    explicit LigacaoEsteira(const QString &fornecedor, QObject *parent = nullptr);
    ~LigacaoEsteira() override;

    enum class Abertura {
        Pronta,
        // The start is abandoned; the warning was shown (mensagem(), dispositivoAusente()).
        Abandonada,
        // The set-up failed: vERRO() is set, errosRegistrados() are the log rows to write,
        // and the station returns to stopped.
        Falhou,
    };
    // pastaBiblioteca: where the tag client library is (the executable's folder when empty).
    Abertura Abrir(Database &db, const ContextoEstacao &ctx, const QString &pastaBiblioteca);

    std::unique_ptr<FonteCaixa> CriarFonte(ContextoEstacao &ctx, const std::atomic<bool> &parar);

    // The station stops: "Asuan" lowers its ready flag; the sockets stop taking messages,
    // while the conveyor's connection stays open for the answer of the box in hand.
    void Parar();
    // Releases the link; safe to call twice.
    void DesconectarThread();

    QString fornecedor() const { return m_fornecedor; }
    QString mensagem() const { return m_mensagem; }
    // The start was abandoned because a device or port is away or taken (the PLC not
    // answering, the conveyor's port in use): trying again later may succeed.
    bool dispositivoAusente() const { return m_dispositivoAusente; }
    QString vERRO() const { return m_vERRO; }
    QStringList errosRegistrados() const { return m_errosRegistrados; }
    EsteiraTagLink *tagLink() const { return m_tagLink.get(); }
    EsteiraServidorConversor *servidor() const { return m_servidor.get(); }

signals:
    void monitor(const QString &texto);
    // The link's state for the window's status (lost, or back and waiting for boxes).
    void status(const QString &texto);

private:
    Abertura AbrirAsuan(Database &db, const ContextoEstacao &ctx, const QString &pasta);
    void avisar(const QString &texto);

    QString m_fornecedor;
    QString m_mensagem;
    QString m_vERRO;
    QStringList m_errosRegistrados;
    bool m_dispositivoAusente = false;
    std::unique_ptr<EsteiraTextoRecebido> m_texto;
    std::unique_ptr<EsteiraTagLink> m_tagLink;
    std::unique_ptr<EsteiraClienteAplipack> m_cliente;
    std::unique_ptr<EsteiraServidorConversor> m_servidor;
};
