#pragma once

#include "EsteiraBibliotecaTags.h"

#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <mutex>

// The tag names of a station's PLC (Q_ParametrosPLC).
struct ParametrosPLC
{
    QString TagServer; // tag server name
    QString TagIdent;  // the PLC sets it to 1 when a box reading is ready ("DTR")
    QString TagRead;   // base name of the 32 data tags: TagRead + "[i]"
    QString TagWrite;  // the station sets it to 1 when ready for a box, 0 while busy ("DSR")
};

// The "Asuan" conveyor: box readings from PLC tags through the tag client library, and the
// ready/busy handshake written back to the PLC. A plain class: the station's reading thread
// calls LerDadosCaixa, the window's thread calls Aguardando, Sincronizar and Parar; the two
// may overlap (the library serialises calls on one connection).
class EsteiraTagLink
{
public:
    static constexpr int QtdeTagLeitura = 31; // highest data tag index
    static constexpr int IndiceEscrita = 98;
    static constexpr int IndiceIdentificador = 99;

    enum class Configuracao {
        Pronta,
        // The server did not answer the connection: the window shows the ERROR_9995 warning
        // (".:: Advertência ::.") and returns to stopped; no log row.
        ServidorNaoConectado,
        // vERRO is set and the window returns to stopped when the thread ends.
        Falhou,
    };
    struct ResultadoConfiguracao
    {
        Configuracao estado = Configuracao::Pronta;
        QString vERRO;
        // One log row per entry, in order (station set-up failure rows).
        QStringList errosRegistrados;
        // What went wrong beyond the error text (the library's message).
        QString detalhe;
    };

    explicit EsteiraTagLink(std::function<void(const QString &)> monitor = {});
    ~EsteiraTagLink();
    EsteiraTagLink(const EsteiraTagLink &) = delete;
    EsteiraTagLink &operator=(const EsteiraTagLink &) = delete;

    // The whole set-up: the library from `pastaBiblioteca` (the executable's folder when
    // empty), the tag names (nullptr: they could not be read), the connection and the 34
    // items. Stops at the first failure.
    ResultadoConfiguracao configurar(const QString &pastaBiblioteca,
                                     const ParametrosPLC *parametros);

    // Pieces of the set-up. ConectarServidorOPC: -1 handle = ServidorNaoConectado.
    Configuracao ConectarServidorOPC(const QString &servidor, QString &vERRO);
    bool AdicionarItemOPC(const QString &nome, int indice, QString &vERRO);
    bool EscreverItemOPC(const QString &nome, int indice, const QString &valor);

    // Handshake: ready for a box (write tag 1) / processing one (write tag 0, identifier 0)
    // / station stopped (write tag 0).
    void Aguardando();
    void Sincronizar();
    void Parar();

    // One look at the PLC: the box reading when the identifier tag is 1, else empty (after
    // a short pause, so an idle conveyor is not polled flat out). A reading equal to
    // FStringAnterior is empty too. vERRO: ERROR_9996 (identifier unreadable) or
    // ERROR_9997 (a data tag unreadable or not a character code). While the identifier stays
    // unreadable, only the first look gives ERROR_9996; the others are empty.
    QString LerDadosCaixa(QString &vERRO, const QString &FStringAnterior);

    // The last LerDadosCaixa found the ready flag up with the previous reading again.
    bool leituraRepetida() const { return m_leituraRepetida; }

    // The PLC stopped answering (its identifier tag could not be read) and has not answered
    // since. While it is away the looks are paced at IntervaloReconexaoMs and write no
    // monitor lines but the two of the change; when it answers again the ready flag is
    // raised once more, as a PLC that was switched off has forgotten it.
    bool ligacaoPerdida() const { return m_identificadorFalhando.load(); }
    static constexpr int IntervaloReconexaoMs = 250;
    // Told on each change of the link (false: lost, true: back), on the reading thread.
    void setAoMudarLigacao(std::function<void(bool)> aviso) { m_aoMudarLigacao = std::move(aviso); }

    // Removes the items and the group and disconnects; safe to call twice.
    void DesconectarThread();

    bool conectado() const { return myconnectionhandle.load() != -1; }
    QStringList itensServidor() const;
    int mynumselecteditems() const;
    ParametrosPLC parametros() const { return m_parametros; }
    void setIntervaloEspera(int ms) { m_intervaloEspera = ms; }

private:
    void monitorar(const QString &texto) const;
    int itemHandle(int indice) const;
    bool lerItem(int indice, QString *valor);

    std::function<void(const QString &)> m_monitor;
    std::function<void(bool)> m_aoMudarLigacao;
    EsteiraBibliotecaTags m_biblioteca;
    ParametrosPLC m_parametros;
    int m_intervaloEspera = 20;

    std::atomic<bool> m_identificadorFalhando = false;
    std::atomic<bool> m_leituraRepetida = false;
    std::atomic<int> myconnectionhandle = -1;
    std::atomic<int> mygrouphandle = -1;
    mutable std::mutex m_mutex; // guards the item handles, the item list and the last values
    std::array<int, 100> m_itemHandles{};
    std::array<QString, 100> myitemdata;
    int m_numSelectedItems = 0;
    QStringList m_itensServidor;
};
