#include "GravacaoCaixa.h"

#include "ComandosEstacao.h"
#include "ContextoEstacao.h"
#include "EnvioEtiqueta.h"
#include "ErrosEstacao.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "labels/GeraEtiquetaTesteira.h"
#include "labels/NumeroCaixa.h"

#include <QCoreApplication>
#include <QThread>
#include <cmath>

namespace {

QVariant nuloSeZero(double v)
{
    return v == 0 ? QVariant() : QVariant(v);
}

QVariant numeroOuNulo(const QString &texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

double tres(double v)
{
    return std::round(v * 1000.0) / 1000.0;
}

QDateTime comoData(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toDateTime() : QDateTime();
}

} // namespace

GravacaoCaixa::GravacaoCaixa(ContextoEstacao &contexto, TEstadoCaixa &estado)
    : m_ctx(contexto), m_caixa(estado)
{
}

QVariant GravacaoCaixa::valorProduto(const QString &coluna) const
{
    if (!m_caixa.detalhesProduto.nulo(coluna))
        return m_caixa.detalhesProduto.valor(coluna);
    return m_caixa.ordemProducao.valor(coluna);
}

QString GravacaoCaixa::GerarNumeroCaixa()
{
    QString codigoFabrica;
    const QString numero = GerarNovoNumeroCaixa(m_ctx.db->databaseName(),
                                                m_caixa.vLinhaProducao, codigoFabrica);
    m_codigoFabrica = codigoFabrica;
    return numero;
}

namespace {

void executar(Database &db, const QString &sql)
{
    Query q(&db);
    q.setSql(sql);
    q.execSQL();
}

} // namespace

QString GravacaoCaixa::GerarNumeroCaixaNaTransacao()
{
    Database &db = *m_ctx.db;
    if (!db.inTransaction())
        return GerarNumeroCaixa();
    // The number's statements swallow their errors (an empty number), but PostgreSQL
    // aborts the box's transaction at any error: undo just them, so the box goes on.
    const QString ponto = QStringLiteral("torva_numero_caixa");
    executar(db, QStringLiteral("SAVEPOINT ") + ponto);
    const QString numero = GerarNumeroCaixa();
    if (numero.isEmpty())
        executar(db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + ponto);
    executar(db, QStringLiteral("RELEASE SAVEPOINT ") + ponto);
    return numero;
}

QString GravacaoCaixa::GravarCaixa()
{
    Database &db = *m_ctx.db;
    m_caixa.vIdLoteEntrada = ComandosEstacao::ProximoValor(db, QStringLiteral("torva_pcp.sq_lote_entrada"));

    const QVariant producao = m_ctx.parametro(QStringLiteral("producao"));
    {
        Query q(&db);
        q.setSql(QStringLiteral("select codigo_especie from torva_mat.tipo_movimentacao"
                                " where codigo_tipo_movimentacao = :codigo"));
        q.setParam(QStringLiteral("codigo"), producao);
        q.open();
        m_especieMovimento = q.isEmpty() ? QString() : q.field(0).asString();
    }

    m_ctx.monitorar(QStringLiteral("Gerando Numero Caixa"));
    const QString numeroCaixa = GerarNumeroCaixaNaTransacao();
    m_ctx.monitorar(QStringLiteral("Gerado Numero Caixa:") + numeroCaixa);

    {
        Query q(&db);
        q.setSql(QStringLiteral(
                     "insert into torva_pcp.lote_entrada (id_lote_entrada, numero_caixa,"
                     " data_producao, sequencial_produto, peso, tipo_movimento, especie_movimento,"
                     " data_validade, quantidade, tipo_embalagem, tara_total, estorno, segunda_via,"
                     " reprocessamento, reimpressao, producao, liberado, codigo_almoxarifado,"
                     " tara_embalagem, tara_caixa, data_etiqueta, usuario_criacao, data_criacao,"
                     " id_idioma, data_impressa, sexo, origem, nome_terminal, id_tabela_pcp,"
                     " id_item_tabela_pcp, id_parametro_lote, id_linha_producao, codigo_sif,"
                     " utiliza_processo_producao, peso_recipiente, qtde_vara, tara_total_vara,"
                     " id_ordem_venda, data_abate, peso_padrao_real, id_processo)"
                     " values (:id_lote_entrada, :numero_caixa, :data_producao,"
                     " :sequencial_produto, :peso, :tipo_movimento, :especie_movimento,"
                     " :data_validade, :quantidade, '1', :tara_total, 0, 0, 0, 0, 1, 0,"
                     " :codigo_almoxarifado, :tara_embalagem, :tara_caixa, %1, %2, %1,"
                     " :id_idioma, :data_impressa, :sexo, :origem, :nome_terminal,"
                     " :id_tabela_pcp, :id_item_tabela_pcp, :id_parametro_lote,"
                     " :id_linha_producao, :codigo_sif, 0, 0, 0, 0, :id_ordem_venda,"
                     " :data_abate, :peso_padrao_real, :id_processo)")
                     .arg(ComandosEstacao::agoraSql(db), ComandosEstacao::usuarioSql(db)));
        q.setParam(QStringLiteral("id_lote_entrada"), qlonglong(m_caixa.vIdLoteEntrada));
        q.setParam(QStringLiteral("numero_caixa"), numeroCaixa);
        q.setParam(QStringLiteral("data_producao"), m_caixa.data_producao);
        q.setParam(QStringLiteral("sequencial_produto"), numeroOuNulo(m_caixa.FSequencialProduto));
        q.setParam(QStringLiteral("peso"), m_caixa.Peso_Gravar);
        q.setParam(QStringLiteral("tipo_movimento"), producao);
        q.setParam(QStringLiteral("especie_movimento"), m_especieMovimento);
        q.setParam(QStringLiteral("data_validade"), m_caixa.data_Validade);
        q.setParam(QStringLiteral("quantidade"), numeroOuNulo(m_caixa.FPecas));
        q.setParam(QStringLiteral("tara_total"), m_caixa.p_tara);
        q.setParam(QStringLiteral("codigo_almoxarifado"), nuloSeZero(m_caixa.codigo_almoxarifado));
        q.setParam(QStringLiteral("tara_embalagem"), m_caixa.tara_embalagem);
        q.setParam(QStringLiteral("tara_caixa"), m_caixa.peso_embalagem_externa);
        q.setParam(QStringLiteral("id_idioma"), nuloSeZero(m_caixa.idioma_padrao));
        q.setParam(QStringLiteral("data_impressa"), m_caixa.data_impressa);
        q.setParam(QStringLiteral("sexo"),
                   m_caixa.sexo.isEmpty() ? QVariant() : QVariant(m_caixa.sexo));
        q.setParam(QStringLiteral("origem"), m_caixa.Origem);
        q.setParam(QStringLiteral("nome_terminal"), m_ctx.nomeEstacao);
        q.setParam(QStringLiteral("id_tabela_pcp"), valorProduto(QStringLiteral("id_tabela_pcp")));
        q.setParam(QStringLiteral("id_item_tabela_pcp"),
                   valorProduto(QStringLiteral("id_item_tabela_pcp")));
        q.setParam(QStringLiteral("id_parametro_lote"), m_caixa.parametro_lote);
        q.setParam(QStringLiteral("id_linha_producao"), m_caixa.vLinhaProducao);
        q.setParam(QStringLiteral("codigo_sif"), m_ctx.codigoSIF);
        q.setParam(QStringLiteral("id_ordem_venda"), valorProduto(QStringLiteral("id_ordem_venda")));
        q.setParam(QStringLiteral("data_abate"), m_caixa.data_abate);
        q.setParam(QStringLiteral("peso_padrao_real"), nuloSeZero(m_caixa.vPesoPadraoReal));
        q.setParam(QStringLiteral("id_processo"), nuloSeZero(m_caixa.vIdProcesso));
        q.execSQL();
    }

    VerificaQuantidadeProduzida();

    ComandosEstacao::RegistroProducaoAutomatica r;
    r.idLinhaProducao = m_caixa.vLinhaProducao;
    r.idPreEtiqueta = numeroOuNulo(m_caixa.FNumeroCaixa);
    r.idLoteEntrada = qlonglong(m_caixa.vIdLoteEntrada);
    r.dataProducao = m_caixa.data_producao;
    r.stringPlc = m_caixa.FRetorno;
    r.mensagemErro = ErroEstacao::GeradoLoteEntrada;
    r.idTabelaPcp = numeroOuNulo(m_caixa.numero_op);
    ComandosEstacao::InserirProducaoAutomatica(db, r);
    return numeroCaixa;
}

void GravacaoCaixa::VerificaQuantidadeProduzida()
{
    const QVariant idItem = valorProduto(QStringLiteral("id_item_tabela_pcp"));
    if (!idItem.isValid() || idItem.isNull())
        return;
    Database &db = *m_ctx.db;
    Query q(&db);
    q.setSql(QStringList{
        QStringLiteral("select coalesce(it.quantidade, 0) quantidade_produzir,"),
        QStringLiteral("       it.tipo_unidade_medida,"),
        // One aggregate per kind of unit: both in one subquery would sum every box's weight
        // of the item for units too.
        QStringLiteral("       case when it.tipo_unidade_medida = 'U' then"),
        QStringLiteral("         (select count(*) from torva_pcp.lote_entrada le"),
        QStringLiteral("           where le.id_item_tabela_pcp = it.id_item_tabela_pcp"),
        QStringLiteral("             and le.sequencial_produto = it.sequencial_produto"),
        QStringLiteral("             and le.producao = 1)"),
        QStringLiteral("       else"),
        QStringLiteral("         (select coalesce(sum(le.peso), 0) from torva_pcp.lote_entrada le"),
        QStringLiteral("           where le.id_item_tabela_pcp = it.id_item_tabela_pcp"),
        QStringLiteral("             and le.sequencial_produto = it.sequencial_produto"),
        QStringLiteral("             and le.producao = 1) end produzido"),
        QStringLiteral("  from torva_pcp.item_tabela_pcp it"),
        QStringLiteral("  join torva_ven.produto p on p.sequencial_produto = it.sequencial_produto"),
        QStringLiteral(" where it.id_item_tabela_pcp = :id_item_tabela_pcp"),
        QStringLiteral("   and p.codigo_produto = :codigo_produto")});
    q.setParam(QStringLiteral("id_item_tabela_pcp"), idItem);
    q.setParam(QStringLiteral("codigo_produto"), m_caixa.FCodigoProduto);
    q.open();
    if (q.isEmpty())
        return;
    const double planejado = q.fieldByName(QStringLiteral("quantidade_produzir")).asFloat();
    const double produzido = q.fieldByName(QStringLiteral("produzido")).asFloat();
    if (planejado > produzido)
        return;
    Query u(&db);
    u.setSql(QStringList{QStringLiteral(" update /*PRG# 4902*/ torva_pcp.item_tabela_pcp "),
                         QStringLiteral("    set situacao = 'C' "),
                         QStringLiteral("  where id_item_tabela_pcp = :id_item_tabela_pcp "),
                         QStringLiteral("    and sequencial_produto = :sequencial_produto ")});
    u.setParam(QStringLiteral("id_item_tabela_pcp"), idItem);
    u.setParam(QStringLiteral("sequencial_produto"), numeroOuNulo(m_caixa.FSequencialProduto));
    u.execSQL();
}

double GravacaoCaixa::GravarCaixaRecusada()
{
    ComandosEstacao::RegistroProducaoAutomatica r;
    r.idLinhaProducao = m_caixa.vLinhaProducao != 0 ? m_caixa.vLinhaProducao
                                                    : m_ctx.idLinhaSelecionada;
    if (!m_caixa.vERRO.startsWith(QLatin1String("ERROR_0004")))
        r.idPreEtiqueta = numeroOuNulo(m_caixa.FNumeroCaixa);
    r.dataProducao = m_caixa.data_producao;
    r.stringPlc = m_caixa.FRetorno;
    r.mensagemErro = m_caixa.vERRO;
    r.idTabelaPcp = numeroOuNulo(m_caixa.numero_op);
    return ComandosEstacao::InserirProducaoAutomatica(*m_ctx.db, r);
}

double GravacaoCaixa::GravarFalhaCiclo(const QString &textoFalha)
{
    ComandosEstacao::RegistroProducaoAutomatica r;
    r.idLinhaProducao = m_caixa.vLinhaProducao;
    r.idPreEtiqueta = numeroOuNulo(m_caixa.FNumeroCaixa);
    // Written after the box was rolled back: its lot entry no longer exists, and a key here
    // would make the pre-label look used.
    r.dataProducao = m_caixa.data_producao;
    r.stringPlc = m_caixa.FRetorno;
    r.mensagemErro = m_caixa.vERRO + QLatin1Char('-') + textoFalha;
    r.idTabelaPcp = numeroOuNulo(m_caixa.numero_op);
    return ComandosEstacao::InserirProducaoAutomatica(*m_ctx.db, r);
}

double GravacaoCaixa::GravarEtiquetaNaoImpressa()
{
    ComandosEstacao::RegistroProducaoAutomatica r;
    r.idLinhaProducao = m_caixa.vLinhaProducao;
    r.idPreEtiqueta = numeroOuNulo(m_caixa.FNumeroCaixa);
    r.idLoteEntrada = qlonglong(m_caixa.vIdLoteEntrada);
    r.dataProducao = m_caixa.data_producao;
    r.stringPlc = m_caixa.FRetorno;
    r.mensagemErro = ErroEstacao::ERROR_9992;
    r.idTabelaPcp = numeroOuNulo(m_caixa.numero_op);
    return ComandosEstacao::InserirProducaoAutomatica(*m_ctx.db, r);
}

double GravacaoCaixa::BuscarLayout()
{
    if (!m_caixa.layout_padrao)
        return m_caixa.detalhesProduto.numero(QStringLiteral("layout_impressao"));
    Database &db = *m_ctx.db;
    if (m_caixa.Operacao != QLatin1String("RE")) {
        const bool reprocesso =
            m_ctx.parametro(QStringLiteral("informar_layout_reprocesso")).toInt() == 1
            && m_caixa.Operacao == QLatin1String("RP");
        Query q(&db);
        q.setSql(QStringList{
            QStringLiteral("select l.id_layout_exp, l.ativo"),
            QStringLiteral("  from torva_pcp.item_tabela_pcp it"),
            QStringLiteral("  join torva_ven.produto p on p.sequencial_produto = it.sequencial_produto"),
            QStringLiteral("  join torva_ven.layout_exp l on l.id_layout_exp ="),
            QStringLiteral("       case when :layout_reprocesso = 'S' then it.id_layout_exp_reprocesso"),
            QStringLiteral("            else it.id_layout_exp end"),
            QStringLiteral(" where p.codigo_produto = :codigo_produto"),
            QStringLiteral("   and it.id_tabela_pcp = :id_tabela_pcp")});
        q.setParam(QStringLiteral("layout_reprocesso"),
                   reprocesso ? QStringLiteral("S") : QStringLiteral("N"));
        q.setParam(QStringLiteral("codigo_produto"), m_caixa.FCodigoProduto);
        q.setParam(QStringLiteral("id_tabela_pcp"), valorProduto(QStringLiteral("id_tabela_pcp")));
        q.open();
        if (!q.isEmpty())
            return q.fieldByName(QStringLiteral("id_layout_exp")).asFloat();
    }
    return LayoutDoProduto(db, m_caixa.FCodigoProduto);
}

double GravacaoCaixa::LayoutDoProduto(Database &db, const QString &codigoProduto)
{
    Query q(&db);
    q.setSql(QStringList{
        QStringLiteral("select l.id_layout_exp, l.ativo"),
        QStringLiteral("  from torva_ven.produto p"),
        QStringLiteral("  left join torva_mat.material m on m.codigo_material = p.codigo_material"),
        QStringLiteral("  join torva_ven.layout_exp l"),
        QStringLiteral("    on l.id_layout_exp = coalesce(p.id_layout_exp, m.id_layout_exp)"),
        QStringLiteral(" where p.codigo_produto = :codigo_produto")});
    q.setParam(QStringLiteral("codigo_produto"), codigoProduto);
    q.open();
    if (q.isEmpty() || q.fieldByName(QStringLiteral("ativo")).asInteger() == 0)
        return 0;
    return q.fieldByName(QStringLiteral("id_layout_exp")).asFloat();
}

TEtiqueta GravacaoCaixa::MontarEtiqueta(int quantidade, const QString &numeroCaixa)
{
    const TLinhaConsulta &prod = m_caixa.detalhesProduto;
    TEtiqueta e;
    e.geraLoteEntrada = false;
    e.imprimeTesteira = true;
    e.qtdEtiquetas = quantidade;
    e.numeroCaixa = numeroCaixa;
    e.imprimeCodigoFabricaCodBar = m_ctx.parametro(QStringLiteral("imprime_empresa")).toInt() == 1;
    e.codigoFabricaCodBar = m_codigoFabrica;
    e.dataProducao = comoData(m_caixa.data_producao);
    e.dataImpressa = m_caixa.p_data != 0 ? DataDeDias(m_caixa.p_data) : e.dataProducao;
    e.OrdemProducaoGenerica = m_caixa.generica == 0;
    e.utilizaRendimento = m_ctx.utiliza_rendimento == 1;
    e.origemProcessoLinha = m_caixa.v_origem;
    e.operacaoProcessoTela = m_caixa.Operacao;
    bool ok = false;
    const double lote = m_caixa.numero_lote.toDouble(&ok);
    e.numeroLote = ok ? lote : 0;
    e.pesoLiquido = m_caixa.Peso_Gravar;
    e.pesoPadraoReal = m_caixa.vPesoPadraoReal;
    e.pesoBruto = m_caixa.Peso_Gravar + m_caixa.taraAgregada;
    e.qtdPcMinima = int(valorProduto(QStringLiteral("qtd_minima_pecas")).toDouble());
    e.qtdPcMaxima = int(valorProduto(QStringLiteral("qtd_maxima_pecas")).toDouble());
    e.unidadeMedidaProduto = valorProduto(QStringLiteral("tipo_unidade_medida")).toString();
    e.idIdioma = m_caixa.idioma_padrao;
    e.idLayoutImpressao = BuscarLayout();
    e.portaImpressora = m_ctx.parametroProducao(QStringLiteral("porta_impressora_1")).toString().trimmed();
    e.pesoMinimo = m_caixa.peso_minimo;
    e.pesoMaximo = m_caixa.peso_maximo;
    e.codigoSif = m_ctx.codigoSIF;
    e.idParametroLote = m_caixa.parametro_lote.toDouble();
    e.tipoEmbalagem = 1;
    e.tipoMovimento = m_ctx.parametro(QStringLiteral("producao")).toDouble();
    e.especieMovimento = m_especieMovimento;
    if (m_caixa.operacao_lote == QLatin1String("RP")) {
        const QVariant rep = m_ctx.parametro(QStringLiteral("reprocessamento"));
        if (!rep.toString().isEmpty()) {
            e.tipoMovimento = rep.toDouble();
            e.especieMovimento = QStringLiteral("REP");
        }
    } else if (m_caixa.operacao_lote == QLatin1String("RC")) {
        e.tipoMovimento = m_ctx.parametro(QStringLiteral("reclassificacao")).toDouble();
        e.especieMovimento = QStringLiteral("RCL");
    }
    e.tara = tres(m_caixa.p_tara) - tres(m_caixa.p_pesoCarretilha) - tres(m_caixa.p_pesoGancheira)
             - tres(m_caixa.peso_embalagem_agregado) + tres(m_caixa.taraAgregada);
    e.taraEmbalagem = m_caixa.tara_embalagem;
    e.taraCaixa = m_caixa.peso_embalagem_externa;
    e.idLinhaProducao = m_caixa.vLinhaProducao;
    e.dataValidade = comoData(m_caixa.data_Validade);
    e.dataAbate = m_caixa.data_abate;
    const double diasCongelamento = valorProduto(QStringLiteral("dias_congelamento")).toDouble();
    if (diasCongelamento > 0 && m_caixa.Operacao != QLatin1String("RE")
        && m_caixa.Origem != QLatin1String("T"))
        e.dataCongelamento = DataDeDias(m_caixa.p_data + diasCongelamento);
    const QString sexo = valorProduto(QStringLiteral("sexo")).toString();
    e.sexo = sexo.isEmpty() ? QVariant() : QVariant(sexo);
    e.idOrdemVenda = valorProduto(QStringLiteral("id_ordem_venda"));
    e.idTabelaPcp = valorProduto(QStringLiteral("id_tabela_pcp"));
    e.idItemTabelaPcp = valorProduto(QStringLiteral("id_item_tabela_pcp"));
    e.idLocalProducao = m_caixa.codigo_almoxarifado;
    e.sequencialProduto = m_caixa.FSequencialProduto.toDouble();
    e.codigoProduto = prod.nulo(QStringLiteral("codigo_produto")) ? m_caixa.FCodigoProduto
                                                                 : prod.texto(QStringLiteral("codigo_produto"));
    e.validaPcPrdRastreabilidade = m_caixa.utilizaControlePC;
    e.nomeTerminal = m_ctx.nomeEstacao;
    e.idProcesso = m_ctx.valorProcesso(QStringLiteral("id_processo")).toDouble();
    e.agruparProcesso = m_ctx.valorProcesso(QStringLiteral("agrupar")).toString();
    e.utilizaProcessoProducao =
        m_ctx.valorProcesso(QStringLiteral("possui_processo_irmao")).toDouble() > 1;
    e.dataBaseName = QString();
    return e;
}

bool GravacaoCaixa::ImprimirEtiqueta(int quantidade, const QString &numeroCaixa)
{
    if (m_caixa.FCodigoProduto.trimmed().isEmpty())
        return true;
    try {
        const TEtiqueta etq = MontarEtiqueta(quantidade, numeroCaixa);
        m_ctx.monitorar(QStringLiteral("Inicio TGeraEtiquetaTesteira.CriarEtq(etq)"));
        const std::shared_ptr<TEstadoGeracao> estado = TGeraEtiquetaTesteira::CriarEtq(etq, false);
        m_ctx.monitorar(QStringLiteral("Fim TGeraEtiquetaTesteira.CriarEtq(etq)"));
        if (QCoreApplication::instance()
            && QThread::currentThread() == QCoreApplication::instance()->thread()) {
            // The generator hands its window work to this thread: keep serving it.
            estado->AguardarTermino();
        } else {
            // Looks often: the next box waits for this one's label.
            while (!estado->processoTerminado)
                QThread::usleep(500);
        }
        if (!estado->etiquetaImpressa)
            return false;
    } catch (const std::exception &) {
        return false;
    }
    try {
        EnvioEtiqueta::MarcarEnvio(*m_ctx.db, qlonglong(m_caixa.vIdLoteEntrada));
    } catch (const std::exception &e) {
        // The label is out; without the stamp the box is only offered for a reprint again.
        m_ctx.monitorar(QStringLiteral("Envio da etiqueta não registrado: ")
                        + QString::fromLocal8Bit(e.what()));
    }
    return true;
}
