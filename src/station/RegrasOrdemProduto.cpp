#include "RegrasOrdemProduto.h"

#include "ContextoEstacao.h"
#include "DesfazerTransacao.h"
#include "ErrosEstacao.h"
#include "EstadoCaixa.h"
#include "RegrasOrdemProdutoSql.h"

#include "db/Database.h"
#include "db/Query.h"
#include "framework/ClausulaIn.h"
#include "framework/ValueLookups.h"

#include <QSet>


namespace {

const int kChaveCandidatas = 9;

TLinhaConsulta linhaAtual(Query &q)
{
    TLinhaConsulta linha;
    if (q.isEmpty())
        return linha;
    for (int i = 0; i < q.fieldCount(); ++i)
        linha.definir(q.field(i).name(), q.field(i).value());
    return linha;
}

double numero(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

bool nulo(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Order numbers travel as nine-digit text; the candidate list holds them as numbers.
double numeroOrdem(const QVariant &v)
{
    return numero(v.toString().trimmed());
}

} // namespace

RegrasOrdemProduto::RegrasOrdemProduto(ContextoEstacao &contexto, TEstadoCaixa &caixa)
    : m_ctx(contexto), m_caixa(caixa)
{
}

QVariant RegrasOrdemProduto::valorLinha(const QString &coluna)
{
    const QString chave = coluna.toLower();
    if (m_ctx.idLinhaSelecionada != 0 && m_ctx.linhaProducao.contains(chave))
        return m_ctx.linhaProducao.value(chave);
    // "TODAS" (or a context without the column): the line of the box's pre-label.
    if (m_linhaLida != m_caixa.vLinhaProducao) {
        Query q(m_ctx.db);
        q.setSql(RegrasOrdemProdutoSql::linhaProducao());
        q.setParam(QStringLiteral("id_linha_producao"), m_caixa.vLinhaProducao);
        q.open();
        m_linha.clear();
        const TLinhaConsulta linha = linhaAtual(q);
        for (auto it = linha.valores.cbegin(); it != linha.valores.cend(); ++it)
            m_linha.insert(it.key(), it.value());
        m_linhaLida = m_caixa.vLinhaProducao;
    }
    return m_linha.value(chave);
}

void RegrasOrdemProduto::Validar()
{
    if (!m_caixa.vERRO.isEmpty())
        return;
    DefinirOrigem();
    DefinirAlmoxarifado();
    m_caixa.producao = false;
    m_caixa.reprocessa = false;
    m_caixa.reimpressao = false;

    CarregarDetalhesProduto(m_caixa.FCodigoProduto);
    if (!m_caixa.vERRO.isEmpty())
        return;

    const double pecas = numero(m_caixa.FPecas.trimmed());
    if (pecas < m_caixa.peca_minima) {
        m_caixa.vERRO = ErroEstacao::ERROR_0011;
        return;
    }
    if (pecas > m_caixa.peca_maxima) {
        m_caixa.vERRO = ErroEstacao::ERROR_0012;
        return;
    }

    m_caixa.Peso_Gravar = m_caixa.Peso_Gravar - m_caixa.p_tara;

    const TLinhaConsulta &produto = m_caixa.detalhesProduto;
    if (produto.numero(QStringLiteral("permite_peso_padrao")) == 1
        && produto.texto(QStringLiteral("tipo_peso_padrao")) == QLatin1String("V")) {
        m_caixa.vPesoPadraoReal = m_caixa.Peso_Gravar;
        const double liquido = produto.numero(QStringLiteral("peso_liquido"));
        const double minimo =
            liquido - produto.numero(QStringLiteral("variacao_peso_padrao_minimo"));
        const double maximo =
            liquido + produto.numero(QStringLiteral("variacao_peso_padrao_maximo"));
        if (m_caixa.Peso_Gravar < minimo || m_caixa.Peso_Gravar > maximo) {
            m_caixa.vERRO = ErroEstacao::ERROR_0015;
            return;
        }
        m_caixa.Peso_Gravar = liquido;
    } else if (m_caixa.Peso_Gravar < m_caixa.peso_minimo) {
        m_caixa.vERRO = ErroEstacao::ERROR_0008;
        return;
    } else if (m_caixa.Peso_Gravar > m_caixa.peso_maximo) {
        m_caixa.vERRO = ErroEstacao::ERROR_0009;
        return;
    }

    if (!m_caixa.FCodigoProduto.trimmed().isEmpty() && m_caixa.utilizaControlePC) {
        const double restante = QuantidadePcRestante(
            produto.numero(QStringLiteral("id_item_tabela_pcp")), m_caixa.FCodigoProduto);
        if (pecas > restante)
            m_caixa.vERRO = ErroEstacao::ERROR_0017;
    }
}

void RegrasOrdemProduto::DefinirOrigem()
{
    const QString tipo = valorLinha(QStringLiteral("tipo_processo")).toString();
    m_caixa.Operacao = tipo;
    m_caixa.v_origem = tipo;
    m_caixa.Origem = tipo == QLatin1String("D") ? QStringLiteral("P") : tipo;
}

void RegrasOrdemProduto::DefinirAlmoxarifado()
{
    const double doProcesso = numero(m_ctx.valorProcesso(QStringLiteral("codigo_almoxarifado")));
    const QVariant daLinha = valorLinha(QStringLiteral("codigo_almoxarifado_producao"));
    if (doProcesso > 0)
        m_caixa.codigo_almoxarifado = doProcesso;
    else if (!nulo(daLinha))
        m_caixa.codigo_almoxarifado = numero(daLinha);
    else // the order row the previous box left; 0 before any order was chosen
        m_caixa.codigo_almoxarifado =
            m_caixa.ordemProducao.numero(QStringLiteral("codigo_almoxarifado"));
}

void RegrasOrdemProduto::reabrirParametros()
{
    Query q(m_ctx.db);
    q.setSql(RegrasOrdemProdutoSql::parametros());
    q.setParam(QStringLiteral("codigo_empresa"), m_caixa.vEmpresa);
    q.open();
    const TLinhaConsulta linha = linhaAtual(q);
    for (auto it = linha.valores.cbegin(); it != linha.valores.cend(); ++it)
        m_ctx.parametros.insert(it.key(), it.value());
    if (linha.vazia()) {
        m_ctx.parametros.remove(QStringLiteral("hora_inicio_dia"));
        m_ctx.parametros.remove(QStringLiteral("id_tabela_pcp"));
    }
    m_ctx.parametros.insert(QStringLiteral("hora_transacao"),
                            m_ctx.DataHoraServidor().toString(QStringLiteral("HH:mm")));
}

QDate RegrasOrdemProduto::DiaProducao() const
{
    const QDate hoje = m_ctx.DataHoraServidor().date();
    const QString inicio = m_ctx.parametro(QStringLiteral("hora_inicio_dia")).toString().trimmed();
    const QString transacao =
        m_ctx.parametro(QStringLiteral("hora_transacao")).toString().trimmed();
    if (!inicio.isEmpty() && transacao < inicio)
        return hoje.addDays(-1);
    return hoje;
}

void RegrasOrdemProduto::SelecionarOrdemProducao(const QString &codigoProduto)
{
    if (m_caixa.Operacao == QLatin1String("RE"))
        return;
    Database &db = *m_ctx.db;
    const Dialect &d = db.dialect();
    const QString produto =
        codigoProduto.trimmed().isEmpty() ? QStringLiteral("0") : codigoProduto.trimmed();
    const double idProcesso = numero(m_ctx.valorProcesso(QStringLiteral("id_processo")));

    reabrirParametros();
    const QDate dia = DiaProducao();

    Query padrao(m_ctx.db);
    padrao.setSql(RegrasOrdemProdutoSql::ordemProducaoDefault(d));
    padrao.setParam(QStringLiteral("codigo_empresa"), m_ctx.codigoEmpresa);
    padrao.setParam(QStringLiteral("codigo_produto"), produto);
    padrao.setParam(QStringLiteral("data"), QDateTime(dia, QTime(0, 0)));
    padrao.setParam(QStringLiteral("id_linha_producao"), m_caixa.vLinhaProducao);
    padrao.setParam(QStringLiteral("id_processo"), idProcesso);
    padrao.open();

    Query *origem = &padrao;
    Query prioridade(m_ctx.db);
    const bool temOrdem = !padrao.isEmpty()
                          && !padrao.fieldByName(QStringLiteral("id_tabela_pcp")).isNull();
    if (!temOrdem || valorLinha(QStringLiteral("tipo_processo")).toString() == QLatin1String("I")) {
        prioridade.setSql(RegrasOrdemProdutoSql::prioridadeOp(d));
        prioridade.setParam(QStringLiteral("codigo_produto"), produto);
        prioridade.setParam(QStringLiteral("id_linha_producao"), m_caixa.vLinhaProducao);
        prioridade.setParam(QStringLiteral("id_processo"), idProcesso);
        prioridade.setParam(QStringLiteral("hoje"), m_ctx.DataHoraServidor());
        prioridade.open();
        origem = &prioridade;
    }

    QList<double> candidatas;
    if (!origem->isEmpty() && !origem->fieldByName(QStringLiteral("id_tabela_pcp")).isNull()) {
        origem->first();
        m_caixa.generica = origem->fieldByName(QStringLiteral("generica")).asFloat();
        m_caixa.numero_op = origem->fieldByName(QStringLiteral("id_tabela_pcp")).asString();
        m_caixa.data_etiqueta_informada_op =
            !origem->fieldByName(QStringLiteral("data_etiqueta")).isNull();
        QSet<double> vistas;
        for (origem->first(); !origem->eof(); origem->next()) {
            const double op = numeroOrdem(origem->value(QStringLiteral("id_tabela_pcp")));
            if (!vistas.contains(op)) {
                vistas.insert(op);
                candidatas << op;
            }
        }
    }

    // The candidate list is one table for every station. Filled and read inside a
    // transaction that is rolled back, another station never sees (nor empties) this
    // station's candidates.
    const bool transacaoPropria = !db.inTransaction();
    if (transacaoPropria)
        db.startTransaction();
    try {
        LimpaClausulaIn(kChaveCandidatas);
        for (double op : candidatas)
            InsereClausulaIn(kChaveCandidatas, op);
        Query ordem(m_ctx.db);
        ordem.setSql(RegrasOrdemProdutoSql::ordemProducao(d));
        ordem.setParam(QStringLiteral("codigo_produto"), produto);
        ordem.open();
        m_caixa.ordemProducao = linhaAtual(ordem);
        if (transacaoPropria)
            db.rollback();
    } catch (...) {
        // The first error is the one to tell (a full disk ends SQLite's transaction, and a
        // second rollback would only say that none is active).
        if (transacaoPropria)
            DesfazerTransacao(db);
        throw;
    }

    if (numeroOrdem(m_caixa.ordemProducao.valor(QStringLiteral("id_tabela_pcp"))) == 0)
        m_caixa.vERRO = ErroEstacao::ERROR_0006;
}

void RegrasOrdemProduto::CarregarDetalhesProduto(const QString &codigoProduto)
{
    const QString codigo = codigoProduto.trimmed();
    if (codigo.isEmpty() || codigo == QLatin1String("0"))
        return;
    // Limits and the product row of another box must never judge this one.
    m_caixa.detalhesProduto.limpar();
    m_caixa.peso_minimo = m_caixa.peso_maximo = 0;
    m_caixa.peca_minima = m_caixa.peca_maxima = 0;

    SelecionarOrdemProducao(codigo);

    const double ordem = numeroOrdem(m_caixa.ordemProducao.valor(QStringLiteral("id_tabela_pcp")));
    if (ordem == 0) {
        m_caixa.vERRO = ErroEstacao::ERROR_0006;
        return;
    }
    {
        Query q(m_ctx.db);
        q.setSql(RegrasOrdemProdutoSql::detalhesProduto());
        q.setParam(QStringLiteral("ordem_producao"), ordem);
        q.setParam(QStringLiteral("id_item_tabela_pcp"),
                   m_caixa.ordemProducao.numero(QStringLiteral("id_item_tabela_pcp")));
        q.setParam(QStringLiteral("codigo_produto"), codigo);
        q.setParam(QStringLiteral("origem"), m_caixa.Origem);
        q.open();
        m_caixa.detalhesProduto = linhaAtual(q);
    }
    m_caixa.numero_op = m_caixa.ordemProducao.texto(QStringLiteral("id_tabela_pcp"));
    TLinhaConsulta &produto = m_caixa.detalhesProduto;

    // Validity date of the item: from its label date, or its slaughter date.
    if (!produto.vazia()) {
        const bool sobreEtiqueta =
            produto.texto(QStringLiteral("calcula_validade_sobre")) == QLatin1String("E");
        const QVariant base = produto.valor(sobreEtiqueta ? QStringLiteral("data_etiqueta")
                                                          : QStringLiteral("data_abate"));
        const QVariant dias = produto.valor(QStringLiteral("dias_validade"));
        produto.definir(QStringLiteral("data_validade"),
                        nulo(base) || nulo(dias)
                            ? QVariant()
                            : QVariant(base.toDateTime().addDays(dias.toLongLong())));
    }

    {
        Query q(m_ctx.db);
        q.setSql(RegrasOrdemProdutoSql::situacaoItem());
        q.setParam(QStringLiteral("id_item_tabela_pcp"),
                   static_cast<qlonglong>(produto.numero(QStringLiteral("id_item_tabela_pcp"))));
        q.open();
        const QString situacao =
            q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("situacao")).asString();
        if (situacao == QLatin1String("C")) {
            m_caixa.vERRO = ErroEstacao::ERROR_0016;
            return;
        }
        m_caixa.vIdProcesso =
            q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("id_processo")).asFloat();
    }

