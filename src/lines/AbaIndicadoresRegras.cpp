/*
 * Holds the checks and the SQL behind a line's indicators and their coloured items. The prepara
 * methods give each dataset its select and, where rows are edited, the statements that write
 * cached changes. The rules then read those datasets row by row in memory, so unsaved rows count
 * as well. proximaFaixa proposes a start that validaItem will not find touching an earlier range,
 * since range ends are inclusive.
 */
#include "AbaIndicadoresRegras.h"

#include "DatasetsFilhos.h"
#include <QSet>
#include <algorithm>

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

// Opens its own query, so only items already in the database count, not the changes cached in an
// editor's dataset.
double AbaIndicadoresRegras::proximaFaixa(const QVariant &idLinhaIndicador)
{
    Query itens;
    prepara_Q_IndicadoresItens(itens);
    itens.setParam(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR"), idLinhaIndicador);
    itens.open();
    return proximaFaixa(itens);
}

// The row being inserted is left out so that its own end cannot push its start upwards; a row in
// plain edit still counts. Rows without an end are skipped. The flag, rather than a zero maximum,
// tells that no end was found, so negative ends work too. A highest end of 12.5 gives 12.501.
double AbaIndicadoresRegras::proximaFaixa(Query &itens)
{
    bool algum = false;
    double maior = 0;
    for (int r = 0; r < itens.recordCount(); ++r) {
        if (r == itens.recNo() && itens.state() == Query::State::Insert)
            continue;
        const QVariant f = celula(itens, r, QStringLiteral("LIMITE_FINAL"));
        if (f.isNull() || !f.isValid())
            continue;
        maior = algum ? std::max(maior, f.toDouble()) : f.toDouble();
        algum = true;
    }
    // Three decimals are what the column keeps; the sum in floating point may not be exact.
    return algum ? qRound64((maior + 0.001) * 1000.0) / 1000.0 : 0.0;
}

// The colour is required for both types, the overlap check is for ranges only. Against a stored 10
// to 20, a new 5 to 15 contains the start 10 and the warning names "Final"; a new 15 to 25
// contains the end 20 and it names "Inicial", as does 12 to 15, whose start lies inside the stored
// range. If both counts are above zero, "Final" wins.
QString AbaIndicadoresRegras::validaItem(Query &item, int tipo)
{
    if (item.fieldByName(QStringLiteral("COR")).isNull())
        return tr("É Necessário informar a Cor");
    if (tipo != TipoFaixas)
        return {};
    const QVariant inicialV = item.value(QStringLiteral("LIMITE_INICIAL"));
    const QVariant finalV = item.value(QStringLiteral("LIMITE_FINAL"));
    const bool temInicial = inicialV.isValid() && !inicialV.isNull();
    const bool temFinal = finalV.isValid() && !finalV.isNull();
    const double inicial = inicialV.toDouble();
    const double final_ = finalV.toDouble();
    // Both limits count as inside, so a range starting at 20 collides with one ending at 20. If
    // either limit of the current item is null, nothing is inside it.
    const auto entre = [&](const QVariant &v) {
        return temInicial && temFinal && v.isValid() && !v.isNull() && v.toDouble() >= inicial
            && v.toDouble() <= final_;
    };
    // Other items of the indicator that start inside the new range (its end runs into them),
    // that end inside it, or that hold its start (a range lying wholly inside another one).
    int comecamDentro = 0, terminamDentro = 0;
    for (int r = 0; r < item.recordCount(); ++r) {
        if (r == item.recNo())
            continue;
        const QVariant i = celula(item, r, QStringLiteral("LIMITE_INICIAL"));
        const QVariant f = celula(item, r, QStringLiteral("LIMITE_FINAL"));
        if (entre(i))
            ++comecamDentro;
        if (entre(f)
            || (temInicial && i.isValid() && !i.isNull() && f.isValid() && !f.isNull()
                && i.toDouble() <= inicial && f.toDouble() >= inicial))
            ++terminamDentro;
    }
    QString palavra;
    if (comecamDentro > 0)
        palavra = tr("Final");
    else if (terminamDentro > 0)
        palavra = tr("Inicial");
    if (palavra.isEmpty())
        return {};
    return tr("Atenção! A Faixa ") + palavra
        + tr(" informada já está dentro de outro intervalo de faixa cadastrado. Por favor verifique.");
}

// The current row of the line's dataset is skipped, so an indicator being altered keeps its own
// choice in the list. Indicators are compared as text.
void AbaIndicadoresRegras::retiraUsados(Query &lista, Query &indicadoresDaLinha)
{
    QSet<QString> usados;
    for (int r = 0; r < indicadoresDaLinha.recordCount(); ++r)
        if (r != indicadoresDaLinha.recNo())
            usados.insert(celula(indicadoresDaLinha, r, QStringLiteral("ID_INDICADOR")).toString());
    lista.setCachedUpdates(true); // rows taken out here are never written
    // Walks from the end because a deletion shifts the rows after it, which have already been
    // checked.
    for (int r = lista.recordCount() - 1; r >= 0; --r) {
        if (!usados.contains(celula(lista, r, QStringLiteral("ID_INDICADOR")).toString()))
            continue;
        lista.moveTo(r);
        lista.deleteRecord();
    }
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
    // Only the link table is written; the description and type columns come from the joined view.
    // The OLD_ parameters find the row by the key it was read with.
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
        " v.tipo AS TIPO FROM torva_pcp.v_indicador v ORDER BY v.id_indicador"));
}

void AbaIndicadoresRegras::prepara_Q_IndicadoresItens(Query &q)
{
    // limite_inicial is selected twice, but only LIMITE_INICIAL is written back; a change to
    // FAIXA_INICIAL alone would not reach the table.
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
    // This update also sets the key column, so the row has to be found by its OLD_ value.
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
