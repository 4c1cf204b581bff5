-- Production lines and their child tables.

-- One row per production line of a company: kind of process, warehouses, switches of
-- production entry and exit, accounts, pre-label layouts, conveyor and integration settings.
CREATE TABLE IF NOT EXISTS torva_pcp.linha_producao (
    id_linha_producao              BIGINT NOT NULL PRIMARY KEY,
    descricao                      VARCHAR(100),
    codigo_empresa                 BIGINT,
    codigo_objeto_custo            BIGINT,
    tipo_processo                  VARCHAR(1) DEFAULT 'D',
    codigo_fabrica                 VARCHAR(10),
    codigo_almoxarifado_producao   BIGINT,
    codigo_almoxarifado_mp         BIGINT,
    id_endereco_almoxarifado       BIGINT,
    sif                            VARCHAR(20),
    forma_entrada_padrao           VARCHAR(1) DEFAULT 'B',
    ativa                          INTEGER DEFAULT 1,
    desativar_controle_pc_produz   INTEGER DEFAULT 0,
    codigo_almoxarifado_insumo     BIGINT,
    pesagem                        INTEGER DEFAULT 1,
    gera_requisicao_automatica     INTEGER DEFAULT 0,
    tipo_movimentacao_requisicao   BIGINT,
    controlar_insumo               INTEGER DEFAULT 0,
    permite_selecionar_op          INTEGER DEFAULT 0,
    dias_producao                  INTEGER DEFAULT 1,
    reabertura_producao            INTEGER DEFAULT 2,
    codigo_conta_contabil_consumo  BIGINT,
    lote_abate_etiqueta            INTEGER DEFAULT 0,
    lote_abate_etiqueta_op         INTEGER DEFAULT 0,
    lote_abate_etiqueta_op_default VARCHAR(1) DEFAULT '0',
    lote_abate_etiqueta_op_destino INTEGER DEFAULT 0,
    local_producao                 VARCHAR(100),
    data_producao_igual_program    INTEGER DEFAULT 0,
    informar_qtde_pecas            INTEGER DEFAULT 1,
    utiliza_retorno_materia_prima  INTEGER DEFAULT 0,
    tp_mov_entrada_retorno_des     BIGINT,
    possui_etapas_producao         INTEGER DEFAULT 0,
    id_layout_etq_entrada_desossa  BIGINT,
    localiza_op_said_prod_codbarra INTEGER DEFAULT 0,
    utiliza_un_medida_insumo_cons  INTEGER DEFAULT 0,
    gera_materia_prima_produto     INTEGER DEFAULT 0,
    id_parametro_lote              BIGINT,
    id_procedencia                 BIGINT,
    valida_data_encerramento_op    VARCHAR(1) DEFAULT 'M',
    conta_debito_mao_obra          BIGINT,
    conta_credito_mao_obra         BIGINT,
    id_historico_mao_obra          BIGINT,
    conta_debito_custos_indiretos  BIGINT,
    conta_credito_custos_indiretos BIGINT,
    id_historico_custos_indiretos  BIGINT,
    conta_credito_produto_acabado  BIGINT,
    id_historico_produto_acabado   BIGINT,
    id_historico_insumos           BIGINT,
    utiliza_turno_producao         INTEGER DEFAULT 0,
    exibir_qntd_prog_ent_prod      INTEGER DEFAULT 1,
    permitir_subst_mp_ent_prod     INTEGER DEFAULT 0,
    operacao_producao              INTEGER DEFAULT 1,
    operacao_reprocesso            INTEGER DEFAULT 1,
    operacao_reclassificacao       INTEGER DEFAULT 0,
    identifica_produto_produzir    VARCHAR(1) DEFAULT 'P',
    tipo_abate                     VARCHAR(1),
    local_recebimento_animais      VARCHAR(100),
    utiliza_integ_api_marovent     INTEGER DEFAULT 0,
    id_integracao_api              BIGINT,
    utiliza_plano_armazenagem      INTEGER DEFAULT 0,
    bloqueia_materia_prima_vencida INTEGER DEFAULT 0,
    permite_alt_dt_impres_sd_prd   INTEGER DEFAULT 1,
    utiliza_esteira_automatizada   INTEGER DEFAULT 0,
    fornecedor_esteira_automat     VARCHAR(30),
    id_layout_pre_etq_produto      BIGINT,
    id_layout_pre_etq_quantidade   BIGINT,
    id_layout_pre_etq_erro         BIGINT,
    ativar_validacao_procedencia   INTEGER DEFAULT 0,
    dias_limite_data_abate         INTEGER DEFAULT 5,
    timeout_pesagem                INTEGER,
    dias_futuro_data_etiqueta      INTEGER DEFAULT 0,
    imprime_etiqueta_erro          INTEGER DEFAULT 1,
    ativar_controle_qtd_etq_int    INTEGER DEFAULT 0,
    conta_credito_produto_elabora  BIGINT,
    id_historico_produto_elabora   BIGINT,
    permite_fechar_op_elaboracao   INTEGER DEFAULT 0,
    conta_debito_produto_elabora   BIGINT,
    producao_conjunta              INTEGER DEFAULT 0,
    inicio_producao_conjunta       TIMESTAMP,
    obriga_ordem_recebimento_op    INTEGER DEFAULT 0,
    utiliza_pre_etq_quantidade     INTEGER DEFAULT 0,
    permite_informar_dias_validade INTEGER,
    lote_abate_condenacoes         INTEGER DEFAULT 0,
    ativa_recebimento_producao     INTEGER DEFAULT 0,
    utiliza_mix_corte              INTEGER DEFAULT 0,
    editar_modificar_tara          INTEGER DEFAULT 0,
    pre_etiqueta_saida_producao    INTEGER DEFAULT 0,
    pre_etiqueta_qtd_produtos      INTEGER DEFAULT 0,
    pre_etiqueta_idalfanumerico    INTEGER DEFAULT 0,
    pre_etiqueta_linhaproducao     VARCHAR(20),
    host_automatizacao             VARCHAR(100),
    port_automatizacao             INTEGER,
    modo_operacao_integracao       VARCHAR(1) DEFAULT '0'
);