    m_caixa.idioma_padrao = produto.numero(QStringLiteral("id_idioma"));
    m_caixa.FSequencialProduto = produto.texto(QStringLiteral("sequencial_produto"));

    const bool reprocesso = m_caixa.Operacao == QLatin1String("RE");
    if (!produto.vazia()) {
        if (!reprocesso && m_caixa.v_origem != QLatin1String("T")
            && !produto.nulo(QStringLiteral("id_parametro_lote"))) {
            m_caixa.parametro_lote = produto.valor(QStringLiteral("id_parametro_lote"));
            m_caixa.operacao_lote = produto.texto(QStringLiteral("operacao_lote"));
            m_caixa.numero_lote = produto.texto(QStringLiteral("numero_lote"));
        }
        const double bruto = produto.numero(QStringLiteral("peso_bruto"));
        const double limMax = produto.numero(QStringLiteral("limite_maximo_peso"));
        const double limMin = produto.numero(QStringLiteral("limite_minimo_peso"));
        m_caixa.peso_maximo = limMax > 0 ? limMax : 1.7 * bruto;
        m_caixa.peso_minimo = limMin > 0 ? limMin : 0.7 * bruto;
        m_caixa.peca_minima = produto.numero(QStringLiteral("qtd_minima_pecas"));
        m_caixa.peca_maxima = produto.numero(QStringLiteral("qtd_maxima_pecas"));

        DefinirDatas();

        const double diasValidade = produto.numero(QStringLiteral("dias_validade"));
        if (!reprocesso && m_caixa.Origem != QLatin1String("T")) {
            if (!produto.nulo(QStringLiteral("data_validade")))
                m_caixa.data_Validade = produto.valor(QStringLiteral("data_validade"));
            else if (diasValidade > 0)
                m_caixa.data_Validade = DataDeDias(m_caixa.p_data + diasValidade);
            else
                m_caixa.data_Validade = DataDeDias(
                    m_caixa.p_data
                    + numero(BuscaValor(QStringLiteral("TORVA_VEN.PRODUTO"),
                                        QStringLiteral("DIAS_VALIDADE"),
                                        QStringLiteral("CODIGO_PRODUTO"), QString(), codigo)));
        } else {
            m_caixa.data_Validade = DataDeDias(m_caixa.p_data + diasValidade);
        }
        m_caixa.sexo = produto.texto(QStringLiteral("sexo"));
    }

