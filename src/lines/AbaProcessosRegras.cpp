/*
 * Checks the rows of a line's processes and stations, works out their defaults and builds the
 * statements that read and write them, keeping no state between calls. A dataset is first given
 * its statements by a prepara_ method, whose upper-case aliases are the field names the checks
 * read. Checks on a dataset compare row indexes with recNo to leave out the current row, and they
 * count rows not yet saved; the overloads that take ids ask the database and see saved rows only.
 * A refusal comes back as a text or as false, and showing it is left to the caller.
 */
#include "AbaProcessosRegras.h"

#include "DatasetsFilhos.h"
#include "db/Query.h"

#include <algorithm>
#include "framework/ValueLookups.h"

namespace {

// A number for a statement handed to the search dialog: only digits reach the text.
QString numero(const QVariant &v)
{
    // The conversion fails for null, empty, fractional or overflowing values, and the word NULL
    // then goes into the statement. A comparison with NULL is never true, so
    // sqlPesquisaAlmoxarifado lists nothing, while the NOT EXISTS searches leave nothing out. For
    // example " 12 " gives 12 and "12a" gives NULL.
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QStringLiteral("NULL");
}

// The station and alias of the opened look-up's row; false when it found none.
bool leEstacao(Query &q, QString *estacao, QString *nomeAlias)
{
    if (q.isEmpty())
        return false;
    // Either output may be null when the caller does not need it. When no row was found, the
    // return above leaves both untouched.
    if (estacao)
        *estacao = q.value(QStringLiteral("estacao")).toString();
    if (nomeAlias)
        *nomeAlias = q.value(QStringLiteral("nome_alias")).toString();
    return true;
}

} // namespace

int AbaProcessosRegras::proximaSequencia(Query &processos)
{
    int maior = 0;
    for (int r = 0; r < processos.recordCount(); ++r) {
        // A row being inserted is the one that will receive the result, so a number it already
        // carries must not push the next one up. A row being edited is still counted.
        if (r == processos.recNo() && processos.state() == Query::State::Insert)
            continue;
        maior = std::max(maior, celula(processos, r, QStringLiteral("SEQUENCIA")).toInt());
    }
    // Sequences 1, 2 and 5 give 6, so gaps are not filled. A null SEQUENCIA counts as 0.
    return maior + 1;
}

QString AbaProcessosRegras::codigoPesagem(const QString &descricao)
{
    // The prefix ends just before the accented letter, so "Automática" from the select of
    // prepara_Q_LinhaProcesso and "AUTOMÁTICA" from the combo both give "A". Empty text gives "M".
    return descricao.left(5).toUpper() == QLatin1String("AUTOM") ? QStringLiteral("A")
                                                                 : QStringLiteral("M");
}

QString AbaProcessosRegras::descricaoPesagem(const QVariant &codigo)
{
    // The comparison is exact, so null and a lower-case "a" both show as "MANUAL". Either text
    // returned here is turned back into its code by codigoPesagem.
    return codigo.toString() == QLatin1String("A") ? QStringLiteral("AUTOMÁTICA")
                                                   : QStringLiteral("MANUAL");
}

bool AbaProcessosRegras::processoCadastrado(Query &processos)
{
    const QString processo = processos.fieldByName(QStringLiteral("ID_PROCESSO")).asString();
    for (int r = 0; r < processos.recordCount(); ++r) {
        // The current row is skipped by position, since it would otherwise match itself. Processes
        // are compared as text.
        if (r != processos.recNo()
            && celula(processos, r, QStringLiteral("ID_PROCESSO")).toString() == processo)
            return true;
    }
    return false;
}

