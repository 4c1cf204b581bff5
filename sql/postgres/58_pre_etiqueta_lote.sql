-- The station reads a lot's boxes and the newest box of a lot for every box it records; a
-- shift's pre-labels must not make each box slower than the one before.
CREATE INDEX IF NOT EXISTS ix_pre_etiqueta_lote ON torva_pcp.pre_etiqueta (id_lote_separacao);
CREATE INDEX IF NOT EXISTS ix_pre_etiqueta_tabela_pcp ON torva_pcp.pre_etiqueta (id_tabela_pcp);
