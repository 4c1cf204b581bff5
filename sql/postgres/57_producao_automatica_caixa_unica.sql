-- One recorded box per pre-label: two stations reading the same pre-label at once cannot
-- both record it; the second insert is refused and that station logs the box as used.
CREATE UNIQUE INDEX IF NOT EXISTS ux_producao_automatica_caixa
    ON torva_pcp.producao_automatica (id_pre_etiqueta)
 WHERE id_lote_entrada IS NOT NULL AND mensagem_erro = 'Gerado Lote Entrada';

-- The station looks these up for every box; a day's rows must not make each box slower.
CREATE INDEX IF NOT EXISTS ix_producao_automatica_data ON torva_pcp.producao_automatica (data_criacao);
