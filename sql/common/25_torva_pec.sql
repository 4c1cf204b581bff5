-- Livestock tables: slaughter destinations, cattle purchase and reception, slaughter
-- lots and weighings.

-- Company livestock parameters.
CREATE TABLE IF NOT EXISTS torva_pec.parametros (
    codigo_empresa BIGINT NOT NULL PRIMARY KEY,
    habilitado_ue  INTEGER DEFAULT 0
);

-- Slaughter destinations (markets): piece control, lot separation and sampling rules.
CREATE TABLE IF NOT EXISTS torva_pec.destino_abate (
    id_destino_abate            BIGINT NOT NULL PRIMARY KEY,
    descricao                   VARCHAR(100),
    sigla                       VARCHAR(10),
    mercado_interno             INTEGER DEFAULT 0,
    tipo_destino                VARCHAR(1),
    utiliza_controle_peca       INTEGER DEFAULT 0,
    data_producao_data_abate    INTEGER DEFAULT 0,
    exige_etiqueta_interna      INTEGER DEFAULT 0,
    id_modelo_rastreabilidade   BIGINT,
    utiliza_separacao_lote      INTEGER DEFAULT 0,
    qtde_maxima_kg_lote         NUMERIC(14,3),
    controle_lote_por_op        INTEGER DEFAULT 0,
    tempo_parada_lote           NUMERIC(12,6),
    utiliza_coleta_lote         INTEGER DEFAULT 0,
    coleta_primeira_caixa_lote  INTEGER DEFAULT 0,
    coleta_ultima_caixa_lote    INTEGER DEFAULT 0,
    coleta_aleatoria_caixa_lote INTEGER DEFAULT 0,
    qtde_caixa_coleta_lote      INTEGER DEFAULT 0,
    formatacao_lote             VARCHAR(100)
);

-- Cattle purchase orders; id_ordem_compra_integracao is the integration service's id.
CREATE TABLE IF NOT EXISTS torva_pec.ordem_compra_gado (
    id_ordem_compra_gado       BIGINT NOT NULL PRIMARY KEY,
    codigo_empresa             BIGINT,
    id_linha_producao          BIGINT,
    id_ordem_compra_integracao BIGINT,
    data_abate                 TIMESTAMP,
    data_emissao               TIMESTAMP,
    situacao                   VARCHAR(1)
);

-- Reception of a cattle purchase order.
CREATE TABLE IF NOT EXISTS torva_pec.recebimento_gado (
    id_recebimento_gado      BIGINT NOT NULL PRIMARY KEY,
    id_ordem_compra_gado     BIGINT,
    data_emissao             TIMESTAMP,
    conferente               VARCHAR(100),
    id_propriedade_rural     BIGINT,
    id_entidade_proprietario BIGINT,
    observacao               VARCHAR(4000),
    id_pesagem_gado          BIGINT,
    meio_transporte          VARCHAR(20),
    pecuarista_principal     VARCHAR(100),
    km_recebimento           NUMERIC(12,2),
    km_negociado             NUMERIC(12,2),
    data_embarque            TIMESTAMP,
    data_chegada             TIMESTAMP,
    placa_caminhao           VARCHAR(10),
    valor_frete              NUMERIC(14,2),
    km_negociado_terra       NUMERIC(12,2),
    tempo_viagem             NUMERIC(12,2),
    cabecas_negociada        INTEGER,
    uf_placa                 VARCHAR(2),
    usuario_fechamento       VARCHAR(60),
    data_fechamento          TIMESTAMP
);

-- Animals received per species and breed.
CREATE TABLE IF NOT EXISTS torva_pec.item_recebimento_gado (
    id_item_recebimento_gado BIGINT NOT NULL PRIMARY KEY,
    id_recebimento_gado      BIGINT,
    id_especie_gado          BIGINT,
    quantidade               INTEGER,
    id_raca                  BIGINT
);

