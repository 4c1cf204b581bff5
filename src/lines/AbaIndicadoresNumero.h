#pragma once

#include "framework/forms/FieldLink.h"

#include <QLineEdit>

// An edit of a number field with three decimals; empty text stores null. Both "," and "."
// are taken as the decimal separator.
class AbaIndicadoresNumero : public QLineEdit
{
    Q_OBJECT
public:
    explicit AbaIndicadoresNumero(QWidget *parent = nullptr);
    void setDataField(Query *dataset, const QString &fieldName);
    static QString formata(const QVariant &valor); // "##,###,##0.000"

private:
    FieldLink m_link;
    bool m_refreshing = false;
};
