/*
 * Keeps one query per distinct set of parent parameters. de() turns the parameters into a text
 * key, creates and prepares a query the first time that key appears, and opens it whenever it is
 * closed. The other methods walk the queries in creation order. descartar() closes them but keeps
 * them in the map, so a later de() opens the same objects again.
 */
#include "DatasetsFilhos.h"

#include "db/Query.h"

#include <QObject>

DatasetsFilhos::DatasetsFilhos(QObject *dono, Prepara prepara)
    : m_dono(dono)
    , m_prepara(std::move(prepara))
{
}

Query &DatasetsFilhos::de(const QVariantMap &parametros)
{
    QString chave;
    // QVariantMap iterates in key order, so equal parameters give the same text: id with value 7
    // becomes "ID=7" and a line feed.
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        chave += it.key().toUpper() + QLatin1Char('=') + it.value().toString() + QLatin1Char('\n');
    auto achado = m_porChave.find(chave);
    Query *q = nullptr;
    if (achado != m_porChave.end()) {
        q = achado->second;
    } else {
        q = new Query(QStringLiteral("Data_Base"), m_dono);
        m_prepara(*q);
        q->setCachedUpdates(true);
        m_porChave.emplace(chave, q);
        m_ordem.push_back(q);
    }
    // Parameters are bound only while the query is closed; an open one is returned as it is, with
    // its unwritten changes.
    if (!q->isActive()) {
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            q->setParam(it.key(), it.value());
        q->open();
    }
    return *q;
}

std::vector<Query *> DatasetsFilhos::abertos() const
{
    std::vector<Query *> r;
    for (Query *q : m_ordem)
        if (q->isActive())
            r.push_back(q);
    return r;
}

bool DatasetsFilhos::pendente() const
{
    for (Query *q : m_ordem)
        if (alteracoesPendentes(*q))
            return true;
    return false;
}

void DatasetsFilhos::aplicar()
{
    for (Query *q : abertos())
        q->applyUpdates();
}

void DatasetsFilhos::descartar()
{
    for (Query *q : m_ordem) {
        if (q->state() == Query::State::Edit || q->state() == Query::State::Insert)
            q->cancel();
        q->close();
    }
}

bool alteracoesPendentes(const Query &q)
{
    if (!q.isActive())
        return false;
    if (q.updatesPending())
        return true;
    return (q.state() == Query::State::Edit || q.state() == Query::State::Insert)
        && q.isModified();
}

QVariant celula(Query &q, int linha, const QString &campo)
{
    return q.cell(linha, q.fieldByName(campo).index());
}
