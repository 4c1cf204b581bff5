-- Demo plant: companies, users and their rights, and the registers the lines refer to.
-- Each block deletes its own demo rows first so that loading twice gives the same data.

DELETE FROM torva_fis.empresa WHERE codigo_empresa IN (1, 2);
INSERT INTO torva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, sif, ativa)
VALUES (1, 'Frigorífico Torva Demonstração Ltda', 'Torva Matriz', '12.345.678/0001-90',
        '1234', 1),
       (2, 'Torva Alimentos Filial Sul Ltda', 'Torva Filial Sul', '12.345.678/0002-71',
        '4321', 1);

DELETE FROM torva_fis.filial WHERE codigo_empresa IN (1, 2);
INSERT INTO torva_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES (1, 2);

-- Database users: TORVA is the user of the embedded database, POSTGRES the server
-- administrator used by the test clusters, OPERADOR and GERENTE plant staff.
DELETE FROM torva.usuario WHERE usuario IN ('TORVA', 'POSTGRES', 'OPERADOR', 'GERENTE');
INSERT INTO torva.usuario (usuario, nome, ativo)
VALUES ('TORVA', 'Usuário Torva', 1),
       ('POSTGRES', 'Administrador do Banco', 1),
       ('OPERADOR', 'Operador da Esteira', 1),
       ('GERENTE', 'Gerente de Produção', 1);

DELETE FROM torva.usuario_empresa WHERE usuario IN ('TORVA', 'POSTGRES', 'OPERADOR', 'GERENTE');
INSERT INTO torva.usuario_empresa (usuario, codigo_empresa)
VALUES ('TORVA', 1), ('TORVA', 2),
       ('POSTGRES', 1), ('POSTGRES', 2),
       ('OPERADOR', 1),
       ('GERENTE', 1), ('GERENTE', 2);

DELETE FROM torva_rh.funcionario WHERE codigo_funcionario BETWEEN 1 AND 4;
INSERT INTO torva_rh.funcionario (codigo_funcionario, nome, username, ativo)
VALUES (1, 'Usuário Torva', 'TORVA', 1),
       (2, 'Administrador do Banco', 'POSTGRES', 1),
       (3, 'João Operador', 'OPERADOR', 1),
       (4, 'Maria Gerente', 'GERENTE', 1);

DELETE FROM torva_rh.funcionario_empresa WHERE codigo_funcionario BETWEEN 1 AND 4;
INSERT INTO torva_rh.funcionario_empresa (codigo_funcionario, codigo_empresa)
VALUES (1, 1), (1, 2), (2, 1), (2, 2), (3, 1), (4, 1), (4, 2);

DELETE FROM torva.config_torva WHERE id_config_torva = 1;
INSERT INTO torva.config_torva (id_config_torva, utiliza_rendimento, utiliza_ctb_custo)
VALUES (1, 0, 1);

DELETE FROM torva_pcp.turno_producao WHERE id_turno_producao BETWEEN 1 AND 3;
INSERT INTO torva_pcp.turno_producao (id_turno_producao, descricao, hora_inicio, hora_fim)
VALUES (1, '1º Turno', '05:00', '13:00'),
       (2, '2º Turno', '13:00', '21:00'),
       (3, '3º Turno', '21:00', '05:00');

DELETE FROM torva_mat.almoxarifado WHERE codigo_almoxarifado IN (10, 11, 12, 20);
INSERT INTO torva_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa, ativo)
VALUES (10, 'Câmara de Produção', 1, 1),
       (11, 'Almoxarifado de Insumos', 1, 1),
       (12, 'Câmara de Matéria-Prima', 1, 1),
       (20, 'Câmara Filial Sul', 2, 1);

DELETE FROM torva_mat.endereco_almoxarifado WHERE id_endereco_almoxarifado IN (100, 101, 200);
INSERT INTO torva_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado,
                                             descricao, ativo)
VALUES (100, 10, 'Rua A - Posição 01', 1),
       (101, 10, 'Rua A - Posição 02', 1),
       (200, 20, 'Rua Única', 1);

DELETE FROM torva_mat.tipo_movimentacao WHERE codigo_tipo_movimentacao IN (100, 101, 102, 200, 201);
INSERT INTO torva_mat.tipo_movimentacao (codigo_tipo_movimentacao, descricao, codigo_especie,
                                         especie_relacionada, classificacao, operacao)
VALUES (100, 'Entrada de Produção', 'PRD', 'PRD', 'P', 'E'),
       (101, 'Entrada de Reprocessamento', 'REP', 'REP', 'P', 'E'),
       (102, 'Entrada de Reclassificação', 'RCL', 'RCL', 'P', 'E'),
       (200, 'Requisição de Insumos', 'REQ', 'REQ', 'R', 'S'),
       (201, 'Retorno de Matéria-Prima', 'RMP', 'RMP', 'D', 'E');

DELETE FROM torva_mat.familia WHERE codigo_familia IN (1, 2);
INSERT INTO torva_mat.familia (codigo_familia, nome)
VALUES (1, 'Carnes Bovinas'), (2, 'Embalagens');

