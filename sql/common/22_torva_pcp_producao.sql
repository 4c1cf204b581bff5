-- Production orders, pre-labels, produced boxes and the automated station's log.

-- Production parameters of a company: movement types, default order, day start, tares,
-- printing and storage switches.
CREATE TABLE IF NOT EXISTS torva_pcp.parametros (
    codigo_empresa                BIGINT NOT NULL PRIMARY KEY,
    id_tabela_pcp                 BIGINT,
    utiliza_controle_producao     INTEGER DEFAULT 0,
    producao                      BIGINT,
    reprocessamento               BIGINT,
    reclassificacao               BIGINT,
    miudos                        BIGINT,
    desossa                       BIGINT,
    tipo_mov_industrializado      BIGINT,
    hora_inicio_dia               VARCHAR(5),
    atualiza_tara_embalagem       INTEGER DEFAULT 0,
    informar_layout_reprocesso    INTEGER DEFAULT 0,
    imprime_etiqueta_automatica   INTEGER DEFAULT 0,
    imprime_etiqueta_interna_auto INTEGER DEFAULT 0,
    sql_carne_com_osso            VARCHAR(4000),
    utiliza_armazenagem           INTEGER DEFAULT 0,
    utiliza_prateleira            INTEGER DEFAULT 0,
    tara_carretilha               NUMERIC(12,3) DEFAULT 0,
    tara_gancheira                NUMERIC(12,3) DEFAULT 0,
    desmontar_pallet_ler_etq_exp  INTEGER DEFAULT 0,
    imprime_lote_abate_testeira   INTEGER DEFAULT 0,
    utiliza_controle_paradas      INTEGER DEFAULT 0,
    id_motivo_estorno             BIGINT
);

-- Box number settings of a company: picture of the number and whether the line's
-- factory code is appended.
CREATE TABLE IF NOT EXISTS torva_pcp.parametro_numero_etiqueta (
    codigo_empresa       BIGINT NOT NULL PRIMARY KEY,
    formato_numero_caixa VARCHAR(30),
    imprime_empresa      INTEGER DEFAULT 0
);

-- Lots of a company that production orders and lines refer to.
CREATE TABLE IF NOT EXISTS torva_pcp.parametro_lote (
    id_parametro_lote BIGINT NOT NULL PRIMARY KEY,
    codigo_empresa    BIGINT,
    numero_lote       BIGINT,
    descricao         VARCHAR(100),
    origem            VARCHAR(1),
    operacao          VARCHAR(2),
    ativo             INTEGER DEFAULT 1
);

-- Provenances of raw material.
CREATE TABLE IF NOT EXISTS torva_pcp.procedencia (
    id_procedencia BIGINT NOT NULL PRIMARY KEY,
    descricao      VARCHAR(100)
);

-- Production orders ("O.P"): line, scheduled date (null for a generic order), situation
-- 'A' active, priority, origin and operation ('P' production, 'RP' reprocessing...).
CREATE TABLE IF NOT EXISTS torva_pcp.tabela_pcp (
    id_tabela_pcp     BIGINT NOT NULL PRIMARY KEY,
    codigo_empresa    BIGINT,
    id_linha_producao BIGINT,
    descricao         VARCHAR(100),
    data_programacao  TIMESTAMP,
    situacao          VARCHAR(1) DEFAULT 'A',
    prioridade        INTEGER DEFAULT 1,
    origem            VARCHAR(1),
    operacao          VARCHAR(2) DEFAULT 'P',
    producao_conjunta INTEGER DEFAULT 0,
    tara              NUMERIC(12,3) DEFAULT 0,
    data_criacao      TIMESTAMP,
    usuario_criacao   VARCHAR(60)
);

