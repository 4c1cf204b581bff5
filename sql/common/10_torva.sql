-- Global tables of the torva schema.

-- Connection parameters the host hands over to the library; the library reads and
-- deletes the rows whose name starts with "*BDE*".
CREATE TABLE IF NOT EXISTS torva.torva_session (
    name    VARCHAR(100) NOT NULL,
    c_value VARCHAR(4000),
    n_value NUMERIC(18,4)
);

-- System-wide settings: a single row, one column per setting.
CREATE TABLE IF NOT EXISTS torva.config_torva (
    id_config_torva    INTEGER NOT NULL PRIMARY KEY,
    utiliza_rendimento INTEGER DEFAULT 0,
    utiliza_ctb_custo  INTEGER DEFAULT 0
);

-- Scratch lists turned into IN clauses: rows grouped by key, one typed value each.
CREATE TABLE IF NOT EXISTS torva.clausula_in (
    chave    INTEGER NOT NULL,
    numero   NUMERIC(22,6),
    caracter VARCHAR(4000),
    data     TIMESTAMP
);

-- Application users (database user names) known to the ERP.
CREATE TABLE IF NOT EXISTS torva.usuario (
    usuario VARCHAR(60) NOT NULL PRIMARY KEY,
    nome    VARCHAR(100),
    ativo   INTEGER DEFAULT 1
);

-- Companies each database user may work with.
CREATE TABLE IF NOT EXISTS torva.usuario_empresa (
    usuario        VARCHAR(60) NOT NULL,
    codigo_empresa BIGINT NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);
