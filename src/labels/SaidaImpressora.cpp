#include "SaidaImpressora.h"

#include "labels/DispositivoTexto.h"
#include "labels/ErroEtiqueta.h"
#include "labels/SpoolerCups.h"
#include "labels/TextoEtiqueta.h"

#include "devices/PortNameMap.h"

#include <QFile>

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

FalhaPorta EscreverNaPorta(const QString &porta, const QByteArray &bytes)
{
    QFile saida(PortNameMap::devicePath(porta));
    // Append: a port mapped to a plain file keeps every job, as the printer would receive them.
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return FalhaPorta::Abrir;
    qint64 escrito = 0;
    while (escrito < bytes.size()) {
        const qint64 n = saida.write(bytes.constData() + escrito, bytes.size() - escrito);
        if (n <= 0)
            return FalhaPorta::Enviar;
        escrito += n;
    }
    saida.close();
    if (saida.error() != QFileDevice::NoError)
        return FalhaPorta::Fechar;
    return FalhaPorta::Nenhuma;
}

void EnviarTextoImpressora(const QString &texto, const QString &porta)
{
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
