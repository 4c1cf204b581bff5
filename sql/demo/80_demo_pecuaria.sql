-- Demo livestock data for the integration service: a cattle purchase order of the serial
-- line (which uses the integration), its reception, a slaughter lot of today with its pens
-- and a few carcass weighings.

DELETE FROM torva_pec.ordem_compra_gado WHERE id_ordem_compra_gado = 1;
INSERT INTO torva_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa,
                                         id_linha_producao, id_ordem_compra_integracao,
                                         data_abate, data_emissao, situacao)
VALUES (1, 1, 905, 70001, {{TODAY}}, {{TODAY-3}}, 'A');

DELETE FROM torva_pec.pesagem_gado WHERE id_pesagem_gado = 1;
INSERT INTO torva_pec.pesagem_gado (id_pesagem_gado, data_pesagem, peso_entrada, peso_saida,
                                    peso_liquido, placa, usuario)
VALUES (1, {{TODAY-1}}, 32450.000, 14200.000, 18250.000, 'ABC1D23', 'OPERADOR');

DELETE FROM torva_pec.recebimento_gado WHERE id_recebimento_gado = 1;
INSERT INTO torva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, data_emissao,
                                        conferente, id_propriedade_rural,
                                        id_entidade_proprietario, observacao, id_pesagem_gado,
                                        meio_transporte, pecuarista_principal, km_recebimento,
                                        km_negociado, data_embarque, data_chegada,
                                        placa_caminhao, valor_frete, km_negociado_terra,
                                        tempo_viagem, cabecas_negociada, uf_placa,
                                        usuario_fechamento, data_fechamento)
VALUES (1, 1, {{TODAY-1}}, 'João Conferente', 301, 401, 'Recebimento sem ocorrências', 1,
        'R', 'Fazenda Boa Vista', 180, 175, {{TODAY-1}}, {{TODAY-1}}, 'ABC1D23', 2500.00, 20,
        4.5, 36, 'MS', 'GERENTE', {{TODAY-1}});

DELETE FROM torva_pec.item_recebimento_gado WHERE id_item_recebimento_gado IN (1, 2);
INSERT INTO torva_pec.item_recebimento_gado (id_item_recebimento_gado, id_especie_gado,
                                             id_recebimento_gado, quantidade, id_raca)
VALUES (1, 1, 1, 20, 1), (2, 2, 1, 16, 1);

DELETE FROM torva_pec.nota_fiscal_produtor WHERE id_nota_fiscal_produtor = 1;
INSERT INTO torva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado,
                                            numero_nota, serie, data_emissao, valor_total,
                                            quantidade)
VALUES (1, 1, '000123', '1', {{TODAY-2}}, 198000.00, 36);

DELETE FROM torva_pec.item_nota_fiscal_produtor WHERE id_item_nota_fiscal_produtor IN (1, 2);
INSERT INTO torva_pec.item_nota_fiscal_produtor (id_item_nota_fiscal_produtor,
                                                 id_nota_fiscal_produtor, id_especie_gado,
                                                 quantidade, valor_unitario, valor_total)
VALUES (1, 1, 1, 20, 5800.00, 116000.00), (2, 1, 2, 16, 5125.00, 82000.00);

DELETE FROM torva_pec.lote_abate WHERE id_lote_abate = 1;
INSERT INTO torva_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, sequencia,
                                  numero_lote, integral, situacao_lote, rastreado,
                                  habilitado_ue, qtde_graxa_boi, qtde_graxa_vaca)
VALUES (1, 1, {{TODAY}}, 1, 1, 1, 'A', 1, 1, 0, 0);

DELETE FROM torva_pec.lote_abate_curral WHERE id_lote_abate_curral IN (1, 2);
INSERT INTO torva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate,
                                         id_item_recebimento_gado, numero_curral, quantidade,
                                         observacao, situacao, quantidade_morto,
                                         quantidade_rejeitado, quantidade_emergencia, rastreado)
VALUES (1, 1, 1, '01', 20, NULL, 'A', 0, 0, 0, 1),
       (2, 1, 2, '02', 16, NULL, 'A', 0, 0, 0, 1);

DELETE FROM torva_pec.carcaca_pesagem WHERE id_carcaca_pesagem BETWEEN 1 AND 3;
INSERT INTO torva_pec.carcaca_pesagem (id_carcaca_pesagem, id_classificacao_pesagem, carcaca1,
                                       carcaca2, peso1, peso2, id_qualidade_carcaca,
                                       id_tipificacao_gado, id_lote_abate, id_especie_gado,
                                       id_tipificacao_carcaca, id_endereco_almoxarifado, origem,
                                       modificado, tara, id_ocorrencia_abate, nome_terminal)
VALUES (1, 1, 1, 2, 142.350, 140.900, 1, 1, 1, 1, 1, 100, 'B', 0, 0.600, NULL, 'DEMO'),
       (2, 1, 3, 4, 138.100, 137.450, 1, 1, 1, 1, 1, 100, 'B', 0, 0.600, NULL, 'DEMO'),
       (3, 2, 5, 6, 121.800, 120.950, 2, 2, 1, 2, 2, 100, 'B', 0, 0.600, NULL, 'DEMO');
