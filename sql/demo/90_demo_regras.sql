-- Order and product rules and lots per order, on line 907 (serial reader and scale, like
-- line 905, so a station started on 905 also takes its pre-labels). The pre-labels below
-- each lead a box to one rule; readings are product (9 digits), pre-label (10 digits),
-- "R10", pieces (2 digits), "%", then the weight in grams and "g":
--   9070001..9070003 product 91, default order 9070 of the company (no date): recorded
--   9070011..9070012 product 92, first item of order 9071 complete: ERROR_0016
--   9070021..9070022 product 93, piece control, no raw material entered: ERROR_0017
--   9070031..9070032 product 94, order 9073 while order 9072 still lacks 20 kg: ERROR_0022
--   9070041..9070044 product 95, lots per order of 25 kg: third box of ~10 kg ERROR_0021
--   9070051         product 96, no order at all: ERROR_0006
--   9070061..9070062 product 56, standard weight 10 kg (+-0.5): recorded at 10 kg
-- Product 78 on line 905 (destination 2) shows the sampled boxes (ERROR_0020).

DELETE FROM torva_pcp.linha_producao WHERE id_linha_producao = 907;
INSERT INTO torva_pcp.linha_producao (id_linha_producao, descricao, codigo_empresa,
                                      codigo_objeto_custo, tipo_processo, codigo_fabrica,
                                      codigo_almoxarifado_producao, codigo_almoxarifado_mp,
                                      id_endereco_almoxarifado, sif, codigo_almoxarifado_insumo,
                                      tipo_movimentacao_requisicao, id_parametro_lote,
                                      id_procedencia, utiliza_turno_producao,
                                      utiliza_esteira_automatizada, fornecedor_esteira_automat,
                                      id_layout_pre_etq_produto, id_layout_pre_etq_quantidade,
                                      id_layout_pre_etq_erro, timeout_pesagem,
                                      imprime_etiqueta_erro, pre_etiqueta_idalfanumerico,
                                      pre_etiqueta_linhaproducao, utiliza_integ_api_marovent,
                                      modo_operacao_integracao, desativar_controle_pc_produz,
                                      permite_selecionar_op)
VALUES (907, 'Linha Serial Regras', 1, 1, 'D', '7', 10, 12, 100, '1234', 11, 200, 1, 1, 0, 1,
        'Serial', 5, 6, 3, 3000, 1, 0, 'RG', 0, '0', 0, 0);

DELETE FROM torva_pcp.usuario_linha_producao WHERE id_linha_producao = 907;
INSERT INTO torva_pcp.usuario_linha_producao (id_usuario_linha_producao, id_linha_producao,
                                              usuario, turno1, turno2, turno3, turno4,
                                              tipo_usuario)
VALUES (90701, 907, 'TORVA', 0, 0, 0, 0, 'O'),
       (90702, 907, 'POSTGRES', 0, 0, 0, 0, 'O'),
       (90703, 907, 'OPERADOR', 0, 0, 0, 0, 'O');

DELETE FROM torva_ven.produto WHERE sequencial_produto BETWEEN 6 AND 11;
INSERT INTO torva_ven.produto (sequencial_produto, codigo_produto, descricao,
                               codigo_unidade_medida, codigo_linha, codigo_material,
                               codigo_familia, codigo_grupo, id_embalagem, id_layout_exp, ativo,
                               permite_peso_padrao, tipo_peso_padrao, peso_liquido, peso_bruto,
                               variacao_peso_padrao_minimo, variacao_peso_padrao_maximo,
                               tipo_classificacao, utiliza_gancheira, tara_gancheira,
                               tara_carretilha, tara_producao, dias_validade,
                               calcula_validade_sobre, exige_etiqueta_interna, codigo_barras)
