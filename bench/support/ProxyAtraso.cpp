/*
 * Accepts TCP connections on a loopback port and relays each to the target through two Sentido
 * objects, one per direction. In each, a reading thread stamps a chunk with the time it is due and
 * a writing thread sends it no earlier, so the delay runs from arrival and reading never waits for
 * sending. The acceptor thread makes the connections; parar ends it first, then wakes the relay
 * threads by shutting their sockets down, joins them and closes the sockets.
 */
#include "ProxyAtraso.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <stdexcept>

namespace {

using Relogio = std::chrono::steady_clock;

// One direction of a connection: what was read waits its delay in the queue, then is written.
struct Sentido
{
    int de = -1;
    int para = -1;
    std::chrono::nanoseconds atraso{0};
    std::mutex mutex; // guards fila and fim
    std::condition_variable mudou;
    std::deque<std::pair<Relogio::time_point, std::string>> fila;
    bool fim = false;

    void ler()
    {
        char buffer[65536];
        for (;;) {
            // Blocks without the lock, so the writer can work meanwhile; 0 (end of stream) and an
            // error both end the direction.
            const ssize_t n = ::recv(de, buffer, sizeof buffer, 0);
            std::lock_guard<std::mutex> trava(mutex);
            if (n <= 0) {
                fim = true;
                mudou.notify_all();
                return;
            }
            fila.emplace_back(Relogio::now() + atraso, std::string(buffer, size_t(n)));
            mudou.notify_all();
        }
    }

    void escrever()
    {
        for (;;) {
            std::unique_lock<std::mutex> trava(mutex);
            mudou.wait(trava, [this] { return !fila.empty() || fim; });
            if (fila.empty()) {
                ::shutdown(para, SHUT_WR);
                return;
            }
            // One reader and one fixed delay keep the due times in order, so only the front needs
            // a look. Waiting frees the lock, and an early wake-up just goes round the loop again.
            const auto quando = fila.front().first;
            if (Relogio::now() < quando) {
                mudou.wait_until(trava, quando);
                continue;
            }
            const std::string dados = std::move(fila.front().second);
            fila.pop_front();
            // Send without the lock: a slow receiver must not hold up ler.
            trava.unlock();
            size_t enviados = 0;
            while (enviados < dados.size()) {
                const ssize_t n = ::send(para, dados.data() + enviados, dados.size() - enviados,
                                         MSG_NOSIGNAL);
                // The receiver is gone: drop the queue, and shut the source for reading so that a
                // recv blocked in ler returns.
                if (n <= 0) {
                    std::lock_guard<std::mutex> t(mutex);
                    fila.clear();
                    fim = true;
                    ::shutdown(de, SHUT_RD);
                    return;
                }
                enviados += size_t(n);
            }
        }
    }
};

void semAtrasoProprio(int s)
{
    // The proxy's delay is the only one: no batching of small writes.
    int um = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
}

} // namespace

ProxyAtraso::ProxyAtraso(const QString &destino, quint16 portaDestino, double atrasoMs)
    : m_destino(destino), m_portaDestino(portaDestino), m_atrasoMs(atrasoMs)
{
    m_escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    int um = 1;
    ::setsockopt(m_escuta, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below finds out which.
    endereco.sin_port = 0;
    if (::bind(m_escuta, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) != 0
        || ::listen(m_escuta, 64) != 0)
        throw std::runtime_error(std::string("proxy: ") + std::strerror(errno));
    socklen_t tamanho = sizeof endereco;
    ::getsockname(m_escuta, reinterpret_cast<sockaddr *>(&endereco), &tamanho);
    m_porta = ntohs(endereco.sin_port);
    m_aceitador = std::thread([this] { aceitar(); });
}

ProxyAtraso::~ProxyAtraso()
{
    parar();
}

void ProxyAtraso::aceitar()
{
    while (!m_parar) {
        pollfd p{m_escuta, POLLIN, 0};
        // Wakes at least every 100 ms to look at m_parar; a bare accept could block for good.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int cliente = ::accept(m_escuta, nullptr, nullptr);
        if (cliente >= 0)
            ligar(cliente);
    }
}

void ProxyAtraso::ligar(int cliente)
{
    const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(m_portaDestino);
    ::inet_pton(AF_INET, m_destino.toLatin1().constData(), &endereco.sin_addr);
    if (::connect(servidor, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) != 0) {
        ::close(servidor);
        ::close(cliente);
        return;
    }
    semAtrasoProprio(cliente);
    semAtrasoProprio(servidor);
    // Fractions of a millisecond count: 2.5 ms becomes 2,500,000 ns.
    const auto atraso = std::chrono::nanoseconds(qint64(m_atrasoMs * 1e6));
    // Each direction is shared by its two threads and freed when the later one ends.
    auto ida = std::make_shared<Sentido>();
    ida->de = cliente;
    ida->para = servidor;
    ida->atraso = atraso;
    auto volta = std::make_shared<Sentido>();
    volta->de = servidor;
    volta->para = cliente;
    volta->atraso = atraso;
    std::lock_guard<std::mutex> trava(m_mutex);
    m_sockets.push_back(cliente);
    m_sockets.push_back(servidor);
    m_threads.emplace_back([ida] { ida->ler(); });
    m_threads.emplace_back([ida] { ida->escrever(); });
    m_threads.emplace_back([volta] { volta->ler(); });
    m_threads.emplace_back([volta] { volta->escrever(); });
}

void ProxyAtraso::parar()
{
    // The destructor calls this again after an explicit call; only the first does the work.
    if (m_parar.exchange(true))
        return;
    if (m_aceitador.joinable())
        m_aceitador.join();
    ::close(m_escuta);
    std::vector<std::thread> threads;
    {
        // With the acceptor joined, no connection can be added after this.
        std::lock_guard<std::mutex> trava(m_mutex);
        for (const int s : m_sockets)
            ::shutdown(s, SHUT_RDWR);
        threads.swap(m_threads);
    }
    for (std::thread &t : threads)
        t.join();
    std::lock_guard<std::mutex> trava(m_mutex);
    // No thread uses the sockets now; closed earlier, their numbers could be given to new files
    // while a thread still read or wrote.
    for (const int s : m_sockets)
        ::close(s);
    m_sockets.clear();
}
