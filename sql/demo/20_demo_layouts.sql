-- Demo label layouts.
--   1 box label (new layout, ZPL for 203/300/600 dpi)
--   2 box label of frozen products (new layout, only 203 dpi filled)
--   3 error label of the automated station (new layout)
--   4 old-style field-list box label
--   5 product pre-label, 6 quantity pre-label (new layouts)
-- Data statements alias their columns in double quotes so that the placeholders match
-- the same upper-case names on every database. They compare keys on the bare column (the
-- parameter is cast, never the column), so each label finds its row through the key's index
-- however many boxes the plant has made.

DELETE FROM torva_ven.layout_exp WHERE id_layout_exp BETWEEN 1 AND 6;
INSERT INTO torva_ven.layout_exp (id_layout_exp, descricao, prefixo, extensao, tipo, id_idioma,
                                  sql, ativo, novo_layout, layout_etiqueta,
                                  layout_etiqueta_300dpi, layout_etiqueta_600dpi)
VALUES
(1, 'Etiqueta Caixa Padrão', 'ETQ', 'zpl', 'E', 14,
'SELECT le.numero_caixa AS "NUMERO_CAIXA",
       p.codigo_produto AS "CODIGO_PRODUTO",
       p.descricao AS "DESCRICAO",
       to_char(le.peso, ''FM999G990D000'') AS "PESO_LIQUIDO",
       to_char(le.peso + COALESCE(le.tara_total, 0), ''FM999G990D000'') AS "PESO_BRUTO",
       le.quantidade AS "PECAS",
       to_char(le.data_producao, ''DD/MM/YYYY'') AS "DATA_PRODUCAO",
       to_char(le.data_validade, ''DD/MM/YYYY'') AS "DATA_VALIDADE",
       e.razao_social AS "EMPRESA",
       e.sif AS "SIF"
  FROM torva_pcp.lote_entrada le
  JOIN torva_ven.produto p ON p.sequencial_produto = le.sequencial_produto
  JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = le.id_linha_producao
  JOIN torva_fis.empresa e ON e.codigo_empresa = lp.codigo_empresa
 WHERE le.numero_caixa = :NUMERO_CAIXA
   AND p.codigo_produto = :CODIGO_PRODUTO',
1, 1,
'^XA^CI28
^FO30,20^A0N,28,28^FD<<EMPRESA>> - SIF <<SIF>>^FS
^FO30,60^A0N,40,40^FD<<DESCRICAO>>^FS
^FO30,110^A0N,28,28^FDProduto: <<CODIGO_PRODUTO>>  Peças: <<PECAS>>^FS
^FO30,150^A0N,28,28^FDPeso Líquido: <<PESO_LIQUIDO>> kg  Peso Bruto: <<PESO_BRUTO>> kg^FS
^FO30,190^A0N,28,28^FDProdução: <<DATA_PRODUCAO>>  Validade: <<DATA_VALIDADE>>^FS
^FO30,240^BY3^BCN,100,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^XZ',
'^XA^CI28
^FO45,30^A0N,42,42^FD<<EMPRESA>> - SIF <<SIF>>^FS
^FO45,90^A0N,60,60^FD<<DESCRICAO>>^FS
^FO45,165^A0N,42,42^FDProduto: <<CODIGO_PRODUTO>>  Peças: <<PECAS>>^FS
^FO45,225^A0N,42,42^FDPeso Líquido: <<PESO_LIQUIDO>> kg  Peso Bruto: <<PESO_BRUTO>> kg^FS
^FO45,285^A0N,42,42^FDProdução: <<DATA_PRODUCAO>>  Validade: <<DATA_VALIDADE>>^FS
^FO45,360^BY4^BCN,150,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^XZ',
'^XA^CI28
^FO90,60^A0N,84,84^FD<<EMPRESA>> - SIF <<SIF>>^FS
^FO90,180^A0N,120,120^FD<<DESCRICAO>>^FS
^FO90,330^A0N,84,84^FDProduto: <<CODIGO_PRODUTO>>  Peças: <<PECAS>>^FS
^FO90,450^A0N,84,84^FDPeso Líquido: <<PESO_LIQUIDO>> kg  Peso Bruto: <<PESO_BRUTO>> kg^FS
^FO90,570^A0N,84,84^FDProdução: <<DATA_PRODUCAO>>  Validade: <<DATA_VALIDADE>>^FS
^FO90,720^BY8^BCN,300,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^XZ'),
(2, 'Etiqueta Caixa Congelados', 'ETQ', 'zpl', 'E', 14,
'SELECT le.numero_caixa AS "NUMERO_CAIXA",
       p.descricao AS "DESCRICAO",
       to_char(le.peso, ''FM999G990D000'') AS "PESO_LIQUIDO",
       to_char(le.data_validade, ''DD/MM/YYYY'') AS "DATA_VALIDADE"
  FROM torva_pcp.lote_entrada le
  JOIN torva_ven.produto p ON p.sequencial_produto = le.sequencial_produto
 WHERE le.numero_caixa = :NUMERO_CAIXA',
1, 1,
'^XA^CI28
^FO30,30^A0N,40,40^FD<<DESCRICAO>> - CONGELADO^FS
^FO30,90^A0N,28,28^FDPeso Líquido: <<PESO_LIQUIDO>> kg  Validade: <<DATA_VALIDADE>>^FS
^FO30,140^BY3^BCN,100,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^XZ',
NULL, NULL),
(3, 'Etiqueta de Erro da Esteira', 'ERR', 'zpl', 'E', 14,
'SELECT pa.id_producao_automatica AS "ID_PRODUCAO_AUTOMATICA",
       pa.mensagem_erro AS "MENSAGEM_ERRO",
       pa.string_plc AS "STRING_PLC",
       to_char(pa.data_criacao, ''DD/MM/YYYY'') AS "DATA_CRIACAO"
  FROM torva_pcp.producao_automatica pa
 WHERE pa.id_producao_automatica = CAST(:NUMERO_CAIXA AS BIGINT)',
1, 1,
'^XA^CI28
^FO30,20^A0N,40,40^FDCAIXA RECUSADA^FS
^FO30,70^A0N,24,24^FB750,3,0,L^FD<<MENSAGEM_ERRO>>^FS
^FO30,160^A0N,24,24^FDLeitura: <<STRING_PLC>>^FS
^FO30,200^A0N,24,24^FDData: <<DATA_CRIACAO>>^FS
^FO30,240^BY3^BCN,80,Y,N,N^FD<<ID_PRODUCAO_AUTOMATICA>>^FS
^XZ',
'^XA^CI28
^FO45,30^A0N,60,60^FDCAIXA RECUSADA^FS
^FO45,105^A0N,36,36^FB1125,3,0,L^FD<<MENSAGEM_ERRO>>^FS
^FO45,240^A0N,36,36^FDLeitura: <<STRING_PLC>>^FS
^FO45,300^A0N,36,36^FDData: <<DATA_CRIACAO>>^FS
^FO45,360^BY4^BCN,120,Y,N,N^FD<<ID_PRODUCAO_AUTOMATICA>>^FS
^XZ',
'^XA^CI28
^FO90,60^A0N,120,120^FDCAIXA RECUSADA^FS
^FO90,210^A0N,72,72^FB2250,3,0,L^FD<<MENSAGEM_ERRO>>^FS
^FO90,480^A0N,72,72^FDLeitura: <<STRING_PLC>>^FS
^FO90,600^A0N,72,72^FDData: <<DATA_CRIACAO>>^FS
^FO90,720^BY8^BCN,240,Y,N,N^FD<<ID_PRODUCAO_AUTOMATICA>>^FS
^XZ'),
(4, 'Etiqueta Caixa Modelo Antigo', 'ETQ', 'txt', 'E', 14,
'SELECT le.numero_caixa AS "NUMERO_CAIXA",
       p.descricao AS "DESCRICAO",
       le.peso AS "PESO_LIQUIDO",
       le.data_producao AS "DATA_PRODUCAO"
  FROM torva_pcp.lote_entrada le
  JOIN torva_ven.produto p ON p.sequencial_produto = le.sequencial_produto
 WHERE le.numero_caixa = :NUMERO_CAIXA',
1, 0, NULL, NULL, NULL),
(5, 'Pré-Etiqueta Produto', 'PRE', 'zpl', 'P', 14,
'SELECT pe.id_pre_etiqueta AS "ID_PRE_ETIQUETA",
       pe.id_alfa AS "ID_ALFA",
       lp.pre_etiqueta_linhaproducao AS "LINHA"
  FROM torva_pcp.pre_etiqueta pe
  JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = pe.id_linha_producao
 WHERE pe.id_pre_etiqueta = CAST(:NUMERO_CAIXA AS BIGINT)',
1, 1,
'^XA^FO30,30^A0N,28,28^FDLinha <<LINHA>> - <<ID_ALFA>>^FS
^FO30,70^BY2^BCN,80,Y,N,N^FD<<ID_PRE_ETIQUETA>>^FS^XZ',
'^XA^FO45,45^A0N,42,42^FDLinha <<LINHA>> - <<ID_ALFA>>^FS
^FO45,105^BY3^BCN,120,Y,N,N^FD<<ID_PRE_ETIQUETA>>^FS^XZ',
'^XA^FO90,90^A0N,84,84^FDLinha <<LINHA>> - <<ID_ALFA>>^FS
^FO90,210^BY6^BCN,240,Y,N,N^FD<<ID_PRE_ETIQUETA>>^FS^XZ'),
(6, 'Pré-Etiqueta Quantidade de Peças', 'PRE', 'zpl', 'P', 14,
'SELECT pe.id_pre_etiqueta AS "ID_PRE_ETIQUETA",
       COALESCE(pe.pecas, 0) AS "PECAS"
  FROM torva_pcp.pre_etiqueta pe
 WHERE pe.id_pre_etiqueta = CAST(:NUMERO_CAIXA AS BIGINT)',
1, 1,
'^XA^FO30,30^A0N,28,28^FDPeças: <<PECAS>>^FS
^FO30,70^BY2^BCN,80,Y,N,N^FD<<ID_PRE_ETIQUETA>>^FS^XZ',
'^XA^FO45,45^A0N,42,42^FDPeças: <<PECAS>>^FS
^FO45,105^BY3^BCN,120,Y,N,N^FD<<ID_PRE_ETIQUETA>>^FS^XZ',
'^XA^FO90,90^A0N,84,84^FDPeças: <<PECAS>>^FS
^FO90,210^BY6^BCN,240,Y,N,N^FD<<ID_PRE_ETIQUETA>>^FS^XZ');

-- Records and fields of the old-style layout 4: a fixed-width box line, the description
-- (trimmed), the weight line and the production date.
DELETE FROM torva_ven.layout_exp_campo WHERE id_layout_exp_registro BETWEEN 41 AND 44;
DELETE FROM torva_ven.layout_exp_registro WHERE id_layout_exp = 4;
INSERT INTO torva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo,
                                           descricao)
VALUES (41, 4, 1, 1, 'Caixa'),
       (42, 4, 2, 0, 'Produto'),
       (43, 4, 3, 0, 'Peso'),
       (44, 4, 4, 0, 'Data');
INSERT INTO torva_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo,
                                        formato, tamanho, conteudo, nome, elimina_espaco_vazio)
VALUES (411, 41, 1, 'T', NULL, 8, 'CAIXA:', 'Rótulo caixa', 0),
       (412, 41, 2, 'V', NULL, 14, 'NUMERO_CAIXA', 'Número da caixa', 0),
       (421, 42, 1, 'V', NULL, 40, 'DESCRICAO', 'Descrição', 1),
       (431, 43, 1, 'T', NULL, 0, 'PESO LIQ: ', 'Rótulo peso', 0),
       (432, 43, 2, 'V', '99990D000', 10, 'PESO_LIQUIDO', 'Peso líquido', 1),
       (433, 43, 3, 'T', NULL, 0, ' KG', 'Unidade', 0),
       (441, 44, 1, 'V', 'DD/MM/YYYY', 10, 'DATA_PRODUCAO', 'Data de produção', 0);