    CalcularTara();

    m_caixa.utilizaControlePC = false;
    m_caixa.DataProducaoDataAbate = false;
    if (produto.texto(QStringLiteral("operacao")) == QLatin1String("P")) {
        try {
            Query q(m_ctx.db);
            if (!produto.nulo(QStringLiteral("id_ordem_venda"))) {
                q.setSql(RegrasOrdemProdutoSql::destinoOrdemVenda());
                q.setParam(QStringLiteral("id_ordem_venda"),
                           produto.numero(QStringLiteral("id_ordem_venda")));
            } else {
                q.setSql(RegrasOrdemProdutoSql::destinoMercadoInterno());
            }
            q.open();
            if (!q.isEmpty()) {
                m_caixa.utilizaControlePC =
                    q.fieldByName(QStringLiteral("utiliza_controle_peca")).asFloat() == 1
                    && numero(valorLinha(QStringLiteral("desativar_controle_pc_produz"))) == 0;
                m_caixa.DataProducaoDataAbate =
                    q.fieldByName(QStringLiteral("data_producao_data_abate")).asFloat() == 1;
            }
        } catch (const std::exception &) {
            // A destination that cannot be read leaves both switches off.
            m_caixa.utilizaControlePC = false;
            m_caixa.DataProducaoDataAbate = false;
        }
    }
}

