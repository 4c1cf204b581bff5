/*
 * Swaps the source model beneath one grid. mostra() creates a QueryModel for a dataset on first
 * use and keeps it for the next time; captions are stored so that models created later get them
 * too.
 */
#include "ModeloFilhos.h"

#include "db/Query.h"
#include "db/QueryModel.h"

ModeloFilhos::ModeloFilhos(QObject *parent)
    : QIdentityProxyModel(parent)
{
}

void ModeloFilhos::setCaption(const QString &fieldName, const QString &caption)
{
    m_titulos.insert(fieldName, caption);
    for (QueryModel *m : std::as_const(m_modelos))
        m->setCaption(fieldName, caption);
}

void ModeloFilhos::mostra(Query *q)
{
    m_atual = q;
    QueryModel *m = m_modelos.value(q);
    if (q && !m) {
        m = new QueryModel(q, this);
        for (auto it = m_titulos.cbegin(); it != m_titulos.cend(); ++it)
            m->setCaption(it.key(), it.value());
        m_modelos.insert(q, m);
        // Without this, a new query at the same address would find the old model.
        connect(q, &QObject::destroyed, this, [this, q] { m_modelos.remove(q); });
    }
    if (sourceModel() == m) {
        // Same dataset: it may have been read again.
        beginResetModel();
        endResetModel();
        return;
    }
    setSourceModel(m);
}
