#pragma once

#include "framework/forms/TF_EntryGrid5.h"

class QButtonGroup;
class QRadioButton;
class QTableView;
class TF_LinhaProducaoDetalhe;

// The production lines of the plant, active or inactive, and the entry to their editor.
class TF_LinhaProducao : public TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TF_LinhaProducao(QWidget *parent = nullptr);

    QRadioButton *rbAtivos = nullptr;
    QRadioButton *rbInativos = nullptr;
    QButtonGroup *rgAtivos = nullptr;
    QTableView *grdLinhas = nullptr;
    TF_LinhaProducaoDetalhe *F_Detalhe = nullptr;

    // Reopens the list for the choice of the radio group.
    void abreLista();

public slots:
    void B_ExcluiClick() override;

protected:
    void FormShow() override;
    void MainTableAfterOpen() override;
};