QString AbaProcessosRegras::validaProcesso(Query &q, QString *campo)
{
    // Names the field to focus and passes the text through, so that each check below is a single
    // return. The caller may pass a null campo, and on success campo keeps its former value.
    const auto falha = [campo](const QString &f, const QString &texto) {
        if (campo)
            *campo = f;
        return texto;
    };
    if (q.fieldByName(QStringLiteral("SEQUENCIA")).isNull())
        return falha(QStringLiteral("SEQUENCIA"),
                     tr("Atenção! É obrigatório informar uma sequência!"));
    if (q.fieldByName(QStringLiteral("ID_PROCESSO")).asString().trimmed().isEmpty())
        return falha(QStringLiteral("ID_PROCESSO"),
                     tr("Atenção! É obrigatório informar um Processo!"));
    if (q.fieldByName(QStringLiteral("AGRUPAR")).asString().trimmed().isEmpty())
        return falha(QStringLiteral("AGRUPAR"), tr("Atenção! O campo Agrupar deve ser preenchido!"));
    // The shown descriptions decide the stored codes, and verificaFechamento reads only the codes,
    // so a row written without passing here could be judged by stale ones. The codes are set
    // before the duplicate test, which means that a row refused there already carries them.
    q.fieldByName(QStringLiteral("PESAGEM_ENTRADA"))
        .setValue(codigoPesagem(q.fieldByName(QStringLiteral("DESCRICAO_ENTRADA")).asString()));
    q.fieldByName(QStringLiteral("PESAGEM_SAIDA"))
        .setValue(codigoPesagem(q.fieldByName(QStringLiteral("DESCRICAO_SAIDA")).asString()));
    Field &processo = q.fieldByName(QStringLiteral("ID_PROCESSO"));
    // An edited row is scanned for duplicates only if its process changed, for example from 10 to
    // 20. A new row has no earlier process to compare with and is always scanned.
    const bool testar = q.state() == Query::State::Insert
                        || processo.asString() != processo.oldValue().toString();
    if (testar && processoCadastrado(q))
        return falha(QStringLiteral("ID_PROCESSO"),
                     tr("Atenção! Este processo já está cadastrado para esta linha de produção!"));
    return {};
}

QString AbaProcessosRegras::mensagemFechamento()
{
    return tr("Atenção! Para existir uma pesagem de saída marcada como Automática, é necessário "
              "ter um processo seguinte agrupado, cuja a Pesagem de Entrada seja Automática.");
}

QString AbaProcessosRegras::verificaFechamento(const QVariant &idLinha)
{
    // A separate dataset is opened here, so changes still pending in the editor are not seen. The
    // rule itself is in the overload that takes the rows.
    Query processos;
    prepara_Q_LinhaProcesso(processos);
    processos.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), idLinha);
    processos.open();
    return verificaFechamento(processos);
}

QString AbaProcessosRegras::verificaFechamento(Query &processos)
{
    struct Passo
    {
        int sequencia;
        QString agrupar, entrada, saida;
    };
    // The rows are copied so that they can be sorted without touching the dataset, where a row
    // added or renumbered in the editor need not stand in SEQUENCIA order. The stable sort keeps
    // rows of equal sequence in dataset order.
    std::vector<Passo> passos;
    for (int r = 0; r < processos.recordCount(); ++r)
        passos.push_back({celula(processos, r, QStringLiteral("SEQUENCIA")).toInt(),
                          celula(processos, r, QStringLiteral("AGRUPAR")).toString(),
                          celula(processos, r, QStringLiteral("PESAGEM_ENTRADA")).toString(),
                          celula(processos, r, QStringLiteral("PESAGEM_SAIDA")).toString()});
    std::stable_sort(passos.begin(), passos.end(),
                     [](const Passo &a, const Passo &b) { return a.sequencia < b.sequencia; });
    // Strictly greater: a step that shares the sequence number of p does not count as coming after
    // it.
    const auto temSeguinte = [&passos](const Passo &p) {
        return std::any_of(passos.begin(), passos.end(),
                           [&p](const Passo &s) { return s.sequencia > p.sequencia; });
    };
    // A manual-entry, automatic-exit step with nothing after it ends the line: nothing to test.
    const auto ultimo = std::find_if(passos.begin(), passos.end(), [](const Passo &p) {
        return p.entrada == QLatin1String("M") && p.saida == QLatin1String("A");
    });
    if (ultimo != passos.end() && !temSeguinte(*ultimo))
        return {};
    // The list is sorted, so this is the automatic exit with the lowest sequence. Without one
    // there is nothing to pair and the editor may close.
    const auto primeiro = std::find_if(passos.begin(), passos.end(),
                                       [](const Passo &p) { return p.saida == QLatin1String("A"); });
    if (primeiro == passos.end())
        return {};
    // Finds the nearest later step of the same group and passes over other groups. Take step 1
    // (group X, exit A), step 2 (group Y, entry and exit M) and step 3 (group X, entry A): step 3
    // is the follower and the result is empty. With entry M on step 3, or with no step 3, the
    // warning is returned.
    const auto seguinte = std::find_if(passos.begin(), passos.end(), [&primeiro](const Passo &p) {
        return p.agrupar == primeiro->agrupar && p.sequencia > primeiro->sequencia;
    });
    if (seguinte == passos.end() || seguinte->entrada != QLatin1String("A"))
        return mensagemFechamento();
    return {};
}

