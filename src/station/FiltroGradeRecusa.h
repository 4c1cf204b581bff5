#pragma once

#include <QSortFilterProxyModel>

// The station's grid narrowed to the rows of one refusal code (by the code in the row's
// message); -1 shows every row.
class FiltroGradeRecusa : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit FiltroGradeRecusa(QObject *parent = nullptr);

    int codigo() const { return m_codigo; }

public slots:
    void filtrarCodigo(int codigo);

protected:
    bool filterAcceptsRow(int linha, const QModelIndex &pai) const override;

private:
    int m_codigo = -1;
};
