#include "IntegrationFixture.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "host/serverobjects/SchemaInstaller.h"

#include <QtTest>

namespace {

// Company 1 has a CNPJ, company 2 none. Line 10 uses the integration, line 20 does not.
// Order 100 (line 10) has its reception, lot 500 of 15/03/2024 and its weighings; order 300
// has no integration id (its lot 700 never goes to the service); order 400's lot 600 of
// 16/03/2024 belongs to company 2; order 200 is on line 20.
const char *const planta[] = {
    "INSERT INTO torva_fis.empresa (codigo_empresa, razao_social, cgc) VALUES"
    " (1, 'Frigorífico Teste', '12.345.678/0001-90'), (2, 'Sem Cadastro', NULL)",
    "INSERT INTO torva_pcp.linha_producao (id_linha_producao, descricao, codigo_empresa,"
    " utiliza_integ_api_marovent, modo_operacao_integracao) VALUES"
    " (10, 'Abate bovino', 1, 1, '0'), (20, 'Desossa', 1, 0, '0')",
    "INSERT INTO torva_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa,"
    " id_linha_producao, id_ordem_compra_integracao, data_abate, data_emissao, situacao) VALUES"
    " (100, 1, 10, 70001, '2024-03-15 00:00:00', '2024-03-10 09:00:00', 'A'),"
    " (200, 1, 20, 70002, '2024-03-20 00:00:00', '2024-03-10 09:00:00', 'A'),"
    " (300, 1, 10, NULL, '2024-03-15 00:00:00', NULL, 'A'),"
    " (400, 2, 10, 70004, '2024-03-16 00:00:00', NULL, 'A')",
    "INSERT INTO torva_pec.pesagem_gado (id_pesagem_gado, data_pesagem, peso_entrada,"
    " peso_saida, peso_liquido, placa, usuario) VALUES"
    " (900, '2024-03-14 07:40:00', 32450.5, 14200, 18250.5, 'ABC1D23', 'BALANCEIRO')",
    "INSERT INTO torva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado,"
    " data_emissao, conferente, id_propriedade_rural, id_entidade_proprietario, observacao,"
    " id_pesagem_gado, meio_transporte, pecuarista_principal, km_recebimento, km_negociado,"
    " data_embarque, data_chegada, placa_caminhao, valor_frete, km_negociado_terra,"
    " tempo_viagem, cabecas_negociada, uf_placa, usuario_fechamento, data_fechamento) VALUES"
    " (1000, 100, '2024-03-14 08:15:00', 'João', 301, 401, NULL, 900, 'R',"
    " 'Fazenda \"Boa Vista\"', 180, 175.5, '2024-03-13 22:00:00', '2024-03-14 07:30:00',"
    " 'ABC1D23', 2500.75, 20, 9.5, 36, 'MS', NULL, NULL)",
    "INSERT INTO torva_pec.item_recebimento_gado (id_item_recebimento_gado,"
    " id_recebimento_gado, id_especie_gado, quantidade, id_raca) VALUES (1100, 1000, 1, 20, 3)",
    "INSERT INTO torva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate,"
    " id_item_recebimento_gado, numero_curral, quantidade, observacao, situacao,"
    " quantidade_morto, quantidade_rejeitado, quantidade_emergencia, rastreado) VALUES"
    " (1200, 500, 1100, '07', 20, NULL, 'A', 0, 1, NULL, 1),"
    " (1201, 700, NULL, '08', 5, NULL, 'A', 0, 0, 0, 0)",
    "INSERT INTO torva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor,"
    " id_ordem_compra_gado, numero_nota, serie, data_emissao, valor_total, quantidade) VALUES"
    " (1300, 100, '000123', '1', '2024-03-12 00:00:00', 198000.00, 36)",
    "INSERT INTO torva_pec.item_nota_fiscal_produtor (id_item_nota_fiscal_produtor,"
    " id_nota_fiscal_produtor, id_especie_gado, quantidade, valor_unitario, valor_total)"
    " VALUES (1400, 1300, 1, 20, 5800.00, 116000.00)",
    "INSERT INTO torva_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, sequencia,"
    " numero_lote, integral, situacao_lote, rastreado, habilitado_ue, qtde_graxa_boi,"
    " qtde_graxa_vaca, data_fechamento, usuario_fechamento, data_encerramento,"
    " usuario_encerramento) VALUES"
    " (500, 100, '2024-03-15 06:30:00', 1, 15, 1, 'A', 1, 0, 2, NULL, NULL, NULL,"
    "  '2024-03-15 18:00:00', 'SUPERVISOR'),"
    " (600, 400, '2024-03-16 07:00:00', 1, 16, 0, 'A', 0, 0, NULL, NULL, NULL, NULL, NULL,"
    "  NULL),"
    " (700, 300, '2024-03-15 09:00:00', 2, 17, 0, 'A', 0, 0, NULL, NULL, NULL, NULL, NULL,"
    "  NULL)",
    "INSERT INTO torva_pec.carcaca_pesagem (id_carcaca_pesagem, id_classificacao_pesagem,"
    " carcaca1, carcaca2, peso1, peso2, id_qualidade_carcaca, id_tipificacao_gado,"
    " id_lote_abate, id_especie_gado, id_tipificacao_carcaca, id_endereco_almoxarifado,"
    " origem, modificado, tara, id_ocorrencia_abate, nome_terminal) VALUES"
    " (1500, 1, 1, 2, 142.35, 140.9, 1, 2, 500, 1, 3, NULL, 'B', 0, 0.6, NULL, 'BAL01')",
    "INSERT INTO torva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate)"
    " VALUES (1501, 600)",
};

const char *const tabelas[] = {
    "torva_mat.integracao_log", "torva_mat.integracao_recurso", "torva_mat.integracao_api",
    "torva_pcp.maroventapi_contingencia", "torva_pec.carcaca_pesagem", "torva_pec.lote_abate",
    "torva_pec.item_nota_fiscal_produtor", "torva_pec.nota_fiscal_produtor",
    "torva_pec.lote_abate_curral", "torva_pec.item_recebimento_gado",
    "torva_pec.recebimento_gado", "torva_pec.pesagem_gado", "torva_pec.ordem_compra_gado",
    "torva_pcp.linha_producao", "torva_fis.empresa",
};

} // namespace

