-- Sales tables: products, product families, packaging, sales orders and label layouts.

-- Product families; origem is the process origin of the family's products.
CREATE TABLE IF NOT EXISTS torva_ven.linha (
    codigo_linha BIGINT NOT NULL PRIMARY KEY,
    descricao    VARCHAR(100),
    origem       VARCHAR(1)
);

-- Packaging: box weight and tare, optional plastic inner packaging.
CREATE TABLE IF NOT EXISTS torva_ven.embalagem (
    id_embalagem               BIGINT NOT NULL PRIMARY KEY,
    descricao                  VARCHAR(100),
    peso_embalagem             NUMERIC(12,3) DEFAULT 0,
    tara_embalagem             NUMERIC(12,3) DEFAULT 0,
    utiliza_embalagem_plastica INTEGER DEFAULT 0,
    peso_embalagem_plastica    NUMERIC(12,3) DEFAULT 0
);

-- Products: code, weights and standard-weight rules, tares, validity, label layout.
CREATE TABLE IF NOT EXISTS torva_ven.produto (
    sequencial_produto          BIGINT NOT NULL PRIMARY KEY,
    codigo_produto              VARCHAR(20) NOT NULL,
    descricao                   VARCHAR(150),
    codigo_unidade_medida       VARCHAR(6),
    codigo_linha                BIGINT,
    codigo_material             BIGINT,
    codigo_familia              BIGINT,
    codigo_grupo                BIGINT,
    id_embalagem                BIGINT,
    id_layout_exp               BIGINT,
    ativo                       INTEGER DEFAULT 1,
    permite_peso_padrao         INTEGER DEFAULT 0,
    tipo_peso_padrao            VARCHAR(1),
    peso_liquido                NUMERIC(12,3),
    peso_bruto                  NUMERIC(12,3),
    variacao_peso_padrao_minimo NUMERIC(12,3) DEFAULT 0,
    variacao_peso_padrao_maximo NUMERIC(12,3) DEFAULT 0,
    tipo_classificacao          VARCHAR(3),
    utiliza_gancheira           INTEGER DEFAULT 0,
    tara_gancheira              NUMERIC(12,3) DEFAULT 0,
    tara_carretilha             NUMERIC(12,3) DEFAULT 0,
    tara_producao               NUMERIC(12,3) DEFAULT 0,
    dias_validade               INTEGER,
    calcula_validade_sobre      VARCHAR(1) DEFAULT 'E',
    exige_etiqueta_interna      INTEGER DEFAULT 0,
    codigo_barras               VARCHAR(20)
);

-- Sales orders; the slaughter destination drives lot separation and piece control.
CREATE TABLE IF NOT EXISTS torva_ven.ordem_venda (
    id_ordem_venda   BIGINT NOT NULL PRIMARY KEY,
    codigo_empresa   BIGINT,
    codigo_cliente   BIGINT,
    id_destino_abate BIGINT,
    data_emissao     TIMESTAMP,
    situacao         VARCHAR(1) DEFAULT 'A'
);

-- Receptions of raw material from outside.
CREATE TABLE IF NOT EXISTS torva_ven.recepcao_produto (
    id_recepcao_produto BIGINT NOT NULL PRIMARY KEY,
    codigo_empresa      BIGINT,
    data_recepcao       TIMESTAMP,
    certificado         VARCHAR(40),
    sif                 VARCHAR(20)
);

-- Label and export layouts. A new layout (novo_layout 1) holds its data statement in sql
-- and the printer-language template for 203, 300 and 600 dpi; an old-style layout lists
-- its records and fields in the two tables below.
CREATE TABLE IF NOT EXISTS torva_ven.layout_exp (
    id_layout_exp          BIGINT NOT NULL PRIMARY KEY,
    descricao              VARCHAR(150),
    prefixo                VARCHAR(30),
    extensao               VARCHAR(10),
    tipo                   VARCHAR(1),
    id_idioma              BIGINT,
    sql                    TEXT,
    ativo                  INTEGER DEFAULT 1,
    novo_layout            INTEGER DEFAULT 0,
    layout_etiqueta        TEXT,
    layout_etiqueta_300dpi TEXT,
    layout_etiqueta_600dpi TEXT,
    data_utilizacao        TIMESTAMP
);

-- Records of an old-style layout in output order; fixo 1 = fixed-width record.
CREATE TABLE IF NOT EXISTS torva_ven.layout_exp_registro (
    id_layout_exp_registro BIGINT NOT NULL PRIMARY KEY,
    id_layout_exp          BIGINT NOT NULL,
    ordem                  INTEGER,
    fixo                   INTEGER DEFAULT 0,
    descricao              VARCHAR(100)
);

-- Fields of an old-style layout record: tipo 'V' data column, 'U' hex UTF-16 column,
-- anything else fixed text; formato is a number or date picture.
CREATE TABLE IF NOT EXISTS torva_ven.layout_exp_campo (
    id_layout_exp_campo    BIGINT NOT NULL PRIMARY KEY,
    id_layout_exp_registro BIGINT NOT NULL,
    ordem                  INTEGER,
    tipo                   VARCHAR(1),
    formato                VARCHAR(60),
    tamanho                INTEGER,
    conteudo               VARCHAR(4000),
    nome                   VARCHAR(60),
    elimina_espaco_vazio   INTEGER DEFAULT 0
);
