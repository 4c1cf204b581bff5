/*
 * Resolves what the user typed for an account or history into the key the line stores, and builds
 * the searches that offer the same choices. Each Referencia names the three fields of the line's
 * dataset that work together, so one pair of functions serves every entry of a list. A search
 * choice goes the other way: the escolher functions turn the key into the typed value, and the
 * matching sair function then has to run to fill in the description. Nothing is posted here; the
 * changes stay in the line's current row.
 */
#include "lines/ContasLinhaProducao.h"

#include "db/Dialect.h"
#include "db/Query.h"
#include "framework/DialogService.h"
#include "framework/QueryDialect.h"
#include "framework/ValueLookups.h"

#include <QCoreApplication>

namespace ContasLinhaProducao {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ContasLinhaProducao", text);
}

QString empresaDaLinha(Query &linha)
{
    // Passing through an integer means that only a number can reach the statement text.
    return QString::number(linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt());
}

// The accounts a line's company may use: its own, and those of the companies it is a branch
// of.
QString regraEmpresa(const QString &alias, const QString &empresa)
{
    // The company is either a parameter name, from sairConta, or a number, from sqlPesquisaConta.
    // The rule works in one direction: if company 5 is registered as a branch of company 1, a line
    // of 5 may use the accounts of 5 and 1, but a line of 1 gets only its own.
    return QStringLiteral("(%1.codigo_empresa = %2 OR %1.codigo_empresa IN"
                          " (SELECT F.codigo_empresa FROM torva_fis.filial F"
                          " WHERE F.codigo_empresa_filial = %2))")
        .arg(alias, empresa);
}

QString soFolha(Query &linha, const QString &alias)
{
    // A leaf is an account for which POSSUI_FILHOS gives 0. The call is written by the dialect of
    // the line's dataset, not spelled out here.
    return dialectOf(linha).functionSql(QStringLiteral("TORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS"),
                                        {alias + QStringLiteral(".CODIGO_CONTA_CONTABIL")})
           + QStringLiteral(" = 0");
}

} // namespace

const QList<Referencia> &contas()
{
    // Built on the first call and kept until the program ends, so callers may hold references to
    // the entries. Only the first entry asks for a leaf account.
    static const QList<Referencia> lista{
        {"CONTA", "CODIGO_CONTA_CONTABIL_CONSUMO", "DESC_CONTA_CONTABIL_CONSUMO", true},
        {"CONTA_DEBITO_MO", "CONTA_DEBITO_MAO_OBRA", "DESC_DEBITO_MO", false},
        {"CONTA_CREDITO_MO", "CONTA_CREDITO_MAO_OBRA", "DESC_CREDITO_MO", false},
        {"CONTA_DEBITO_CIF", "CONTA_DEBITO_CUSTOS_INDIRETOS", "DESC_DEBITO_CIF", false},
        {"CONTA_CREDITO_CIF", "CONTA_CREDITO_CUSTOS_INDIRETOS", "DESC_CREDITO_CIF", false},
        {"CONTA_CREDITO_PA", "CONTA_CREDITO_PRODUTO_ACABADO", "DESC_CREDITO_PA", false},
        {"CONTA_DEBITO_ELABORA", "CONTA_DEBITO_PRODUTO_ELABORA", "DESC_DEBITO_ELABORA", false},
        {"CONTA_CREDITO_ELABORA", "CONTA_CREDITO_PRODUTO_ELABORA", "DESC_CREDITO_ELABORA", false},
    };
    return lista;
}

const QList<Referencia> &historicos()
{
    static const QList<Referencia> lista{
        {"CODIGO_HISTORICO_MO", "ID_HISTORICO_MAO_OBRA", "DESC_HIST_MO", false},
        {"CODIGO_HISTORICO_CIF", "ID_HISTORICO_CUSTOS_INDIRETOS", "DESC_HIST_CIF", false},
        {"CODIGO_HISTORICO_INS", "ID_HISTORICO_INSUMOS", "DESC_HIST_INS", false},
        {"CODIGO_HISTORICO_PA", "ID_HISTORICO_PRODUTO_ACABADO", "DESC_HIST_PA", false},
        {"CODIGO_HISTORICO_ELABORA", "ID_HISTORICO_PRODUTO_ELABORA", "DESC_HIST_ELABORA", false},
    };
    return lista;
}

