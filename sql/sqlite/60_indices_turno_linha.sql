-- A line's shift figures (the station's panel, the shift report, the plant board) read one
-- line's rows of one day; with many lines the day alone would bring every line's rows. The
-- totals read each row with its lot entry's weights: with the columns they read in the
-- indexes, a row costs one look-up instead of three (the log row, then the lot entry's key
-- and its row). The plain (line, day) index of earlier versions is then redundant.
CREATE INDEX IF NOT EXISTS torva_pcp.ix_producao_automatica_linha_data_turno ON producao_automatica (id_linha_producao, data_criacao, id_lote_entrada, mensagem_erro);
DROP INDEX IF EXISTS torva_pcp.ix_producao_automatica_linha_data;
CREATE INDEX IF NOT EXISTS torva_pcp.ix_lote_entrada_pesos ON lote_entrada (id_lote_entrada, peso, peso_padrao_real, id_item_tabela_pcp);