VALUES (6, '91', 'Acém Bovino', 'KG', 1, 1, 1, 1, 1, 1, 1,
        0, NULL, 18.000, 20.000, 0, 0, 'DES', 0, 0, 0, 0.450, 45, 'E', 0, '7890000000091'),
       (7, '92', 'Paleta Bovina', 'KG', 1, 1, 1, 1, 1, 1, 1,
        0, NULL, 18.000, 20.000, 0, 0, 'DES', 0, 0, 0, 0.450, 45, 'E', 0, '7890000000092'),
       (8, '93', 'Músculo Bovino Rastreado', 'KG', 1, 1, 1, 3, 1, 1, 1,
        0, NULL, 18.000, 20.000, 0, 0, 'DES', 0, 0, 0, 0.450, 45, 'E', 0, '7890000000093'),
       (9, '94', 'Lagarto Bovino Cota', 'KG', 1, 1, 1, 1, 1, 1, 1,
        0, NULL, 10.000, 12.000, 0, 0, 'DES', 0, 0, 0, 0.450, 90, 'E', 0, '7890000000094'),
       (10, '95', 'Patinho Bovino Cota', 'KG', 1, 1, 1, 1, 1, 1, 1,
        0, NULL, 10.000, 12.000, 0, 0, 'DES', 0, 0, 0, 0.450, 90, 'E', 0, '7890000000095'),
       (11, '96', 'Cupim Bovino', 'KG', 1, 1, 1, 1, 1, 1, 1,
        0, NULL, 10.000, 12.000, 0, 0, 'DES', 0, 0, 0, 0.450, 45, 'E', 0, '7890000000096');

-- Destination 3: piece control against the raw material. Destination 4: lots per order with
-- first- and last-box samples. Destination 5: lots per order without samples.
DELETE FROM torva_pec.destino_abate WHERE id_destino_abate BETWEEN 3 AND 5;
INSERT INTO torva_pec.destino_abate (id_destino_abate, descricao, sigla, mercado_interno,
                                     tipo_destino, utiliza_controle_peca,
                                     data_producao_data_abate, exige_etiqueta_interna,
                                     utiliza_separacao_lote, qtde_maxima_kg_lote,
                                     controle_lote_por_op, tempo_parada_lote, utiliza_coleta_lote,
                                     coleta_primeira_caixa_lote, coleta_ultima_caixa_lote,
                                     coleta_aleatoria_caixa_lote, qtde_caixa_coleta_lote,
                                     formatacao_lote)
VALUES (3, 'Cota Rastreada', 'CR', 0, 'E', 1, 0, 0,
        0, NULL, 0, NULL, 0, 0, 0, 0, 0, NULL),
       (4, 'Cota por O.P com Amostra', 'CA', 0, 'E', 0, 0, 0,
        1, 30.000, 1, 1, 1, 1, 1, 1, 0, 'YYMMDD-SSS'),
       (5, 'Cota por O.P', 'CP', 0, 'E', 0, 0, 0,
        1, 25.000, 1, 1, 0, 0, 0, 0, 0, 'YYMMDD-SSS');

DELETE FROM torva_ven.ordem_venda WHERE id_ordem_venda BETWEEN 3 AND 5;
INSERT INTO torva_ven.ordem_venda (id_ordem_venda, codigo_empresa, codigo_cliente,
                                   id_destino_abate, data_emissao, situacao)
VALUES (3, 1, 5001, 3, {{TODAY}}, 'A'),
       (4, 1, 5001, 4, {{TODAY}}, 'A'),
       (5, 1, 5001, 5, {{TODAY}}, 'A');

-- Order 9070 is the default order of the company; the others are for today, 9073 first.
UPDATE torva_pcp.parametros SET id_tabela_pcp = 9070 WHERE codigo_empresa = 1;
DELETE FROM torva_pcp.item_tabela_pcp WHERE id_tabela_pcp BETWEEN 9070 AND 9074;
DELETE FROM torva_pcp.tabela_pcp WHERE id_tabela_pcp BETWEEN 9070 AND 9074;
INSERT INTO torva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, descricao,
                                  data_programacao, situacao, prioridade, origem, operacao,
                                  producao_conjunta, tara, data_criacao, usuario_criacao)
