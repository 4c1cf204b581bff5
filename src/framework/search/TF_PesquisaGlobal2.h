#pragma once

#include "TF_PesquisaGlobal5.h"

// The second member of the search family: "Contendo" first, "&Pesquisar", no ROWID handling and
// no automatic OK on a single row.
class TF_PesquisaGlobal2 : public TF_PesquisaGlobal5
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);

    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style)
    {
        return TF_PesquisaGlobal5::Open(SQL, ResultField, DefaultField, DefaultOperator, Style);
    }

protected:
    QStringList operatorList() const override;
    void retranslateUi() override;
    bool handlesRowid() const override { return false; }
    bool autoOkOnSingleRow() const override { return false; }
};

extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
