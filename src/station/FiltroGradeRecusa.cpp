/*
 * Accepts a grid row when the code found in its message text equals the chosen one, and filters
 * again when that choice changes.
 */
#include "FiltroGradeRecusa.h"

#include "ErrosEstacao.h"
#include "ModeloGradeProducao.h"

FiltroGradeRecusa::FiltroGradeRecusa(QObject *parent) : QSortFilterProxyModel(parent) {}

void FiltroGradeRecusa::filtrarCodigo(int codigo)
{
    if (codigo == m_codigo)
        return;
    m_codigo = codigo;
    invalidateFilter();
}

bool FiltroGradeRecusa::filterAcceptsRow(int linha, const QModelIndex &pai) const
{
    if (m_codigo < 0)
        return true;
    // Looked up once, at the first row tested; the order of campos() must match the source model's
    // columns.
    static const int coluna =
        int(ModeloGradeProducao::campos().indexOf(QStringLiteral("mensagem")));
    const QString mensagem = sourceModel()->index(linha, coluna, pai).data().toString();
    return ErroEstacao::codigoErro(mensagem) == m_codigo;
}
