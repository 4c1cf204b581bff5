#include "PortaPty.h"

#include <QElapsedTimer>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PortaPty::PortaPty()
{
    char nome[256] = {};
    if (openpty(&m_master, &m_slave, nome, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    termios modo{};
    tcgetattr(m_slave, &modo);
    cfmakeraw(&modo);
    tcsetattr(m_slave, TCSANOW, &modo);
    m_caminho = QString::fromLocal8Bit(nome);
    m_leitor = std::thread([this]() {
        char buffer[4096];
        while (!m_parar) {
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n > 0) {
                QMutexLocker trava(&m_mutex);
                m_dados.append(buffer, n);
            }
        }
    });
}

PortaPty::~PortaPty()
{
    m_parar = true;
    if (m_leitor.joinable())
        m_leitor.join();
    if (m_slave >= 0)
        close(m_slave);
    if (m_master >= 0)
        close(m_master);
}

QByteArray PortaPty::recebido() const
{
    QMutexLocker trava(&m_mutex);
    return m_dados;
}

QByteArray PortaPty::aguardar(qsizetype n, int limiteMs) const
{
    QElapsedTimer relogio;
    relogio.start();
    while (recebido().size() < n && relogio.elapsed() < limiteMs)
        QThread::msleep(10);
    return recebido();
}

QByteArray PortaPty::aguardarSilencio(int silencioMs) const
{
    // Silence means nothing new arrived AND nothing waits in the terminal unread: on a busy
    // machine the reading thread may not have run yet when the writer already finished. A
    // first byte gets a longer grace, since a loaded machine may start the writing late.
    QElapsedTimer relogio;
    relogio.start();
    while (recebido().isEmpty() && pendentes() == 0 && relogio.elapsed() < PrimeiroByteMs)
        QThread::msleep(10);
    qsizetype antes = -1;
    QByteArray agora = recebido();
    while (agora.size() != antes || pendentes() > 0) {
        antes = agora.size();
        QThread::msleep(silencioMs);
        agora = recebido();
    }
    return agora;
}

int PortaPty::pendentes() const
{
    int n = 0;
    if (m_master < 0 || ioctl(m_master, FIONREAD, &n) != 0)
        return 0;
    return n;
}
