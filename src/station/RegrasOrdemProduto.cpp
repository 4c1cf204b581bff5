/*
 * Checks a weighed box against its production order and product, and fills the box state with the
 * order, tare, net weight, dates and lot. Validar leads: it sets origin and warehouse, then
 * CarregarDetalhesProduto has SelecionarOrdemProducao choose the order and derives limits, dates
 * and tare from the product row. Only after that are pieces, weight and remaining pieces compared.
 * A refusal is a text in m_caixa.vERRO, and Validar stops at the first one it finds. Line rows and
 * company parameters come from the context's cache, whereas the order and product are read anew
 * for each box.
 */
#include "RegrasOrdemProduto.h"

#include "ContextoEstacao.h"
#include "ErrosEstacao.h"
#include "EstadoCaixa.h"
#include "RegrasOrdemProdutoSql.h"

#include "db/Database.h"
#include "db/Query.h"

namespace {

// Copies the current row out, so that it can be used after the query is gone. An empty result
// gives an empty row.
TLinhaConsulta linhaAtual(Query &q)
{
    TLinhaConsulta linha;
    if (q.isEmpty())
        return linha;
    for (int i = 0; i < q.fieldCount(); ++i)
        linha.definir(q.field(i).name(), q.field(i).value());
    return linha;
}

// Null, invalid and non-numeric values all become 0: the text 12 gives 12, abc gives 0. A caller
// cannot tell a stored zero from a missing value, so use nulo where that matters.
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
    // 000000123 becomes 123, and an empty text becomes 0, which the callers take as no order.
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
    // A column that exists in the selected line's row is used even when its value is null; only a
    // missing column leads on to the cache.
    if (m_ctx.idLinhaSelecionada != 0 && m_ctx.linhaProducao.contains(chave))
        return m_ctx.linhaProducao.value(chave);
    // "TODAS" (or a context without the column): the line of the box's pre-label, read once
    // per start.
    auto linha = m_ctx.cache.linhas.constFind(m_caixa.vLinhaProducao);
    // An empty row is cached too, so a line the database does not know is asked for only once, and
    // its columns then read as invalid values. The key is the box's line, so vLinhaProducao must
    // be set before the first call.
    if (linha == m_ctx.cache.linhas.cend()) {
        Query q(m_ctx.db);
        q.setSql(RegrasOrdemProdutoSql::linhaProducao());
        q.setParam(QStringLiteral("id_linha_producao"), m_caixa.vLinhaProducao);
        q.open();
        QVariantMap valores;
        const TLinhaConsulta lida = linhaAtual(q);
        for (auto it = lida.valores.cbegin(); it != lida.valores.cend(); ++it)
            valores.insert(it.key(), it.value());
        linha = m_ctx.cache.linhas.insert(m_caixa.vLinhaProducao, valores);
    }
    return linha->value(chave);
}

