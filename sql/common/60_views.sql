-- Read-only views over the tables above. Each view reads only its own schema.

-- Active warehouses, as the searches and look-ups offer them.
DROP VIEW IF EXISTS torva_mat.v_almoxarifado;
CREATE VIEW torva_mat.v_almoxarifado AS
SELECT a.codigo_almoxarifado,
       a.nome,
       a.codigo_empresa
  FROM torva_mat.almoxarifado a
 WHERE COALESCE(a.ativo, 1) = 1;

-- Indicators with the text of their kind.
DROP VIEW IF EXISTS torva_pcp.v_indicador;
CREATE VIEW torva_pcp.v_indicador AS
SELECT i.id_indicador,
       i.descricao AS descricao_indicador,
       i.tipo,
       CASE i.tipo
           WHEN 1 THEN 'Segmentos'
           WHEN 2 THEN 'Faixas de Peso'
           ELSE 'Outros'
       END AS descricao_tipo
  FROM torva_pcp.indicador i
 WHERE COALESCE(i.ativo, 1) = 1;
