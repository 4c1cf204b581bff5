-- Fiscal and accounting tables.

-- Companies of the group; sif is the inspection service registration.
CREATE TABLE IF NOT EXISTS torva_fis.empresa (
    codigo_empresa BIGINT NOT NULL PRIMARY KEY,
    razao_social   VARCHAR(150),
    nome_fantasia  VARCHAR(100),
    cgc            VARCHAR(20),
    sif            VARCHAR(20),
    ativa          INTEGER DEFAULT 1,
    logotipo       BYTEA
);

-- Branches: codigo_empresa_filial is the branch, codigo_empresa its parent company.
CREATE TABLE IF NOT EXISTS torva_fis.filial (
    codigo_empresa        BIGINT NOT NULL,
    codigo_empresa_filial BIGINT NOT NULL,
    PRIMARY KEY (codigo_empresa, codigo_empresa_filial)
);

-- Chart of accounts; conta is the number users type, codigo_conta_contabil the key.
CREATE TABLE IF NOT EXISTS torva_fis.conta_contabil (
    codigo_conta_contabil     BIGINT NOT NULL PRIMARY KEY,
    conta                     BIGINT,
    descricao                 VARCHAR(150),
    codigo_empresa            BIGINT,
    codigo_conta_contabil_pai BIGINT,
    ativa                     INTEGER DEFAULT 1,
    visivel_financeiro        INTEGER DEFAULT 1
);

-- Entry histories of accounting postings.
CREATE TABLE IF NOT EXISTS torva_fis.historico (
    id_historico     BIGINT NOT NULL PRIMARY KEY,
    codigo_historico BIGINT,
    descricao        VARCHAR(150)
);

-- Inconsistencies found by a failed accounting posting.
CREATE TABLE IF NOT EXISTS torva_fis.inconsistencia_contabilizacao (
    id_inconsistencia_contabilizacao BIGINT,
    codigo_empresa                   BIGINT,
    data                             TIMESTAMP,
    chave                            VARCHAR(100),
    especie                          VARCHAR(20),
    documento                        VARCHAR(60),
    descricao_erro                   VARCHAR(4000),
    usuario                          VARCHAR(60)
);
