-- Demo registration of the livestock integration service (a local simulator) and its
-- three resources.

DELETE FROM torva_mat.integracao_recurso WHERE id_integracao_api = 1;
DELETE FROM torva_mat.integracao_api WHERE id_integracao_api = 1;
INSERT INTO torva_mat.integracao_api (id_integracao_api, nome, url, usuario, senha)
VALUES (1, 'MAROVENTAPI', 'http://127.0.0.1:9120', 'torva', 'demo');
INSERT INTO torva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api,
                                          nome_recurso, stored_procedure)
VALUES (1, 1, 'Recebimento', '/api/recebimento'),
       (2, 1, 'EscalaAbate', '/api/escala-abate'),
       (3, 1, 'PesagemAbate', '/api/pesagem-abate');
