#pragma once

#include "FilterBuilder.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QVariant>

class QTableWidget;
class QToolButton;
class Query;

// The filter dialog of the list windows: the user writes criteria (field, operator, value,
// joined by E/OU); on OK the WHERE part of the list's query between the markers is rewritten,
// the new statement is tried first and the query reopened only when the database accepts it.
class TF_FiltroGlobal2 : public QDialog
{
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget *parent = nullptr);

    // Criteria rows (the same five columns as the list's saved criteria). The caller fills it
    // before Filtro and reads it back after.
    Query *Q_Criterio = nullptr;
    Query *QryTeste = nullptr;
    QList<QPair<QString, QVariant>> ParametersValues;
    QString CampoDefault;
    bool OK = false;

    // Shows the dialog for the list's query; OK tells whether the query was rewritten.
    void Filtro(Query *MTable);

    // The rows being edited (the grid's rows).
    QList<Criterio> criterios() const;
    void adicionaCriterio(const Criterio &c = {}); // a new row with the defaults
    void removeCriterio(int row);
    QTableWidget *grid() const { return m_grid; }

    // Applies the edited criteria to the query; false (after the message) when refused.
    bool aplica();

    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;

protected:
    virtual void showModal();

private:
    void loadRows();
    void saveRows();
    void operatorChanged(int row);

    Query *m_table = nullptr;
    QStringList m_fieldNames;
    QStringList m_originalSql;
    QTableWidget *m_grid = nullptr;
};
