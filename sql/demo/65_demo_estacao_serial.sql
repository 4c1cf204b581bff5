-- A pre-label of the deboning line, which is not an automated line: the serial station
-- refuses its box as a line it may not run.
DELETE FROM torva_pcp.pre_etiqueta WHERE id_pre_etiqueta = 9069001;
INSERT INTO torva_pcp.pre_etiqueta (id_pre_etiqueta, id_alfa, sequencial_produto, id_tabela_pcp,
                                    id_item_tabela_pcp, id_linha_producao, amostra,
                                    amostra_automatica, ultima_etiqueta_lote, data_impressao,
                                    usuario_criacao)
VALUES (9069001, 'DS00001', 1, NULL, NULL, 906, 'N', 0, 0, {{TODAY}}, 'OPERADOR');
