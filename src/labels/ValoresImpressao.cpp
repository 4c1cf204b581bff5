/*
 * Turns one label job into the values bound to a layout's statement. Valor is the one table from
 * parameter name to typed value, and both fillers go through it: PreencherLista for new layouts
 * and VincularLayoutAntigo for old ones, with layoutNovo selecting the names and types that
 * differ. Values that need a look-up are kept in optionals after their first use and go through
 * the job's cache when it has one. The job is held by reference and must outlive this object.
 */
#include "ValoresImpressao.h"

#include "labels/CacheEtiquetas.h"
#include "labels/ErroEtiqueta.h"
#include "labels/TextoEtiqueta.h"

#include "db/Query.h"
#include "framework/CompanyFunctions.h"
#include "framework/TerminalName.h"
#include "framework/ValueLookups.h"

namespace {

bool Nulo(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// An invalid date becomes a null that still carries the QDateTime type, so the statement receives
// a typed null.
QVariant Data(const QDateTime &dt)
{
    return dt.isValid() ? QVariant(dt) : QVariant(QMetaType(QMetaType::QDateTime));
}

} // namespace

ValoresImpressao::ValoresImpressao(const TEtiqueta &etiqueta, int quantidadeEtiquetasInternas)
    : m_etq(etiqueta), m_quantidadeInternas(quantidadeEtiquetasInternas)
{
}

QVariant ValoresImpressao::EmpresaDaLinha()
{
    // The optional separates "not asked yet" from "asked and found nothing": a null answer is kept
    // too and is not looked up again.
    if (!m_empresaLinha) {
        const auto ler = [this]() {
            return BuscaValor(QStringLiteral("TORVA_PCP.LINHA_PRODUCAO"),
                              QStringLiteral("CODIGO_EMPRESA"),
                              QStringLiteral("ID_LINHA_PRODUCAO"), QString(),
                              m_etq.idLinhaProducao);
        };
        if (int(m_etq.idLinhaProducao) == 0)
            m_empresaLinha = m_etq.codigoEmpresa;
        else if (m_etq.cache)
            m_empresaLinha = m_etq.cache->valor(
                QStringLiteral("empresa_linha_%1").arg(qint64(m_etq.idLinhaProducao)), ler);
        else
            m_empresaLinha = ler();
    }
    return *m_empresaLinha;
}

QVariant ValoresImpressao::Maquina()
{
    if (!m_maquina) {
        // Both sides are compared in upper case, the column by the database and the terminal name
        // here, so the spelling of the station does not matter.
        const auto ler = []() {
            return BuscaValor(QStringLiteral("TORVA_PCP.PARAMETRO_BALANCA"),
                              QStringLiteral("ID_PARAMETRO_BALANCA"),
                              QStringLiteral("upper(ESTACAO)"), QString(),
                              NomeTerminal().toUpper());
        };
        m_maquina = m_etq.cache ? m_etq.cache->valor(QStringLiteral("maquina"), ler) : ler();
    }
    return *m_maquina;
}

// Compares the upper-cased name with the known ones in turn and returns at the first hit. An empty
// optional means the name is unknown, which differs from a known name whose value is null: callers
// skip the first and pass on the second.
std::optional<ValoresImpressao::Entrada> ValoresImpressao::Valor(const QString &nomeParametro,
                                                                 bool layoutNovo)
{
    const QString nome = nomeParametro.toUpper();
    const TEtiqueta &e = m_etq;
    using T = TipoDado;
    auto ent = [](T tipo, const QVariant &valor) { return Entrada{tipo, valor}; };

    if (nome == QLatin1String("ID_LOTE_ENTRADA")) return ent(T::Float, e.idLoteEntrada);
    if (nome == QLatin1String("NUMERO_CAIXA")) return ent(T::String, e.numeroCaixa);
    if (nome == QLatin1String("ID_IDIOMA")) return ent(T::Float, e.idIdioma);
    if (nome == QLatin1String("MAQUINA")) return ent(T::String, Maquina());
    if (nome == QLatin1String("DATA_IMPRESSA")) return ent(T::DateTime, Data(e.dataImpressa));
    if (nome == QLatin1String("DATA_PRODUCAO")) return ent(T::DateTime, Data(e.dataProducao));
    // For an old layout this name falls through to the end and counts as unknown.
    if (nome == QLatin1String("DATA") && layoutNovo) return ent(T::DateTime, Data(e.dataProducao));
    if (nome == QLatin1String("PESO")) return ent(T::Float, e.pesoLiquido);
    if (nome == QLatin1String("NUMERO_LOTE")) return ent(T::Float, e.numeroLote);
    // Old layouts receive the expiry as a date, new ones as a date with time; the type returned
    // here also steers the conversion in VincularLayoutAntigo.
    if (nome == QLatin1String("DATA_VALIDADE"))
        return ent(layoutNovo ? T::DateTime : T::Date, Data(e.dataValidade));
    if (nome == QLatin1String("QUANTIDADE")) return ent(T::Float, e.qtdPC);
    if (nome == QLatin1String("CODIGO_PRODUTO")) return ent(T::String, e.codigoProduto);
    if (nome == QLatin1String("TARA_CAIXA")) return ent(T::Float, e.taraCaixa);
    if (nome == QLatin1String("TARA_EMBALAGEM")) return ent(T::Float, e.taraEmbalagem);
    if (nome == QLatin1String("PESO_BRUTO")) return ent(T::Float, e.pesoBruto);
    if (nome == QLatin1String("PESO_LIQUIDO")) return ent(T::Float, e.pesoLiquido);
    if (nome == QLatin1String("SEQUENCIAL_PRODUTO")) return ent(T::Float, e.sequencialProduto);
    // The two names share the line's company, except that on a new layout's internal label EMPRESA
    // carries the product code as text.
    if (nome == QLatin1String("CODIGO_EMPRESA") || nome == QLatin1String("EMPRESA")) {
        if (nome == QLatin1String("EMPRESA") && layoutNovo && e.etiquetaInterna)
            return ent(T::String, e.codigoProduto);
        QVariant empresa = EmpresaDaLinha();
        // Old layouts fall back to the job's own company when the line has none; new layouts
        // receive the null.
        if (!layoutNovo && Nulo(empresa))
            empresa = e.codigoEmpresa;
        return ent(T::Float, empresa);
    }
    if (nome == QLatin1String("CLIENTE")) return ent(T::Float, e.codigoCliente);
    if (nome == QLatin1String("CODIGO_FABRICA")) return ent(T::String, e.codigoFabricaCodBar);
    if (nome == QLatin1String("PRODUTO_SIMILAR")) return ent(T::String, e.codigoProdutoSimilar);
    if (nome == QLatin1String("SEQUENCIAL_PRODUTO_SIMILAR"))
        return ent(T::Float, e.sequencialProdutoSimilar);
    if (nome == QLatin1String("ID_CARCACA_PESAGEM")) return ent(T::Float, e.idCarcacaPesagem);
    if (nome == QLatin1String("CRACHA")) return ent(T::String, e.cracha);
    if (nome == QLatin1String("DATA_ABATE")) return ent(T::DateTime, e.dataAbate);
    if (nome == QLatin1String("EMPRESA_CONECTADA")) {
        if (!m_empresaConectada)
            m_empresaConectada = m_etq.cache ? m_etq.cache->valor(QStringLiteral("empresa_atual"),
                                                                   [] { return EmpresaAtual(); })
                                             : EmpresaAtual();
        return ent(T::Float, *m_empresaConectada);
    }
    if (nome == QLatin1String("ID_PALLET")) return ent(T::Float, e.idPallet);
    if (nome == QLatin1String("ID_GANCHEIRA")) return ent(T::Float, e.idGancheira);
    if (nome == QLatin1String("BANDA")) return ent(T::Integer, e.banda);
    // Names above this point serve both kinds of layout, those below new ones only. A name added
    // above would also start to be bound in old layouts.
    if (!layoutNovo)
        return std::nullopt;
    if (nome == QLatin1String("RASTREABILIDADE")) return ent(T::String, e.rastreabilidade);
    if (nome == QLatin1String("ID_TABELA_PCP")) return ent(T::Float, e.idTabelaPcp);
    if (nome == QLatin1String("ID_ITEM_TABELA_PCP")) return ent(T::Float, e.idItemTabelaPcp);
    // These names exist for internal labels alone; on other labels they are unknown and get no
    // entry.
    if (e.etiquetaInterna) {
        if (nome == QLatin1String("REPRESENTANTE") ||
            nome == QLatin1String("QUANTIDADE_ETIQUETAS"))
            return ent(T::Integer, m_quantidadeInternas);
        if (nome == QLatin1String("CODIGO_BARRA"))
            return ent(T::String, e.codigoBarrasEtiquetaInterna);
    }
    return std::nullopt;
}

void ValoresImpressao::PreencherLista(TParametrosEtiquetaList &lista,
                                      const QStringList &parametros)
{
    // A statement may use a parameter several times, in differing case: "peso" and "PESO" give one
    // entry. Names are noted before the look-up, so unknown ones are not tried twice either.
    QStringList vistos;
    for (const QString &nome : parametros) {
        if (vistos.contains(nome, Qt::CaseInsensitive))
            continue;
        vistos << nome;
        if (const auto entrada = Valor(nome, true))
            lista.Add(nome.toUpper(), entrada->valor, entrada->tipo);
    }
    Query *extras = m_etq.Q_ParametrosAdicionais;
    if (extras && extras->isActive()) {
        // Starts from the first row because an earlier pass leaves the cursor at the end. These
        // rows are not checked against vistos, so one that repeats a statement parameter is added
        // as well.
        for (extras->first(); !extras->eof(); extras->next())
            lista.Add(extras->fieldByName(QStringLiteral("parametro")).asString(),
                      extras->fieldByName(QStringLiteral("valor")).asString(), TipoDado::String);
    }
}

void ValoresImpressao::VincularLayoutAntigo(Query &dados)
{
    // Unknown parameters are left untouched in the query. When a value fails to convert, those
    // bound before it stay bound.
    for (const QString &nome : dados.paramNames()) {
        const auto entrada = Valor(nome, false);
        if (!entrada)
            continue;
        QVariant valor;
        if (!ConverterValorParametro(entrada->valor, entrada->tipo, valor))
            throw ErroEtiqueta(MensagemParametroInvalido(nome, entrada->valor.toString(),
                                                         int(entrada->tipo)));
        dados.setParam(nome, valor);
    }
}
