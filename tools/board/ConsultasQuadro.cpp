/*
 * Runs the board's SQL on one borrowed database connection and turns the rows into structs, mostly
 * hashed by line id. Nothing is kept between calls, so callers take the time from agora() and pass
 * it, or bounds made from it, to the windowed statements. A line with no rows is absent from a
 * hash and has to be read with a default. The five stopping codes split log rows into stops and
 * boxes, which is how atividade() finds where a run began.
 */
#include "ConsultasQuadro.h"

#include "db/Database.h"
#include "db/Query.h"

namespace {

// The codes whose row is the last a station's run writes.
const char *const kCodigosDeParada = "('ERROR_9993', 'ERROR_9994', 'ERROR_9995', 'ERROR_9996',"
                                     " 'ERROR_9999')";

const QString kGerado = QStringLiteral("Gerado Lote Entrada");

} // namespace

// Compares just the first ten characters, the length of each code, so text after it does not
// matter: "ERROR_9995: x" gives "ERROR_9995" and true. The list repeats kCodigosDeParada, and the
// two have to change together or the SQL and this test will disagree.
bool ConsultasQuadro::encerraExecucao(const QString &mensagem)
{
    static const QStringList codigos = {
        QStringLiteral("ERROR_9993"), QStringLiteral("ERROR_9994"), QStringLiteral("ERROR_9995"),
        QStringLiteral("ERROR_9996"), QStringLiteral("ERROR_9999")};
    return codigos.contains(mensagem.left(10));
}

// The time is asked of the database, so a window built from it does not shift with the clock of
// the machine running the board.
QDateTime ConsultasQuadro::agora() const
{
    Query q(&m_db);
    q.setSql(m_db.dialect().serverTimeSql());
    q.open();
    return q.field(0).asDateTime();
}

QVector<LinhaDoQuadro> ConsultasQuadro::linhas(int empresa) const
{
    Query q(&m_db);
    q.setSql(QStringLiteral("SELECT id_linha_producao, descricao,"
                            " COALESCE(modo_operacao_integracao, '0') AS modo"
                            " FROM torva_pcp.linha_producao WHERE codigo_empresa = :empresa"
                            " ORDER BY id_linha_producao"));
    q.setParam(QStringLiteral("empresa"), empresa);
    q.open();
    QVector<LinhaDoQuadro> linhas;
    for (; !q.eof(); q.next())
        linhas.append({q.fieldByName(QStringLiteral("id_linha_producao")).asLargeInt(),
                       q.fieldByName(QStringLiteral("descricao")).asString(),
                       q.fieldByName(QStringLiteral("modo")).asString().trimmed()
                           == QLatin1String("1")});
    return linhas;
}

QHash<qint64, AtividadeDaLinha> ConsultasQuadro::atividade(const QDateTime &desde,
                                                          const QDateTime &ate) const
{
    const QString parou = QStringLiteral("SUBSTR(COALESCE(mensagem_erro, ''), 1, 10) IN %1")
                              .arg(QLatin1String(kCodigosDeParada));
    // Newest row, newest stop, newest and first box of each line.
    Query q(&m_db);
    // MAX and MIN skip nulls, so each CASE picks out stops or boxes while the table is read once.
    // arg() fills every %1 with the same condition, which keeps the three columns in agreement.
    q.setSql(QStringLiteral("SELECT id_linha_producao, MAX(data_criacao) AS ultima,"
                            " MAX(CASE WHEN %1 THEN data_criacao END) AS parada,"
                            " MAX(CASE WHEN %1 THEN NULL ELSE data_criacao END) AS ultima_caixa,"
                            " MIN(CASE WHEN %1 THEN NULL ELSE data_criacao END) AS primeira_caixa"
                            " FROM torva_pcp.producao_automatica"
                            " WHERE data_criacao >= :desde AND data_criacao < :ate"
                            " GROUP BY id_linha_producao")
                 .arg(parou));
    q.setParam(QStringLiteral("desde"), desde);
    q.setParam(QStringLiteral("ate"), ate);
    q.open();
    QHash<qint64, AtividadeDaLinha> porLinha;
    QHash<qint64, QDateTime> ultimaCaixa;
    for (; !q.eof(); q.next()) {
        const qint64 linha = q.field(0).asLargeInt();
        // Filled in member order: newest row of any kind, newest stop, and the window's first box
        // as a provisional start. Column 3, the newest box, is kept apart because ultimaCaixa in
        // the struct may be the time of a stop.
        porLinha.insert(linha, {q.field(1).asDateTime(), q.field(2).asDateTime(),
                                q.field(4).asDateTime()});
        ultimaCaixa.insert(linha, q.field(3).asDateTime());
    }

    // The run shown is the current one, or the last one when the newest row stopped it: it
    // starts at the first box after the stop that came before its newest box. Stops are few:
    // they are read as rows, and only a line that stopped needs its start looked up again.
    Query paradas(&m_db);
    paradas.setSql(QStringLiteral("SELECT id_linha_producao, data_criacao"
                                  " FROM torva_pcp.producao_automatica"
                                  " WHERE data_criacao >= :desde AND data_criacao < :ate AND %1")
                       .arg(parou));
    paradas.setParam(QStringLiteral("desde"), desde);
    paradas.setParam(QStringLiteral("ate"), ate);
    paradas.open();
    QHash<qint64, QDateTime> paradaAnterior;
    for (; !paradas.eof(); paradas.next()) {
        const qint64 linha = paradas.field(0).asLargeInt();
        const QDateTime t = paradas.field(1).asDateTime();
        const QDateTime caixa = ultimaCaixa.value(linha);
        // Keeps the latest stop older than the line's newest box; a missing entry is a null time,
        // which sorts before any valid one. With boxes at 08:00, 11:00 and 12:00 and stops at
        // 10:00 and 13:00, the 13:00 stop fails t < caixa and 10:00 is kept, so the run starts at
        // 11:00.
        if (caixa.isValid() && t < caixa && t > paradaAnterior.value(linha))
            paradaAnterior.insert(linha, t);
    }
    // Lines without such a stop keep the window's first box as their start. For the others the
    // newest box is later than the stop, and the line already has its entry in porLinha.
    for (auto it = paradaAnterior.cbegin(); it != paradaAnterior.cend(); ++it) {
        Query inicio(&m_db);
        inicio.setSql(QStringLiteral("SELECT MIN(data_criacao) FROM torva_pcp.producao_automatica"
                                     " WHERE id_linha_producao = :linha"
                                     " AND data_criacao > :parada AND data_criacao < :ate"
                                     " AND NOT (%1)")
                          .arg(parou));
        inicio.setParam(QStringLiteral("linha"), it.key());
        inicio.setParam(QStringLiteral("parada"), it.value());
        inicio.setParam(QStringLiteral("ate"), ate);
        inicio.open();
        porLinha[it.key()].ultimoInicio = inicio.field(0).asDateTime();
    }
    return porLinha;
}

