#include "CacheEtiquetas.h"

QVariant CacheEtiquetas::valor(const QString &chave, const std::function<QVariant()> &ler)
{
    {
        QMutexLocker trava(&m_mutex);
        const auto it = m_valores.constFind(chave);
        if (it != m_valores.cend())
            return *it;
    }
    const QVariant lido = ler();
    QMutexLocker trava(&m_mutex);
    m_valores.insert(chave, lido);
    return lido;
}

QVariantMap CacheEtiquetas::layout(double idLayout, const std::function<QVariantMap()> &ler)
{
    {
        QMutexLocker trava(&m_mutex);
        const auto it = m_layouts.constFind(idLayout);
        if (it != m_layouts.cend())
            return *it;
    }
    const QVariantMap lido = ler();
    if (!lido.isEmpty()) {
        QMutexLocker trava(&m_mutex);
        m_layouts.insert(idLayout, lido);
    }
    return lido;
}

bool CacheEtiquetas::marcarUso(double idLayout, const QDateTime &agora)
{
    QMutexLocker trava(&m_mutex);
    const auto it = m_usos.constFind(idLayout);
    if (it != m_usos.cend() && it->isValid() && it->secsTo(agora) < 60 && it->secsTo(agora) >= 0)
        return false;
    m_usos.insert(idLayout, agora);
    return true;
}