bool AbaProcessosRegras::estacaoDisponivel(const QVariant &idParametroBalanca,
                                           const QString &tipo, const QVariant &idProcesso,
                                           QString *estacao, QString *nomeAlias)
{
    // An empty result means either that the station does not exist or that it is already saved for
    // this process and side; the caller cannot tell which. Because tipo is part of the subquery, a
    // station used on one side stays available for the other.
    Query q;
    q.setSql(QStringLiteral("SELECT b.estacao, b.nome_alias FROM torva_pcp.parametro_balanca b"
                            " WHERE b.id_parametro_balanca = :id_parametro_balanca"
                            " AND NOT EXISTS (SELECT 1 FROM torva_pcp.linha_producao_proc_terminal t"
                            " WHERE t.id_parametro_balanca = b.id_parametro_balanca"
                            " AND t.tipo = :tipo"
                            " AND t.id_linha_producao_processo = :id_linha_producao_processo)"));
    q.setParam(QStringLiteral("id_parametro_balanca"), idParametroBalanca);
    q.setParam(QStringLiteral("tipo"), tipo);
    q.setParam(QStringLiteral("id_linha_producao_processo"), idProcesso);
    q.open();
    return leEstacao(q, estacao, nomeAlias);
}

bool AbaProcessosRegras::estacaoDisponivel(Query &terminais, QString *estacao,
                                           QString *nomeAlias)
{
    const QString id = terminais.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA")).asString();
    // The dataset holds one process and one side, so comparing station ids is enough. The current
    // row is skipped, as it would match itself.
    for (int r = 0; r < terminais.recordCount(); ++r) {
        if (r != terminais.recNo()
            && celula(terminais, r, QStringLiteral("ID_PARAMETRO_BALANCA")).toString() == id)
            return false;
    }
    // This query only confirms that the station exists and fetches its names. It does not look at
    // the saved stations of the process, because a station removed in the editor but not yet saved
    // would still be found there and be refused.
    Query q;
    q.setSql(QStringLiteral("SELECT b.estacao, b.nome_alias FROM torva_pcp.parametro_balanca b"
                            " WHERE b.id_parametro_balanca = :id_parametro_balanca"));
    q.setParam(QStringLiteral("id_parametro_balanca"),
               terminais.value(QStringLiteral("ID_PARAMETRO_BALANCA")));
    q.open();
    return leEstacao(q, estacao, nomeAlias);
}

QVariant AbaProcessosRegras::sequencialProduto(const QVariant &codigoProduto)
{
    // Product rows store SEQUENCIAL_PRODUTO while CODIGO_PRODUTO is only joined in for display, so
    // a code has to be translated before it can be kept.
    return BuscaValor(QStringLiteral("TORVA_VEN.PRODUTO"), QStringLiteral("SEQUENCIAL_PRODUTO"),
                      QStringLiteral("CODIGO_PRODUTO"), {}, codigoProduto);
}

