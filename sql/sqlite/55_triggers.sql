-- A lot entry deleted while the connection is cancelling a print is recorded as a cancelled
-- print, with the reason the connection set.
DROP TRIGGER IF EXISTS torva_pcp.tg_lote_entrada_impressao_cancelada;
CREATE TRIGGER torva_pcp.tg_lote_entrada_impressao_cancelada
AFTER DELETE ON lote_entrada
WHEN torva_pcp_pkg_lote_entrada_get_v_cancelando_impressao() = 1
BEGIN
    INSERT INTO impressao_cancelada
        (id_impressao_cancelada, id_lote_entrada, numero_caixa, sequencial_produto,
         id_linha_producao, id_tabela_pcp, peso, data_producao, motivo, usuario,
         data_cancelamento, nome_terminal)
    VALUES
        (nextval('torva_pcp.sq_impressao_cancelada'), OLD.id_lote_entrada, OLD.numero_caixa,
         OLD.sequencial_produto, OLD.id_linha_producao, OLD.id_tabela_pcp, OLD.peso,
         OLD.data_producao, torva_pcp_pkg_lote_entrada_get_v_motivo_nao_impressao(),
         torva_database_user(), sysdate(), OLD.nome_terminal);
END;
