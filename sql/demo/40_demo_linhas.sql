-- Demo production lines: one automated line per conveyor supplier, one line with the
-- own serial reader of the station and scale, and a manual deboning line of the second company.
-- Keys start at 901 so that lines created through the sequence never collide with them.

DELETE FROM torva_pcp.linha_producao WHERE id_linha_producao BETWEEN 901 AND 906;
INSERT INTO torva_pcp.linha_producao (id_linha_producao, descricao, codigo_empresa,
                                      codigo_objeto_custo, tipo_processo, codigo_fabrica,
                                      codigo_almoxarifado_producao, codigo_almoxarifado_mp,
                                      id_endereco_almoxarifado, sif, codigo_almoxarifado_insumo,
                                      tipo_movimentacao_requisicao, id_parametro_lote,
                                      id_procedencia, codigo_conta_contabil_consumo,
                                      conta_debito_mao_obra, conta_credito_mao_obra,
                                      id_historico_mao_obra, utiliza_turno_producao,
                                      utiliza_esteira_automatizada, fornecedor_esteira_automat,
                                      id_layout_etq_entrada_desossa, id_layout_pre_etq_produto,
                                      id_layout_pre_etq_quantidade, id_layout_pre_etq_erro,
                                      timeout_pesagem, imprime_etiqueta_erro,
                                      pre_etiqueta_idalfanumerico, pre_etiqueta_linhaproducao,
                                      host_automatizacao, port_automatizacao,
                                      utiliza_integ_api_marovent, id_integracao_api,
                                      modo_operacao_integracao)
VALUES (901, 'Linha Esteira Asuan', 1, 1, 'D', '1', 10, 12, 100, '1234', 11, 200, 1, 1, 8,
        2, 7, 1, 1, 1, 'Asuan', NULL, 5, 6, 3, NULL, 1, 0, 'AS', NULL, NULL, 0, NULL, '0'),
       (902, 'Linha Esteira Aplipack', 1, 1, 'D', '2', 10, 12, 100, '1234', 11, 200, 1, 1, 8,
        2, 7, 1, 0, 1, 'Aplipack', NULL, 5, 6, 3, 5000, 1, 1, 'AP', '127.0.0.1', 9101, 0,
        NULL, '0'),
       (903, 'Linha Esteira Torfresma', 1, 1, 'D', '3', 10, 12, 100, '1234', 11, 200, 1, 1, 8,
        2, 7, 1, 0, 1, 'Torfresma', NULL, 5, 6, 3, NULL, 1, 0, 'TF', NULL, 9102, 0, NULL,
        '0'),
       (904, 'Linha Esteira WR Automação', 1, 1, 'D', '4', 10, 12, 100, '1234', 11, 200, 1, 1,
        8, 2, 7, 1, 0, 1, 'WR Automação', NULL, 5, 6, 3, NULL, 1, 0, 'WR', NULL, 9103, 0,
        NULL, '0'),
       (905, 'Linha Serial Balança/Leitor', 1, 1, 'D', '5', 10, 12, 100, '1234', 11, 200, 1,
        1, 8, 2, 7, 1, 0, 1, 'Serial', NULL, 5, 6, 3, 3000, 1, 0, 'SR', NULL, NULL, 1, 1,
        '0'),
       (906, 'Linha Desossa Filial Sul', 2, 2, 'D', '6', 20, 20, 200, '4321', 20, 200, 2, 1,
        NULL, NULL, NULL, NULL, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL, NULL,
        NULL, 0, NULL, '0');

-- Every demo user may run every automated line; the Asuan line also records turns.
DELETE FROM torva_pcp.usuario_linha_producao WHERE id_linha_producao BETWEEN 901 AND 906;
INSERT INTO torva_pcp.usuario_linha_producao (id_usuario_linha_producao, id_linha_producao,
                                              usuario, turno1, turno2, turno3, turno4,
                                              tipo_usuario)
VALUES (90101, 901, 'TORVA', 1, 1, 0, 0, 'G'),
       (90102, 901, 'POSTGRES', 1, 1, 0, 0, 'G'),
       (90103, 901, 'OPERADOR', 1, 0, 0, 0, 'O'),
       (90104, 901, 'GERENTE', 1, 1, 1, 0, 'G'),
       (90201, 902, 'TORVA', 0, 0, 0, 0, 'O'),
       (90202, 902, 'POSTGRES', 0, 0, 0, 0, 'O'),
       (90203, 902, 'OPERADOR', 0, 0, 0, 0, 'O'),
       (90301, 903, 'TORVA', 0, 0, 0, 0, 'O'),
       (90302, 903, 'POSTGRES', 0, 0, 0, 0, 'O'),
       (90303, 903, 'OPERADOR', 0, 0, 0, 0, 'O'),
       (90401, 904, 'TORVA', 0, 0, 0, 0, 'O'),
       (90402, 904, 'POSTGRES', 0, 0, 0, 0, 'O'),
       (90403, 904, 'OPERADOR', 0, 0, 0, 0, 'O'),
       (90501, 905, 'TORVA', 0, 0, 0, 0, 'O'),
       (90502, 905, 'POSTGRES', 0, 0, 0, 0, 'O'),
       (90503, 905, 'OPERADOR', 0, 0, 0, 0, 'O'),
       (90601, 906, 'GERENTE', 0, 0, 0, 0, 'G');

-- Indicators of the serial line: yield segments and box weight ranges.
DELETE FROM torva_pcp.linha_producao_indicador_item
 WHERE id_linha_producao_indicador IN (90501, 90502);
DELETE FROM torva_pcp.linha_producao_indicador WHERE id_linha_producao BETWEEN 901 AND 906;
INSERT INTO torva_pcp.linha_producao_indicador (id_linha_producao_indicador, id_indicador,
                                                id_linha_producao)
