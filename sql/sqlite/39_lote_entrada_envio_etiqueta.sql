-- Databases made before the box's label moment was kept get the column here (the script
-- runner takes a column that is already there as done: SQLite has no IF NOT EXISTS for it).
ALTER TABLE torva_pcp.lote_entrada ADD COLUMN data_envio_etiqueta TIMESTAMP;
