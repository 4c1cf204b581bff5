/*
 * Carries one label job from the caller to the thread that prints it. The generator works on its
 * own copy and rewrites parts of it as it runs (label count, box number, flags), so the caller's
 * record never shows the outcome; that comes back through TEstadoGeracao. Copying is shallow for
 * the raw pointers: the queries and the slaughter-lot list stay the caller's and must live until
 * the run ends, while the cache is kept alive by the copy.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <memory>

class CacheEtiquetas;
class Query;

// One slaughter lot of a box and the pieces it takes from it.
struct TLoteAbate
{
    QVariant idLoteAbate;
    QVariant quantidadePeca;
};

// A label job, copied by value into the generator. A caller starts from a default-constructed
// record (everything zero, false, empty or null) and sets only what its job needs.
// Window controls are guarded pointers: the generator touches them only on the main thread and
// skips those that are gone.
struct TEtiqueta
{
    QPointer<QProgressBar> BarraProgressao;
    QPointer<QStatusBar> BarraStatus;
    // After a label, the generator closes and reopens on the main thread whichever of these four
    // queries were given; null skips that refresh.
    Query *Q_Rastreabilidade = nullptr;
    Query *Q_Resumo = nullptr;
    Query *Q_BuscaPallet = nullptr;
    Query *Q_SaldoProducao = nullptr;
    // Reset to 0 when the run starts and raised before each label, so a value set by the caller
    // has no effect.
    int iteracaoEtiquetas = 0;
    bool geraLoteEntrada = false;
    bool geraProducaoAutomatica = false;
    bool validaTesteira = false;
    // Marks the box as a second copy and records the reason before printing; a failed print puts
    // the previous mark back.
    bool seta2ViaImpressa = false;
    QVariant idMotivoSegundaVia;
    bool validaPcPrdRastreabilidade = false;
    bool atualizaPrateleira = false;
    // False makes the run hold the print lock from start to end.
    bool usaSpoolImpressora = false;
    bool imprimeTesteira = false;
    bool utilizaRendimento = false;
    bool OrdemProducaoGenerica = false;
    bool retornoValidacaoTesteira = false;
    // Values below 1 are raised to 1 at the start of the run, so a default record still goes
    // through one label.
    int qtdEtiquetas = 0;
    bool validaQtdMinima = false;
    int qtdPcMinima = 0;
    bool validaQtdMaxima = false;
    int qtdPcMaxima = 0;
    bool validaPesoMinimoMaximo = false;
    double pesoMinimo = 0;
    double pesoMaximo = 0;
    bool ImprimePallet = false;
    double PreEtiquetaID = 0;
    double PreEtiquetaQtdePecas = 0;
    QString PreEtiquetasLeitura;
    QVariant idLoteEntradaGerado;
    QString origemProcessoLinha;
    QString operacaoProcessoTela;
    double sequencialProduto = 0;
    QString codigoProduto;
    QString unidadeMedidaProduto;
    QString tipoPrateleira;
    QString portaImpressora;
    int qtdPC = 0;
    bool validaTara = false;
    double tara = 0;
    double taraEmbalagem = 0;
    double taraCaixa = 0;
    bool validaPeso = false;
    double pesoLiquido = 0;
    double pesoBruto = 0;
    QDateTime dataProducao;
    QDateTime dataImpressa;
    bool validarDataValidade = false;
    QDateTime dataValidade;
    QVariant dataAbate;
    QVariant dataCongelamento;
    QVariant sexo;
    int producao = 0;
    int reimpressao = 0;
    int reprocessamento = 0;
    int reclassificacao = 0;
    double tipoMovimento = 0;
    QString especieMovimento;
    // Empty: a number is generated for the first label. Otherwise the first label uses this one
    // and later labels get new numbers, except "ISENTO" (any case), which stays for the whole job.
    QString numeroCaixa;
    QString codigoSif;
    double numeroLote = 0;
    double idParametroLote = 0;
    QVariant idLocalProducao;
    QVariant tipoEmbalagem;
    QVariant idOrdemVenda;
    QVariant idTabelaPcp;
    QVariant idItemTabelaPcp;
    QVariant idLoteAnteriorRep;
    QString cracha;
    QVariant idCarcacaPesagem;
    QVariant idLoteEntrada;
    int banda = 0;
    double idLinhaProducao = 0;
    QVariant codigoEmpresa;
    bool validaIdiomaProduto = false;
    QVariant idIdioma;
    double idLayoutImpressao = 0;
    double idLayoutImpressaoSecundaria = 0;
    bool imprimeCodigoFabricaCodBar = false;
    QString codigoFabricaCodBar;
    QString sqlFixaImpressao;
    QVariant codigoCliente;
    QVariant codigoProdutoSimilar;
    QVariant sequencialProdutoSimilar;
    QVariant idPallet;
    QVariant idGancheira;
    qint16 atualizaLoteAbate = 0;
    QString nomeTerminal;
    // Only the pointer is copied with the record, not the list.
    QList<TLoteAbate> *listaLoteAbate = nullptr;
    double pesoPadraoReal = 0;
    bool utilizaProcessoProducao = false;
    double idProcesso = 0;
    QString agruparProcesso;
    QPointer<QWidget> pnlConfirmaPesagem;
    QPointer<QTimer> TimerConfirmaPesagem;
    double qtdeVara = 0;
    double idRecipienteIndustrial = 0;
    double taraTotalVara = 0;
    double pesoRecipiente = 0;
    Query *Q_EtiquetaInterna = nullptr;
    QString rastreabilidade;
    Query *Q_ParametrosAdicionais = nullptr;
    // Overwritten from the etqInterna argument when the generator is constructed.
    bool etiquetaInterna = false;
    bool atualizarQuantidadeEtiquetasInternasImpressas = false;
    // Connection name for the generator's own queries; blank falls back to "data_base".
    QString dataBaseName;
    bool setaImpressaoClassificacaoFinalRastreabilidade = false;
    QString codigoBarrasEtiquetaInterna;
    QVariant idRecepcaoOrigem;
    QVariant idRastreioOrigem;
    bool etiquetaRetornoMateriaPrima = false;
    double pesoRetornoMateriaPrima = 0;
    double qtdeEtiquetaRetorno = 0;
    // The station's label cache (layouts, printer resolution, line company, layout use); none:
    // every label reads them.
    std::shared_ptr<CacheEtiquetas> cache;
};