void RegrasOrdemProduto::DefinirDatas()
{
    const TLinhaConsulta &produto = m_caixa.detalhesProduto;
    m_caixa.tipo_movimento = m_ctx.parametro(QStringLiteral("producao"));

    QDateTime producao(DiaProducao(), QTime(0, 0));
    if (!produto.nulo(QStringLiteral("data_producao")))
        producao = produto.valor(QStringLiteral("data_producao")).toDateTime();
    m_caixa.data_producao = producao;

    m_caixa.data_abate = produto.nulo(QStringLiteral("data_abate"))
                             ? QVariant(m_ctx.DataHoraServidor())
                             : produto.valor(QStringLiteral("data_abate"));

    if (!produto.nulo(QStringLiteral("data_etiqueta")))
        m_caixa.data_impressa = produto.valor(QStringLiteral("data_etiqueta"));
    else if (!produto.nulo(QStringLiteral("data_producao")))
        m_caixa.data_impressa = produto.valor(QStringLiteral("data_producao"));
    else
        m_caixa.data_impressa = m_caixa.data_producao;

    m_caixa.p_data = DiasDeData(producao);
}

void RegrasOrdemProduto::CalcularTara()
{
    const TLinhaConsulta &produto = m_caixa.detalhesProduto;
    if (produto.vazia())
        return;
    const QString pecas = m_caixa.FPecas.trimmed();
    Query q(m_ctx.db);
    q.setSql(RegrasOrdemProdutoSql::tara(m_ctx.db->dialect()));
    q.setParam(QStringLiteral("p_qtd_pc"), pecas.isEmpty() || pecas == QLatin1String("0")
                                               ? QVariant()
                                               : QVariant(numero(pecas)));
    q.setParam(QStringLiteral("codigo_produto"), m_caixa.FCodigoProduto.trimmed());
    q.setParam(QStringLiteral("id_item_tabela_pcp"),
               m_caixa.ordemProducao.numero(QStringLiteral("id_item_tabela_pcp")));
    q.open();
    const TLinhaConsulta tara = linhaAtual(q);

    m_caixa.vUtilizaEmbalagemPlastica = tara.numero(QStringLiteral("utiliza_embalagem_plastica"));
    m_caixa.peso_embalagem_externa = tara.numero(QStringLiteral("peso_embalagem"));
    m_caixa.tara_embalagem = tara.numero(QStringLiteral("tara_embalagem"));
    double desconto = 0;
    if (m_caixa.vUtilizaEmbalagemPlastica == 1) {
        m_caixa.peso_embalagem_agregado = tara.numero(QStringLiteral("peso_embalagem_plastica"));
        m_caixa.taraAgregada = m_caixa.peso_embalagem_externa;
        desconto = m_caixa.peso_embalagem_externa - m_caixa.peso_embalagem_agregado;
    }
    const double prg = tara.numero(QStringLiteral("tara_embalagem_prg"));
    const double base = prg > 0 ? prg : tara.numero(QStringLiteral("tara_total"));
    m_caixa.p_tara = base - desconto;

    m_caixa.p_pesoCarretilha = 0;
    m_caixa.p_pesoGancheira = 0;
    if (produto.texto(QStringLiteral("tipo_classificacao")) == QLatin1String("CCO")) {
        m_caixa.p_pesoCarretilha = numero(m_ctx.parametro(QStringLiteral("tara_carretilha")));
        if (produto.numero(QStringLiteral("tara_carretilha")) > 0)
            m_caixa.p_pesoCarretilha = produto.numero(QStringLiteral("tara_carretilha"));
        if (produto.numero(QStringLiteral("utiliza_gancheira")) == 1) {
            m_caixa.p_pesoGancheira = numero(m_ctx.parametro(QStringLiteral("tara_gancheira")));
            if (produto.numero(QStringLiteral("tara_gancheira")) > 0)
                m_caixa.p_pesoGancheira = produto.numero(QStringLiteral("tara_gancheira"));
        }
    }
    m_caixa.vTaraTotalRecipiente = 0;
    m_caixa.p_tara = m_caixa.p_tara + m_caixa.p_pesoCarretilha + m_caixa.p_pesoGancheira
                     + m_caixa.vTaraTotalRecipiente;
}

double RegrasOrdemProduto::QuantidadePcRestante(double idItemTabelaPcp,
                                                const QString &codigoProduto)
{
    Query q(m_ctx.db);
    q.setSql(RegrasOrdemProdutoSql::validarEtiqueta(m_ctx.db->dialect()));
    q.setParam(QStringLiteral("id_item_tabela_pcp"), idItemTabelaPcp);
    q.setParam(QStringLiteral("codigo_produto"), codigoProduto.trimmed());
    q.open();
    return q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("quantidade_pc_restante")).asFloat();
}

void ValidarRegrasOrdemProduto(ContextoEstacao &contexto, TEstadoCaixa &caixa)
{
    RegrasOrdemProduto(contexto, caixa).Validar();
}