bool IntegrationFixture::setUp(const QString &label)
{
    db = TestDatabase::create(label);
    if (!db)
        return false;
    try {
        SchemaInstaller::install(db->database());
    } catch (const DbError &e) {
        QTest::qFail(qPrintable("schema: " + e.message()), __FILE__, __LINE__);
        db.reset();
        return false;
    }
    sim.setCredentials(QString::fromLatin1(kUsuario), QString::fromLatin1(kSenha));
    if (sim.start() == 0) {
        QTest::qFail("the integration simulator cannot listen", __FILE__, __LINE__);
        return false;
    }
    DialogService::install(&dialogs);
    return true;
}

void IntegrationFixture::tearDown()
{
    DialogService::install(nullptr);
    sim.stop();
    db.reset();
}

void IntegrationFixture::reset()
{
    if (!sim.isListening())
        sim.start(sim.port());
    sim.clearScript();
    sim.clearRequests();
    sim.setDefaultAnswer(ScriptedAnswer::result(1, QStringLiteral("OK")));
    sim.setCredentials(QString::fromLatin1(kUsuario), QString::fromLatin1(kSenha));
    dialogs.clear();
    // One transaction: SQLite syncs its files once instead of once per statement.
    db->database().startTransaction();
    try {
        for (const char *t : tabelas)
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        for (const char *s : planta)
            exec(QString::fromUtf8(s));
        registrar();
        db->database().commit();
    } catch (...) {
        db->database().rollback();
        throw;
    }
}

