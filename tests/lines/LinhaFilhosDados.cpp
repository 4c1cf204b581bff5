/*
 * Resets the database tables to a small fixed catalogue and gives tests helpers to open, post and
 * save line data. recria runs first, since abreLinha selects the line it inserts. Tests then
 * change rows through posta, and grava wraps such writes in one transaction. The two differ on
 * failure: posta turns a refused post into false, while grava rolls back and lets the exception go
 * on.
 */
#include "LinhaFilhosDados.h"

#include "FrameworkFixture.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace LinhaFilhosDados {

void recria()
{
    // The literals hold accented text such as 'Recepção', so they are decoded as UTF-8; the table
    // names below are plain ASCII.
    const auto x = [](const char *sql) { FrameworkFixture::exec(QString::fromUtf8(sql)); };
    // Order matters: rows that refer to others go before the rows they point to, so grupo is
    // emptied before familia and linha_producao comes last.
    for (const char *t : {"torva_pcp.linha_proc_terminal_produto",
                          "torva_pcp.linha_producao_proc_terminal",
                          "torva_pcp.linha_producao_processo", "torva_pcp.linha_producao_contabil",
                          "torva_pcp.linha_producao_indicador_item",
                          "torva_pcp.linha_producao_indicador", "torva_pcp.indicador",
                          "torva_pcp.processo", "torva_pcp.parametro_balanca",
                          "torva_ven.produto", "torva_mat.grupo", "torva_mat.familia",
                          "torva_fis.conta_contabil", "torva_fis.filial",
                          "torva_pcp.linha_producao"})
        FrameworkFixture::exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    x("INSERT INTO torva_pcp.linha_producao (id_linha_producao, descricao, codigo_empresa,"
      " codigo_almoxarifado_producao, possui_etapas_producao)"
      " VALUES (7001, 'Desossa', 1, 2, 1)");
    x("INSERT INTO torva_pcp.processo (id_processo, descricao) VALUES (1, 'Recepção'),"
      " (2, 'Desossa'), (3, 'Embalagem'), (4, 'Expedição')");
    x("INSERT INTO torva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao,"
      " nome_alias) VALUES (11, 1, 'PC-RECEPCAO', 'Balança Recepção'),"
      " (12, 1, 'PC-DESOSSA', 'Balança Desossa')");
    x("INSERT INTO torva_ven.produto (sequencial_produto, codigo_produto, descricao,"
      " codigo_unidade_medida) VALUES (501, 'P-100', 'Picanha', 'KG'),"
      " (502, 'P-200', 'Alcatra', 'KG')");
    x("INSERT INTO torva_mat.familia (codigo_familia, nome) VALUES (10, 'Embalagens'),"
      " (20, 'Temperos')");
    // Group code 1 occurs in both families, so a group is identified only together with its
    // family. Filmes is the one inactive group.
    x("INSERT INTO torva_mat.grupo (codigo_grupo, codigo_familia, nome, ativo) VALUES"
      " (1, 10, 'Caixas', 1), (2, 10, 'Filmes', 0), (3, 10, 'Etiquetas', 1),"
      " (1, 20, 'Sal', 1)");
    // Company 2 is a branch of company 1: company 1's accounts serve it too.
    x("INSERT INTO torva_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES (1, 2)");
    // One account per case for company 1: 900 is its own and active, 901 is inactive, 902 belongs
    // to its branch, and 903 to company 3, which has no branch row.
    x("INSERT INTO torva_fis.conta_contabil (codigo_conta_contabil, conta, descricao,"
      " codigo_empresa, ativa) VALUES (900, 3101, 'Consumo embalagens', 1, 1),"
      " (901, 3102, 'Consumo antigo', 1, 0), (902, 3103, 'Consumo filial', 2, 1),"
      " (903, 3104, 'Consumo outra empresa', 3, 1)");
    x("INSERT INTO torva_pcp.indicador (id_indicador, descricao, tipo, ativo) VALUES"
      " (1, 'Rendimento', 1, 1), (2, 'Peso caixa', 2, 1), (3, 'Perdas', 1, 1),"
      " (4, 'Peso peça', 2, 1), (5, 'Quebra', 1, 1), (6, 'Temperatura', 2, 1),"
      " (7, 'Velocidade', 1, 1), (8, 'Refugo', 2, 1)");
}

void abreLinha(Query &linha)
{
    linha.setSql(QStringLiteral("SELECT id_linha_producao, descricao, codigo_empresa,"
                                " codigo_almoxarifado_producao"
                                " FROM torva_pcp.linha_producao"
                                " WHERE id_linha_producao = :id"));
    // The key is the constant that matches the 7001 inserted by recria; without that row the
    // dataset opens empty.
    linha.setParam(QStringLiteral("id"), Linha);
    linha.open();
}

} // namespace LinhaFilhosDados

namespace LinhaFilhosDados {

// Only AbortSilently becomes false; an exception of another type, such as a database error,
// reaches the caller.
bool posta(Query &q)
{
    try {
        q.post();
    } catch (const AbortSilently &) {
        return false;
    }
    return true;
}

// Only an exception undoes the work: if aplicar ignores a false from posta, the rows written
// before it are still committed. A database named Data_Base must already exist.
void grava(const std::function<void()> &aplicar)
{
    Database &db = *Database::find(QStringLiteral("Data_Base"));
    db.startTransaction();
    try {
        aplicar();
        // Inside the try, so a failing commit is rolled back too.
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

} // namespace LinhaFilhosDados