VALUES (90501, 1, 905), (90502, 2, 905);
INSERT INTO torva_pcp.linha_producao_indicador_item (id_linha_producao_indicador_it,
                                                     id_linha_producao_indicador,
                                                     descricao_segmento, limite_inicial,
                                                     limite_final, cor)
VALUES (9050101, 90501, 'Abaixo da meta', 0, NULL, 255),
       (9050102, 90501, 'Na meta', 68.000, NULL, 65280),
       (9050201, 90502, NULL, 0, 14.999, 65535),
       (9050202, 90502, NULL, 15.000, 25.000, 65280),
       (9050203, 90502, NULL, 25.001, 40.000, 255);

-- Processes of the line of the second company, with its work station.
DELETE FROM torva_pcp.linha_producao_proc_terminal
 WHERE id_linha_producao_processo IN (90601, 90602);
DELETE FROM torva_pcp.linha_producao_processo WHERE id_linha_producao BETWEEN 901 AND 906;
INSERT INTO torva_pcp.linha_producao_processo (id_linha_producao_processo, id_linha_producao,
                                               id_processo, sequencia, pesagem_entrada,
                                               pesagem_saida, agrupar, imprimir_etiqueta,
                                               codigo_almoxarifado, gerar_resultado_custo)
VALUES (90601, 906, 1, 1, 'M', 'A', 'A', 0, 20, 1),
       (90602, 906, 2, 2, 'A', 'M', 'A', 1, 20, 1);
INSERT INTO torva_pcp.linha_producao_proc_terminal (id_linha_producao_proc_term,
                                                    id_linha_producao_processo, tipo,
                                                    id_parametro_balanca)
VALUES (9060101, 90601, 'S', 2), (9060201, 90602, 'E', 2);

-- Scale model of the demo: the generic positional routine.
DELETE FROM torva_pcp.balanca WHERE id_balanca = 1;
INSERT INTO torva_pcp.balanca (id_balanca, nome_modelo_balanca, descricao_balanca, rotina,
                               forma_envio_peso, posicao_inicio_seq_pesagem, tamanho_seq_pesagem)
VALUES (1, 'GENERICA 18', 'Balança genérica de 18 posições', 'G', 0, 0, 0);

-- Station DEMO of company 1: scale on COM5 and code reader on COM6, 9600 8N1.
-- The scale sends STX + "ST,GS,+00012.345kg" + ETX: 18 characters between the frame
-- characters (codes 2 and 3), stability mark S at position 1 (U while unstable),
-- the weight in positions 8 to 16 with three decimals.
-- The reader sends the 25-character box reading followed by a line feed.
-- Station DEMO of company 2 is the work station of the processes of the manual line.
DELETE FROM torva_pcp.parametro_balanca_item WHERE id_parametro_balanca IN (1, 2);
DELETE FROM torva_pcp.parametro_balanca WHERE id_parametro_balanca IN (1, 2);
INSERT INTO torva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao,
                                         nome_alias, balanca, armazena_buffer, bits_dados,
                                         bits_parada, bits_segundos, caracter_estab,
                                         caracter_zerada, controle_fluxo, fim_string,
                                         inicio_string, intervalo_peso, numero_decimais,
                                         paridade, porta, posicoes_estab, posicoes_peso,
                                         quantidade_verificacao_peso, sleep, tamanho_string,
                                         utiliza_estabilizacao_balanca,
                                         variacao_verificacao_peso,
                                         utiliza_estabilizacao_balancao, porta_leitor,
                                         tipo_leitor, string_inicio_leitor, string_fim_leitor,
                                         bits_segundos_leitor, bits_dados_leitor,
                                         bits_parada_leitor, paridade_leitor,
                                         controle_fluxo_leitor, enviar_feedback_leitor_serial,
                                         usa_spool_impressao_etiqueta, terminal_sem_porta_serial,
                                         porta_impressora_1, porta_impressora_2,
                                         resolucao_impressora_zebra, plc_tag_server,
                                         plc_tag_identificador, plc_tag_read_item1,
                                         plc_tag_write_item1, plc_comunicacao)
VALUES (1, 1, 'DEMO', 'Estação Demonstração', 'GENERICA 18', 0, 8, 1, 9600, 'S', 'U',
        'Nenhum', 3, 2, 1, 3, 'Nenhum', 'COM5', 1, 8, 3, 0, 9, 1, 0, 1, 'COM6', 'S', NULL,
        '
', 9600, 8, 1, 'Nenhum', 'Nenhum', 0, 0, 0, 'LPT1', 'GENERIC', '1', 'TorvaSim.PLC',
        'Esteira.DTR', 'Esteira.Leitura', 'Esteira.DSR', 'MODBUS'),
       (2, 2, 'DEMO', 'Estação Filial Sul', 'GENERICA 18', 0, 8, 1, 9600, 'S', 'U',
        'Nenhum', 3, 2, 1, 3, 'Nenhum', 'COM5', 1, 8, 3, 0, 9, 1, 0, 1, 'COM6', 'S', NULL,
        '
', 9600, 8, 1, 'Nenhum', 'Nenhum', 0, 0, 0, 'LPT1', 'GENERIC', '2', NULL, NULL, NULL,
        NULL, NULL);
INSERT INTO torva_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca,
                                              id_balanca, padrao, comunicacao, ip, ip_porta,
                                              detectar_porta_serial, comando_leitura_balanca,
                                              protocolo_captura_peso, tamanho_buffer, porta)
VALUES (1, 1, 1, 1, 'S', NULL, NULL, 0, 0, 0, 18, 'COM5'),
       (2, 2, 1, 1, 'S', NULL, NULL, 0, 0, 0, 18, 'COM5');
