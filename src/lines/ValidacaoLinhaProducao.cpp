/*
 * Checks a line's row before it is saved and adjusts fields that depend on others. The checks run
 * in a fixed order and stop at the first failure, which shows a message and throws a silent abort
 * so the caller's save does not go on. Some checks query the database for the address, lot, origin
 * or existing orders. Values set before a failure stay in the row, because nothing here restores
 * them.
 */
#include "lines/ValidacaoLinhaProducao.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "framework/DialogService.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    // Free functions have no class context for translation, so the context name is given here and
    // translation files must use the same one.
    return QCoreApplication::translate("ValidacaoLinhaProducao", text);
}

// This never returns, so code after a call can rely on the refused condition being false. The
// message comes before the throw because the abort itself carries no text.
[[noreturn]] void recusa(const QString &texto, bool erro)
{
    if (erro)
        DialogService::error(texto, tr("Erro"));
    else
        DialogService::warning(texto, tr("Atenção"));
    throw AbortSilently();
}

bool vazio(Query &q, const char *campo)
{
    return q.fieldByName(QString::fromLatin1(campo)).isNull();
}

int flag(Query &q, const char *campo)
{
    return q.fieldByName(QString::fromLatin1(campo)).asInteger();
}

bool existe(const QString &sql, const QVariantList &valores)
{
    Query q;
    q.setSql(sql);
    // Values are matched to parameters by position, so they must be listed in the order paramNames
    // gives them. The loop ends with the shorter of the two lists.
    const QStringList nomes = q.paramNames();
    for (int i = 0; i < nomes.size() && i < valores.size(); ++i)
        q.setParam(nomes.at(i), valores.at(i));
    q.open();
    return !q.isEmpty();
}

} // namespace

