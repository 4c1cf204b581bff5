#pragma once

#include "station/EstacaoProducao.h"

#include <QDate>
#include <QObject>
#include <QTimer>
#include <memory>

class Database;

// The station without its window: started for one line as the Start button does, monitor
// lines on standard output, stopped as the Stop button does.
class ServicoEstacao : public QObject
{
    Q_OBJECT
public:
    // The database "Data_Base" opened from connection parameters; the session company is set
    // on every connection (the reading and label threads open their own). Raises DbError.
    static std::unique_ptr<Database> abrirBanco(const QStringList &parametros,
                                                const QString &senha, int empresa);

    explicit ServicoEstacao(Database &db, QObject *parent = nullptr);

    // Starts the station; false when it refused (mensagem() says why). A start refused
    // because a device is away or its port taken (the PLC off, the conveyor's port in use) is
    // tried again, waiting longer each time up to EsperaMaximaNovaPartidaMs, until it starts
    // or a stop comes: that is no refusal, and true.
    bool iniciar(int linha, const QDate &data, const QString &estacao);
    void parar();
    QString mensagem() const { return m_mensagem; }
    EstacaoProducao &estacao() { return m_estacao; }

    bool aguardandoDispositivo() const { return m_aguardandoDispositivo; }
    static constexpr int EsperaInicialNovaPartidaMs = 1000;
    static constexpr int EsperaMaximaNovaPartidaMs = 30000;

signals:
    // The reading thread ended: 0 after a stop, 3 when an unexpected error ended it, 1 when a
    // start tried again was refused for its configuration.
    void encerrado(int codigo);

private:
    void reiniciar();
    void iniciada();
    void aguardarDispositivo();
    void novaPartida();

    Database &m_db;
    EstacaoProducao m_estacao;
    QString m_mensagem;
    EstacaoProducao::Selecao m_selecao;
    QTimer m_reinicio;
    QTimer m_novaPartida;
    int m_esperaNovaPartidaMs = EsperaInicialNovaPartidaMs;
    bool m_aguardandoDispositivo = false;
};