void RegrasOrdemProduto::Validar()
{
    // An error found earlier for this box stands, and nothing is read or changed.
    if (!m_caixa.vERRO.isEmpty())
        return;
    // Comes first because the order choice reads Origem and Operacao, both set here.
    DefinirOrigem();
    DefinirAlmoxarifado();
    m_caixa.producao = false;
    m_caixa.reprocessa = false;
    m_caixa.reimpressao = false;

    CarregarDetalhesProduto(m_caixa.FCodigoProduto);
    if (!m_caixa.vERRO.isEmpty())
        return;

    // A blank text counts as 0 pieces and is refused by any minimum above 0. Both limits are
    // themselves accepted: with 10 and 12, a box of 10 or of 12 passes.
    const double pecas = numero(m_caixa.FPecas.trimmed());
    if (pecas < m_caixa.peca_minima) {
        m_caixa.vERRO = ErroEstacao::ERROR_0011;
        return;
    }
    if (pecas > m_caixa.peca_maxima) {
        m_caixa.vERRO = ErroEstacao::ERROR_0012;
        return;
    }

    // Turns gross into net: 20.5 with a tare of 0.5 becomes 20. It has to follow the calculation
    // of the tare and precede the weight checks, which compare the net weight. As it works in
    // place, a second run on the same reading would take the tare off twice.
    m_caixa.Peso_Gravar = m_caixa.Peso_Gravar - m_caixa.p_tara;

    const TLinhaConsulta &produto = m_caixa.detalhesProduto;
    // For these products a weight inside the band is replaced by the product's own net weight, and
    // the ordinary limits are not consulted. With peso_liquido 20 and variations of 0.5 down and
    // 0.8 up, the band runs from 19.5 to 20.8, both included: 20.3 is recorded as 20, and 21 is
    // refused with ERROR_0015.
    if (produto.numero(QStringLiteral("permite_peso_padrao")) == 1
        && produto.texto(QStringLiteral("tipo_peso_padrao")) == QLatin1String("V")) {
        // The weighed value is kept here before the standard weight takes its place below.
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

    // utilizaControlePC was worked out at the end of CarregarDetalhesProduto. With 10 pieces
    // remaining, a box of 10 passes and one of 12 gets ERROR_0017. Peso_Gravar is already net when
    // this check refuses.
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
    // Operacao and v_origem keep the line's type as it is. Only Origem turns D into P, so a
    // statement that receives Origem sees P for both.
    m_caixa.Operacao = tipo;
    m_caixa.v_origem = tipo;
    m_caixa.Origem = tipo == QLatin1String("D") ? QStringLiteral("P") : tipo;
}

void RegrasOrdemProduto::DefinirAlmoxarifado()
{
    // The process wins when its warehouse is above 0. Next comes the line's, where any value that
    // is not null counts, even 0.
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

bool RegrasOrdemProduto::layoutReprocesso() const
{
    // Needs both the parameter and operation RP. This is not the RE tested elsewhere, which skips
    // the choice of an order.
    return m_ctx.parametro(QStringLiteral("informar_layout_reprocesso")).toInt() == 1
           && m_caixa.Operacao == QLatin1String("RP");
}

void RegrasOrdemProduto::reabrirParametros()
{
    // The company's parameters do not change during a shift: read once per start.
    const int empresa = int(m_caixa.vEmpresa);
    auto lidos = m_ctx.cache.parametros.constFind(empresa);
    // The empty result of a company without a parameter row is cached as well, so the statement is
    // not repeated for it.
    if (lidos == m_ctx.cache.parametros.cend()) {
        Query q(m_ctx.db);
        q.setSql(RegrasOrdemProdutoSql::parametros());
        q.setParam(QStringLiteral("codigo_empresa"), m_caixa.vEmpresa);
        q.open();
        QVariantMap valores;
        const TLinhaConsulta linha = linhaAtual(q);
        for (auto it = linha.valores.cbegin(); it != linha.valores.cend(); ++it)
            valores.insert(it.key(), it.value());
        lidos = m_ctx.cache.parametros.insert(empresa, valores);
    }
    // The cached values are written over the context's parameters at each call, so an entry
    // changed in between goes back to the value first read.
    for (auto it = lidos->cbegin(); it != lidos->cend(); ++it)
        m_ctx.parametros.insert(it.key(), it.value());
    // Without a row there is nothing to overwrite these two entries, and a start hour left from
    // before would still shift the production day.
    if (lidos->isEmpty()) {
        m_ctx.parametros.remove(QStringLiteral("hora_inicio_dia"));
        m_ctx.parametros.remove(QStringLiteral("id_tabela_pcp"));
    }
    // Renewed at each call and kept out of the cache, because DiaProducao compares it with the
    // start of the day.
    m_ctx.parametros.insert(QStringLiteral("hora_transacao"),
                            m_ctx.DataHoraServidor().toString(QStringLiteral("HH:mm")));
}

QDate RegrasOrdemProduto::DiaProducao() const
{
    const QDate hoje = m_ctx.DataHoraServidor().date();
    const QString inicio = m_ctx.parametro(QStringLiteral("hora_inicio_dia")).toString().trimmed();
    const QString transacao =
        m_ctx.parametro(QStringLiteral("hora_transacao")).toString().trimmed();
    // The hours are compared as text, which works as long as both are written as HH:mm with
    // leading zeros. With a day that starts at 05:00, a box at 02:30 belongs to the day before and
    // one at 05:00 to today. An empty start hour means the calendar day.
    if (!inicio.isEmpty() && transacao < inicio)
        return hoje.addDays(-1);
    return hoje;
}

void RegrasOrdemProduto::SelecionarOrdemProducao(const QString &codigoProduto)
{
    // For RE no order is chosen here: the order row already in m_caixa stays, and m_detalhesLidos
    // is left as it was.
    if (m_caixa.Operacao == QLatin1String("RE"))
        return;
    const Dialect &d = m_ctx.db->dialect();
    const QString produto =
        codigoProduto.trimmed().isEmpty() ? QStringLiteral("0") : codigoProduto.trimmed();
    const double idProcesso = numero(m_ctx.valorProcesso(QStringLiteral("id_processo")));

    // Must precede DiaProducao, which reads the start hour and the current time from the
    // parameters renewed here.
    reabrirParametros();
    const QDate dia = DiaProducao();

    // Default and scheduled orders, the line's orders by priority, the candidates and the
    // chosen item: one statement, the candidates passed from one part to the next inside it.
    Query q(m_ctx.db);
    q.setSql(RegrasOrdemProdutoSql::selecaoOrdem(d));
    q.setParam(QStringLiteral("codigo_empresa"), m_ctx.codigoEmpresa);
    q.setParam(QStringLiteral("codigo_produto"), produto);
    q.setParam(QStringLiteral("data"), QDateTime(dia, QTime(0, 0)));
    q.setParam(QStringLiteral("id_linha_producao"), m_caixa.vLinhaProducao);
    q.setParam(QStringLiteral("id_processo"), idProcesso);
    q.setParam(QStringLiteral("hoje"), m_ctx.DataHoraServidor());
    q.setParam(QStringLiteral("so_prioridade"),
               valorLinha(QStringLiteral("tipo_processo")).toString() == QLatin1String("I") ? 1 : 0);
    const QString pecas = m_caixa.FPecas.trimmed();
    q.setParam(QStringLiteral("origem"), m_caixa.Origem);
    // No count, or a count of 0, goes to the statement as null and not as zero. The product and
    // tare statements are given the piece count by the same rule; keep the three alike.
    q.setParam(QStringLiteral("p_qtd_pc"), pecas.isEmpty() || pecas == QLatin1String("0")
                                               ? QVariant()
                                               : QVariant(numero(pecas)));
    q.setParam(QStringLiteral("layout_reprocesso"), layoutReprocesso() ? QStringLiteral("S")
                                                                       : QStringLiteral("N"));
    q.open();
    const TLinhaConsulta linha = linhaAtual(q);
    // One row carries three groups of columns: these three about the source order, those prefixed
    // escolhida_ about the chosen order, and the rest, which forms the product row.
    const QStringList primeira = {QStringLiteral("origem_id_tabela_pcp"),
                                  QStringLiteral("origem_generica"),
                                  QStringLiteral("origem_data_etiqueta")};
    if (!linha.nulo(primeira.at(0))) {
        m_caixa.generica = linha.numero(primeira.at(1));
        // Provisional: CarregarDetalhesProduto replaces it with the number of the chosen order
        // once there is one.
        m_caixa.numero_op = linha.texto(primeira.at(0));
        m_caixa.data_etiqueta_informada_op = !linha.nulo(primeira.at(2));
    }
    // The chosen order row, and the product row of its item.
    const QString escolhida = QStringLiteral("escolhida_");
    // Emptied before the copy, so that no column of the previous box's order survives when the
    // statement finds none.
    m_caixa.ordemProducao.limpar();
    m_detalhes.limpar();
    for (auto it = linha.valores.cbegin(); it != linha.valores.cend(); ++it) {
        // The prefix is cut off, so escolhida_id_item_tabela_pcp is stored as id_item_tabela_pcp.
        // If the chosen order's id is null, none of its columns is copied, and the test at the end
        // reports ERROR_0006.
        if (it.key().startsWith(escolhida)) {
            if (!linha.nulo(QStringLiteral("escolhida_id_tabela_pcp")))
                m_caixa.ordemProducao.definir(it.key().mid(escolhida.size()), it.value());
        } else if (!primeira.contains(it.key()) && !linha.nulo(QStringLiteral("sequencial_produto"))) {
            // Without a sequencial_produto there is no product, and m_detalhes stays empty, so
            // that vazia() tells the later steps.
            m_detalhes.definir(it.key(), it.value());
        }
    }
    // Set even when nothing was found: an empty m_detalhes is then the answer, and the separate
    // product statement is not run.
    m_detalhesLidos = true;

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

    // Repeats the test for the case of RE, where SelecionarOrdemProducao returns before reaching
    // its own.
    const double ordem = numeroOrdem(m_caixa.ordemProducao.valor(QStringLiteral("id_tabela_pcp")));
    if (ordem == 0) {
        m_caixa.vERRO = ErroEstacao::ERROR_0006;
        return;
    }
    if (m_detalhesLidos) {
        // Read with the order choice.
        m_caixa.detalhesProduto = m_detalhes;
    } else {
        // The product row with the item's state, tare, destinations and layouts.
        const QString pecas = m_caixa.FPecas.trimmed();
        const bool reprocesso = layoutReprocesso();
        Query q(m_ctx.db);
        q.setSql(RegrasOrdemProdutoSql::detalhesCaixa(m_ctx.db->dialect()));
        q.setParam(QStringLiteral("ordem_producao"), ordem);
        q.setParam(QStringLiteral("id_item_tabela_pcp"),
                   m_caixa.ordemProducao.numero(QStringLiteral("id_item_tabela_pcp")));
        q.setParam(QStringLiteral("codigo_produto"), codigo);
        q.setParam(QStringLiteral("origem"), m_caixa.Origem);
        q.setParam(QStringLiteral("p_qtd_pc"), pecas.isEmpty() || pecas == QLatin1String("0")
                                                   ? QVariant()
                                                   : QVariant(numero(pecas)));
        q.setParam(QStringLiteral("layout_reprocesso"),
                   reprocesso ? QStringLiteral("S") : QStringLiteral("N"));
        q.open();
        m_caixa.detalhesProduto = linhaAtual(q);
    }
    m_caixa.numero_op = m_caixa.ordemProducao.texto(QStringLiteral("id_tabela_pcp"));
    TLinhaConsulta &produto = m_caixa.detalhesProduto;

    // Validity date of the item: from its label date, or its slaughter date.
    if (!produto.vazia()) {
        // calcula_validade_sobre chooses the date from which the days are counted. A label date of
        // 10 May with 30 days gives 9 June. If the date or the days are null, data_validade is
        // stored as null and the fallbacks further down apply.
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

    // Refused before limits, dates and tare are worked out. The limits are still the zeros set
    // above, so the caller has to look at vERRO before using them.
    if (produto.texto(QStringLiteral("situacao_item")) == QLatin1String("C")) {
        m_caixa.vERRO = ErroEstacao::ERROR_0016;
        return;
    }
    m_caixa.vIdProcesso = produto.numero(QStringLiteral("id_processo_item"));

    m_caixa.idioma_padrao = produto.numero(QStringLiteral("id_idioma"));
    m_caixa.FSequencialProduto = produto.texto(QStringLiteral("sequencial_produto"));

    const bool reprocesso = m_caixa.Operacao == QLatin1String("RE");
    if (!produto.vazia()) {
        // The lot fields are left alone for RE, for a line of type T and for an item without a lot
        // parameter.
        if (!reprocesso && m_caixa.v_origem != QLatin1String("T")
            && !produto.nulo(QStringLiteral("id_parametro_lote"))) {
            m_caixa.parametro_lote = produto.valor(QStringLiteral("id_parametro_lote"));
            m_caixa.operacao_lote = produto.texto(QStringLiteral("operacao_lote"));
            m_caixa.numero_lote = produto.texto(QStringLiteral("numero_lote"));
        }
        const double bruto = produto.numero(QStringLiteral("peso_bruto"));
        const double limMax = produto.numero(QStringLiteral("limite_maximo_peso"));
        const double limMin = produto.numero(QStringLiteral("limite_minimo_peso"));
        // A limit that is null or 0 is replaced by a share of the gross weight. With peso_bruto 20
        // and no limits of its own, the product accepts 14 to 34.
        m_caixa.peso_maximo = limMax > 0 ? limMax : 1.7 * bruto;
        m_caixa.peso_minimo = limMin > 0 ? limMin : 0.7 * bruto;
        m_caixa.peca_minima = produto.numero(QStringLiteral("qtd_minima_pecas"));
        m_caixa.peca_maxima = produto.numero(QStringLiteral("qtd_maxima_pecas"));

        // Has to run before the validity below, which is counted from the p_data set there.
        DefinirDatas();

        const double diasValidade = produto.numero(QStringLiteral("dias_validade"));
        // The item's own validity date comes first, then dias_validade counted from the production
        // date, then the days of the product. For RE and origin T, data_validade is ignored and
        // dias_validade is added as it stands, so 0 days gives the production date itself.
        if (!reprocesso && m_caixa.Origem != QLatin1String("T")) {
            if (!produto.nulo(QStringLiteral("data_validade")))
                m_caixa.data_Validade = produto.valor(QStringLiteral("data_validade"));
            else if (diasValidade > 0)
                m_caixa.data_Validade = DataDeDias(m_caixa.p_data + diasValidade);
            else
                m_caixa.data_Validade = DataDeDias(
                    m_caixa.p_data + produto.numero(QStringLiteral("dias_validade_produto")));
        } else {
            m_caixa.data_Validade = DataDeDias(m_caixa.p_data + diasValidade);
        }
        m_caixa.sexo = produto.texto(QStringLiteral("sexo"));
    }

    CalcularTara();

    // Reset for each box, so that an item whose operation is not P does not inherit the flags of
    // the box before.
    m_caixa.utilizaControlePC = false;
    m_caixa.DataProducaoDataAbate = false;
    if (produto.texto(QStringLiteral("operacao")) == QLatin1String("P")) {
        // The sales order's destination, else the domestic-market one of type "D".
        const bool daOrdemVenda = !produto.nulo(QStringLiteral("id_ordem_venda"));
        const QString prefixo = daOrdemVenda ? QStringLiteral("destino_") : QStringLiteral("interno_");
        // Piece control needs the destination to ask for it and the line not to have switched it
        // off. With a sales order the column read is destino_controle_peca, without one
        // interno_controle_peca.
        m_caixa.utilizaControlePC =
            produto.numero(prefixo + QStringLiteral("controle_peca")) == 1
            && numero(valorLinha(QStringLiteral("desativar_controle_pc_produz"))) == 0;
        m_caixa.DataProducaoDataAbate =
            produto.numero(prefixo + QStringLiteral("data_producao_data_abate")) == 1;
    }
}

void RegrasOrdemProduto::DefinirDatas()
{
    const TLinhaConsulta &produto = m_caixa.detalhesProduto;
    m_caixa.tipo_movimento = m_ctx.parametro(QStringLiteral("producao"));

    // Starts from the production day at midnight, which before the start hour is yesterday; a
    // production date in the product row replaces it.
    QDateTime producao(DiaProducao(), QTime(0, 0));
    if (!produto.nulo(QStringLiteral("data_producao")))
        producao = produto.valor(QStringLiteral("data_producao")).toDateTime();
    m_caixa.data_producao = producao;

    // The fallback is the server's current moment with its time of day, unlike the midnight used
    // for the production date.
    m_caixa.data_abate = produto.nulo(QStringLiteral("data_abate"))
                             ? QVariant(m_ctx.DataHoraServidor())
                             : produto.valor(QStringLiteral("data_abate"));

    // The label's date is taken first, then the item's production date, then the production day
    // worked out above.
    if (!produto.nulo(QStringLiteral("data_etiqueta")))
        m_caixa.data_impressa = produto.valor(QStringLiteral("data_etiqueta"));
    else if (!produto.nulo(QStringLiteral("data_producao")))
        m_caixa.data_impressa = produto.valor(QStringLiteral("data_producao"));
    else
        m_caixa.data_impressa = m_caixa.data_producao;

    // The production date as a day number; the validity adds its days to it, and DataDeDias turns
    // the sum back into a date.
    m_caixa.p_data = DiasDeData(producao);
}

void RegrasOrdemProduto::CalcularTara()
{
    const TLinhaConsulta &produto = m_caixa.detalhesProduto;
    if (produto.vazia())
        return;
    TLinhaConsulta tara = produto;
    // The product row may already carry the tare columns, and the second statement is then spared.
    // The test is whether tara_total is present, not whether it has a value, so a null tare counts
    // as read.
    if (!produto.valores.contains(QStringLiteral("tara_total"))) {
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
        tara = linhaAtual(q);
    }

    m_caixa.vUtilizaEmbalagemPlastica = tara.numero(QStringLiteral("utiliza_embalagem_plastica"));
    m_caixa.peso_embalagem_externa = tara.numero(QStringLiteral("peso_embalagem"));
    m_caixa.tara_embalagem = tara.numero(QStringLiteral("tara_embalagem"));
    double desconto = 0;
    // With plastic packaging the external weight is swapped for the plastic one by way of a
    // discount. A tara_total of 1.2 with 0.5 external and 0.1 plastic gives a discount of 0.4 and
    // a tare of 0.8.
    if (m_caixa.vUtilizaEmbalagemPlastica == 1) {
        m_caixa.peso_embalagem_agregado = tara.numero(QStringLiteral("peso_embalagem_plastica"));
        m_caixa.taraAgregada = m_caixa.peso_embalagem_externa;
        desconto = m_caixa.peso_embalagem_externa - m_caixa.peso_embalagem_agregado;
    }
    // tara_embalagem_prg takes the place of tara_total when it is above 0. The discount comes off
    // whichever of the two is used.
    const double prg = tara.numero(QStringLiteral("tara_embalagem_prg"));
    const double base = prg > 0 ? prg : tara.numero(QStringLiteral("tara_total"));
    m_caixa.p_tara = base - desconto;

    // Zeroed first, as both are added to the tare below whatever the classification, and another
    // product's values must not slip in.
    m_caixa.p_pesoCarretilha = 0;
    m_caixa.p_pesoGancheira = 0;
    if (produto.texto(QStringLiteral("tipo_classificacao")) == QLatin1String("CCO")) {
        // The company's parameter is the default, and the product's own value replaces it when
        // above 0. The second weight follows the same rule, but only if utiliza_gancheira is 1.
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
    // The additions go on top of the discounted tare: 0.8 with 3 and 1.5 gives 5.3. Validar takes
    // this sum off the gross weight.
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
    // No row means that nothing remains, so under piece control any box with at least one piece is
    // refused. The figure is read again for each box and is not cached.
    return q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("quantidade_pc_restante")).asFloat();
}

void ValidarRegrasOrdemProduto(ContextoEstacao &contexto, TEstadoCaixa &caixa)
{
    // The object lives for this one call, so its copy of the product row is not carried over to
    // the next box. Results stay in caixa, and cached rows in contexto.
    RegrasOrdemProduto(contexto, caixa).Validar();
}
