-- Databases made before the box's label moment was kept get the column here.
ALTER TABLE torva_pcp.lote_entrada ADD COLUMN IF NOT EXISTS data_envio_etiqueta TIMESTAMP;
