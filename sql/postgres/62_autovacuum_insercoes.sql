-- The station counts an order item's boxes and reads the day's boxes through index-only
-- scans, which read the table as well for every row not yet marked visible to all. Only a
-- vacuum marks rows so, and by default a table is vacuumed for its inserts once they reach a
-- fifth of its size: on a plant with years of boxes, never during the day, so every count
-- would read each of the day's rows from the table. Vacuum these tables after every few
-- thousand new rows instead; such a vacuum reads only the pages written since the last one.
ALTER TABLE torva_pcp.lote_entrada SET (autovacuum_vacuum_insert_scale_factor = 0, autovacuum_vacuum_insert_threshold = 5000);
ALTER TABLE torva_pcp.producao_automatica SET (autovacuum_vacuum_insert_scale_factor = 0, autovacuum_vacuum_insert_threshold = 5000);
ALTER TABLE torva_pcp.pre_etiqueta SET (autovacuum_vacuum_insert_scale_factor = 0, autovacuum_vacuum_insert_threshold = 5000);