VALUES (9070, 1, 907, 'O.P padrão - linha 907', NULL, 'A', 9, 'P', 'P', 0, 0, {{NOW}},
        'GERENTE'),
       (9071, 1, 907, 'Produção do dia - linha 907', {{TODAY}}, 'A', 1, 'P', 'P', 0, 0,
        {{NOW}}, 'GERENTE'),
       (9072, 1, 907, 'Cota começada - linha 907', {{TODAY}}, 'A', 3, 'P', 'P', 0, 0,
        {{NOW}}, 'GERENTE'),
       (9073, 1, 907, 'Cota nova - linha 907', {{TODAY}}, 'A', 2, 'P', 'P', 0, 0, {{NOW}},
        'GERENTE'),
       (9074, 1, 907, 'Cota de 25 kg - linha 907', {{TODAY}}, 'A', 4, 'P', 'P', 0, 0,
        {{NOW}}, 'GERENTE');

INSERT INTO torva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto,
                                       situacao, quantidade, percentual_tolerancia,
                                       quantidade_produzida, tipo_unidade_medida, id_processo,
                                       prioridade_producao, data_etiqueta, data_abate,
                                       dias_congelamento, id_idioma, id_parametro_lote,
                                       id_ordem_venda, sexo, limite_minimo_peso,
                                       limite_maximo_peso, qtd_minima_pecas, qtd_maxima_pecas,
                                       tara_embalagem, tara_op, fator_rastreabilidade_desossa,
                                       data_criacao)
VALUES (90701, 9070, 6, 'A', 500, 0, 0, 'U', NULL, 1, NULL, {{TODAY-2}}, 0, 14, 1, NULL,
        'M', 5.000, 30.000, 1, 20, 0.450, 0, 1, {{NOW}}),
       (90711, 9071, 7, 'C', 10, 0, 10, 'U', NULL, 1, {{TODAY}}, {{TODAY-2}}, 0, 14, 1, NULL,
        'M', 5.000, 30.000, 1, 20, 0.450, 0, 1, {{NOW}}),
       (90712, 9071, 7, 'A', 200, 0, 0, 'U', NULL, 2, {{TODAY}}, {{TODAY-2}}, 0, 14, 1, NULL,
        'M', 5.000, 30.000, 1, 20, 0.450, 0, 1, {{NOW}}),
       (90713, 9071, 8, 'A', 200, 0, 0, 'U', NULL, 3, {{TODAY}}, {{TODAY-2}}, 0, 14, 1, 3,
        'M', 5.000, 30.000, 1, 20, 0.450, 0, 2, {{NOW}}),
       (90714, 9071, 3, 'A', 200, 0, 0, 'U', NULL, 4, {{TODAY}}, {{TODAY-2}}, 0, 14, 1, NULL,
        'M', 5.000, 30.000, 1, 20, 0, 0, 1, {{NOW}}),
       (90721, 9072, 9, 'A', 30, 0, 0, 'P', NULL, 1, {{TODAY}}, {{TODAY-2}}, 0, 14, 1, 4,
        'M', 5.000, 30.000, 1, 20, 0.450, 0, 1, {{NOW}}),
       (90731, 9073, 9, 'A', 30, 0, 0, 'P', NULL, 1, {{TODAY}}, {{TODAY-2}}, 0, 14, 1, 4,
        'M', 5.000, 30.000, 1, 20, 0.450, 0, 1, {{NOW}}),
       (90741, 9074, 10, 'A', 25, 0, 0, 'P', NULL, 1, {{TODAY}}, {{TODAY-2}}, 0, 14, 1, 5,
        'M', 5.000, 30.000, 1, 20, 0.450, 0, 1, {{NOW}});

