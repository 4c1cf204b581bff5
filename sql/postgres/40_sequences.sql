-- Sequences the system takes keys and numbers from.
CREATE SEQUENCE IF NOT EXISTS torva_pcp.sq_linha_producao;
CREATE SEQUENCE IF NOT EXISTS torva_pcp.sq_linha_producao_contabil;
CREATE SEQUENCE IF NOT EXISTS torva_pcp.sq_linha_producao_processo;
CREATE SEQUENCE IF NOT EXISTS torva_pcp.sq_linha_producao_proc_term;
CREATE SEQUENCE IF NOT EXISTS torva_pcp.sq_linha_proc_terminal_produto;
CREATE SEQUENCE IF NOT EXISTS torva_pcp.sq_linha_producao_indicador;
CREATE SEQUENCE IF NOT EXISTS torva_pcp.sq_linha_producao_indicador_it;
CREATE SEQUENCE IF NOT EXISTS torva_pcp.sq_usuario_linha_producao;
CREATE SEQUENCE IF NOT EXISTS torva_pcp.sq_lote_entrada;
CREATE SEQUENCE IF NOT EXISTS torva_pcp.sq_producao_automatica;
CREATE SEQUENCE IF NOT EXISTS torva_pcp.sq_numero_caixa;
CREATE SEQUENCE IF NOT EXISTS torva_pcp.sq_lote_separacao;
CREATE SEQUENCE IF NOT EXISTS torva_pcp.sq_maroventapi_contingencia;
CREATE SEQUENCE IF NOT EXISTS torva_pcp.sq_impressao_cancelada;
CREATE SEQUENCE IF NOT EXISTS torva_pcp.sq_historico_horas_tabela_pcp;
CREATE SEQUENCE IF NOT EXISTS torva_mat.sq_integracao_log;
CREATE SEQUENCE IF NOT EXISTS torva_fis.sq_inconsistencia_pendente;
