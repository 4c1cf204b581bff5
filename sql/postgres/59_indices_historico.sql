-- A plant keeps years of production: every statement a station runs per box, and a window
-- per refresh, reaches these tables through an index on what it filters by (an order's line
-- and day, a day's lots, an order's boxes and weighings, a slaughter day's lots).
CREATE INDEX IF NOT EXISTS ix_tabela_pcp_linha_data ON torva_pcp.tabela_pcp (id_linha_producao, data_programacao);
CREATE INDEX IF NOT EXISTS ix_tabela_pcp_linha_situacao ON torva_pcp.tabela_pcp (id_linha_producao, situacao);
CREATE INDEX IF NOT EXISTS ix_item_tabela_pcp_tabela ON torva_pcp.item_tabela_pcp (id_tabela_pcp, sequencial_produto);
CREATE INDEX IF NOT EXISTS ix_item_tabela_pcp_produto ON torva_pcp.item_tabela_pcp (sequencial_produto, situacao);
CREATE INDEX IF NOT EXISTS ix_lote_separacao_data ON torva_pcp.lote_separacao (data_lote);
CREATE INDEX IF NOT EXISTS ix_lote_separacao_produto ON torva_pcp.lote_separacao (sequencial_produto, data_lote, id_lote_separacao);
CREATE INDEX IF NOT EXISTS ix_lote_entrada_tabela_pcp ON torva_pcp.lote_entrada (id_tabela_pcp, sequencial_produto);
CREATE INDEX IF NOT EXISTS ix_historico_horas_tabela_pcp ON torva_pcp.historico_horas_tabela_pcp (id_tabela_pcp);
CREATE INDEX IF NOT EXISTS ix_pesagem_desossa_tabela_pcp ON torva_pec.pesagem_desossa (id_tabela_pcp);
CREATE INDEX IF NOT EXISTS ix_carcaca_pesagem_lote ON torva_pec.carcaca_pesagem (id_lote_abate);
CREATE INDEX IF NOT EXISTS ix_lote_abate_data ON torva_pec.lote_abate (data);
CREATE INDEX IF NOT EXISTS ix_lote_entrada_rastreio ON torva_pcp.lote_entrada (id_rastreio_origem);
CREATE INDEX IF NOT EXISTS ix_conta_corrente_lote_entrada ON torva_pcp.conta_corrente_lote (id_lote_entrada);
CREATE INDEX IF NOT EXISTS ix_item_prateleira_lote_entrada ON torva_pcp.item_prateleira (id_lote_entrada);
CREATE INDEX IF NOT EXISTS ix_clausula_in_chave ON torva.clausula_in (chave);
-- Each recorded box adds to its item's count (or weight) the boxes recorded since it last
-- counted, and counts the item whole near its end: both read from the index alone, without a
-- visit to each box's row.
DROP INDEX IF EXISTS torva_pcp.ix_lote_entrada_item;
DROP INDEX IF EXISTS torva_pcp.ix_lote_entrada_item_producao;
CREATE INDEX IF NOT EXISTS ix_lote_entrada_item_contagem ON torva_pcp.lote_entrada (id_item_tabela_pcp, sequencial_produto, producao, id_lote_entrada) INCLUDE (peso);
-- Log rows by pre-label, for the look-ups by a pre-label's number. Rows without one (failed
-- cycles) stay out: the day grid finds those through the day, never through every such row
-- the plant ever logged.
DROP INDEX IF EXISTS torva_pcp.ix_producao_automatica_pre;
CREATE INDEX IF NOT EXISTS ix_producao_automatica_pre_etiqueta ON torva_pcp.producao_automatica (id_pre_etiqueta) WHERE id_pre_etiqueta IS NOT NULL;
