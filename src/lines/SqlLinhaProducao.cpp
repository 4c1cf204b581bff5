/*
 * Builds the SELECT, INSERT, UPDATE and DELETE of the production line from one column list, so a
 * name added to colunas() reaches reading and writing together. selecao() adds the descriptions of
 * the referenced rows through joins and wraps everything in a derived table. escrita() uses only
 * the plain columns, so joined descriptions can be shown and changed in the dataset without ever
 * being sent to the table.
 */
#include "lines/SqlLinhaProducao.h"

#include "db/Database.h"
#include "framework/SqlMarkers.h"

namespace SqlLinhaProducao {

const QStringList &colunas()
{
    // Each fragment must end in a space, because adjacent literals are glued together: without it
    // "TIPO_PROCESSO" and "CODIGO_FABRICA" would become one unknown column. Extra spaces do no
    // harm, since empty parts are skipped. Put only real table columns here, as the names also go
    // into the INSERT.
    static const QStringList lista = QStringLiteral(
        "ID_LINHA_PRODUCAO DESCRICAO CODIGO_EMPRESA CODIGO_OBJETO_CUSTO TIPO_PROCESSO "
        "CODIGO_FABRICA CODIGO_ALMOXARIFADO_PRODUCAO CODIGO_ALMOXARIFADO_MP "
        "ID_ENDERECO_ALMOXARIFADO SIF FORMA_ENTRADA_PADRAO ATIVA DESATIVAR_CONTROLE_PC_PRODUZ "
        "CODIGO_ALMOXARIFADO_INSUMO PESAGEM GERA_REQUISICAO_AUTOMATICA "
        "TIPO_MOVIMENTACAO_REQUISICAO CONTROLAR_INSUMO PERMITE_SELECIONAR_OP DIAS_PRODUCAO "
        "REABERTURA_PRODUCAO CODIGO_CONTA_CONTABIL_CONSUMO LOTE_ABATE_ETIQUETA "
        "LOTE_ABATE_ETIQUETA_OP LOTE_ABATE_ETIQUETA_OP_DEFAULT LOTE_ABATE_ETIQUETA_OP_DESTINO "
        "LOCAL_PRODUCAO DATA_PRODUCAO_IGUAL_PROGRAM INFORMAR_QTDE_PECAS "
        "UTILIZA_RETORNO_MATERIA_PRIMA TP_MOV_ENTRADA_RETORNO_DES POSSUI_ETAPAS_PRODUCAO "
        "ID_LAYOUT_ETQ_ENTRADA_DESOSSA LOCALIZA_OP_SAID_PROD_CODBARRA "
        "UTILIZA_UN_MEDIDA_INSUMO_CONS GERA_MATERIA_PRIMA_PRODUTO ID_PARAMETRO_LOTE "
        "ID_PROCEDENCIA VALIDA_DATA_ENCERRAMENTO_OP CONTA_DEBITO_MAO_OBRA CONTA_CREDITO_MAO_OBRA "
        "ID_HISTORICO_MAO_OBRA CONTA_DEBITO_CUSTOS_INDIRETOS CONTA_CREDITO_CUSTOS_INDIRETOS "
        "ID_HISTORICO_CUSTOS_INDIRETOS CONTA_CREDITO_PRODUTO_ACABADO ID_HISTORICO_PRODUTO_ACABADO "
        "ID_HISTORICO_INSUMOS UTILIZA_TURNO_PRODUCAO EXIBIR_QNTD_PROG_ENT_PROD "
        "PERMITIR_SUBST_MP_ENT_PROD OPERACAO_PRODUCAO OPERACAO_REPROCESSO "
        "OPERACAO_RECLASSIFICACAO IDENTIFICA_PRODUTO_PRODUZIR TIPO_ABATE "
        "LOCAL_RECEBIMENTO_ANIMAIS UTILIZA_INTEG_API_MAROVENT ID_INTEGRACAO_API "
        "UTILIZA_PLANO_ARMAZENAGEM BLOQUEIA_MATERIA_PRIMA_VENCIDA PERMITE_ALT_DT_IMPRES_SD_PRD "
        "UTILIZA_ESTEIRA_AUTOMATIZADA FORNECEDOR_ESTEIRA_AUTOMAT ID_LAYOUT_PRE_ETQ_PRODUTO "
        "ID_LAYOUT_PRE_ETQ_QUANTIDADE ID_LAYOUT_PRE_ETQ_ERRO ATIVAR_VALIDACAO_PROCEDENCIA "
        "DIAS_LIMITE_DATA_ABATE TIMEOUT_PESAGEM DIAS_FUTURO_DATA_ETIQUETA IMPRIME_ETIQUETA_ERRO "
        "ATIVAR_CONTROLE_QTD_ETQ_INT CONTA_CREDITO_PRODUTO_ELABORA ID_HISTORICO_PRODUTO_ELABORA "
        "PERMITE_FECHAR_OP_ELABORACAO CONTA_DEBITO_PRODUTO_ELABORA PRODUCAO_CONJUNTA "
        "INICIO_PRODUCAO_CONJUNTA OBRIGA_ORDEM_RECEBIMENTO_OP UTILIZA_PRE_ETQ_QUANTIDADE "
        "PERMITE_INFORMAR_DIAS_VALIDADE LOTE_ABATE_CONDENACOES ATIVA_RECEBIMENTO_PRODUCAO "
        "UTILIZA_MIX_CORTE EDITAR_MODIFICAR_TARA PRE_ETIQUETA_SAIDA_PRODUCAO "
        "PRE_ETIQUETA_QTD_PRODUTOS PRE_ETIQUETA_IDALFANUMERICO PRE_ETIQUETA_LINHAPRODUCAO "
        "HOST_AUTOMATIZACAO PORT_AUTOMATIZACAO MODO_OPERACAO_INTEGRACAO")
                                         .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return lista;
}

QStringList selecao(const Database &)
{
    // Accounts: typed number and description of each of the eight account columns.
    struct Ref { const char *alias, *coluna, *tipado, *descricao; };
    // Each entry yields two output columns and one join. CC2 gives "CC2.CONTA CONTA_DEBITO_MO",
    // "CC2.DESCRICAO DESC_DEBITO_MO" and a join on L.CONTA_DEBITO_MAO_OBRA. Aliases must be unique
    // within the FROM clause and output names unique in the whole select list.
    static const Ref contas[] = {
        {"CC1", "CODIGO_CONTA_CONTABIL_CONSUMO", "CONTA", "DESC_CONTA_CONTABIL_CONSUMO"},
        {"CC2", "CONTA_DEBITO_MAO_OBRA", "CONTA_DEBITO_MO", "DESC_DEBITO_MO"},
        {"CC3", "CONTA_CREDITO_MAO_OBRA", "CONTA_CREDITO_MO", "DESC_CREDITO_MO"},
        {"CC4", "CONTA_DEBITO_CUSTOS_INDIRETOS", "CONTA_DEBITO_CIF", "DESC_DEBITO_CIF"},
        {"CC5", "CONTA_CREDITO_CUSTOS_INDIRETOS", "CONTA_CREDITO_CIF", "DESC_CREDITO_CIF"},
        {"CC6", "CONTA_CREDITO_PRODUTO_ACABADO", "CONTA_CREDITO_PA", "DESC_CREDITO_PA"},
        {"CC7", "CONTA_CREDITO_PRODUTO_ELABORA", "CONTA_CREDITO_ELABORA", "DESC_CREDITO_ELABORA"},
        {"CC8", "CONTA_DEBITO_PRODUTO_ELABORA", "CONTA_DEBITO_ELABORA", "DESC_DEBITO_ELABORA"},
    };
    // Same shape for the accounting histories, except that the typed value is CODIGO_HISTORICO
    // while the line stores the row's id.
    static const Ref historicos[] = {
        {"H1", "ID_HISTORICO_MAO_OBRA", "CODIGO_HISTORICO_MO", "DESC_HIST_MO"},
        {"H2", "ID_HISTORICO_CUSTOS_INDIRETOS", "CODIGO_HISTORICO_CIF", "DESC_HIST_CIF"},
        {"H3", "ID_HISTORICO_PRODUTO_ACABADO", "CODIGO_HISTORICO_PA", "DESC_HIST_PA"},
        {"H4", "ID_HISTORICO_INSUMOS", "CODIGO_HISTORICO_INS", "DESC_HIST_INS"},
        {"H5", "ID_HISTORICO_PRODUTO_ELABORA", "CODIGO_HISTORICO_ELABORA", "DESC_HIST_ELABORA"},
    };
    QStringList campos;
    // The prefix is required because joined tables have columns of the same name, such as
    // DESCRICAO and CODIGO_EMPRESA, which would be ambiguous without it.
    for (const QString &c : colunas())
        campos << QStringLiteral("L.") + c;
    // Each description gets its own name, since a bare DESCRICAO would collide with the line's own
    // inside X. ReferenciasLinhaProducao writes to several of these names, such as
    // DESC_OBJETO_CUSTO, so renaming one here means renaming it there.
    campos << QStringLiteral("E.RAZAO_SOCIAL") << QStringLiteral("OC.DESCRICAO DESC_OBJETO_CUSTO")
           << QStringLiteral("AP.NOME NOME_ALMOXARIFADO_PRODUCAO")
           << QStringLiteral("AI.NOME NOME_ALMOXARIFADO_INSUMO")
           << QStringLiteral("EA.DESCRICAO DESC_ENDERECO_ALMOXARIFADO")
           << QStringLiteral("TMR.DESCRICAO DESC_TIPO_MOVIMENTACAO")
           << QStringLiteral("TME.DESCRICAO DESC_MOV_ENTRADA_RETORNO_DES")
           << QStringLiteral("LE.DESCRICAO DESCRICAO_ETIQUETA")
           << QStringLiteral("PL.NUMERO_LOTE") << QStringLiteral("PL.DESCRICAO DESCRICAO_LOTE")
           << QStringLiteral("PR.DESCRICAO DESCRICAO_PROCEDENCIA")
           << QStringLiteral("IA.NOME DESCRICAO_API")
           << QStringLiteral("LP.DESCRICAO DESCRICAO_ETQPROD")
           << QStringLiteral("LQ.DESCRICAO DESCRICAO_ETQQTD")
           << QStringLiteral("LR.DESCRICAO DESCRICAO_ETQERRO");
    // The company is an inner join, so a line without a matching company isn't listed. The other
    // references are left joins: a missing one leaves its description null and keeps the line.
    // Tables used for several columns are joined once per column under separate aliases, as
    // layout_exp is under LE, LP, LQ and LR.
    QStringList juncoes{
        QStringLiteral("  FROM torva_pcp.linha_producao L"),
        QStringLiteral("  JOIN torva_fis.empresa E ON E.codigo_empresa = L.codigo_empresa"),
        QStringLiteral("  LEFT JOIN torva_ger.objeto_custo OC"
                       " ON OC.codigo_objeto_custo = L.codigo_objeto_custo"),
        QStringLiteral("  LEFT JOIN torva_mat.almoxarifado AP"
                       " ON AP.codigo_almoxarifado = L.codigo_almoxarifado_producao"),
        QStringLiteral("  LEFT JOIN torva_mat.almoxarifado AI"
                       " ON AI.codigo_almoxarifado = L.codigo_almoxarifado_insumo"),
        QStringLiteral("  LEFT JOIN torva_mat.endereco_almoxarifado EA"
                       " ON EA.id_endereco_almoxarifado = L.id_endereco_almoxarifado"),
        QStringLiteral("  LEFT JOIN torva_mat.tipo_movimentacao TMR"
                       " ON TMR.codigo_tipo_movimentacao = L.tipo_movimentacao_requisicao"),
        QStringLiteral("  LEFT JOIN torva_mat.tipo_movimentacao TME"
                       " ON TME.codigo_tipo_movimentacao = L.tp_mov_entrada_retorno_des"),
        QStringLiteral("  LEFT JOIN torva_ven.layout_exp LE"
                       " ON LE.id_layout_exp = L.id_layout_etq_entrada_desossa"),
        QStringLiteral("  LEFT JOIN torva_ven.layout_exp LP"
                       " ON LP.id_layout_exp = L.id_layout_pre_etq_produto"),
        QStringLiteral("  LEFT JOIN torva_ven.layout_exp LQ"
                       " ON LQ.id_layout_exp = L.id_layout_pre_etq_quantidade"),
        QStringLiteral("  LEFT JOIN torva_ven.layout_exp LR"
                       " ON LR.id_layout_exp = L.id_layout_pre_etq_erro"),
        QStringLiteral("  LEFT JOIN torva_pcp.parametro_lote PL"
                       " ON PL.id_parametro_lote = L.id_parametro_lote"),
        QStringLiteral("  LEFT JOIN torva_pcp.procedencia PR ON PR.id_procedencia = L.id_procedencia"),
        QStringLiteral("  LEFT JOIN torva_mat.integracao_api IA"
                       " ON IA.id_integracao_api = L.id_integracao_api"),
    };
    // Adds the columns and the join of an entry in the same pass, so the select list can't name an
    // alias that the FROM clause lacks.
    for (const Ref &r : contas) {
        campos << QStringLiteral("%1.CONTA %2").arg(r.alias, r.tipado)
               << QStringLiteral("%1.DESCRICAO %2").arg(r.alias, r.descricao);
        // The alias fills both %1 places: for CC3 the condition reads "CC3.codigo_conta_contabil =
        // L.CONTA_CREDITO_MAO_OBRA".
        juncoes << QStringLiteral("  LEFT JOIN torva_fis.conta_contabil %1"
                                  " ON %1.codigo_conta_contabil = L.%2")
                       .arg(r.alias, r.coluna);
    }
    for (const Ref &r : historicos) {
        campos << QStringLiteral("%1.CODIGO_HISTORICO %2").arg(r.alias, r.tipado)
               << QStringLiteral("%1.DESCRICAO %2").arg(r.alias, r.descricao);
        juncoes << QStringLiteral("  LEFT JOIN torva_fis.historico %1 ON %1.id_historico = L.%2")
                       .arg(r.alias, r.coluna);
    }
    // The derived table lets conditions and sorting outside it use output names such as
    // RAZAO_SOCIAL or DESC_HIST_MO without knowing which alias they come from.
    QStringList linhas{QStringLiteral("SELECT X.* FROM ("),
                       QStringLiteral("SELECT ") + campos.join(QStringLiteral(", "))};
    linhas << juncoes;
    // The active filter belongs inside, where L is visible. The markers stand outside the
    // parenthesis, so what is placed there must refer to columns of X. Without another sort, lines
    // are ordered by company and then by id.
    linhas << QStringLiteral(" WHERE L.ativa = :ativa") << QStringLiteral(") X")
           << SqlMarkers::Where << SqlMarkers::OrderBy
           << QStringLiteral("ORDER BY X.CODIGO_EMPRESA, X.ID_LINHA_PRODUCAO");
    return linhas;
}

UpdateSql escrita()
{
    QStringList inseridas, alteradas;
    for (const QString &c : colunas()) {
        // Skipping here keeps the column out of the UPDATE as well as the INSERT, so saving the
        // line never overwrites its operating mode.
        if (c == QLatin1String("MODO_OPERACAO_INTEGRACAO"))
            continue;
        inseridas << c;
        // Each remaining column becomes a pair such as "DESCRICAO = :DESCRICAO", which ties the
        // parameter name to the field name.
        if (c != QLatin1String("ID_LINHA_PRODUCAO") && c != QLatin1String("CODIGO_EMPRESA"))
            alteradas << c + QStringLiteral(" = :") + c;
    }
    UpdateSql u;
    // The template supplies the first colon and the ", :" separator the rest: columns A and B give
    // "(A, B) VALUES (:A, :B)".
    u.insertSql = QStringLiteral("INSERT INTO torva_pcp.linha_producao (%1) VALUES (:%2)")
                      .arg(inseridas.join(QStringLiteral(", ")),
                           inseridas.join(QStringLiteral(", :")));
    // The row is found by its OLD_ key parameter, which is distinct from the current field value;
    // the key itself isn't in the SET list.
    u.modifySql = QStringLiteral("UPDATE torva_pcp.linha_producao SET %1"
                                 " WHERE ID_LINHA_PRODUCAO = :OLD_ID_LINHA_PRODUCAO")
                      .arg(alteradas.join(QStringLiteral(", ")));
    // Removes the line row alone. Its dependent rows are deleted by the detail window in
    // aplicaFilhos, from the id kept there.
    u.deleteSql = QStringLiteral(
        "DELETE FROM torva_pcp.linha_producao WHERE ID_LINHA_PRODUCAO = :OLD_ID_LINHA_PRODUCAO");
    return u;
}

} // namespace SqlLinhaProducao
