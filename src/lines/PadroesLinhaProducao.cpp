/*
 * Builds a fixed list of column names and starting values, in the order written and anew on each
 * call, so a caller may change its copy freely. It touches no dataset: setting the values on a new
 * line is left to the caller.
 */
#include "lines/PadroesLinhaProducao.h"

namespace PadroesLinhaProducao {

QList<QPair<QString, QVariant>> valores()
{
    // Wraps a text code in a QVariant holding a QString, so t("D") is text while a plain 1 stays
    // an int.
    const auto t = [](const char *s) { return QVariant(QString::fromLatin1(s)); };
    // A list does not reject repeated names, so a column should appear once; a second pair would
    // not replace the first but stand beside it. Most numbers are 0 or 1, but not all:
    // REABERTURA_PRODUCAO starts at 2 and DIAS_LIMITE_DATA_ABATE at 5.
    return {
        {"TIPO_PROCESSO", t("D")},
        {"FORMA_ENTRADA_PADRAO", t("B")},
        {"ATIVA", 1},
        {"DESATIVAR_CONTROLE_PC_PRODUZ", 0},
        {"PESAGEM", 1},
        {"GERA_REQUISICAO_AUTOMATICA", 0},
        {"CONTROLAR_INSUMO", 0},
        {"PERMITE_SELECIONAR_OP", 0},
        {"DIAS_PRODUCAO", 1},
        {"REABERTURA_PRODUCAO", 2},
        {"LOTE_ABATE_ETIQUETA", 0},
        {"LOTE_ABATE_ETIQUETA_OP", 0},
        {"LOTE_ABATE_ETIQUETA_OP_DEFAULT", 0},
        {"LOTE_ABATE_ETIQUETA_OP_DESTINO", 0},
        {"DATA_PRODUCAO_IGUAL_PROGRAM", 0},
        {"INFORMAR_QTDE_PECAS", 1},
        {"UTILIZA_RETORNO_MATERIA_PRIMA", 0},
        {"POSSUI_ETAPAS_PRODUCAO", 0},
        {"LOCALIZA_OP_SAID_PROD_CODBARRA", 0},
        {"UTILIZA_UN_MEDIDA_INSUMO_CONS", 0},
        {"GERA_MATERIA_PRIMA_PRODUTO", 0},
        {"VALIDA_DATA_ENCERRAMENTO_OP", t("M")},
        {"UTILIZA_TURNO_PRODUCAO", 0},
        {"EXIBIR_QNTD_PROG_ENT_PROD", 1},
        {"PERMITIR_SUBST_MP_ENT_PROD", 0},
        {"OPERACAO_PRODUCAO", 1},
        {"OPERACAO_REPROCESSO", 1},
        {"OPERACAO_RECLASSIFICACAO", 0},
        {"IDENTIFICA_PRODUTO_PRODUZIR", t("P")},
        {"UTILIZA_INTEG_API_MAROVENT", 0},
        {"MODO_OPERACAO_INTEGRACAO", 0},
        {"UTILIZA_PLANO_ARMAZENAGEM", 0},
        {"BLOQUEIA_MATERIA_PRIMA_VENCIDA", 0},
        {"PERMITE_ALT_DT_IMPRES_SD_PRD", 1},
        {"UTILIZA_ESTEIRA_AUTOMATIZADA", 0},
        {"ATIVAR_VALIDACAO_PROCEDENCIA", 0},
        {"DIAS_LIMITE_DATA_ABATE", 5},
        {"DIAS_FUTURO_DATA_ETIQUETA", 0},
        {"ATIVAR_CONTROLE_QTD_ETQ_INT", 0},
        {"PERMITE_FECHAR_OP_ELABORACAO", 0},
        {"PRODUCAO_CONJUNTA", 0},
        {"OBRIGA_ORDEM_RECEBIMENTO_OP", 0},
        {"LOTE_ABATE_CONDENACOES", 0},
        {"ATIVA_RECEBIMENTO_PRODUCAO", 0},
        {"UTILIZA_MIX_CORTE", 0},
        {"EDITAR_MODIFICAR_TARA", 0},
        {"IMPRIME_ETIQUETA_ERRO", 1},
        {"PRE_ETIQUETA_SAIDA_PRODUCAO", 0},
        {"UTILIZA_PRE_ETQ_QUANTIDADE", 0},
        {"PRE_ETIQUETA_QTD_PRODUTOS", 0},
        {"PRE_ETIQUETA_IDALFANUMERICO", 0},
    };
}

} // namespace PadroesLinhaProducao