void ValidacaoLinhaProducao::validar(Query &linha) const
{
    // Cutting mix forces the process type to D, replacing whatever was chosen.
    if (flag(linha, "UTILIZA_MIX_CORTE") == 1)
        linha.fieldByName(QStringLiteral("TIPO_PROCESSO")).setValue(QStringLiteral("D"));

    if (!vazio(linha, "ID_ENDERECO_ALMOXARIFADO")) {
        // The address is optional, but once given it must belong to the line's warehouse. A
        // missing warehouse is searched as 0, so address 40 without one passes only if it is
        // registered under warehouse 0.
        const QVariant almox = vazio(linha, "CODIGO_ALMOXARIFADO_PRODUCAO")
                                   ? QVariant(0)
                                   : linha.value(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO"));
        if (!existe(QStringLiteral("SELECT 1 FROM torva_mat.endereco_almoxarifado"
                                   " WHERE id_endereco_almoxarifado = :id_endereco_almoxarifado"
                                   " AND codigo_almoxarifado = :codigo_almoxarifado"),
                    {linha.value(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")), almox}))
            recusa(tr("Endereço Almoxarifado não cadastrado ou não pertence ao Almoxarifado"
                      " informado"), true);
    }
    // The factory code is text, so an empty string is refused as well as null.
    if (vazio(linha, "CODIGO_FABRICA")
        || linha.fieldByName(QStringLiteral("CODIGO_FABRICA")).asString().isEmpty())
        recusa(tr("É Necessário informar o Código Fábrica!"), true);
    // For this and the next two limits only null is refused; a 0 is accepted as an informed value.
    if (vazio(linha, "DIAS_PRODUCAO"))
        recusa(tr("É Necessário informar os Dias de duração da Produção!"), true);
    if (vazio(linha, "DIAS_FUTURO_DATA_ETIQUETA"))
        recusa(tr("É Necessário informar o Limite Dias Futuro para Data Etiqueta!"), true);
    if (vazio(linha, "REABERTURA_PRODUCAO"))
        recusa(tr("É Necessário informar o Limite Dias Reabertura Produção!"), true);
    // Only the combination is refused: slaughter lot control at 1 needs the piece count to be
    // informed. With lot control off, either setting passes.
    if (flag(linha, "INFORMAR_QTDE_PECAS") == 0 && flag(linha, "LOTE_ABATE_ETIQUETA") == 1)
        recusa(tr("Atenção! Não é possível desmarcar opção para informar a quantidade de peças na"
                  " pesagem da produção quando Controle de Lote Abate na OP estiver ativado!"),
               true);
    // This does not go through recusa because the optional callback has to run between the message
    // and the abort. The caller can use it to react to the missing movement type.
    if (flag(linha, "UTILIZA_RETORNO_MATERIA_PRIMA") == 1
        && flag(linha, "TP_MOV_ENTRADA_RETORNO_DES") == 0) {
        DialogService::error(tr("É necessário Informar o Tipo de Movimentação de Entrada do"
                                " Estoque, (Retorno de Materiais)! "),
                             tr("Erro"));
        if (aoFaltarMovimentoRetorno)
            aoFaltarMovimentoRetorno();
        throw AbortSilently();
    }
    // The label layout may stay empty unless locating orders by bar code at the exit is switched
    // on.
    if (vazio(linha, "ID_LAYOUT_ETQ_ENTRADA_DESOSSA")
        && flag(linha, "LOCALIZA_OP_SAID_PROD_CODBARRA") == 1)
        recusa(tr("Atenção! Caso Marcado o campo \"Permite Localizar O.P na Saída da Produção com"
                  " Código de Barras\", é Obrigatório informar o Layout de Etiqueta!"),
               true);

    if (flag(linha, "GERA_MATERIA_PRIMA_PRODUTO") != 1) {
        // With the option off, the origin and lot ids are cleared so that references from an
        // earlier setting are not saved.
        linha.fieldByName(QStringLiteral("ID_PROCEDENCIA")).clear();
        linha.fieldByName(QStringLiteral("ID_PARAMETRO_LOTE")).clear();
    } else {
        if (vazio(linha, "NUMERO_LOTE"))
            recusa(tr("O parâmetro Gerar Matéria-Prima, conforme Ficha Técnica dos Produtos a"
                      " Produzir está marcado, portanto é obrigatório informar o Número do Lote."
                      " Por favor verifique."),
                   false);
        Query lote;
        lote.setSql(QStringLiteral("SELECT id_parametro_lote FROM torva_pcp.parametro_lote"
                                   " WHERE numero_lote = :numero_lote"
                                   " AND codigo_empresa = :codigo_empresa"));
        // The user's lot number is turned into the lot's id, looking only within the line's
        // company. Number 120 of another company is therefore not found.
        lote.setParam(QStringLiteral("numero_lote"), linha.value(QStringLiteral("NUMERO_LOTE")));
        lote.setParam(QStringLiteral("codigo_empresa"),
                      linha.value(QStringLiteral("CODIGO_EMPRESA")));
        lote.open();
        if (lote.isEmpty())
            recusa(tr("ATENÇÃO! Lote não localizado. Por favor verfique."), false);
        // The id is replaced at each validation, so it follows a changed lot number.
        linha.fieldByName(QStringLiteral("ID_PARAMETRO_LOTE")).setValue(lote.field(0).value());
        if (vazio(linha, "ID_PROCEDENCIA"))
            recusa(tr("O parâmetro Gerar Matéria-Prima, conforme Ficha Técnica dos Produtos a"
                      " Produzir está marcado, portanto é obrigatório informar a Procedência."
                      " Por favor verifique."),
                   false);
        // Presence is tested first, so that an empty origin and an unknown one get different
        // messages.
        if (!existe(QStringLiteral("SELECT 1 FROM torva_pcp.procedencia"
                                   " WHERE id_procedencia = :id_procedencia"),
                    {linha.value(QStringLiteral("ID_PROCEDENCIA"))}))
            recusa(tr("ATENÇÃO! Procedencia não localizada. Por favor verfique."), false);
    }

    if (flag(linha, "PRODUCAO_CONJUNTA") == 1) {
        if (vazio(linha, "INICIO_PRODUCAO_CONJUNTA"))
            recusa(tr("ATENÇÃO! Informe a Data Início da Produção Conjunta."), false);
    } else {
        // Joint production can be off only while no order of this line is marked as joint; one
        // such row is enough to refuse.
        if (existe(QStringLiteral("SELECT 1 FROM torva_pcp.tabela_pcp t"
                                  " WHERE t.id_linha_producao = :id_linha_producao"
                                  " AND t.producao_conjunta = 1"),
                   {linha.value(QStringLiteral("ID_LINHA_PRODUCAO"))}))
            recusa(tr("ATENÇÃO! Esta Linha de Produção já possui O.P com produção conjunta."),
                   false);
        // The start date has a meaning only for joint production, so it is dropped once the option
        // is accepted as off.
        linha.fieldByName(QStringLiteral("INICIO_PRODUCAO_CONJUNTA")).clear();
    }

    // The comparison is exact, including upper and lower case. Other suppliers leave the
    // alphanumeric id option as the user set it.
    if (linha.fieldByName(QStringLiteral("FORNECEDOR_ESTEIRA_AUTOMAT")).asString()
        == QLatin1String("Aplipack"))
        linha.fieldByName(QStringLiteral("PRE_ETIQUETA_IDALFANUMERICO")).setValue(1);
}
