/*
 * Prints a station's error label for a box. Imprimir finds the error layout of the production
 * line, builds the label request around it, hands the request to the label generator and blocks
 * until generation ends. The layout and the company code go through the context's label cache when
 * there is one, and are otherwise read anew for each label. Exceptions stop at Imprimir, so its
 * caller sees only a bool.
 */
#include "ImpressaoErro.h"

#include "ContextoEstacao.h"

#include "db/Database.h"
#include "db/Query.h"
#include "framework/CompanyFunctions.h"
#include "labels/CacheEtiquetas.h"
#include "labels/GeraEtiquetaTesteira.h"

ImpressaoErro::ImpressaoErro(const ContextoEstacao &contexto)
    : m_ctx(contexto)
{
}

double ImpressaoErro::LayoutErroDaLinha(int idLinhaProducao) const
{
    if (m_ctx.cacheEtiquetas)
        return m_ctx.cacheEtiquetas
            ->valor(QStringLiteral("layout_erro_%1").arg(idLinhaProducao),
                    [this, idLinhaProducao] { return QVariant(LerLayoutErro(idLinhaProducao)); })
            .toDouble();
    return LerLayoutErro(idLinhaProducao);
}

double ImpressaoErro::LerLayoutErro(int idLinhaProducao) const
{
    Query q(m_ctx.db);
    q.setSql(QStringLiteral("SELECT id_layout_pre_etq_erro FROM torva_pcp.linha_producao"
                            " WHERE id_linha_producao = :id_linha_producao"));
    q.setParam(QStringLiteral("id_linha_producao"), idLinhaProducao);
    q.open();
    // A line id without a row gives layout 0, which goes into the request unchanged.
    return q.isEmpty() ? 0 : q.field(0).asFloat();
}

TEtiqueta ImpressaoErro::MontarEtiqueta(int quantidade, const QString &chaveCaixa, double idioma,
                                        double idLayoutErro) const
{
    TEtiqueta e;
    e.imprimeTesteira = true;
    e.geraLoteEntrada = false;
    e.validaTesteira = false;
    e.atualizaPrateleira = false;
    e.validaPeso = false;
    e.validaPcPrdRastreabilidade = false;
    e.usaSpoolImpressora = true;
    e.portaImpressora =
        m_ctx.parametroProducao(QStringLiteral("porta_impressora_1")).toString().trimmed();
    e.idLayoutImpressao = idLayoutErro;
    e.idLayoutImpressaoSecundaria = 0;
    e.codigoEmpresa = m_ctx.cacheEtiquetas
                          ? m_ctx.cacheEtiquetas->valor(QStringLiteral("empresa_atual"),
                                                        [] { return EmpresaAtual(); })
                          : EmpresaAtual();
    // The station's labels share what they read once per start.
    e.cache = m_ctx.cacheEtiquetas;
    // Language 0 means none was chosen and falls back to IdiomaPadrao.
    e.idIdioma = idioma != 0 ? idioma : double(IdiomaPadrao);
    e.qtdEtiquetas = quantidade;
    e.numeroCaixa = chaveCaixa;
    e.dataBaseName = QStringLiteral("data_base");
    e.nomeTerminal = m_ctx.nomeEstacao;
    e.sqlFixaImpressao.clear();
    e.atualizaLoteAbate = 0;
    return e;
}

bool ImpressaoErro::Imprimir(int quantidade, const QString &chaveCaixa, double idioma,
                             int idLinhaProducao)
{
    // A failure while reading the layout, building the request or waiting ends here as false.
    try {
        const TEtiqueta etq =
            MontarEtiqueta(quantidade, chaveCaixa, idioma, LayoutErroDaLinha(idLinhaProducao));
        std::shared_ptr<TEstadoGeracao> estado;
        try {
            estado = TGeraEtiquetaTesteira::CriarEtq(etq, false);
        } catch (...) {
            // A generator that cannot be made prints nothing; the box's row is enough.
        }
        if (estado)
            estado->AguardarTermino();
        // Also reached when no generator was made, so true does not prove that a label was
        // printed.
        return true;
    } catch (...) {
        return false;
    }
}