QString AbaProcessosRegras::sqlPesquisaProcesso()
{
    return QStringLiteral("SELECT id_processo AS \"Processo\", descricao AS \"Descrição\""
                          " FROM torva_pcp.processo ORDER BY id_processo");
}

QString AbaProcessosRegras::sqlPesquisaAlmoxarifado(const QVariant &codigoEmpresa)
{
    return QStringLiteral("SELECT codigo_almoxarifado AS \"Código\", nome AS \"Almoxarifado\""
                          " FROM torva_mat.v_almoxarifado WHERE codigo_empresa = ")
        + numero(codigoEmpresa);
}

QString AbaProcessosRegras::sqlPesquisaEstacao(const QString &tipo, const QVariant &idProcesso)
{
    // The side is chosen from two fixed literals and tipo itself never enters the text; anything
    // other than "S" searches as 'E'. Only saved stations are left out of the list, so one just
    // added in the editor is still offered, and the dataset overload of estacaoDisponivel is what
    // refuses it.
    const QString lado = tipo == QLatin1String("S") ? QStringLiteral("'S'") : QStringLiteral("'E'");
    return QStringLiteral("SELECT b.id_parametro_balanca AS \"Código\", b.nome_alias AS \"Estação\","
                          " b.estacao AS \"Nome Computador\" FROM torva_pcp.parametro_balanca b"
                          " WHERE NOT EXISTS (SELECT 1 FROM torva_pcp.linha_producao_proc_terminal t"
                          " WHERE t.id_parametro_balanca = b.id_parametro_balanca AND t.tipo = ")
        + lado + QStringLiteral(" AND t.id_linha_producao_processo = ") + numero(idProcesso)
        + QStringLiteral(") ORDER BY b.nome_alias");
}

QString AbaProcessosRegras::sqlPesquisaProduto(const QVariant &idProcTerm)
{
    // Leaves out the products already saved for this station; products added in the editor and not
    // yet saved are still listed.
    return QStringLiteral("SELECT p.codigo_produto AS \"Código\", p.descricao AS \"Descrição\","
                          " p.codigo_unidade_medida AS \"Und\" FROM torva_ven.produto p"
                          " WHERE NOT EXISTS (SELECT 1 FROM torva_pcp.linha_proc_terminal_produto t"
                          " WHERE t.sequencial_produto = p.sequencial_produto"
                          " AND t.id_linha_producao_proc_term = ")
        + numero(idProcTerm) + QStringLiteral(")");
}