QHash<qint64, UltimaHora> ConsultasQuadro::ultimaHora(const QDateTime &agora) const
{
    Query q(&m_db);
    q.setSql(QStringLiteral(
        "SELECT p.id_linha_producao, COUNT(*) AS caixas, SUM(le.peso) AS kg"
        " FROM torva_pcp.producao_automatica p"
        " JOIN torva_pcp.lote_entrada le ON le.id_lote_entrada = p.id_lote_entrada"
        " WHERE p.data_criacao >= :desde AND p.data_criacao < :ate"
        " AND p.mensagem_erro = :gerado"
        " GROUP BY p.id_linha_producao"));
    q.setParam(QStringLiteral("desde"), agora.addSecs(-3600));
    // The upper bound is exclusive, so one second is added to take in rows stamped at agora
    // itself.
    q.setParam(QStringLiteral("ate"), agora.addSecs(1));
    q.setParam(QStringLiteral("gerado"), kGerado);
    q.open();
    QHash<qint64, UltimaHora> porLinha;
    for (; !q.eof(); q.next())
        porLinha.insert(q.field(0).asLargeInt(),
                        {q.field(1).asInteger(), q.field(2).asFloat()});
    return porLinha;
}

QHash<qint64, int> ConsultasQuadro::pendentes(int empresa) const
{
    // Only lines with an open contingency are looked at: with every line online the log is
    // not read at all.
    Query q(&m_db);
    // COUNT over the log's id, not COUNT(*), gives 0 when the left join finds no matching entry.
    // Only a line's newest contingency is considered: if number 7 is closed and number 5 was left
    // open, the line is absent from the result.
    q.setSql(QStringLiteral(
        "SELECT c.id_linha_producao, COUNT(g.id_integracao_log) AS pendentes"
        " FROM torva_pcp.maroventapi_contingencia c"
        " JOIN torva_pcp.linha_producao l ON l.id_linha_producao = c.id_linha_producao"
        " LEFT JOIN torva_mat.integracao_log g"
        "   ON g.id_maroventapi_contingencia = c.id_maroventapi_contingencia"
        "  AND (UPPER(g.situacao) LIKE '%OFFLINE%' OR UPPER(g.situacao) LIKE '%FALHA%')"
        " WHERE l.codigo_empresa = :empresa AND c.data_fim IS NULL"
        " AND c.id_maroventapi_contingencia = (SELECT MAX(u.id_maroventapi_contingencia)"
        "   FROM torva_pcp.maroventapi_contingencia u"
        "   WHERE u.id_linha_producao = c.id_linha_producao)"
        " GROUP BY c.id_linha_producao"));
    q.setParam(QStringLiteral("empresa"), empresa);
    q.open();
    QHash<qint64, int> porLinha;
    for (; !q.eof(); q.next())
        porLinha.insert(q.field(0).asLargeInt(), q.field(1).asInteger());
    return porLinha;
}

AssinaturaQuadro ConsultasQuadro::assinatura(int empresa, const QDateTime &desde) const
{
    Query q(&m_db);
    // The count goes with the highest id because either can change alone: deleting an older row
    // lowers the count and leaves the maximum as it was. Log rows are not filtered by company, so
    // another company's activity changes the signature too.
    q.setSql(QStringLiteral(
        "SELECT (SELECT MAX(id_producao_automatica) FROM torva_pcp.producao_automatica"
        "         WHERE data_criacao >= :desde) AS ultimo,"
        " (SELECT COUNT(*) FROM torva_pcp.producao_automatica"
        "   WHERE data_criacao >= :desde) AS registros,"
        " (SELECT MAX(id_integracao_log) FROM torva_mat.integracao_log) AS log,"
        " (SELECT COUNT(*) FROM torva_pcp.linha_producao WHERE codigo_empresa = :empresa"
        "   AND modo_operacao_integracao = '1') AS contingencia")
        + m_db.dialect().fromDual());
    q.setParam(QStringLiteral("desde"), desde);
    q.setParam(QStringLiteral("empresa"), empresa);
    q.open();
    return {q.field(0).asLargeInt(), q.field(1).asLargeInt(), q.field(2).asLargeInt(),
            q.field(3).asLargeInt()};
}
