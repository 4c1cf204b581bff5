#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QStringList>

class Query;

// The station's grid of the day's boxes over MainTable: the columns in the grid's order
// with their captions, the weights with three decimals and thousands separators, and the row
// colours by the code in the message (5: box already used; any other code: general error).
class ModeloGradeProducao : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModeloGradeProducao(Query *mainTable, QObject *parent = nullptr);

    static const QColor CorErrosGerais;     // "Erros gerais"
    static const QColor CorCaixaUtilizada;  // "Caixa já utilizada"
    // The colour of a row by its message; invalid: the style's own.
    static QColor corDaMensagem(const QString &mensagem);
    // ",0.000;-,0.000"
    static QString formatarPeso(const QVariant &peso);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    // Field of a column (data_criacao, id_pre_etiqueta, ...).
    static const QStringList &campos();

private:
    QPointer<Query> m_query;
};
