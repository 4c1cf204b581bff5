#pragma once

#include "framework/forms/DataAwareControls.h"
#include "lines/EditPesquisa.h"

#include <QComboBox>

// The line editor's edit with search button, under the object names the process, station and
// input windows give their controls.
class CampoPesquisa : public EditPesquisa
{
    Q_OBJECT
public:
    explicit CampoPesquisa(const QString &nome, QWidget *parent = nullptr);
};

// A drop-down of the weighing modes ("AUTOMÁTICA", "MANUAL") over a text field; what the user
// types is kept in upper case.
class ComboPesagem : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboPesagem(QWidget *parent = nullptr);
    void setDataField(Query *dataset, const QString &fieldName);

private:
    FieldLink m_link;
    bool m_refreshing = false;
};

// Runs the shared search dialog; null when the user cancels.
QVariant abrePesquisa(const QString &sql, int campoResultado, int campoPadrao,
                      int operadorPadrao);