-- Livestock weighing of a reception (truck scale).
CREATE TABLE IF NOT EXISTS torva_pec.pesagem_gado (
    id_pesagem_gado BIGINT NOT NULL PRIMARY KEY,
    data_pesagem    TIMESTAMP,
    peso_entrada    NUMERIC(14,3),
    peso_saida      NUMERIC(14,3),
    peso_liquido    NUMERIC(14,3),
    placa           VARCHAR(10),
    usuario         VARCHAR(60)
);

-- Producer invoices of a purchase order.
CREATE TABLE IF NOT EXISTS torva_pec.nota_fiscal_produtor (
    id_nota_fiscal_produtor BIGINT NOT NULL PRIMARY KEY,
    id_ordem_compra_gado    BIGINT,
    numero_nota             VARCHAR(20),
    serie                   VARCHAR(5),
    data_emissao            TIMESTAMP,
    valor_total             NUMERIC(14,2),
    quantidade              INTEGER
);

-- Items of a producer invoice.
CREATE TABLE IF NOT EXISTS torva_pec.item_nota_fiscal_produtor (
    id_item_nota_fiscal_produtor BIGINT NOT NULL PRIMARY KEY,
    id_nota_fiscal_produtor      BIGINT,
    id_especie_gado              BIGINT,
    quantidade                   INTEGER,
    valor_unitario               NUMERIC(14,2),
    valor_total                  NUMERIC(14,2)
);

-- Slaughter lots of a day.
CREATE TABLE IF NOT EXISTS torva_pec.lote_abate (
    id_lote_abate        BIGINT NOT NULL PRIMARY KEY,
    id_ordem_compra_gado BIGINT,
    data                 TIMESTAMP,
    sequencia            INTEGER,
    numero_lote          BIGINT,
    integral             INTEGER DEFAULT 0,
    situacao_lote        VARCHAR(1),
    rastreado            INTEGER DEFAULT 0,
    habilitado_ue        INTEGER DEFAULT 0,
    qtde_graxa_boi       INTEGER,
    qtde_graxa_vaca      INTEGER,
    data_fechamento      TIMESTAMP,
    usuario_fechamento   VARCHAR(60),
    data_encerramento    TIMESTAMP,
    usuario_encerramento VARCHAR(60)
);

-- Pens of a slaughter lot.
CREATE TABLE IF NOT EXISTS torva_pec.lote_abate_curral (
    id_lote_abate_curral     BIGINT NOT NULL PRIMARY KEY,
    id_lote_abate            BIGINT,
    id_item_recebimento_gado BIGINT,
    numero_curral            VARCHAR(10),
    quantidade               INTEGER,
    observacao               VARCHAR(4000),
    situacao                 VARCHAR(1),
    quantidade_morto         INTEGER,
    quantidade_rejeitado     INTEGER,
    quantidade_emergencia    INTEGER,
    rastreado                INTEGER DEFAULT 0
);

-- Carcass weighings of a slaughter lot (two sides).
CREATE TABLE IF NOT EXISTS torva_pec.carcaca_pesagem (
    id_carcaca_pesagem       BIGINT NOT NULL PRIMARY KEY,
    id_classificacao_pesagem BIGINT,
    carcaca1                 INTEGER,
    carcaca2                 INTEGER,
    peso1                    NUMERIC(12,3),
    peso2                    NUMERIC(12,3),
    id_qualidade_carcaca     BIGINT,
    id_tipificacao_gado      BIGINT,
    id_lote_abate            BIGINT,
    id_especie_gado          BIGINT,
    id_tipificacao_carcaca   BIGINT,
    id_endereco_almoxarifado BIGINT,
    origem                   VARCHAR(1),
    modificado               INTEGER DEFAULT 0,
    tara                     NUMERIC(12,3),
    id_ocorrencia_abate      BIGINT,
    nome_terminal            VARCHAR(100)
);

-- Deboning weighings of production orders (heads entering deboning).
CREATE TABLE IF NOT EXISTS torva_pec.pesagem_desossa (
    id_pesagem_desossa BIGINT NOT NULL PRIMARY KEY,
    id_tabela_pcp      BIGINT,
    id_lote_abate      BIGINT,
    sequencial_produto BIGINT,
    quantidade         INTEGER,
    peso               NUMERIC(14,3),
    data_pesagem       TIMESTAMP
);
