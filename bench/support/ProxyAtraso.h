#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A TCP proxy on loopback that holds every chunk of bytes for a fixed time in each direction,
// as the network between a station and a distant server would (the kernels here have no
// netem). One-way delay: a request and its answer each wait it once, so a round trip costs
// twice the delay. Order of bytes is kept in each direction.
class ProxyAtraso
{
public:
    // Listens on 127.0.0.1 (a free port) and forwards each connection to destino:porta.
    ProxyAtraso(const QString &destino, quint16 portaDestino, double atrasoMs);
    ~ProxyAtraso();
    ProxyAtraso(const ProxyAtraso &) = delete;
    ProxyAtraso &operator=(const ProxyAtraso &) = delete;

    quint16 porta() const { return m_porta; }
    // Closes the listening socket and every connection, and waits for their threads.
    void parar();

private:
    void aceitar();
    void ligar(int cliente);

    QString m_destino;
    quint16 m_portaDestino = 0;
    double m_atrasoMs = 0;
    int m_escuta = -1;
    quint16 m_porta = 0;
    std::atomic<bool> m_parar{false};
    std::thread m_aceitador;
    std::mutex m_mutex; // guards m_sockets and m_threads
    std::vector<int> m_sockets;
    std::vector<std::thread> m_threads;
};
