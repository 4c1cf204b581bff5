/*
 * Sends label text to a printer by one of three routes chosen from the port name: a raw spooler
 * job, the printer text device, or a direct write to a device or file path. The direct route sets
 * one deadline on entry and spends it on both the open and the write, so retries in either step
 * draw on the same time. The steps report failure by value, and EnviarTextoImpressora turns a
 * failure of whichever route it took into one exception.
 */
#include "SaidaImpressora.h"

#include "labels/DispositivoTexto.h"
#include "labels/ErroEtiqueta.h"
#include "labels/SpoolerCups.h"
#include "labels/TextoEtiqueta.h"

#include "devices/PortNameMap.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// Two indexes close in on the text, so one made up of blanks ends with inicio equal to fim and
// gives an empty string. A no-break space (U+00A0) counts as text here, unlike in
// QString::trimmed.
QString AparaTexto(const QString &texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= ' ')
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= ' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

namespace {

constexpr int PrazoPadraoMs = 3000;

// Zero means "no usable value", which is free because the range starts at 100: " 250 " gives 250,
// while "99", "5s" and an empty text give 0.
int prazoValido(const QString &texto)
{
    bool ok = false;
    const qlonglong ms = texto.trimmed().toLongLong(&ok);
    return ok && ms >= 100 && ms <= 600000 ? int(ms) : 0;
}

int restanteMs(const QDeadlineTimer &prazo)
{
    return int(qMax<qint64>(0, prazo.remainingTime()));
}

} // namespace

int prazoEscritaPortaMs()
{
    if (const int ms = prazoValido(qEnvironmentVariable("TORVA_PRINT_TIMEOUT_MS")))
        return ms;
    // applicationDirPath needs an application object; without one the ini file is passed over.
    if (QCoreApplication::instance()) {
        const QString ini = QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("torvapcp.ini"));
        if (QFileInfo::exists(ini)) {
            const QString valor = QSettings(ini, QSettings::IniFormat)
                                      .value(QStringLiteral("labels/print_timeout_ms"))
                                      .toString();
            if (const int ms = prazoValido(valor))
                return ms;
        }
    }
    return PrazoPadraoMs;
}

FalhaPorta EscreverNaPorta(const QString &porta, const QByteArray &bytes)
{
    const QByteArray caminho = QFile::encodeName(PortNameMap::devicePath(porta));
    const QDeadlineTimer prazo(prazoEscritaPortaMs());
    // Append: a port mapped to a plain file keeps every job, as the printer would receive them.
    // Not blocking: a pipe without its reader refuses the open, a full port the write, and
    // both are tried again until the time-out.
    int fd = -1;
    for (;;) {
        fd = ::open(caminho.constData(),
                    O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0)
            break;
        const int erro = errno;
        if (erro == EINTR)
            continue;
        // A pipe with no reader answers ENXIO. The deadline is looked at after an attempt, so at
        // least one open is made.
        if ((erro != ENXIO && erro != EAGAIN && erro != EBUSY) || prazo.hasExpired())
            return FalhaPorta::Abrir;
        QThread::msleep(quint64(qMin(20, qMax(1, restanteMs(prazo)))));
    }
    qint64 escrito = 0;
    bool falhou = false;
    // A write may take part of the bytes: if 60 of 100 are accepted, the next call offers the
    // other 40.
    while (escrito < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + escrito, size_t(bytes.size() - escrito));
        if (n > 0) {
            escrito += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !prazo.hasExpired()) {
            // The result of poll is not needed, since the next write finds out the state of the
            // port.
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, qMin(100, qMax(1, restanteMs(prazo))));
            continue;
        }
        // A write that returns 0 also ends here instead of looping without progress.
        falhou = true;
        break;
    }
    // What a stuck terminal still holds is dropped: its close would wait for it to drain.
    if (falhou && ::isatty(fd))
        ::tcflush(fd, TCOFLUSH);
    const bool fechou = ::close(fd) == 0;
    if (falhou)
        return FalhaPorta::Enviar;
    return fechou ? FalhaPorta::Nenhuma : FalhaPorta::Fechar;
}

void EnviarTextoImpressora(const QString &texto, const QString &porta)
{
    // The trimmed copy only decides whether to print; the text goes out with its own spaces.
    if (AparaTexto(texto).isEmpty())
        return;
    bool ok = false;
    if (porta.toUpper() == QLatin1String("GENERIC"))
        ok = ImprimirTextoRaw(QStringLiteral("Generic"), texto) == 0;
    else if (porta == QLatin1String("TSPRN"))
        ok = ImprimirNoDispositivoTexto(texto + QStringLiteral("\r\n"));
    else
        ok = EscreverNaPorta(porta, texto.toUtf8() + QByteArrayLiteral("\r\n"))
             == FalhaPorta::Nenhuma;
    if (!ok)
        throw ErroEtiqueta(TextoEtiqueta(QT_TRANSLATE_NOOP(
                                             "Etiqueta", "Problemas ao abrir conexão com a porta "
                                                         "%1 da impressora !"))
                               .arg(porta));
}
