#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>
#include <vector>

class QObject;
class Query;

// The children of each parent row in a dataset of their own, with cached updates, kept open
// while the line editor is open: moving between parents never loses what was changed, the
// editor's save writes every one of them in its transaction and its cancel drops them.
class DatasetsFilhos
{
public:
    using Prepara = std::function<void(Query &)>;

    // prepara sets the statements and handlers of each new dataset (cached updates are on).
    DatasetsFilhos(QObject *dono, Prepara prepara);

    // The children of the parent named by the parameters, read on first use.
    Query &de(const QVariantMap &parametros);
    // The datasets read so far, oldest first.
    std::vector<Query *> abertos() const;

    bool pendente() const;
    // Writes the changes of each dataset, oldest first (inside the caller's transaction).
    void aplicar();
    // Forgets every change: the datasets are read again on their next use.
    void descartar();

private:
    QObject *m_dono = nullptr;
    Prepara m_prepara;
    std::map<QString, Query *> m_porChave;
    std::vector<Query *> m_ordem;
};

// True when the dataset has changes its owner has not written yet (a row being edited
// counts once it was touched).
bool alteracoesPendentes(const Query &q);

// A value of any row of a dataset (the current row shows its edits), by field name.
QVariant celula(Query &q, int linha, const QString &campo);