-- Items of a production order: product, quantities, limits, dates, language, layouts.
-- situacao 'A' open, 'C' complete, 'P' paused.
CREATE TABLE IF NOT EXISTS torva_pcp.item_tabela_pcp (
    id_item_tabela_pcp            BIGINT NOT NULL PRIMARY KEY,
    id_tabela_pcp                 BIGINT NOT NULL,
    sequencial_produto            BIGINT NOT NULL,
    situacao                      VARCHAR(1) DEFAULT 'A',
    quantidade                    NUMERIC(14,3),
    percentual_tolerancia         NUMERIC(7,3) DEFAULT 0,
    quantidade_produzida          NUMERIC(14,3) DEFAULT 0,
    tipo_unidade_medida           VARCHAR(2) DEFAULT 'U',
    id_processo                   BIGINT,
    prioridade_producao           INTEGER DEFAULT 1,
    data_producao                 TIMESTAMP,
    data_etiqueta                 TIMESTAMP,
    data_abate                    TIMESTAMP,
    dias_validade                 INTEGER,
    dias_congelamento             INTEGER,
    id_idioma                     BIGINT,
    id_parametro_lote             BIGINT,
    id_ordem_venda                BIGINT,
    sexo                          VARCHAR(1),
    limite_minimo_peso            NUMERIC(12,3),
    limite_maximo_peso            NUMERIC(12,3),
    peso_minimo                   NUMERIC(12,3),
    percentual_variacao_embalagem NUMERIC(7,3),
    qtd_minima_pecas              INTEGER,
    qtd_maxima_pecas              INTEGER,
    tara_embalagem                NUMERIC(12,3) DEFAULT 0,
    tara_op                       NUMERIC(12,3) DEFAULT 0,
    id_layout_exp                 BIGINT,
    id_layout_exp_reprocesso      BIGINT,
    fator_rastreabilidade_desossa NUMERIC(12,4),
    data_criacao                  TIMESTAMP
);

-- Pre-labels stuck on boxes before they reach the station; the station writes the lot,
-- sequence and sample marks.
CREATE TABLE IF NOT EXISTS torva_pcp.pre_etiqueta (
    id_pre_etiqueta        BIGINT NOT NULL PRIMARY KEY,
    id_alfa                VARCHAR(20),
    sequencial_produto     BIGINT,
    id_tabela_pcp          BIGINT,
    id_item_tabela_pcp     BIGINT,
    id_linha_producao      BIGINT,
    peso_liquido           NUMERIC(14,3),
    tara                   NUMERIC(12,3),
    pecas                  INTEGER,
    id_lote_separacao      BIGINT,
    data_criacao           TIMESTAMP,
    sequencia_etiqueta     INTEGER,
    amostra                VARCHAR(1) DEFAULT 'N',
    amostra_automatica     INTEGER DEFAULT 0,
    user_separacao_amostra VARCHAR(60),
    data_separacao_amostra TIMESTAMP,
    ultima_etiqueta_lote   INTEGER DEFAULT 0,
    data_coleta_amostra    TIMESTAMP,
    data_impressao         TIMESTAMP,
    usuario_criacao        VARCHAR(60)
);

-- Separation lots of a day and product: weight limit, weight so far, samples needed.
CREATE TABLE IF NOT EXISTS torva_pcp.lote_separacao (
    id_lote_separacao  BIGINT NOT NULL PRIMARY KEY,
    codigo_empresa     BIGINT,
    data_lote          TIMESTAMP,
    sequencial_produto BIGINT,
    sequencia_lote     INTEGER,
    peso_limite_lote   NUMERIC(14,3),
    peso_produzido     NUMERIC(14,3),
    total_amostras     INTEGER,
    situacao           VARCHAR(1) DEFAULT 'A'
);

