-- A line's shift figures (the station's panel, the shift report, the plant board) read one
-- line's rows of one day; with many lines the day alone would bring every line's rows.
CREATE INDEX IF NOT EXISTS torva_pcp.ix_producao_automatica_linha_data ON producao_automatica (id_linha_producao, data_criacao);
