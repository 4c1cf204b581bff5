#pragma once

#include "framework/forms/TF_DetailGrid5.h"

class CampoPesquisa;

// The debit account of one material family and group of a line.
class TF_LinhaProducaoDetalheInsumos : public TF_DetailGrid5
{
    Q_OBJECT
public:
    TF_LinhaProducaoDetalheInsumos(Query &linha, QWidget *parent = nullptr);
    void bind(Query *insumos);

    void FamiliaExit();
    void GrupoExit();
    void ContaExit();

    CampoPesquisa *edtFamilia = nullptr;
    CampoPesquisa *edtGrupo = nullptr;
    CampoPesquisa *edtConta = nullptr;

private:
    Query &m_linha;
};
