#include "DemoDatabase.h"

#include "db/Database.h"
#include "db/Query.h"
#include "host/serverobjects/ServerObjects.h"

#include "HostOptions.h"

#include <stdexcept>

std::unique_ptr<Database> DemoDatabase::open(const QString &path)
{
    ServerObjects::registerSqliteFunctions();
    auto db = std::make_unique<Database>(QStringLiteral("Data_Base"));
    // A server URL as the host takes it; anything else is the SQLite file.
    QStringList params{QStringLiteral("BACKEND=sqlite"), QStringLiteral("DATABASE=") + path};
    if (path.startsWith(QLatin1String("postgres"))) {
        QString password;
        QString error;
        params = HostOptions::paramsForUrl(path, &password, &error);
        if (params.isEmpty())
            throw std::runtime_error(error.toStdString());
        if (!password.isEmpty())
            params << QStringLiteral("PASSWORD=") + password;
    }
    db->setParams(params);
    // The company is session state, per connection: the label generator's thread opens a
    // connection of its own and must see the same company as the station.
    db->afterConnect = [](Database &database) {
        Query q(&database);
        q.setSql(database.dialect().callSql(QStringLiteral("TORVA.PKG_TORVA.SET_EMPRESA"),
                                            {QStringLiteral("empresa")}));
        q.setParam(QStringLiteral("empresa"), Empresa);
        q.execSQL();
    };
    db->open();
    return db;
}

DemoDatabase::LinhaSerial DemoDatabase::linhaSerial()
{
    Query q(QStringLiteral("Data_Base"));
    q.addSql(QStringLiteral("SELECT id_linha_producao, descricao, timeout_pesagem"));
    q.addSql(QStringLiteral("  FROM torva_pcp.linha_producao"));
    q.addSql(QStringLiteral(" WHERE codigo_empresa = :empresa"));
    q.addSql(QStringLiteral("   AND utiliza_esteira_automatizada = 1"));
    q.addSql(QStringLiteral("   AND COALESCE(ativa, 1) = 1"));
    q.addSql(QStringLiteral("   AND COALESCE(fornecedor_esteira_automat, ' ') NOT IN"
                            " ('Asuan', 'Aplipack', 'Torfresma', 'WR Automação')"));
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