-- Lot entries: one row per produced box (box number, weights, tares, dates, order).
-- data_envio_etiqueta: when the box's label left for the printer; null: it never did (a
-- failed print, or a station stopped between the box's commit and its label).
CREATE TABLE IF NOT EXISTS torva_pcp.lote_entrada (
    id_lote_entrada           BIGINT NOT NULL PRIMARY KEY,
    numero_caixa              VARCHAR(30),
    data_producao             TIMESTAMP,
    sequencial_produto        BIGINT,
    peso                      NUMERIC(14,3),
    tipo_movimento            BIGINT,
    especie_movimento         VARCHAR(10),
    data_validade             TIMESTAMP,
    quantidade                INTEGER,
    tipo_embalagem            VARCHAR(2),
    tara_total                NUMERIC(12,3),
    estorno                   INTEGER DEFAULT 0,
    segunda_via               INTEGER DEFAULT 0,
    reprocessamento           INTEGER DEFAULT 0,
    reimpressao               INTEGER DEFAULT 0,
    reclassificacao           INTEGER DEFAULT 0,
    cancelado                 INTEGER DEFAULT 0,
    producao                  INTEGER DEFAULT 1,
    liberado                  INTEGER DEFAULT 0,
    codigo_almoxarifado       BIGINT,
    tara_embalagem            NUMERIC(12,3),
    tara_caixa                NUMERIC(12,3),
    data_etiqueta             TIMESTAMP,
    usuario_criacao           VARCHAR(60),
    data_criacao              TIMESTAMP,
    id_idioma                 BIGINT,
    data_impressa             TIMESTAMP,
    sexo                      VARCHAR(1),
    origem                    VARCHAR(1),
    nome_terminal             VARCHAR(100),
    id_tabela_pcp             BIGINT,
    id_item_tabela_pcp        BIGINT,
    id_parametro_lote         BIGINT,
    id_linha_producao         BIGINT,
    codigo_sif                VARCHAR(20),
    utiliza_processo_producao INTEGER DEFAULT 0,
    peso_recipiente           NUMERIC(12,3) DEFAULT 0,
    qtde_vara                 NUMERIC(12,3) DEFAULT 0,
    tara_total_vara           NUMERIC(12,3) DEFAULT 0,
    id_ordem_venda            BIGINT,
    data_abate                TIMESTAMP,
    peso_padrao_real          NUMERIC(14,3),
    id_processo               BIGINT,
    id_rastreio_origem        BIGINT,
    id_item_recepcao_produto  BIGINT,
    id_item_lote_devolucao    BIGINT,
    id_pallet                 BIGINT,
    data_envio_etiqueta       TIMESTAMP
);

-- Log of the automated station: one row per handled box (recorded or refused) and per
-- failure; mensagem_erro holds "Gerado Lote Entrada" or the error text.
CREATE TABLE IF NOT EXISTS torva_pcp.producao_automatica (
    id_producao_automatica BIGINT NOT NULL PRIMARY KEY,
    id_linha_producao      BIGINT,
    id_pre_etiqueta        BIGINT,
    id_lote_entrada        BIGINT,
    data_producao          TIMESTAMP,
    data_criacao           TIMESTAMP,
    usuario_criacao        VARCHAR(60),
    string_plc             TEXT,
    mensagem_erro          TEXT,
    id_tabela_pcp          BIGINT,
    origem_automatica      INTEGER DEFAULT 1
);

-- Second copies of box labels and why they were printed.
CREATE TABLE IF NOT EXISTS torva_pcp.segunda_via (
    id_segunda_via        BIGINT,
    id_lote_entrada       BIGINT,
    id_motivo_segunda_via BIGINT,
    estacao               VARCHAR(100),
    data_criacao          TIMESTAMP
);

-- Why a second copy of a box label was printed.
CREATE TABLE IF NOT EXISTS torva_pcp.motivo_segunda_via (
    id_motivo_segunda_via BIGINT NOT NULL PRIMARY KEY,
    descricao             VARCHAR(100) NOT NULL
);

-- Piece movements of a box against its slaughter lots.
CREATE TABLE IF NOT EXISTS torva_pcp.conta_corrente_lote (
    id_conta_corrente_lote BIGINT NOT NULL PRIMARY KEY,
    id_lote_entrada        BIGINT,
    id_lote_abate          BIGINT,
    quantidade_peca        NUMERIC(12,3),
    data_criacao           TIMESTAMP
);

-- Shelf positions and the box each holds.
CREATE TABLE IF NOT EXISTS torva_pcp.item_prateleira (
    id_item_prateleira BIGINT NOT NULL PRIMARY KEY,
    id_prateleira      BIGINT,
    posicao            VARCHAR(20),
    id_lote_entrada    BIGINT
);

-- Items of a traced raw-material reception.
CREATE TABLE IF NOT EXISTS torva_pcp.recepcao_item_rastreado (
    id_recepcao_item_rastreado BIGINT NOT NULL PRIMARY KEY,
    id_recepcao_produto        BIGINT,
    sequencial_produto         BIGINT,
    ignorar_recepcao           INTEGER DEFAULT 0,
    sif                        VARCHAR(20),
    tipo_documento             VARCHAR(20),
    numero_documento           VARCHAR(40),
    data_producao              TIMESTAMP,
    data_validade              TIMESTAMP,
    lote                       VARCHAR(40)
);