void IntegrationFixture::exec(const QString &sql, const QVariantMap &params)
{
    Query q(&db->database());
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execSQL();
}

QVariant IntegrationFixture::valor(const QString &sql, const QVariantMap &params)
{
    Query q(&db->database());
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

QString IntegrationFixture::urlSimulador() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(sim.port());
}

void IntegrationFixture::registrar(const QString &url, const QString &senha)
{
    exec(QStringLiteral("DELETE FROM torva_mat.integracao_recurso"));
    exec(QStringLiteral("DELETE FROM torva_mat.integracao_api"));
    exec(QStringLiteral("INSERT INTO torva_mat.integracao_api (id_integracao_api, nome, url,"
                        " usuario, senha) VALUES (5, 'MAROVENTAPI', :url, :usuario, :senha)"),
         {{QStringLiteral("url"), url.isEmpty() ? urlSimulador() : url},
          {QStringLiteral("usuario"), QString::fromLatin1(kUsuario)},
          {QStringLiteral("senha"), senha}});
    exec(QStringLiteral("INSERT INTO torva_mat.integracao_recurso (id_integracao_recurso,"
                        " id_integracao_api, nome_recurso, stored_procedure) VALUES"
                        " (51, 5, 'Recebimento', '/api/recebimento'),"
                        " (52, 5, 'EscalaAbate', '/api/escala-abate'),"
                        " (53, 5, 'PesagemAbate', '/api/pesagem-abate')"));
}

void IntegrationFixture::linha(int utiliza, int modo, qlonglong contingenciaAberta)
{
    exec(QStringLiteral("UPDATE torva_pcp.linha_producao SET utiliza_integ_api_marovent = :u,"
                        " modo_operacao_integracao = :m WHERE id_linha_producao = 10"),
         {{QStringLiteral("u"), utiliza}, {QStringLiteral("m"), QString::number(modo)}});
    if (contingenciaAberta != 0)
        exec(QStringLiteral("INSERT INTO torva_pcp.maroventapi_contingencia"
                            " (id_maroventapi_contingencia, id_linha_producao, data_inicio,"
                            " motivo, usuario_contingencia) VALUES"
                            " (:id, 10, '2024-03-15 05:00:00', 'Queda do link', 'TESTE')"),
             {{QStringLiteral("id"), contingenciaAberta}});
}

QList<LinhaLog> IntegrationFixture::logs()
{
    Query q(&db->database());
    q.setSql(QStringLiteral(
        "SELECT id_integracao_log, id_integracao_recurso, identificador,"
        " COALESCE(chave_caracter, chave) chave_lida, situacao, json_envio, json_retorno,"
        " mensagem_retorno, id_maroventapi_contingencia, l.*"
        " FROM torva_mat.integracao_log l ORDER BY id_integracao_log"));
    q.open();
    QList<LinhaLog> linhas;
    for (q.first(); !q.eof(); q.next()) {
        LinhaLog l;
        l.id = q.field(0).asLargeInt();
        l.idRecurso = q.field(1).asLargeInt();
        l.identificador = q.field(2).asString();
        l.chave = q.field(3).asString();
        l.situacao = q.field(4).asString();
        l.jsonEnvio = q.field(5).asString();
        l.jsonRetorno = q.field(6).asString();
        l.mensagemRetorno = q.field(7).asString();
        l.idContingencia = q.field(8).value();
        QStringList todas;
        for (int i = 0; i < q.fieldCount(); ++i)
            todas << q.field(i).asString();
        l.todasAsColunas = todas.join(QLatin1Char('|'));
        linhas << l;
    }
    return linhas;
}

QList<LinhaLog> IntegrationFixture::logsDaChave(const QString &identificador,
                                                const QString &chave)
{
    QList<LinhaLog> r;
    const QList<LinhaLog> todas = logs();
    for (const LinhaLog &l : todas) {
        if (l.identificador == identificador && l.chave == chave)
            r << l;
    }
    return r;
}
