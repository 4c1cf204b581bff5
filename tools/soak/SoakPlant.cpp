/*
 * Prepares the demo plant for a soak run and reports the product codes and device settings the run
 * needs. prepare() adjusts the line, finds its order items, raises their quantities, replaces the
 * soak's pre-labels in one transaction and last reads the station's device settings. lineItems()
 * has to run before the inserts, since it learns the items from pre-labels already on the line.
 * The returned product codes keep the item order, which planStation() relies on to pair index i
 * with the item of the inserted row.
 */
#include "SoakPlant.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "devices/CarregarParametrizacaoPeriferico.h"

#include <QSet>

#include <stdexcept>

namespace {

struct Item
{
    qint64 product = 0, order = 0, item = 0;
    QString code;
};

// The items of the line's order, as the demo's own pre-labels of the line carry them.
QList<Item> lineItems()
{
    Query q;
    q.addSql(QStringLiteral("SELECT pe.sequencial_produto, pe.id_tabela_pcp, pe.id_item_tabela_pcp,"
                            "       p.codigo_produto"));
    q.addSql(QStringLiteral("  FROM torva_pcp.pre_etiqueta pe"));
    q.addSql(QStringLiteral("  JOIN torva_ven.produto p ON p.sequencial_produto = pe.sequencial_produto"));
    q.addSql(QStringLiteral(" WHERE pe.id_linha_producao = :linha AND pe.id_tabela_pcp IS NOT NULL"));
    q.addSql(QStringLiteral("   AND COALESCE(p.permite_peso_padrao, 0) = 0"));
    q.addSql(QStringLiteral("   AND COALESCE(pe.amostra, 'N') <> 'S'"));
    q.addSql(QStringLiteral(" ORDER BY pe.id_pre_etiqueta"));
    q.setParam(QStringLiteral("linha"), SoakPlant::Line);
    q.open();
    QList<Item> items;
    QSet<qint64> seen;
    // Several pre-labels can point to one item, so only the first row of each is kept: rows for
    // items 7, 7, 8, 7 give 7, 8. The ORDER BY makes that order repeatable.
    for (q.first(); !q.eof(); q.next()) {
        const qint64 item = q.field(2).asLargeInt();
        if (seen.contains(item))
            continue;
        seen.insert(item);
        items.append({q.field(0).asLargeInt(), q.field(1).asLargeInt(), item,
                      q.field(3).asString()});
    }
    // An empty list would make i % items.size() in prepare() divide by zero.
    if (items.isEmpty())
        throw std::runtime_error("the demo plant's serial line has no order items");
    return items;
}

} // namespace

SoakPlant::Prepared SoakPlant::prepare(Database &db, int stations, int boxesPerStation,
                                       int weighingMs)
{
    Prepared p;
    {
        // Error labels would share the port file with box labels; the soak counts box labels.
        Query q;
        q.setSql(QStringLiteral("UPDATE torva_pcp.linha_producao SET timeout_pesagem = :ms,"
                                " imprime_etiqueta_erro = 0 WHERE id_linha_producao = :linha"));
        q.setParam(QStringLiteral("ms"), weighingMs);
        q.setParam(QStringLiteral("linha"), Line);
        q.execSQL();
    }
    const QList<Item> items = lineItems();
    for (const Item &i : items) {
        p.products << i.code;
        // An order that never fills up: the soak is about the station, not the order's end.
        Query q;
        q.setSql(QStringLiteral("UPDATE torva_pcp.item_tabela_pcp SET quantidade = 1000000000"
                                " WHERE id_item_tabela_pcp = :item"));
        q.setParam(QStringLiteral("item"), i.item);
        q.execSQL();
    }

    // The delete and the inserts commit together, so a failure part way leaves the pre-labels that
    // were there before.
    db.startTransaction();
    try {
        Query del;
        del.setSql(QStringLiteral("DELETE FROM torva_pcp.pre_etiqueta WHERE id_pre_etiqueta"
                                  " BETWEEN :de AND :ate"));
        del.setParam(QStringLiteral("de"), FirstPreLabel);
        // BETWEEN includes both ends, so this clears 9100000000 to 9200000000 whatever the station
        // count is now; rows of an earlier run with more stations go too.
        del.setParam(QStringLiteral("ate"), FirstPreLabel + 100 * PerStation);
        del.execSQL();
        constexpr int Batch = 200;
        for (int s = 0; s < stations; ++s) {
            // One INSERT carries up to 200 rows, which saves round trips: 450 boxes go as 0-199,
            // 200-399 and 400-449.
            for (int from = 0; from < boxesPerStation; from += Batch) {
                Query ins;
                ins.addSql(QStringLiteral(
                    "INSERT INTO torva_pcp.pre_etiqueta (id_pre_etiqueta, id_alfa,"
                    " sequencial_produto, id_tabela_pcp, id_item_tabela_pcp, id_linha_producao,"
                    " amostra, amostra_automatica, ultima_etiqueta_lote, data_impressao,"
                    " usuario_criacao) VALUES"));
                const int to = qMin(boxesPerStation, from + Batch);
                for (int i = from; i < to; ++i) {
                    const Item &it = items.at(i % items.size());
                    // Has to equal base + i in planStation(): station 2, box 7 is 9102000007. With
                    // at most 500000 boxes no number reaches UnknownOffset, so the unknown
                    // pre-labels stay without a row.
                    const qint64 id = FirstPreLabel + s * PerStation + i;
                    // Numbers only, made here: nothing from outside reaches the text.
                    ins.addSql(QStringLiteral("%1(%2, 'K%3', %4, %5, %6, %7, 'N', 0, 0, "
                                              "CURRENT_TIMESTAMP, 'OPERADOR')")
                                   .arg(i == from ? QString() : QStringLiteral(","))
                                   .arg(id)
                                   .arg(id)
                                   .arg(it.product)
                                   .arg(it.order)
                                   .arg(it.item)
                                   .arg(Line));
                }
                ins.execSQL();
            }
        }
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }

    // The ports and frame characters come from the station's own settings in the database, so they
    // follow its configuration and are not repeated here.
    const TParametrizacaoPeriferico par = CarregarParametrizacaoPeriferico(Company, Station, 0);
    if (!par.Parametrizado)
        throw std::runtime_error("the demo station has no peripheral settings");
    p.devices.readerPort = par.PortaComunicacaoLeitor;
    p.devices.scalePort = par.PortaComunicacao;
    p.devices.printerPort = par.portaImpressora1.trimmed();
    // Latin-1 gives one byte per character, so control characters in these strings stay single
    // bytes.
    p.devices.readerStart = par.StringInicioLeitor.toLatin1();
    p.devices.readerStop = par.StringFimLeitor.toLatin1();
    p.devices.frameStart = par.CaracterInicio;
    p.devices.frameEnd = par.CaracterFim;
    return p;
}
