-- A plant keeps years of production: every statement a station runs per box, and a window
-- per refresh, reaches these tables through an index on what it filters by (an order's line
-- and day, a day's lots, an order's boxes and weighings, a slaughter day's lots).
CREATE INDEX IF NOT EXISTS torva_pcp.ix_tabela_pcp_linha_data ON tabela_pcp (id_linha_producao, data_programacao);
CREATE INDEX IF NOT EXISTS torva_pcp.ix_tabela_pcp_linha_situacao ON tabela_pcp (id_linha_producao, situacao);
CREATE INDEX IF NOT EXISTS torva_pcp.ix_item_tabela_pcp_tabela ON item_tabela_pcp (id_tabela_pcp, sequencial_produto);
CREATE INDEX IF NOT EXISTS torva_pcp.ix_item_tabela_pcp_produto ON item_tabela_pcp (sequencial_produto, situacao);
CREATE INDEX IF NOT EXISTS torva_pcp.ix_lote_separacao_data ON lote_separacao (data_lote);
CREATE INDEX IF NOT EXISTS torva_pcp.ix_lote_separacao_produto ON lote_separacao (sequencial_produto, data_lote, id_lote_separacao);
CREATE INDEX IF NOT EXISTS torva_pcp.ix_lote_entrada_tabela_pcp ON lote_entrada (id_tabela_pcp, sequencial_produto);
CREATE INDEX IF NOT EXISTS torva_pcp.ix_historico_horas_tabela_pcp ON historico_horas_tabela_pcp (id_tabela_pcp);
CREATE INDEX IF NOT EXISTS torva_pec.ix_pesagem_desossa_tabela_pcp ON pesagem_desossa (id_tabela_pcp);
CREATE INDEX IF NOT EXISTS torva_pec.ix_carcaca_pesagem_lote ON carcaca_pesagem (id_lote_abate);
CREATE INDEX IF NOT EXISTS torva_pec.ix_lote_abate_data ON lote_abate (data);
CREATE INDEX IF NOT EXISTS torva_pcp.ix_lote_entrada_rastreio ON lote_entrada (id_rastreio_origem);
CREATE INDEX IF NOT EXISTS torva_pcp.ix_conta_corrente_lote_entrada ON conta_corrente_lote (id_lote_entrada);
CREATE INDEX IF NOT EXISTS torva_pcp.ix_item_prateleira_lote_entrada ON item_prateleira (id_lote_entrada);
CREATE INDEX IF NOT EXISTS torva.ix_clausula_in_chave ON clausula_in (chave);
-- Each recorded box adds to its item's count (or weight) the boxes recorded since it last
-- counted, and counts the item whole near its end: both read from the index alone, without a
-- visit to each box's row.
DROP INDEX IF EXISTS torva_pcp.ix_lote_entrada_item;
DROP INDEX IF EXISTS torva_pcp.ix_lote_entrada_item_producao;
CREATE INDEX IF NOT EXISTS torva_pcp.ix_lote_entrada_item_contagem ON lote_entrada (id_item_tabela_pcp, sequencial_produto, producao, id_lote_entrada, peso);
-- Log rows by pre-label, for the look-ups by a pre-label's number. Rows without one (failed
-- cycles) stay out: the day grid finds those through the day, never through every such row
-- the plant ever logged.
DROP INDEX IF EXISTS torva_pcp.ix_producao_automatica_pre;
CREATE INDEX IF NOT EXISTS torva_pcp.ix_producao_automatica_pre_etiqueta ON producao_automatica (id_pre_etiqueta) WHERE id_pre_etiqueta IS NOT NULL;