void AbaProcessosRegras::prepara_Q_LinhaProcesso(Query &q)
{
    // The aliases must match the parameter names of the write statements below and the names used
    // with fieldByName and celula, so renaming one means changing them together. The outer join
    // keeps processes that have no CODIGO_ALMOXARIFADO, with an empty description.
    q.setSql(QStringLiteral(
        "SELECT lp.id_linha_producao_processo AS ID_LINHA_PRODUCAO_PROCESSO,"
        " lp.id_linha_producao AS ID_LINHA_PRODUCAO, lp.id_processo AS ID_PROCESSO,"
        " lp.sequencia AS SEQUENCIA, lp.pesagem_entrada AS PESAGEM_ENTRADA,"
        " lp.pesagem_saida AS PESAGEM_SAIDA, lp.agrupar AS AGRUPAR,"
        " lp.imprimir_etiqueta AS IMPRIMIR_ETIQUETA,"
        " lp.codigo_almoxarifado AS CODIGO_ALMOXARIFADO,"
        " lp.gerar_resultado_custo AS GERAR_RESULTADO_CUSTO,"
        " p.descricao AS DESCRICAO_PROCESSO,"
        " CASE WHEN lp.pesagem_entrada = 'A' THEN 'Automática' ELSE 'Manual' END"
        " AS DESCRICAO_ENTRADA,"
        " CASE WHEN lp.pesagem_saida = 'A' THEN 'Automática' ELSE 'Manual' END"
        " AS DESCRICAO_SAIDA,"
        " a.nome AS DESCRICAO_ALMOXARIFADO"
        " FROM torva_pcp.linha_producao_processo lp"
        " JOIN torva_pcp.processo p ON p.id_processo = lp.id_processo"
        " LEFT JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = lp.codigo_almoxarifado"
        " WHERE lp.id_linha_producao = :ID_LINHA_PRODUCAO ORDER BY lp.sequencia"));
    UpdateSql u;
    // The key is an ordinary parameter, so ID_LINHA_PRODUCAO_PROCESSO must have its value before
    // the insert runs. The DESCRICAO_ fields come from joins and CASE expressions and are not
    // written.
    u.insertSql = QStringLiteral(
        "INSERT INTO torva_pcp.linha_producao_processo (id_linha_producao_processo,"
        " id_linha_producao, id_processo, sequencia, pesagem_entrada, pesagem_saida, agrupar,"
        " imprimir_etiqueta, codigo_almoxarifado, gerar_resultado_custo)"
        " VALUES (:ID_LINHA_PRODUCAO_PROCESSO, :ID_LINHA_PRODUCAO, :ID_PROCESSO, :SEQUENCIA,"
        " :PESAGEM_ENTRADA, :PESAGEM_SAIDA, :AGRUPAR, :IMPRIMIR_ETIQUETA, :CODIGO_ALMOXARIFADO,"
        " :GERAR_RESULTADO_CUSTO)");
    // The WHERE clause uses the OLD_ name of the key, which keeps the row's identity apart from
    // the new values in the SET list.
    u.modifySql = QStringLiteral(
        "UPDATE torva_pcp.linha_producao_processo SET id_linha_producao = :ID_LINHA_PRODUCAO,"
        " id_processo = :ID_PROCESSO, sequencia = :SEQUENCIA,"
        " pesagem_entrada = :PESAGEM_ENTRADA, pesagem_saida = :PESAGEM_SAIDA,"
        " agrupar = :AGRUPAR, imprimir_etiqueta = :IMPRIMIR_ETIQUETA,"
        " codigo_almoxarifado = :CODIGO_ALMOXARIFADO,"
        " gerar_resultado_custo = :GERAR_RESULTADO_CUSTO"
        " WHERE id_linha_producao_processo = :OLD_ID_LINHA_PRODUCAO_PROCESSO");
    u.deleteSql = QStringLiteral(
        "DELETE FROM torva_pcp.linha_producao_processo"
        " WHERE id_linha_producao_processo = :OLD_ID_LINHA_PRODUCAO_PROCESSO");
    q.setUpdateSql(u);
}