-- Database users allowed on a line, with their production turns; also the station's
-- access list.
CREATE TABLE IF NOT EXISTS torva_pcp.usuario_linha_producao (
    id_usuario_linha_producao BIGINT NOT NULL PRIMARY KEY,
    id_linha_producao         BIGINT NOT NULL,
    usuario                   VARCHAR(60) NOT NULL,
    turno1                    INTEGER DEFAULT 0,
    turno2                    INTEGER DEFAULT 0,
    turno3                    INTEGER DEFAULT 0,
    turno4                    INTEGER DEFAULT 0,
    tipo_usuario              VARCHAR(1) DEFAULT 'O'
);

-- Production turns (1 to 4) the plant works.
CREATE TABLE IF NOT EXISTS torva_pcp.turno_producao (
    id_turno_producao INTEGER NOT NULL PRIMARY KEY,
    descricao         VARCHAR(60),
    hora_inicio       VARCHAR(5),
    hora_fim          VARCHAR(5)
);

-- Catalogue of production processes (steps).
CREATE TABLE IF NOT EXISTS torva_pcp.processo (
    id_processo BIGINT NOT NULL PRIMARY KEY,
    descricao   VARCHAR(100),
    ativo       INTEGER DEFAULT 1
);

-- Processes of a line in sequence, with how their entry and exit are weighed.
CREATE TABLE IF NOT EXISTS torva_pcp.linha_producao_processo (
    id_linha_producao_processo BIGINT NOT NULL PRIMARY KEY,
    id_linha_producao          BIGINT NOT NULL,
    id_processo                BIGINT,
    sequencia                  INTEGER,
    pesagem_entrada            VARCHAR(1) DEFAULT 'M',
    pesagem_saida              VARCHAR(1) DEFAULT 'M',
    agrupar                    VARCHAR(10) DEFAULT 'A',
    imprimir_etiqueta          INTEGER DEFAULT 0,
    codigo_almoxarifado        BIGINT,
    gerar_resultado_custo      INTEGER DEFAULT 1
);

-- Work stations of a process side ('E' entry, 'S' exit).
CREATE TABLE IF NOT EXISTS torva_pcp.linha_producao_proc_terminal (
    id_linha_producao_proc_term BIGINT NOT NULL PRIMARY KEY,
    id_linha_producao_processo  BIGINT NOT NULL,
    tipo                        VARCHAR(1),
    id_parametro_balanca        BIGINT
);

-- Products allowed on a process work station.
CREATE TABLE IF NOT EXISTS torva_pcp.linha_proc_terminal_produto (
    id_linha_proc_terminal_produto BIGINT NOT NULL PRIMARY KEY,
    sequencial_produto             BIGINT,
    id_linha_producao_proc_term    BIGINT NOT NULL
);

-- Debit account of the inputs of each material family and group consumed on a line.
CREATE TABLE IF NOT EXISTS torva_pcp.linha_producao_contabil (
    id_linha_producao_contabil BIGINT NOT NULL PRIMARY KEY,
    id_linha_producao          BIGINT NOT NULL,
    codigo_familia             BIGINT,
    codigo_grupo               BIGINT,
    codigo_conta_debito        BIGINT
);

-- Catalogue of indicators: tipo 1 segments, tipo 2 weight ranges.
CREATE TABLE IF NOT EXISTS torva_pcp.indicador (
    id_indicador BIGINT NOT NULL PRIMARY KEY,
    descricao    VARCHAR(100),
    tipo         INTEGER,
    ativo        INTEGER DEFAULT 1
);

-- Indicators attached to a line (at most seven).
CREATE TABLE IF NOT EXISTS torva_pcp.linha_producao_indicador (
    id_linha_producao_indicador BIGINT NOT NULL PRIMARY KEY,
    id_indicador                BIGINT,
    id_linha_producao           BIGINT NOT NULL
);

-- Segments or weight ranges of a line indicator, each with its colour.
CREATE TABLE IF NOT EXISTS torva_pcp.linha_producao_indicador_item (
    id_linha_producao_indicador_it BIGINT NOT NULL PRIMARY KEY,
    id_linha_producao_indicador    BIGINT NOT NULL,
    descricao_segmento             VARCHAR(100),
    limite_inicial                 NUMERIC(15,3),
    limite_final                   NUMERIC(15,3),
    cor                            BIGINT
);

-- Offline periods of a line's integration service.
CREATE TABLE IF NOT EXISTS torva_pcp.maroventapi_contingencia (
    id_maroventapi_contingencia BIGINT NOT NULL PRIMARY KEY,
    id_linha_producao           BIGINT NOT NULL,
    data_inicio                 TIMESTAMP,
    motivo                      VARCHAR(4000),
    usuario_contingencia        VARCHAR(60),
    data_fim                    TIMESTAMP,
    usuario_online              VARCHAR(60)
);
