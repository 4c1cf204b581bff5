#pragma once

// Working state of the reading thread for one box, and the lot state that outlives a box.
// Field names are the ones the reading thread has always used: other modules (recording,
// labels, error rows) read them by these names.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// One row of a statement, kept after the statement is gone. Names are matched without
// regard to case (stored lower case).
struct TLinhaConsulta
{
    QHash<QString, QVariant> valores;

    bool vazia() const { return valores.isEmpty(); }
    void limpar() { valores.clear(); }
    QVariant valor(const QString &nome) const { return valores.value(nome.toLower()); }
    bool nulo(const QString &nome) const
    {
        const QVariant v = valor(nome);
        return !v.isValid() || v.isNull();
    }
    double numero(const QString &nome) const;  // null or not a number gives 0
    QString texto(const QString &nome) const;  // null gives ""
    void definir(const QString &nome, const QVariant &v) { valores.insert(nome.toLower(), v); }
};

// Dates as the system counts them: days since 30/12/1899 with the time as a fraction.
double DiasDeData(const QDateTime &data);
QDateTime DataDeDias(double dias);

struct TEstadoCaixa
{
    // ---- cleared by LimparVariaveis at the start of every box ----
    QString FRetorno;            // the box reading of this cycle
    QString FCodigoProduto;      // product code, no leading zeros
    QString FNumeroCaixa;        // pre-label number (id_pre_etiqueta)
    QString FTemperatura;
    QString FTipoLinha;
    QString FPecas;
    QString FPeso;
    QString FPesoUN;
    QString FSequencialProduto;  // product's sequencial_produto
    QString vERRO;               // refusal of this box; empty while valid
    double Peso_Gravar = 0;      // gross as read, net after the tare
    QVariant data_producao;      // date values: null until the order rules set them
    QVariant data_Validade;
    QVariant data_abate;
    QString numero_op;           // chosen order (id_tabela_pcp) as text
    double vIdLoteEntrada = 0;
    double vPesoPadraoReal = 0;  // weight read when recorded at the standard weight
    bool layout_padrao = true;

    // order context (cleared to 0 each box)
    double idioma_padrao = 0;
    double generica = 0;
    double vIdProcesso = 0;
    double codigo_almoxarifado = 0;

    // order and product rules
    QString Operacao;            // the line's TIPO_PROCESSO
    QString v_origem;            // the line's TIPO_PROCESSO
    QString Origem;              // "P" for "D", else the type itself
    bool producao = false;
    bool reprocessa = false;
    bool reimpressao = false;
    bool data_etiqueta_informada_op = false;
    QVariant parametro_lote;     // number or null
    QString operacao_lote;
    QString numero_lote;
    double peso_minimo = 0;
    double peso_maximo = 0;
    double peca_minima = 0;
    double peca_maxima = 0;
    QVariant data_impressa;
    double p_data = 0;           // data_producao in days (DiasDeData)
    QString sexo;
    QVariant tipo_movimento;     // company parameter producao
    double p_tara = 0;
    double peso_embalagem_externa = 0;
    double tara_embalagem = 0;
    double peso_embalagem_agregado = 0;
    double taraAgregada = 0;
    double vUtilizaEmbalagemPlastica = 0;
    double p_pesoCarretilha = 0;
    double p_pesoGancheira = 0;
    double vTaraTotalRecipiente = 0;
    bool utilizaControlePC = false;
    bool DataProducaoDataAbate = false;

    // The chosen order row (Q_OrdemProducao: id_tabela_pcp, id_item_tabela_pcp, generica,
    // codigo_almoxarifado, ...) and the product row (Q_DetalhesProduto, every column,
    // quantidade_produzir, data_validade, ...), empty when none. Recording and labels read
    // sexo, id_ordem_venda, id_tabela_pcp, id_item_tabela_pcp, codigo_produto,
    // qtd_minima_pecas, tipo_unidade_medida, dias_congelamento ... here. Like the queries
    // they stand for, they are not cleared between boxes: the order row of the previous box
    // is the storage location's last fall-back.
    TLinhaConsulta ordemProducao;
    TLinhaConsulta detalhesProduto;

    // lot of this box (0 when the destination does not separate lots)
    double id_lote_separacao = 0;
    int sequencia_etiqueta = 0;

    // ---- kept across boxes ----
    int vLinhaProducao = 0;        // line of the last box's pre-label
    double vEmpresa = 0;           // company of that line
    int vImprimiEtiquetaErro = 0;

    // Clears exactly what the cycle clears at the start of each box (the window's last
    // serial texts are cleared by the thread itself).
    void LimparVariaveis();
};

// Lot values that live as long as the reading thread.
struct TEstadoLote
{
    // Random sample positions of the lot this thread opened last; lost when the thread ends.
    QList<int> posicoesAleatorias;
    // Closing-box mark: computed only when a box continues a lot; a box that opens a new
    // lot sees the value of the previous box of this thread.
    bool ultimaCaixaLote = false;
};