bool sairConta(Query &linha, const Referencia &conta)
{
    Field &tipado = linha.fieldByName(conta.tipado);
    Field &coluna = linha.fieldByName(conta.coluna);
    Field &descricao = linha.fieldByName(conta.descricao);
    // Blank input is a valid answer, meaning no account, so it returns true without a query or a
    // warning.
    if (tipado.asString().trimmed().isEmpty()) {
        coluna.clear();
        descricao.clear();
        tipado.clear();
        return true;
    }
    Query q;
    // The typed number alone is not enough: the account must also be active and allowed for the
    // line's company, and be a leaf where the reference asks for it.
    q.setSql(QStringLiteral("SELECT CC.CODIGO_CONTA_CONTABIL, CC.CONTA, CC.DESCRICAO"
                            " FROM torva_fis.conta_contabil CC"
                            " WHERE CC.CONTA = :CONTA AND CC.ATIVA = 1 AND ")
             + regraEmpresa(QStringLiteral("CC"), QStringLiteral(":CODIGO_EMPRESA"))
             + (conta.folha ? QStringLiteral(" AND ") + soFolha(linha, QStringLiteral("CC"))
                            : QString()));
    q.setParam(QStringLiteral("CONTA"), tipado.asLargeInt());
    q.setParam(QStringLiteral("CODIGO_EMPRESA"),
               linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    q.open();
    // One warning covers every cause, so an existing account of another company gets the same text
    // as an unknown number.
    if (q.isEmpty()) {
        DialogService::warning(conta.folha
                                   ? tr("Conta Contabil não é de ultimo nível ou não cadastrada.")
                                   : tr("Conta Contabil não está ativa ou não está cadastrada."),
                               tr("Atenção"));
        coluna.clear();
        descricao.clear();
        return false;
    }
    descricao.setValue(q.value(QStringLiteral("DESCRICAO")));
    coluna.setValue(q.value(QStringLiteral("CODIGO_CONTA_CONTABIL")));
    return true;
}

bool sairHistorico(Query &linha, const Referencia &historico)
{
    Field &tipado = linha.fieldByName(historico.tipado);
    Field &coluna = linha.fieldByName(historico.coluna);
    Field &descricao = linha.fieldByName(historico.descricao);
    // As with accounts, blank input removes the reference and is accepted.
    if (tipado.asString().trimmed().isEmpty()) {
        tipado.clear();
        descricao.clear();
        coluna.clear();
        return true;
    }
    Query q;
    // Histories are matched by code alone, with no company or active condition. The user types
    // CODIGO_HISTORICO, but the line keeps ID_HISTORICO.
    q.setSql(QStringLiteral("SELECT CODIGO_HISTORICO, ID_HISTORICO, DESCRICAO"
                            " FROM torva_fis.historico WHERE CODIGO_HISTORICO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), tipado.asLargeInt());
    q.open();
    if (q.isEmpty()) {
        DialogService::warning(tr("Histórico não está cadastrado."), tr("Atenção"));
        coluna.clear();
        descricao.clear();
        return false;
    }
    descricao.setValue(q.value(QStringLiteral("DESCRICAO")));
    coluna.setValue(q.value(QStringLiteral("ID_HISTORICO")));
    return true;
}

void escolherConta(Query &linha, const Referencia &conta, const QVariant &codigoConta)
{
    // The description is left as it was, so until sairConta runs it may still belong to the
    // previous account.
    linha.fieldByName(conta.coluna).setValue(codigoConta);
    linha.fieldByName(conta.tipado)
        .setValue(BuscaValor(QStringLiteral("torva_fis.conta_contabil"), QStringLiteral("conta"),
                             QStringLiteral("codigo_conta_contabil"), QString(), codigoConta));
}

void escolherHistorico(Query &linha, const Referencia &historico, const QVariant &idHistorico)
{
    linha.fieldByName(historico.coluna).setValue(idHistorico);
    // The reverse of the look-up in sairHistorico: here the id is known and the code is fetched
    // for the typed field.
    linha.fieldByName(historico.tipado)
        .setValue(BuscaValor(QStringLiteral("torva_fis.historico"),
                             QStringLiteral("codigo_historico"), QStringLiteral("id_historico"),
                             QString(), idHistorico));
}

QString sqlPesquisaConta(Query &linha, bool folha)
{
    // The company is written into the text as a number, while sairConta binds it as a parameter;
    // both share regraEmpresa, so the company rule stays the same.
    QString sql = QStringLiteral("SELECT C.codigo_conta_contabil \"Código\", C.conta \"Conta\","
                                 " C.descricao \"Descrição\", C.codigo_empresa \"Empresa\""
                                 " FROM torva_fis.conta_contabil C WHERE C.ativa = 1 AND ")
                  + regraEmpresa(QStringLiteral("C"), empresaDaLinha(linha));
    // A leaf search is narrowed further to accounts with visivel_financeiro = 1.
    if (folha)
        sql += QStringLiteral(" AND C.visivel_financeiro = 1 AND ") + soFolha(linha, QStringLiteral("C"));
    return sql;
}

QString sqlPesquisaHistorico()
{
    // The id is listed beside the code because escolherHistorico takes the id as its key.
    return QStringLiteral("SELECT id_HISTORICO \"Código\", codigo_historico \"Histórico\","
                          " descricao \"Descrição\" FROM torva_fis.historico ORDER BY descricao");
}

} // namespace ContasLinhaProducao
