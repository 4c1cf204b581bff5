/*
 * Waits for the station and reads its log. A caller notes ultimoRegistro() before a box, waits
 * with aguardar(), then passes the noted id to lerVeredito(), which takes the rows above it.
 */
#include "DemoRegistros.h"

#include "db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace DemoRegistros {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The condition is tested after each round of events and once more when time is up, so a late
// success still counts. A condition that stays false makes this a plain pause with events served.
bool aguardar(int ms, const std::function<bool()> &pronto)
{
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (pronto())
            return true;
        QThread::msleep(2);
    }
    return pronto();
}

qint64 ultimoRegistro()
{
    Query q;
    // An empty table gives 0, so later rows all count as new.
    q.setSql(QStringLiteral("SELECT COALESCE(MAX(id_producao_automatica), 0)"
                            " FROM torva_pcp.producao_automatica"));
    q.open();
    return q.field(0).asLargeInt();
}

void lerVeredito(ResultadoCaixa &r, qint64 desde)
{
    Query q;
    // The LEFT JOIN keeps log rows without a lot entry, such as refusals.
    q.setSql(QStringLiteral("SELECT pa.mensagem_erro, le.numero_caixa, le.peso"
                            "  FROM torva_pcp.producao_automatica pa"
                            "  LEFT JOIN torva_pcp.lote_entrada le"
                            "    ON le.id_lote_entrada = pa.id_lote_entrada"
                            " WHERE pa.id_producao_automatica > :desde"
                            " ORDER BY pa.id_producao_automatica"));
    q.setParam(QStringLiteral("desde"), desde);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        r.mensagens << q.field(0).asString();
        // A later row without a lot entry leaves the box number and weight already found in place.
        if (!q.field(1).isNull()) {
            r.numeroCaixa = q.field(1).asString();
            r.pesoLiquido = q.field(2).asFloat();
        }
    }
}

} // namespace DemoRegistros
