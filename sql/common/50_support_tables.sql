-- Tables that only the server objects use.

-- What a database user may not do on a screen; tela '*' holds the user's rights on every
-- screen without a row of its own. No row forbids nothing.
CREATE TABLE IF NOT EXISTS torva.permissao_tela (
    usuario   VARCHAR(60) NOT NULL,
    tela      VARCHAR(100) NOT NULL,
    no_insert INTEGER DEFAULT 0,
    no_update INTEGER DEFAULT 0,
    no_delete INTEGER DEFAULT 0,
    PRIMARY KEY (usuario, tela)
);

-- Raw database messages turned into user messages: the first pattern (LIKE, without regard
-- to case) that matches the raw text, by prioridade, gives the message.
CREATE TABLE IF NOT EXISTS torva.erro_mensagem (
    id_erro_mensagem INTEGER NOT NULL PRIMARY KEY,
    padrao           VARCHAR(400) NOT NULL,
    mensagem         VARCHAR(2000) NOT NULL,
    prioridade       INTEGER DEFAULT 100
);

-- Inconsistencies an accounting posting found, per database user, until the error window
-- records them (grava_inconsistencia) or they are dropped (zera_inconsistencia).
CREATE TABLE IF NOT EXISTS torva_fis.inconsistencia_pendente (
    id_inconsistencia_pendente BIGINT NOT NULL PRIMARY KEY,
    codigo_empresa             BIGINT,
    data                       TIMESTAMP,
    chave                      VARCHAR(100),
    especie                    VARCHAR(20),
    documento                  VARCHAR(60),
    descricao_erro             VARCHAR(4000),
    usuario                    VARCHAR(60)
);

-- Labels whose printing was cancelled: the lot entry deleted for it and the reason.
CREATE TABLE IF NOT EXISTS torva_pcp.impressao_cancelada (
    id_impressao_cancelada BIGINT NOT NULL PRIMARY KEY,
    id_lote_entrada        BIGINT,
    numero_caixa           VARCHAR(30),
    sequencial_produto     BIGINT,
    id_linha_producao      BIGINT,
    id_tabela_pcp          BIGINT,
    peso                   NUMERIC(12,3),
    data_producao          TIMESTAMP,
    motivo                 VARCHAR(4000),
    usuario                VARCHAR(60),
    data_cancelamento      TIMESTAMP,
    nome_terminal          VARCHAR(60)
);

-- Production orders restricted to shifts; an order without rows is seen in every shift.
CREATE TABLE IF NOT EXISTS torva_pcp.tabela_pcp_turno (
    id_tabela_pcp     BIGINT NOT NULL,
    id_turno_producao INTEGER NOT NULL,
    PRIMARY KEY (id_tabela_pcp, id_turno_producao)
);

-- Working-hours history of a production order; its latest row is the order's state
-- (situacao "Iniciada", "Pausada", "Encerrada") and history situation (situacao_historico).
CREATE TABLE IF NOT EXISTS torva_pcp.historico_horas_tabela_pcp (
    id_historico_horas_tabela_pcp BIGINT NOT NULL PRIMARY KEY,
    id_tabela_pcp                 BIGINT NOT NULL,
    situacao                      VARCHAR(30),
    situacao_historico            VARCHAR(1),
    data_hora                     TIMESTAMP,
    usuario                       VARCHAR(60)
);
