#pragma once

#include <QHash>
#include <QIdentityProxyModel>

class Query;
class QueryModel;

// A grid's model that shows the dataset of the current parent's children; the grid, its
// selection and its handlers stay the same when the parent changes.
class ModeloFilhos : public QIdentityProxyModel
{
    Q_OBJECT
public:
    explicit ModeloFilhos(QObject *parent = nullptr);
    void setCaption(const QString &fieldName, const QString &caption);
    void mostra(Query *q);
    Query *dataset() const { return m_atual; }

private:
    QHash<QString, QString> m_titulos;
    QHash<Query *, QueryModel *> m_modelos;
    Query *m_atual = nullptr;
};
