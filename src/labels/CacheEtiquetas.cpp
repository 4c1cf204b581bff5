/*
 * Keeps values in memory behind one mutex, so repeated label jobs can skip their database reads.
 * Lookups take the lock briefly, release it while the caller's reader runs, and take it again to
 * store the result. LinhaLayoutExp supplies the reader for layout rows and works with or without a
 * cache.
 */
#include "CacheEtiquetas.h"

#include "db/Query.h"

QVariant CacheEtiquetas::valor(const QString &chave, const std::function<QVariant()> &ler)
{
    {
        QMutexLocker trava(&m_mutex);
        const auto it = m_valores.constFind(chave);
        if (it != m_valores.cend())
            return *it;
    }
    // Runs unlocked, so a slow read doesn't hold up other threads. Two threads missing the same
    // key may both read; the later insert stays.
    const QVariant lido = ler();
    QMutexLocker trava(&m_mutex);
    // An invalid or null value is kept too, unlike an empty layout row.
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
    // After a use at 10:00:00, 10:00:59 gives false and leaves the stamp alone; 10:01:00 gives
    // true. A clock set back makes the difference negative, which stamps anew.
    if (it != m_usos.cend() && it->isValid() && it->secsTo(agora) < 60 && it->secsTo(agora) >= 0)
        return false;
    m_usos.insert(idLayout, agora);
    return true;
}

QVariantMap LinhaLayoutExp(const QString &banco, double idLayout, CacheEtiquetas *cache)
{
    const auto ler = [&banco, idLayout]() {
        Query layout(banco);
        layout.addSql(QStringLiteral("SELECT id_layout_exp, descricao, prefixo, extensao, tipo,"
                                     " id_idioma, sql, ativo, novo_layout, layout_etiqueta,"
                                     " layout_etiqueta_300dpi, layout_etiqueta_600dpi"));
        layout.addSql(QStringLiteral("  FROM torva_ven.layout_exp"));
        layout.addSql(QStringLiteral(" WHERE id_layout_exp = :id_layout_exp"));
        layout.setParam(QStringLiteral("id_layout_exp"), idLayout);
        layout.open();
        QVariantMap linha;
        if (!layout.isEmpty())
            for (int i = 0; i < layout.fieldCount(); ++i)
                linha.insert(layout.field(i).name().toLower(), layout.field(i).value());
        return linha;
    };
    return cache ? cache->layout(idLayout, ler) : ler();
}
