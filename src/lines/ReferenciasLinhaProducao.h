#pragma once

#include <QString>

class Query;

// What the line editor does when the user leaves a reference edit: find the referenced row,
// fill the description shown beside the code, or report and clear. Each returns false when
// the reference was refused (its message already shown), so the editor keeps the focus there.
namespace ReferenciasLinhaProducao {

void empresa(Query &linha);
bool objetoCusto(Query &linha);
bool almoxarifadoProducao(Query &linha);
// Also false (after "Informe o Almoxarifado Produção!") when no production warehouse is set.
bool enderecoAlmoxarifado(Query &linha, bool *faltaAlmoxarifado = nullptr);
bool almoxarifadoInsumo(Query &linha);
bool tipoMovimentoRequisicao(Query &linha);
bool tipoMovimentoRetorno(Query &linha);
// One of the four label layouts: the id column and its description field.
bool layout(Query &linha, const QString &coluna, const QString &descricao);
bool lote(Query &linha);
bool procedencia(Query &linha);
void integracaoApi(Query &linha);

// The search statements; numbers from the record go into the text as numbers.
QString sqlEmpresas(Query &linha);
QString sqlObjetosCusto();
QString sqlAlmoxarifados(Query &linha);
QString sqlEnderecos(Query &linha);
QString sqlTiposRequisicao();
QString sqlTiposRetorno();
QString sqlLayoutsEntrada();
QString sqlLayoutsPreEtiqueta();
QString sqlLotes(Query &linha);
QString sqlProcedencias();
QString sqlIntegracoes();

} // namespace ReferenciasLinhaProducao
