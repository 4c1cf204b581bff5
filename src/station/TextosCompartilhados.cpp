/*
 * Each operation does its whole read and change under the one mutex, so a text taken by one thread
 * cannot also be taken by another.
 */
#include "TextosCompartilhados.h"

#include <QMutexLocker>

void TextosCompartilhados::definir(Texto t, const QString &valor)
{
    QMutexLocker trava(&m_mutex);
    m_textos[t] = valor;
}

void TextosCompartilhados::acrescentar(Texto t, const QString &valor)
{
    QMutexLocker trava(&m_mutex);
    m_textos[t] += valor;
    // The oldest characters go first: 4090 held plus 10 new make 4100, so the first 4 are dropped.
    if (m_textos[t].size() > TamanhoMaximoAcumulado)
        m_textos[t] = m_textos[t].right(TamanhoMaximoAcumulado);
}

QString TextosCompartilhados::ler(Texto t) const
{
    QMutexLocker trava(&m_mutex);
    return m_textos[t];
}

QString TextosCompartilhados::tomar(Texto t)
{
    QMutexLocker trava(&m_mutex);
    QString valor = m_textos[t];
    m_textos[t].clear();
    return valor;
}

QString TextosCompartilhados::tomarLinha(Texto t)
{
    QMutexLocker trava(&m_mutex);
    QString &texto = m_textos[t];
    const qsizetype fim = texto.indexOf(QLatin1Char('\n'));
    if (fim < 0) {
        QString valor = texto;
        texto.clear();
        return valor;
    }
    QString valor = texto.left(fim);
    // Removes the line feed too: "12\n34\n" returns "12" and leaves "34\n".
    texto.remove(0, fim + 1);
    return valor;
}
