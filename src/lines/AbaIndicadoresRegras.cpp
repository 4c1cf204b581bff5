#include "AbaIndicadoresRegras.h"

#include "db/Query.h"

int AbaIndicadoresRegras::quantidadeIndicadores(const QVariant &idLinha)
{
    Query q;
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.linha_producao_indicador"
                            " WHERE id_linha_producao = :id_linha_producao"));
    q.setParam(QStringLiteral("id_linha_producao"), idLinha);
    q.open();
    return q.field(0).asInteger();
}

double AbaIndicadoresRegras::proximaFaixa(const QVariant &idLinhaIndicador)
{
    Query q;
    q.setSql(QStringLiteral("SELECT (MAX(limite_final) + 0.001) AS proxima_faixa"
                            " FROM torva_pcp.linha_producao_indicador_item"
                            " WHERE id_linha_producao_indicador = :id_linha_producao_indicador"));
    q.setParam(QStringLiteral("id_linha_producao_indicador"), idLinhaIndicador);
    q.open();
    // Three decimals are what the column keeps; the sum in floating point may not be exact.
    return q.field(0).isNull() ? 0.0 : qRound64(q.field(0).asFloat() * 1000.0) / 1000.0;
}

QString AbaIndicadoresRegras::validaItem(Query &item, int tipo)
{
    if (item.fieldByName(QStringLiteral("COR")).isNull())
        return tr("É Necessário informar a Cor");
    if (tipo != TipoFaixas)
        return {};
    const QVariant inicial = item.value(QStringLiteral("LIMITE_INICIAL"));
    const QVariant final_ = item.value(QStringLiteral("LIMITE_FINAL"));
    // Other items of the indicator that start inside the new range (its end runs into them),
    // that end inside it, or that hold its start (a range lying wholly inside another one).
    Query q;
    q.setSql(QStringLiteral(
        "SELECT SUM(CASE WHEN i.limite_inicial BETWEEN :inicial AND :final THEN 1 ELSE 0 END),"
        " SUM(CASE WHEN i.limite_final BETWEEN :inicial AND :final"
        "  OR (i.limite_inicial <= :inicial AND i.limite_final >= :inicial) THEN 1 ELSE 0 END)"
        " FROM torva_pcp.linha_producao_indicador_item i"
        " WHERE i.id_linha_producao_indicador = :id_linha_producao_indicador"
        " AND i.id_linha_producao_indicador_it <> :id_item"));
    q.setParam(QStringLiteral("inicial"), inicial.isValid() ? QVariant(inicial.toDouble()) : inicial);
    q.setParam(QStringLiteral("final"), final_.isValid() ? QVariant(final_.toDouble()) : final_);
    q.setParam(QStringLiteral("id_linha_producao_indicador"),
               item.value(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR")));
    q.setParam(QStringLiteral("id_item"),
               item.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR_IT")).isNull()
                   ? QVariant(qlonglong(-1))
                   : item.value(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR_IT")));
    q.open();
    QString palavra;
    if (q.field(0).asInteger() > 0)
        palavra = tr("Final");
    else if (q.field(1).asInteger() > 0)
        palavra = tr("Inicial");
    if (palavra.isEmpty())
        return {};
    return tr("Atenção! A Faixa ") + palavra
        + tr(" informada já está dentro de outro intervalo de faixa cadastrado. Por favor verifique.");
}

void AbaIndicadoresRegras::prepara_Q_Indicadores(Query &q)
{
    q.setSql(QStringLiteral(
        "SELECT li.id_linha_producao_indicador AS ID_LINHA_PRODUCAO_INDICADOR,"
        " li.id_indicador AS ID_INDICADOR, li.id_linha_producao AS ID_LINHA_PRODUCAO,"
        " v.descricao_indicador AS DESCRICAO_INDICADOR, v.descricao_tipo AS DESCRICAO_TIPO,"
        " v.tipo AS TIPO"
        " FROM torva_pcp.linha_producao_indicador li"
        " JOIN torva_pcp.v_indicador v ON v.id_indicador = li.id_indicador"
        " WHERE li.id_linha_producao = :ID_LINHA_PRODUCAO ORDER BY li.id_indicador"));
    UpdateSql u;
    u.insertSql = QStringLiteral(
        "INSERT INTO torva_pcp.linha_producao_indicador (id_linha_producao_indicador,"
        " id_indicador, id_linha_producao)"
        " VALUES (:ID_LINHA_PRODUCAO_INDICADOR, :ID_INDICADOR, :ID_LINHA_PRODUCAO)");
    u.modifySql = QStringLiteral(
        "UPDATE torva_pcp.linha_producao_indicador SET id_indicador = :ID_INDICADOR,"
        " id_linha_producao = :ID_LINHA_PRODUCAO"
        " WHERE id_linha_producao_indicador = :OLD_ID_LINHA_PRODUCAO_INDICADOR");
    u.deleteSql = QStringLiteral(
        "DELETE FROM torva_pcp.linha_producao_indicador"
        " WHERE id_linha_producao_indicador = :OLD_ID_LINHA_PRODUCAO_INDICADOR");
    q.setUpdateSql(u);
}

void AbaIndicadoresRegras::prepara_Q_IndicadoresLista(Query &q)
{
    q.setSql(QStringLiteral(
        "SELECT v.id_indicador AS ID_INDICADOR, v.descricao_indicador AS DESCRICAO_INDICADOR,"
        " v.tipo AS TIPO FROM torva_pcp.v_indicador v"
        " WHERE v.id_indicador NOT IN (SELECT li.id_indicador"
        " FROM torva_pcp.linha_producao_indicador li"
        " WHERE li.id_linha_producao = :ID_LINHA_PRODUCAO AND li.id_indicador IS NOT NULL"
        " AND li.id_indicador <> COALESCE(:ID_INDICADOR, -1))"
        " ORDER BY v.id_indicador"));
}

void AbaIndicadoresRegras::prepara_Q_IndicadoresItens(Query &q)
{
    q.setSql(QStringLiteral(
        "SELECT i.id_linha_producao_indicador_it AS ID_LINHA_PRODUCAO_INDICADOR_IT,"
        " i.id_linha_producao_indicador AS ID_LINHA_PRODUCAO_INDICADOR,"
        " i.descricao_segmento AS DESCRICAO_SEGMENTO, i.limite_inicial AS LIMITE_INICIAL,"
        " i.limite_inicial AS FAIXA_INICIAL, i.limite_final AS LIMITE_FINAL, i.cor AS COR"
        " FROM torva_pcp.linha_producao_indicador_item i"
        " WHERE i.id_linha_producao_indicador = :ID_LINHA_PRODUCAO_INDICADOR"
        " ORDER BY i.limite_inicial, i.limite_final"));
    UpdateSql u;
    u.insertSql = QStringLiteral(
        "INSERT INTO torva_pcp.linha_producao_indicador_item (id_linha_producao_indicador_it,"
        " id_linha_producao_indicador, descricao_segmento, limite_inicial, limite_final, cor)"
        " VALUES (:ID_LINHA_PRODUCAO_INDICADOR_IT, :ID_LINHA_PRODUCAO_INDICADOR,"
        " :DESCRICAO_SEGMENTO, :LIMITE_INICIAL, :LIMITE_FINAL, :COR)");
    u.modifySql = QStringLiteral(
        "UPDATE torva_pcp.linha_producao_indicador_item SET"
        " id_linha_producao_indicador_it = :ID_LINHA_PRODUCAO_INDICADOR_IT,"
        " id_linha_producao_indicador = :ID_LINHA_PRODUCAO_INDICADOR,"
        " descricao_segmento = :DESCRICAO_SEGMENTO, limite_inicial = :LIMITE_INICIAL,"
        " limite_final = :LIMITE_FINAL, cor = :COR"
        " WHERE id_linha_producao_indicador_it = :OLD_ID_LINHA_PRODUCAO_INDICADOR_IT");
    u.deleteSql = QStringLiteral(
        "DELETE FROM torva_pcp.linha_producao_indicador_item"
        " WHERE id_linha_producao_indicador_it = :OLD_ID_LINHA_PRODUCAO_INDICADOR_IT");
    q.setUpdateSql(u);
}
