-- The station reads a lot's boxes, the newest box of a lot and, for the label, the box by
-- its number for every box it records; a shift's rows must not make each box slower than
-- the one before.
CREATE INDEX IF NOT EXISTS ix_pre_etiqueta_lote ON torva_pcp.pre_etiqueta (id_lote_separacao, data_criacao, sequencia_etiqueta);
CREATE INDEX IF NOT EXISTS ix_pre_etiqueta_tabela_pcp ON torva_pcp.pre_etiqueta (id_tabela_pcp);
CREATE INDEX IF NOT EXISTS ix_lote_entrada_numero_caixa ON torva_pcp.lote_entrada (numero_caixa);
