-- Sequences: one row each, read and advanced by nextval('schema.name'). valor is the last
-- number handed out.
CREATE TABLE IF NOT EXISTS torva.sequencia (
    nome       TEXT NOT NULL PRIMARY KEY,
    valor      BIGINT NOT NULL DEFAULT 0,
    incremento BIGINT NOT NULL DEFAULT 1
);

INSERT OR IGNORE INTO torva.sequencia (nome, valor, incremento) VALUES
    ('torva_pcp.sq_linha_producao', 0, 1),
    ('torva_pcp.sq_linha_producao_contabil', 0, 1),
    ('torva_pcp.sq_linha_producao_processo', 0, 1),
    ('torva_pcp.sq_linha_producao_proc_term', 0, 1),
    ('torva_pcp.sq_linha_proc_terminal_produto', 0, 1),
    ('torva_pcp.sq_linha_producao_indicador', 0, 1),
    ('torva_pcp.sq_linha_producao_indicador_it', 0, 1),
    ('torva_pcp.sq_usuario_linha_producao', 0, 1),
    ('torva_pcp.sq_lote_entrada', 0, 1),
    ('torva_pcp.sq_producao_automatica', 0, 1),
    ('torva_pcp.sq_numero_caixa', 0, 1),
    ('torva_pcp.sq_lote_separacao', 0, 1),
    ('torva_pcp.sq_maroventapi_contingencia', 0, 1),
    ('torva_pcp.sq_impressao_cancelada', 0, 1),
    ('torva_pcp.sq_historico_horas_tabela_pcp', 0, 1),
    ('torva_mat.sq_integracao_log', 0, 1),
    ('torva_fis.sq_inconsistencia_pendente', 0, 1);
