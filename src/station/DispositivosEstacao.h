#pragma once

#include "TextosCompartilhados.h"

#include "devices/DataPacket.h"
#include "devices/TParametrizacaoPeriferico.h"

#include <QObject>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <vector>

class Database;

// One scale item of the station (Q_Balanca) with the position of its port among the
// station's distinct ports.
struct ItemBalanca
{
    int idParametroBalancaItem = 0;
    QString porta;       // PORTA, or IP + ":" + IP_PORTA for a network scale
    QString comunicacao; // "S" serial, "I" network
    int padrao = 0;
    int INDICE = 0;
};

// The station's serial code reader and scales, on the window's thread. Their packets land
// trimmed in the shared texts the reading thread polls.
class DispositivosEstacao : public QObject
{
    Q_OBJECT
public:
    DispositivosEstacao(TextosCompartilhados &textos, QObject *parent = nullptr);
    ~DispositivosEstacao() override;

    // Every scale item of the station with its INDICE; default items first are not implied:
    // use padrao. Ordered by INDICE, then key.
    static std::vector<ItemBalanca> ItensBalanca(Database &db, int codigoEmpresa,
                                                 const QString &nomeEstacao);

    // The serial variant's set-up: scale items, settings, scale list, reader, scale. False
    // when the start is abandoned (the warning was shown through the dialog service and is
    // in mensagem()).
    bool VerificarPerifericos(Database &db, int codigoEmpresa, const QString &nomeEstacao);

    const TParametrizacaoPeriferico &parametroPeriferico() const { return m_parametros; }
    QString mensagem() const { return m_mensagem; }
    int quantidadeBalancas() const { return int(FListaDeBalanca.size()); }

    // Clears the receive buffers of the open ports (called through a queued call).
    Q_INVOKABLE void LimparBuffers();
    void Fechar();

    // A network scale that goes away (power cycle, cable) is connected again, waiting longer
    // after each failed try up to EsperaMaximaReconexaoMs, until Fechar().
    bool balancaRedeConectada() const;
    static constexpr int EsperaInicialReconexaoMs = 250;
    static constexpr int EsperaMaximaReconexaoMs = 8000;

signals:
    // One line per change of the network scale's state (lost, back), and the status to show.
    void monitor(const QString &texto);
    void status(const QString &texto);

public:
    QSerialPort ComPortLeitor;
    DataPacket DataPacketLeitor;
    DataPacket DataPacketBalanca;
    QTcpSocket ssClientBalanca;
    QSerialPort *ComPortBalanca = nullptr;
    std::vector<std::unique_ptr<QObject>> FListaDeBalanca;

private:
    void CriaListaBalanca(const std::vector<ItemBalanca> &itens, int codigoEmpresa,
                          const QString &nomeEstacao);
    void SetarConfiguracaoBalanca(const ItemBalanca &padrao);
    void recusar(const QString &texto);
    void BalancaRedeCaiu();
    void ReconectarBalancaRede();
    void ManterVivaBalancaRede();
    QString enderecoBalancaRede() const;

    TextosCompartilhados &m_textos;
    TParametrizacaoPeriferico m_parametros;
    QString m_mensagem;
    QTimer m_reconexao;
    int m_esperaReconexaoMs = EsperaInicialReconexaoMs;
    bool m_acompanharBalancaRede = false; // from the start until Fechar()
    bool m_balancaRedeCaida = false;
};
