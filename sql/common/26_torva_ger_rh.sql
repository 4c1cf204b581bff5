-- Management and human-resources tables.

-- Cost objects.
CREATE TABLE IF NOT EXISTS torva_ger.objeto_custo (
    codigo_objeto_custo BIGINT NOT NULL PRIMARY KEY,
    descricao           VARCHAR(100),
    codigo_empresa      BIGINT,
    ativo               INTEGER DEFAULT 1
);

-- Employees; username is the employee's database user, when he has one.
CREATE TABLE IF NOT EXISTS torva_rh.funcionario (
    codigo_funcionario BIGINT NOT NULL PRIMARY KEY,
    nome               VARCHAR(100),
    username           VARCHAR(60),
    ativo              INTEGER DEFAULT 1
);

-- Companies an employee works for.
CREATE TABLE IF NOT EXISTS torva_rh.funcionario_empresa (
    codigo_funcionario BIGINT NOT NULL,
    codigo_empresa     BIGINT NOT NULL,
    PRIMARY KEY (codigo_funcionario, codigo_empresa)
);