void AbaProcessosRegras::prepara_Q_Terminais(Query &q, bool comQuantidade)
{
    QString sql = QStringLiteral(
        "SELECT t.id_linha_producao_proc_term AS ID_LINHA_PRODUCAO_PROC_TERM,"
        " t.id_linha_producao_processo AS ID_LINHA_PRODUCAO_PROCESSO, t.tipo AS TIPO,"
        " t.id_parametro_balanca AS ID_PARAMETRO_BALANCA, b.nome_alias AS NOME_ALIAS,"
        " b.estacao AS ESTACAO");
    // The count is an optional extra column, so code that reads QUANTIDADE_PRODUTOS needs a
    // dataset prepared with comQuantidade true. It counts saved products only.
    if (comQuantidade)
        sql += QStringLiteral(", (SELECT COUNT(*) FROM torva_pcp.linha_proc_terminal_produto x"
                              " WHERE x.id_linha_producao_proc_term = t.id_linha_producao_proc_term)"
                              " AS QUANTIDADE_PRODUTOS");
    // Both ID_LINHA_PRODUCAO_PROCESSO and TIPO must be set before opening, as one dataset covers
    // one side of one process. The outer join keeps a station row even when its parametro_balanca
    // row is missing.
    sql += QStringLiteral(
        " FROM torva_pcp.linha_producao_proc_terminal t"
        " LEFT JOIN torva_pcp.parametro_balanca b"
        " ON b.id_parametro_balanca = t.id_parametro_balanca"
        " WHERE t.id_linha_producao_processo = :ID_LINHA_PRODUCAO_PROCESSO AND t.tipo = :TIPO"
        " ORDER BY t.id_linha_producao_proc_term");
    q.setSql(sql);
    UpdateSql u;
    // NOME_ALIAS, ESTACAO and the optional count are display values and stay out of the write
    // statements.
    u.insertSql = QStringLiteral(
        "INSERT INTO torva_pcp.linha_producao_proc_terminal (id_linha_producao_proc_term,"
        " id_linha_producao_processo, tipo, id_parametro_balanca)"
        " VALUES (:ID_LINHA_PRODUCAO_PROC_TERM, :ID_LINHA_PRODUCAO_PROCESSO, :TIPO,"
        " :ID_PARAMETRO_BALANCA)");
    u.modifySql = QStringLiteral(
        "UPDATE torva_pcp.linha_producao_proc_terminal SET"
        " id_linha_producao_processo = :ID_LINHA_PRODUCAO_PROCESSO, tipo = :TIPO,"
        " id_parametro_balanca = :ID_PARAMETRO_BALANCA"
        " WHERE id_linha_producao_proc_term = :OLD_ID_LINHA_PRODUCAO_PROC_TERM");
    u.deleteSql = QStringLiteral(
        "DELETE FROM torva_pcp.linha_producao_proc_terminal"
        " WHERE id_linha_producao_proc_term = :OLD_ID_LINHA_PRODUCAO_PROC_TERM");
    q.setUpdateSql(u);
}

void AbaProcessosRegras::prepara_Q_Produto(Query &q)
{
    // The product's code, description and unit are joined in for display; the row itself holds
    // just its key, the product and the station.
    q.setSql(QStringLiteral(
        "SELECT x.id_linha_proc_terminal_produto AS ID_LINHA_PROC_TERMINAL_PRODUTO,"
        " x.sequencial_produto AS SEQUENCIAL_PRODUTO,"
        " x.id_linha_producao_proc_term AS ID_LINHA_PRODUCAO_PROC_TERM,"
        " p.codigo_produto AS CODIGO_PRODUTO, p.descricao AS DESCRICAO,"
        " p.codigo_unidade_medida AS CODIGO_UNIDADE_MEDIDA"
        " FROM torva_pcp.linha_proc_terminal_produto x"
        " LEFT JOIN torva_ven.produto p ON p.sequencial_produto = x.sequencial_produto"
        " WHERE x.id_linha_producao_proc_term = :ID_LINHA_PRODUCAO_PROC_TERM"
        " ORDER BY p.codigo_produto"));
    // There is an insert and a delete but no modifySql: a product is attached to a station or
    // detached from it, and an edited row has no statement to save it.
    UpdateSql u;
    u.insertSql = QStringLiteral(
        "INSERT INTO torva_pcp.linha_proc_terminal_produto (id_linha_proc_terminal_produto,"
        " sequencial_produto, id_linha_producao_proc_term)"
        " VALUES (:ID_LINHA_PROC_TERMINAL_PRODUTO, :SEQUENCIAL_PRODUTO,"
        " :ID_LINHA_PRODUCAO_PROC_TERM)");
    u.deleteSql = QStringLiteral(
        "DELETE FROM torva_pcp.linha_proc_terminal_produto"
        " WHERE id_linha_proc_terminal_produto = :OLD_ID_LINHA_PROC_TERMINAL_PRODUTO");
    q.setUpdateSql(u);
}
