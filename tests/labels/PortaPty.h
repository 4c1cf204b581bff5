#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <atomic>
#include <thread>

// A pseudo-terminal standing in for a printer port: the label code opens the slave's path like
// any device, and a reader thread collects every byte that reaches the master side.
class PortaPty
{
public:
    PortaPty();
    ~PortaPty();

    bool ok() const { return m_master >= 0; }
    QString caminho() const { return m_caminho; }
    QByteArray recebido() const;
    // Waits until at least n bytes arrived (or the time runs out); returns what arrived.
    QByteArray aguardar(qsizetype n, int limiteMs = 5000) const;
    // Waits until nothing new arrived for a moment.
    QByteArray aguardarSilencio(int silencioMs = 150) const;
    // Bytes written to the terminal that the reading thread has not taken yet.
    int pendentes() const;
    // How long aguardarSilencio waits for a first byte before calling the line silent.
    static constexpr int PrimeiroByteMs = 1500;

private:
    int m_master = -1;
    int m_slave = -1; // kept open so the master never sees the line hang up between jobs
    QString m_caminho;
    mutable QMutex m_mutex; // guards m_dados, written by the reader thread
    QByteArray m_dados;
    std::atomic<bool> m_parar{false};
    std::thread m_leitor;
};