DELETE FROM torva_mat.grupo WHERE codigo_familia IN (1, 2);
INSERT INTO torva_mat.grupo (codigo_grupo, codigo_familia, nome, ativo)
VALUES (1, 1, 'Cortes Resfriados', 1),
       (2, 1, 'Cortes Congelados', 1),
       (1, 2, 'Caixas de Papelão', 1),
       (2, 2, 'Sacos Plásticos', 0);

DELETE FROM torva_pcp.processo WHERE id_processo BETWEEN 1 AND 3;
INSERT INTO torva_pcp.processo (id_processo, descricao, ativo)
VALUES (1, 'Desossa', 1), (2, 'Embalagem', 1), (3, 'Congelamento', 1);

DELETE FROM torva_pcp.procedencia WHERE id_procedencia IN (1, 2);
INSERT INTO torva_pcp.procedencia (id_procedencia, descricao)
VALUES (1, 'Abate Próprio'), (2, 'Compra de Terceiros');

DELETE FROM torva_pcp.parametro_lote WHERE id_parametro_lote IN (1, 2);
INSERT INTO torva_pcp.parametro_lote (id_parametro_lote, codigo_empresa, numero_lote, descricao,
                                      origem, operacao, ativo)
VALUES (1, 1, 1001, 'Lote Padrão Desossa', 'P', 'P', 1),
       (2, 2, 2001, 'Lote Padrão Filial', 'P', 'P', 1);

DELETE FROM torva_ger.objeto_custo WHERE codigo_objeto_custo IN (1, 2);
INSERT INTO torva_ger.objeto_custo (codigo_objeto_custo, descricao, codigo_empresa, ativo)
VALUES (1, 'Desossa Bovina', 1, 1), (2, 'Desossa Filial', 2, 1);

DELETE FROM torva_fis.conta_contabil WHERE codigo_conta_contabil BETWEEN 1 AND 8;
INSERT INTO torva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, codigo_empresa,
                                      codigo_conta_contabil_pai, ativa, visivel_financeiro)
VALUES (1, 3, 'Custos de Produção', 1, NULL, 1, 1),
       (2, 31, 'Mão de Obra Direta', 1, 1, 1, 1),
       (3, 32, 'Custos Indiretos de Fabricação', 1, 1, 1, 1),
       (4, 33, 'Consumo de Insumos', 1, 1, 1, 1),
       (5, 1131, 'Estoque de Produtos Acabados', 1, NULL, 1, 1),
       (6, 1132, 'Produção em Elaboração', 1, NULL, 1, 1),
       (7, 2111, 'Salários a Pagar', 1, NULL, 1, 1),
       (8, 331, 'Consumo de Embalagens', 1, 4, 1, 1);

DELETE FROM torva_fis.historico WHERE id_historico BETWEEN 1 AND 3;
INSERT INTO torva_fis.historico (id_historico, codigo_historico, descricao)
VALUES (1, 101, 'Apropriação de Mão de Obra'),
       (2, 102, 'Apropriação de Custos Indiretos'),
       (3, 103, 'Transferência para Produto Acabado');

DELETE FROM torva_pcp.indicador WHERE id_indicador BETWEEN 1 AND 3;
INSERT INTO torva_pcp.indicador (id_indicador, descricao, tipo, ativo)
VALUES (1, 'Rendimento da Desossa', 1, 1),
       (2, 'Faixas de Peso da Caixa', 2, 1),
       (3, 'Temperatura da Câmara', 1, 1);

-- Company parameters: production movement 100, no default order, day starting at midnight.
DELETE FROM torva_pcp.parametros WHERE codigo_empresa IN (1, 2);
INSERT INTO torva_pcp.parametros (codigo_empresa, id_tabela_pcp, utiliza_controle_producao,
                                  producao, reprocessamento, reclassificacao, hora_inicio_dia,
                                  atualiza_tara_embalagem, informar_layout_reprocesso,
                                  tara_carretilha, tara_gancheira)
VALUES (1, NULL, 0, 100, 101, 102, '00:00', 0, 0, 0.800, 0.350),
       (2, NULL, 0, 100, 101, 102, '00:00', 0, 0, 0.800, 0.350);

-- Box numbers: eight digits, company 1 appends the factory code of the line.
DELETE FROM torva_pcp.parametro_numero_etiqueta WHERE codigo_empresa IN (1, 2);
INSERT INTO torva_pcp.parametro_numero_etiqueta (codigo_empresa, formato_numero_caixa,
                                                 imprime_empresa)
VALUES (1, NULL, 1), (2, '00000000', 0);

DELETE FROM torva_pec.parametros WHERE codigo_empresa IN (1, 2);
INSERT INTO torva_pec.parametros (codigo_empresa, habilitado_ue) VALUES (1, 1), (2, 0);

-- Reasons an operator gives for printing a box label again.
DELETE FROM torva_pcp.motivo_segunda_via WHERE id_motivo_segunda_via BETWEEN 1 AND 3;
INSERT INTO torva_pcp.motivo_segunda_via (id_motivo_segunda_via, descricao)
VALUES (1, 'Etiqueta danificada'),
       (2, 'Falha na impressão'),
       (3, 'Etiqueta ilegível');
