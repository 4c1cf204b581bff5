/*
 * Resolves the reference codes of a production line record: each check looks a code up through
 * BuscaValor and writes the description found into the same record, and the sql functions build
 * the search lists for those codes. BuscaValor takes table, wanted column, key column, an extra
 * condition (empty for none) and the code, and the checks read a null result as "no such row". The
 * checks that return bool show their own message before returning false. What they leave in the
 * record after a refusal differs: some clear the code, others keep it for correction, so callers
 * must rely on the return value and not on the field.
 */
#include "lines/ReferenciasLinhaProducao.h"

#include "db/Query.h"
#include "db/Dialect.h"
#include "framework/DialogService.h"
#include "framework/QueryDialect.h"
#include "framework/ValueLookups.h"

#include <QCoreApplication>

namespace ReferenciasLinhaProducao {

namespace {

// Free functions have no QObject::tr(), so texts are translated under this fixed context. The
// context must match the one in the translation files; otherwise Qt returns the source text
// unchanged.
QString tr(const char *text)
{
    return QCoreApplication::translate("ReferenciasLinhaProducao", text);
}

// Hands out a reference to the record's own field, so a caller can read the code and later clear
// or fill it through the same variable.
Field &campo(Query &q, const char *nome)
{
    return q.fieldByName(QString::fromLatin1(nome));
}

// Null, empty or 0: no reference.
bool semValor(const Field &f)
{
    // Compares trimmed text and not a number: " 0 " counts as no reference, while "10" or "00" is
    // looked up.
    return f.isNull() || f.asString().trimmed().isEmpty() || f.asString().trimmed() == "0";
}

// A number taken from the record, written into a statement.
QString numero(Query &linha, const char *nome)
{
    // Passing through a 64-bit integer means only digits and a possible minus sign reach the SQL
    // text, whatever the field holds. A code 12 yields "12", as in "codigo_almoxarifado = 12".
    return QString::number(campo(linha, nome).asLargeInt());
}

} // namespace

void empresa(Query &linha)
{
    // The result is stored without a test: an unknown company produces no message here and the
    // caller has no refusal to act on.
    campo(linha, "RAZAO_SOCIAL")
        .setValue(BuscaValor(QStringLiteral("torva_fis.empresa"), QStringLiteral("razao_social"),
                             QStringLiteral("codigo_empresa"), QString(),
                             campo(linha, "CODIGO_EMPRESA").value()));
}

bool objetoCusto(Query &linha)
{
    Field &codigo = campo(linha, "CODIGO_OBJETO_CUSTO");
    // The reference is optional, so no code is a valid answer; the description is cleared so that
    // it doesn't outlive the code.
    if (semValor(codigo)) {
        campo(linha, "DESC_OBJETO_CUSTO").clear();
        return true;
    }
    // The extra condition makes an inactive cost object fail exactly like one that doesn't exist.
    const QVariant desc = BuscaValor(QStringLiteral("torva_ger.objeto_custo"),
                                     QStringLiteral("descricao"),
                                     QStringLiteral("codigo_objeto_custo"),
                                     QStringLiteral("ativo = 1"), codigo.value());
    if (desc.isNull()) {
        DialogService::warning(tr("Objeto de Custo inválido ou não cadastrado."), tr("Atenção"));
        return false;
    }
    campo(linha, "DESC_OBJETO_CUSTO").setValue(desc);
    return true;
}

bool almoxarifadoProducao(Query &linha)
{
    Field &codigo = campo(linha, "CODIGO_ALMOXARIFADO_PRODUCAO");
    Field &nome = campo(linha, "NOME_ALMOXARIFADO_PRODUCAO");
    if (semValor(codigo)) {
        nome.clear();
        return true;
    }
    const QVariant v = BuscaValor(QStringLiteral("torva_mat.v_almoxarifado"),
                                  QStringLiteral("nome"), QStringLiteral("codigo_almoxarifado"),
                                  QString(), codigo.value());
    if (v.isNull()) {
        DialogService::information(tr("Almoxarifado não cadastrado ou inativo no Sistema!"),
                                   tr("Informação"));
        // Code and name are dropped together. The next time the field is left, semValor is true
        // and the check passes, so the user isn't held by the same refusal twice.
        codigo.clear();
        nome.clear();
        return false;
    }
    nome.setValue(v);
    return true;
}

bool enderecoAlmoxarifado(Query &linha, bool *faltaAlmoxarifado)
{
    // Reset before anything else, so a true flag after the call means only "no production
    // warehouse"; a false result with the flag still false means the address itself was refused.
    if (faltaAlmoxarifado)
        *faltaAlmoxarifado = false;
    Field &id = campo(linha, "ID_ENDERECO_ALMOXARIFADO");
    if (id.isNull())
        return true;
    // Has to precede the lookup, whose condition is built from this warehouse code.
    if (semValor(campo(linha, "CODIGO_ALMOXARIFADO_PRODUCAO"))) {
        DialogService::warning(tr("Informe o Almoxarifado Produção!"), tr("Atenção"));
        if (faltaAlmoxarifado)
            *faltaAlmoxarifado = true;
        return false;
    }
    // The address must belong to the chosen warehouse: with warehouse 12 and address 5, row 5 is
    // accepted only if its codigo_almoxarifado is 12.
    const QVariant v = BuscaValor(
        QStringLiteral("torva_mat.endereco_almoxarifado"), QStringLiteral("descricao"),
        QStringLiteral("id_endereco_almoxarifado"),
        QStringLiteral("codigo_almoxarifado = ") + numero(linha, "CODIGO_ALMOXARIFADO_PRODUCAO"),
        id.value());
    // Stored before the test, so a refused address doesn't keep showing the description of the
    // previous one. The id itself stays.
    campo(linha, "DESC_ENDERECO_ALMOXARIFADO").setValue(v);
    if (v.isNull()) {
        DialogService::warning(tr("Endereço almoxarifado não cadastrado ou não pertence ao"
                                  " Almoxarifado Produção informado!"),
                               tr("Atenção"));
        return false;
    }
    return true;
}

bool almoxarifadoInsumo(Query &linha)
{
    Field &codigo = campo(linha, "CODIGO_ALMOXARIFADO_INSUMO");
    if (codigo.isNull())
        return true;
    // Restricted to the line's company: a warehouse that exists under another company is refused,
    // which is why the message speaks of "essa empresa".
    const QVariant v = BuscaValor(
        QStringLiteral("torva_mat.v_almoxarifado"), QStringLiteral("nome"),
        QStringLiteral("codigo_almoxarifado"),
        QStringLiteral("CODIGO_EMPRESA = ") + numero(linha, "CODIGO_EMPRESA"), codigo.value());
    if (v.isNull()) {
        DialogService::warning(tr("Almoxarifado inválido ou não cadastrado para essa empresa."),
                               tr("Atenção"));
        // With the code null again, the early return above lets the next exit from the field pass.
        codigo.clear();
        campo(linha, "NOME_ALMOXARIFADO_INSUMO").clear();
        return false;
    }
    campo(linha, "NOME_ALMOXARIFADO_INSUMO").setValue(v);
    return true;
}

bool tipoMovimentoRequisicao(Query &linha)
{
    Field &codigo = campo(linha, "TIPO_MOVIMENTACAO_REQUISICAO");
    if (codigo.isNull())
        return true;
    // Same condition as sqlTiposRequisicao, so each type offered by that search is accepted here.
    // Change both together.
    const QVariant v = BuscaValor(QStringLiteral("torva_mat.tipo_movimentacao"),
                                  QStringLiteral("descricao"),
                                  QStringLiteral("codigo_tipo_movimentacao"),
                                  QStringLiteral("classificacao = 'R' AND operacao = 'S'"),
                                  codigo.value());
    if (v.isNull()) {
        DialogService::warning(tr("Tipo Movimentação inválida ou não cadastrada."), tr("Atenção"));
        codigo.clear();
        campo(linha, "DESC_TIPO_MOVIMENTACAO").clear();
        return false;
    }
    campo(linha, "DESC_TIPO_MOVIMENTACAO").setValue(v);
    return true;
}

bool tipoMovimentoRetorno(Query &linha)
{
    Field &codigo = campo(linha, "TP_MOV_ENTRADA_RETORNO_DES");
    Field &desc = campo(linha, "DESC_MOV_ENTRADA_RETORNO_DES");
    if (semValor(codigo)) {
        desc.clear();
        return true;
    }
    // Only entry movements ('E') qualify, as in sqlTiposRetorno; an existing type with another
    // operation counts as not found.
    const QVariant v = BuscaValor(QStringLiteral("torva_mat.tipo_movimentacao"),
                                  QStringLiteral("descricao"),
                                  QStringLiteral("codigo_tipo_movimentacao"),
                                  QStringLiteral("operacao = 'E'"), codigo.value());
    desc.setValue(v);
    if (v.isNull()) {
        DialogService::warning(tr("Tipo de Movimentação não Cadastrado no Sistema ou não"
                                  " Informada como Entrada!"),
                               tr("Atenção"));
        return false;
    }
    return true;
}

// The column names come from the caller because several layout columns share this check; both must
// be fields of the line's dataset.
bool layout(Query &linha, const QString &coluna, const QString &descricao)
{
    Field &id = linha.fieldByName(coluna);
    Field &desc = linha.fieldByName(descricao);
    if (semValor(id)) {
        desc.clear();
        return true;
    }
    const QVariant v = BuscaValor(QStringLiteral("torva_ven.layout_exp"),
                                  QStringLiteral("DESCRICAO"), QStringLiteral("ID_LAYOUT_EXP"),
                                  QStringLiteral("ATIVO = 1"), id.value());
    // Tested before writing, so on refusal neither the id nor the description changes.
    if (v.isNull()) {
        DialogService::warning(tr("Etiqueta não Cadastrada no Sistema!"), tr("Atenção"));
        return false;
    }
    desc.setValue(v);
    return true;
}

bool lote(Query &linha)
{
    Field &numeroLote = campo(linha, "NUMERO_LOTE");
    Field &desc = campo(linha, "DESCRICAO_LOTE");
    // Only blank text means "no lot" here. Unlike semValor, this lets a lot numbered "0" go to the
    // lookup.
    if (numeroLote.asString().trimmed().isEmpty()) {
        desc.clear();
        return true;
    }
    // Searched by the lot number the user types, within the line's company, so the same number
    // under another company doesn't match.
    const QVariant v = BuscaValor(
        QStringLiteral("torva_pcp.parametro_lote"), QStringLiteral("DESCRICAO"),
        QStringLiteral("NUMERO_LOTE"),
        QStringLiteral("CODIGO_EMPRESA = ") + numero(linha, "CODIGO_EMPRESA"), numeroLote.value());
    desc.setValue(v);
    if (v.isNull()) {
        DialogService::warning(tr("ATENÇÃO! Lote não localizado. Por favor verfique."),
                               tr("Atenção"));
        return false;
    }
    return true;
}

bool procedencia(Query &linha)
{
    Field &id = campo(linha, "ID_PROCEDENCIA");
    Field &desc = campo(linha, "DESCRICAO_PROCEDENCIA");
    if (id.asString().trimmed().isEmpty()) {
        desc.clear();
        return true;
    }
    const QVariant v = BuscaValor(QStringLiteral("torva_pcp.procedencia"),
                                  QStringLiteral("DESCRICAO"), QStringLiteral("ID_PROCEDENCIA"),
                                  QString(), id.value());
    // The null of a failed lookup is stored too, which removes the description of the earlier
    // origin while the typed id remains.
    desc.setValue(v);
    if (v.isNull()) {
        DialogService::warning(tr("ATENÇÃO! Procedência não localizada. Por favor verifique."),
                               tr("Atenção"));
        return false;
    }
    return true;
}

void integracaoApi(Query &linha)
{
    campo(linha, "DESCRICAO_API")
        .setValue(BuscaValor(QStringLiteral("torva_mat.integracao_api"), QStringLiteral("nome"),
                             QStringLiteral("id_integracao_api"), QString(),
                             campo(linha, "ID_INTEGRACAO_API").value()));
}

QString sqlEmpresas(Query &linha)
{
    // The dialect writes the permission call for codigo_empresa in place of %1, and only companies
    // for which it gives 1 are listed.
    return QStringLiteral("SELECT codigo_empresa \"Código\", razao_social \"Razão Social\""
                          " FROM torva_fis.empresa WHERE %1 = 1")
        .arg(dialectOf(linha).functionSql(QStringLiteral("torva.permissao_empresa"),
                                          {QStringLiteral("codigo_empresa")}));
}

QString sqlObjetosCusto()
{
    return QStringLiteral("SELECT codigo_objeto_custo \"Código\", descricao \"Objeto de Custo\""
                          " FROM torva_ger.objeto_custo WHERE ativo = 1");
}

QString sqlAlmoxarifados(Query &linha)
{
    // The company number is frozen into the text at this moment, so build the statement when the
    // search opens and not in advance.
    return QStringLiteral("SELECT codigo_almoxarifado \"Código\", nome \"Almoxarifado\""
                          " FROM torva_mat.v_almoxarifado WHERE codigo_empresa = ")
           + numero(linha, "CODIGO_EMPRESA");
}

QString sqlEnderecos(Query &linha)
{
    // Depends on the production warehouse currently in the record, the same restriction enoughly
    // applied by enderecoAlmoxarifado.
    return QStringLiteral("SELECT id_endereco_almoxarifado \"Código\", descricao \"Descrição\""
                          " FROM torva_mat.endereco_almoxarifado WHERE codigo_almoxarifado = ")
           + numero(linha, "CODIGO_ALMOXARIFADO_PRODUCAO");
}

QString sqlTiposRequisicao()
{
    return QStringLiteral("SELECT codigo_tipo_movimentacao \"Código\", descricao \"Descrição\""
                          " FROM torva_mat.tipo_movimentacao"
                          " WHERE classificacao = 'R' AND operacao = 'S' ORDER BY descricao");
}

QString sqlTiposRetorno()
{
    return QStringLiteral("SELECT codigo_tipo_movimentacao \"Código\", descricao \"Descrição\","
                          " especie_relacionada \"Espécie\" FROM torva_mat.tipo_movimentacao"
                          " WHERE operacao = 'E'");
}

QString sqlLayoutsEntrada()
{
    return QStringLiteral("SELECT ID_LAYOUT_EXP \"Código\", DESCRICAO \"Descrição\""
                          " FROM torva_ven.layout_exp WHERE ATIVO = 1");
}

QString sqlLayoutsPreEtiqueta()
{
    // Narrower than sqlLayoutsEntrada: being active isn't enough, the layout must also have
    // NOVO_LAYOUT = 1.
    return QStringLiteral("SELECT ID_LAYOUT_EXP \"Código\", DESCRICAO \"Descrição\""
                          " FROM torva_ven.layout_exp WHERE ATIVO = 1 AND NOVO_LAYOUT = 1");
}

QString sqlLotes(Query &linha)
{
    // The lot number comes first and not the row's id, matching the key that lote() looks up.
    return QStringLiteral("SELECT Numero_Lote \"Número do Lote\", DESCRICAO \"Descrição\","
                          " Origem \"Origem\", operacao \"Operação\" FROM torva_pcp.parametro_lote"
                          " WHERE CODIGO_EMPRESA = ")
           + numero(linha, "CODIGO_EMPRESA");
}

QString sqlProcedencias()
{
    return QStringLiteral("SELECT ID_PROCEDENCIA \"Código\", DESCRICAO \"Descrição\""
                          " FROM torva_pcp.procedencia");
}

QString sqlIntegracoes()
{
    return QStringLiteral("SELECT id_integracao_api \"Código\", nome \"Descrição\""
                          " FROM torva_mat.integracao_api");
}

} // namespace ReferenciasLinhaProducao
