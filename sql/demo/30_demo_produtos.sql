-- Demo products, packaging, slaughter destinations and a sales order for export.
-- Product codes are what the box readings carry in their first nine digits
-- (000000012 is product 12).

DELETE FROM torva_ven.linha WHERE codigo_linha IN (1, 2);
INSERT INTO torva_ven.linha (codigo_linha, descricao, origem)
VALUES (1, 'Cortes Bovinos Desossados', 'P'),
       (2, 'Miúdos Bovinos', 'M');

DELETE FROM torva_ven.embalagem WHERE id_embalagem IN (1, 2);
INSERT INTO torva_ven.embalagem (id_embalagem, descricao, peso_embalagem, tara_embalagem,
                                 utiliza_embalagem_plastica, peso_embalagem_plastica)
VALUES (1, 'Caixa de Papelão 20 kg', 0.450, 0.450, 0, 0),
       (2, 'Caixa Exportação com Saco Plástico', 0.500, 0.500, 1, 0.050);

DELETE FROM torva_mat.material WHERE codigo_material BETWEEN 1 AND 5;
INSERT INTO torva_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo,
                                codigo_unidade_medida, id_layout_exp, ativo)
VALUES (1, 'Picanha Bovina Resfriada', 1, 1, 'KG', 1, 1),
       (2, 'Contrafilé Bovino Resfriado', 1, 1, 'KG', 1, 1),
       (3, 'Alcatra Bovina Congelada', 1, 2, 'KG', 2, 1),
       (4, 'Fraldinha Bovina Exportação', 1, 1, 'KG', 1, 1),
       (5, 'Coxão Mole Bovino', 1, 1, 'KG', 4, 1);

-- Product 56 is packed at a standard weight of 10 kg (0.5 kg either way);
-- product 78 goes to the export destination with lot separation and sampling;
-- product 90 prints the old-style layout.
DELETE FROM torva_ven.produto WHERE sequencial_produto BETWEEN 1 AND 5;
INSERT INTO torva_ven.produto (sequencial_produto, codigo_produto, descricao,
                               codigo_unidade_medida, codigo_linha, codigo_material,
                               codigo_familia, codigo_grupo, id_embalagem, id_layout_exp, ativo,
                               permite_peso_padrao, tipo_peso_padrao, peso_liquido, peso_bruto,
                               variacao_peso_padrao_minimo, variacao_peso_padrao_maximo,
                               tipo_classificacao, utiliza_gancheira, tara_gancheira,
                               tara_carretilha, tara_producao, dias_validade,
                               calcula_validade_sobre, exige_etiqueta_interna, codigo_barras)
VALUES (1, '12', 'Picanha Bovina Resfriada', 'KG', 1, 1, 1, 1, 1, 1, 1,
        0, NULL, 18.000, 20.000, 0, 0, 'DES', 0, 0, 0, 0.450, 45, 'E', 0, '7890000000012'),
       (2, '34', 'Contrafilé Bovino Resfriado', 'KG', 1, 2, 1, 1, 1, 1, 1,
        0, NULL, 22.000, 25.000, 0, 0, 'DES', 0, 0, 0, 0.450, 45, 'E', 0, '7890000000034'),
       (3, '56', 'Alcatra Bovina Congelada', 'KG', 1, 3, 1, 2, 1, 2, 1,
        1, 'V', 10.000, 10.500, 0.500, 0.500, 'DES', 0, 0, 0, 0.450, 365, 'E', 0,
        '7890000000056'),
       (4, '78', 'Fraldinha Bovina Exportação', 'KG', 1, 4, 1, 1, 2, 1, 1,
        0, NULL, 10.000, 12.000, 0, 0, 'DES', 0, 0, 0, 0.500, 90, 'E', 0, '7890000000078'),
       (5, '90', 'Coxão Mole Bovino', 'KG', 1, 5, 1, 1, 1, 4, 1,
        0, NULL, 15.000, 17.000, 0, 0, 'DES', 0, 0, 0, 0.450, 45, 'E', 0, '7890000000090');

-- Destination 1 is the domestic market (no lot separation, no piece control);
-- destination 2 groups boxes in 100 kg lots, samples the first box and two random
-- boxes of each lot, and starts a new lot after an hour without boxes.
DELETE FROM torva_pec.destino_abate WHERE id_destino_abate IN (1, 2);
INSERT INTO torva_pec.destino_abate (id_destino_abate, descricao, sigla, mercado_interno,
                                     tipo_destino, utiliza_controle_peca,
                                     data_producao_data_abate, exige_etiqueta_interna,
                                     utiliza_separacao_lote, qtde_maxima_kg_lote,
                                     controle_lote_por_op, tempo_parada_lote, utiliza_coleta_lote,
                                     coleta_primeira_caixa_lote, coleta_ultima_caixa_lote,
                                     coleta_aleatoria_caixa_lote, qtde_caixa_coleta_lote,
                                     formatacao_lote)
VALUES (1, 'Mercado Interno', 'MI', 1, 'D', 0, 0, 0,
        0, NULL, 0, NULL, 0, 0, 0, 0, 0, NULL),
       (2, 'União Europeia', 'UE', 0, 'E', 0, 0, 0,
        1, 100.000, 0, 0.041667, 1, 1, 0, 1, 2, 'DDMMYY-SEQ');

DELETE FROM torva_ven.ordem_venda WHERE id_ordem_venda = 1;
INSERT INTO torva_ven.ordem_venda (id_ordem_venda, codigo_empresa, codigo_cliente,
                                   id_destino_abate, data_emissao, situacao)
VALUES (1, 1, 5001, 2, {{TODAY}}, 'A');
