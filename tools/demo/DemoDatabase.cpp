/*
 * Turns the --db text into connection parameters and picks the production line the serial demo
 * runs on. The first step needs no connection; linhaSerial() runs a query, so the database must be
 * open by then.
 */
#include "DemoDatabase.h"

#include "db/Database.h"
#include "db/Query.h"

#include "HostOptions.h"

#include <stdexcept>

QStringList DemoDatabase::parametros(const QString &caminho, QString *senha, QString *erro)
{
    // A bare path such as plant.db becomes sqlite:plant.db; text that starts with postgres goes
    // through unchanged.
    const QString url = caminho.startsWith(QLatin1String("postgres"))
                            ? caminho
                            : QStringLiteral("sqlite:") + caminho;
    return HostOptions::paramsForUrl(url, senha, erro);
}

DemoDatabase::LinhaSerial DemoDatabase::linhaSerial()
{
    Query q(QStringLiteral("Data_Base"));
    q.addSql(QStringLiteral("SELECT id_linha_producao, descricao, timeout_pesagem"));
    q.addSql(QStringLiteral("  FROM torva_pcp.linha_producao"));
    q.addSql(QStringLiteral(" WHERE codigo_empresa = :empresa"));
    q.addSql(QStringLiteral("   AND utiliza_esteira_automatizada = 1"));
    q.addSql(QStringLiteral("   AND COALESCE(ativa, 1) = 1"));
    // NULL NOT IN (...) is not true in SQL, so without the ' ' a line with no supplier would be
    // dropped.
    q.addSql(QStringLiteral("   AND COALESCE(fornecedor_esteira_automat, ' ') NOT IN"
                            " ('Asuan', 'Aplipack', 'Torfresma', 'WR Automação')"));
    // Only the first row is read, so the lowest id wins when several lines qualify.
    q.addSql(QStringLiteral(" ORDER BY id_linha_producao"));
    q.setParam(QStringLiteral("empresa"), Empresa);
    q.open();
    if (q.isEmpty())
        throw std::runtime_error("the demo plant has no automated line with a serial reader "
                                 "and scale for company 1");
    LinhaSerial l;
    l.id = q.fieldByName(QStringLiteral("id_linha_producao")).asInteger();
    l.descricao = q.fieldByName(QStringLiteral("descricao")).asString();
    l.timeoutPesagem = q.fieldByName(QStringLiteral("timeout_pesagem")).asInteger();
    return l;
}
