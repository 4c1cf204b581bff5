#pragma once

// A small list/detail pair written on the framework over the demo plant's warehouses
// (torva_mat.almoxarifado): what a concrete maintenance window looks like.

#include "framework/forms/DataAwareControls.h"
#include "framework/forms/TF_DetailGrid5.h"
#include "framework/forms/TF_EntryGrid5.h"

#include <QTableView>

class TF_AlmoxarifadoDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_AlmoxarifadoDetalhe(QWidget *parent = nullptr);
    void bind(Query *warehouses);

    TDBEdit *edtCodigo = nullptr;
    TDBEdit *edtNome = nullptr;
    TDBLookupComboBox *cbEmpresa = nullptr;
    TDBCheckBox *chkAtivo = nullptr;
    Query *Q_Empresa = nullptr;
    int showCount = 0; // runs of the show handler
};

class TF_Almoxarifado : public TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TF_Almoxarifado(QWidget *parent = nullptr);

    QTableView *grdAlmoxarifado = nullptr;
    TF_AlmoxarifadoDetalhe *detalhe = nullptr;

protected:
    void MainTableAfterOpen() override;
};
