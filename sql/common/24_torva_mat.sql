-- Materials, warehouses, stock movement types and the integration registry.

-- Warehouses of a company.
CREATE TABLE IF NOT EXISTS torva_mat.almoxarifado (
    codigo_almoxarifado BIGINT NOT NULL PRIMARY KEY,
    nome                VARCHAR(100),
    codigo_empresa      BIGINT,
    ativo               INTEGER DEFAULT 1
);

-- Addresses (positions) inside a warehouse.
CREATE TABLE IF NOT EXISTS torva_mat.endereco_almoxarifado (
    id_endereco_almoxarifado BIGINT NOT NULL PRIMARY KEY,
    codigo_almoxarifado      BIGINT NOT NULL,
    descricao                VARCHAR(100),
    ativo                    INTEGER DEFAULT 1
);

-- Material families.
CREATE TABLE IF NOT EXISTS torva_mat.familia (
    codigo_familia BIGINT NOT NULL PRIMARY KEY,
    nome           VARCHAR(100)
);

-- Groups inside a material family.
CREATE TABLE IF NOT EXISTS torva_mat.grupo (
    codigo_grupo   BIGINT NOT NULL,
    codigo_familia BIGINT NOT NULL,
    nome           VARCHAR(100),
    ativo          INTEGER DEFAULT 1,
    PRIMARY KEY (codigo_familia, codigo_grupo)
);

-- Materials (stock items); a product's material may carry its label layout.
CREATE TABLE IF NOT EXISTS torva_mat.material (
    codigo_material       BIGINT NOT NULL PRIMARY KEY,
    descricao             VARCHAR(150),
    codigo_familia        BIGINT,
    codigo_grupo          BIGINT,
    codigo_unidade_medida VARCHAR(6),
    id_layout_exp         BIGINT,
    ativo                 INTEGER DEFAULT 1
);

-- Stock movement types: classificacao ('R' requisition...), operacao 'E' entry / 'S' exit,
-- codigo_especie the movement species written on lot entries.
CREATE TABLE IF NOT EXISTS torva_mat.tipo_movimentacao (
    codigo_tipo_movimentacao BIGINT NOT NULL PRIMARY KEY,
    descricao                VARCHAR(100),
    codigo_especie           VARCHAR(10),
    especie_relacionada      VARCHAR(10),
    classificacao            VARCHAR(1),
    operacao                 VARCHAR(1)
);

-- External integration services: url is scheme://host:port; the credentials are used
-- for the service's basic authentication.
CREATE TABLE IF NOT EXISTS torva_mat.integracao_api (
    id_integracao_api BIGINT NOT NULL PRIMARY KEY,
    nome              VARCHAR(60) NOT NULL,
    url               VARCHAR(400),
    usuario           VARCHAR(100),
    senha             VARCHAR(200)
);

-- Resources of an integration service; stored_procedure holds the resource's path.
CREATE TABLE IF NOT EXISTS torva_mat.integracao_recurso (
    id_integracao_recurso BIGINT NOT NULL PRIMARY KEY,
    id_integracao_api     BIGINT NOT NULL,
    nome_recurso          VARCHAR(60) NOT NULL,
    stored_procedure      VARCHAR(400)
);

-- Log of every integration attempt (timestamp_log as text dd/mm/yyyy hh24:mi:ss).
CREATE TABLE IF NOT EXISTS torva_mat.integracao_log (
    id_integracao_log           BIGINT NOT NULL PRIMARY KEY,
    id_integracao_recurso       BIGINT,
    timestamp_log               VARCHAR(19),
    identificador               VARCHAR(200),
    chave                       VARCHAR(100),
    chave_caracter              VARCHAR(100),
    situacao                    VARCHAR(60),
    json_envio                  TEXT,
    json_retorno                TEXT,
    mensagem_retorno            TEXT,
    resolve_integracao          INTEGER DEFAULT 0,
    id_resolve_integracao       BIGINT,
    id_maroventapi_contingencia BIGINT,
    usuario                     VARCHAR(60)
);
