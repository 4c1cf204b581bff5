#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QStringList>

class Query;

// The station's grid of the day's boxes over MainTable: the columns in the grid's order
// with their captions, the weights with three decimals and thousands separators, and the row
// colours by the code in the message (5: box already used; any other code: general error),
// and the rows of a box whose label never left for the printer in a colour of their own.
class ModeloGradeProducao : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModeloGradeProducao(Query *mainTable, QObject *parent = nullptr);

    static const QColor CorErrosGerais;     // "Erros gerais"
    static const QColor CorCaixaUtilizada;  // "Caixa já utilizada"
    static const QColor CorEtiquetaNaoImpressa; // "Etiqueta não impressa"
    // The colour of a row by its message; invalid: the style's own.
    static QColor corDaMensagem(const QString &mensagem);
    // The colour of a row: a box whose label is still missing wins over its message's.
    static QColor corDaLinha(const QString &mensagem, bool etiquetaPendente);
    // ",0.000;-,0.000"
    static QString formatarPeso(const QVariant &peso);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    // Field of a column (data_criacao, id_pre_etiqueta, ...).
    static const QStringList &campos();
    // A field of a row of MainTable, shown or not (id_producao_automatica, ...).
    QVariant valor(int linha, const QString &campo) const;

private:
    QPointer<Query> m_query;
};