-- Order 9072 has one box of 10 kg already, in a lot of the day before (so the lot numbers
-- of today start at 1); the lot still waits for its samples.
DELETE FROM torva_pcp.lote_separacao WHERE id_lote_separacao = 9079001;
INSERT INTO torva_pcp.lote_separacao (id_lote_separacao, codigo_empresa, data_lote,
                                      sequencial_produto, sequencia_lote, peso_limite_lote,
                                      peso_produzido, total_amostras, situacao)
VALUES (9079001, 1, {{TODAY-1}}, 9, 1, 30.000, 10.000, 2, 'A');

DELETE FROM torva_pcp.pre_etiqueta WHERE id_pre_etiqueta BETWEEN 9070001 AND 9079999;
INSERT INTO torva_pcp.pre_etiqueta (id_pre_etiqueta, id_alfa, sequencial_produto, id_tabela_pcp,
                                    id_item_tabela_pcp, id_linha_producao, amostra,
                                    amostra_automatica, ultima_etiqueta_lote, data_impressao,
                                    usuario_criacao)
VALUES (9070001, 'RG00001', 6, 9070, 90701, 907, 'N', 0, 0, {{TODAY}}, 'OPERADOR'),
       (9070002, 'RG00002', 6, 9070, 90701, 907, 'N', 0, 0, {{TODAY}}, 'OPERADOR'),
       (9070003, 'RG00003', 6, 9070, 90701, 907, 'N', 0, 0, {{TODAY}}, 'OPERADOR'),
       (9070011, 'RG00011', 7, 9071, 90712, 907, 'N', 0, 0, {{TODAY}}, 'OPERADOR'),
       (9070012, 'RG00012', 7, 9071, 90712, 907, 'N', 0, 0, {{TODAY}}, 'OPERADOR'),
       (9070021, 'RG00021', 8, 9071, 90713, 907, 'N', 0, 0, {{TODAY}}, 'OPERADOR'),
       (9070022, 'RG00022', 8, 9071, 90713, 907, 'N', 0, 0, {{TODAY}}, 'OPERADOR'),
       (9070031, 'RG00031', 9, 9073, 90731, 907, 'N', 0, 0, {{TODAY}}, 'OPERADOR'),
       (9070032, 'RG00032', 9, 9073, 90731, 907, 'N', 0, 0, {{TODAY}}, 'OPERADOR'),
       (9070041, 'RG00041', 10, 9074, 90741, 907, 'N', 0, 0, {{TODAY}}, 'OPERADOR'),
       (9070042, 'RG00042', 10, 9074, 90741, 907, 'N', 0, 0, {{TODAY}}, 'OPERADOR'),
       (9070043, 'RG00043', 10, 9074, 90741, 907, 'N', 0, 0, {{TODAY}}, 'OPERADOR'),
       (9070044, 'RG00044', 10, 9074, 90741, 907, 'N', 0, 0, {{TODAY}}, 'OPERADOR'),
       (9070051, 'RG00051', 11, NULL, NULL, 907, 'N', 0, 0, {{TODAY}}, 'OPERADOR'),
       (9070061, 'RG00061', 3, 9071, 90714, 907, 'N', 0, 0, {{TODAY}}, 'OPERADOR'),
       (9070062, 'RG00062', 3, 9071, 90714, 907, 'N', 0, 0, {{TODAY}}, 'OPERADOR');

INSERT INTO torva_pcp.pre_etiqueta (id_pre_etiqueta, id_alfa, sequencial_produto, id_tabela_pcp,
                                    id_item_tabela_pcp, id_linha_producao, peso_liquido, tara,
                                    pecas, id_lote_separacao, data_criacao, sequencia_etiqueta,
                                    amostra, amostra_automatica, ultima_etiqueta_lote,
                                    data_impressao, usuario_criacao)
VALUES (9079001, 'RG09001', 9, 9072, 90721, 907, 10.000, 0.450, 5, 9079001, {{TODAY-1}}, 1,
        'N', 0, 0, {{TODAY-1}}, 'OPERADOR');
