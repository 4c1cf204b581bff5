#pragma once

#include "framework/forms/FieldLink.h"

#include <QColor>
#include <QComboBox>

// A colour drop-down over a number field holding the colour as 0x00BBGGRR. The list shows
// swatches only; its last entry lets the user pick any colour.
class AbaIndicadoresCor : public QComboBox
{
    Q_OBJECT
public:
    explicit AbaIndicadoresCor(QWidget *parent = nullptr);
    void setDataField(Query *dataset, const QString &fieldName);

    static QColor corDoValor(const QVariant &valor);   // invalid colour for null
    static QVariant valorDaCor(const QColor &cor);
    // Stores a colour in the field as the user would by picking it.
    void escolhe(const QColor &cor);

private:
    void mostra(const QVariant &valor);
    int indiceDaCor(const QColor &cor);
    FieldLink m_link;
    bool m_refreshing = false;
};
