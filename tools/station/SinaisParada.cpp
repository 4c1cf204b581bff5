/*
 * Carries the signal number over a socket pair: tratar writes it to g_par[0], and the notifier on
 * g_par[1] reads it back inside the event loop, where Qt code may run freely.
 */
#include "SinaisParada.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_par[2] = {-1, -1};

void tratar(int sinal)
{
    const char byte = char(sinal);
    [[maybe_unused]] const ssize_t n = ::write(g_par[0], &byte, 1);
}

} // namespace

SinaisParada::SinaisParada(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_par) != 0)
        return;
    m_notificador = new QSocketNotifier(g_par[1], QSocketNotifier::Read, this);
    connect(m_notificador, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(g_par[1], &byte, 1) == 1)
            emit pedidoParada(int(byte));
    });
    // The handler goes in last, so tratar finds g_par[0] already open.
    struct sigaction acao = {};
    acao.sa_handler = tratar;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    sigaction(SIGINT, &acao, nullptr);
    sigaction(SIGTERM, &acao, nullptr);
}

SinaisParada::~SinaisParada()
{
    // Default actions return here, so a later SIGINT ends the process.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
}
