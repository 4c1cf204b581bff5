-- Messages for the raw texts the databases raise most often.
INSERT INTO torva.erro_mensagem (id_erro_mensagem, padrao, mensagem, prioridade)
SELECT v.id, v.padrao, v.mensagem, 100
  FROM (SELECT 1 AS id, '%UNIQUE constraint failed%' AS padrao,
               'Registro já cadastrado. Verifique os dados informados.' AS mensagem
        UNION ALL SELECT 2, '%duplicate key value violates unique constraint%',
               'Registro já cadastrado. Verifique os dados informados.'
        UNION ALL SELECT 3, '%ORA-00001%',
               'Registro já cadastrado. Verifique os dados informados.'
        UNION ALL SELECT 4, '%FOREIGN KEY constraint failed%',
               'Registro relacionado a outro cadastro: verifique as referências informadas'
               || ' ou os registros que dependem dele.'
        UNION ALL SELECT 5, '%violates foreign key constraint%',
               'Registro relacionado a outro cadastro: verifique as referências informadas'
               || ' ou os registros que dependem dele.'
        UNION ALL SELECT 6, '%ORA-02291%',
               'Registro relacionado não encontrado. Verifique as referências informadas.'
        UNION ALL SELECT 7, '%ORA-02292%',
               'Registro possui dependentes e não pode ser excluído.'
        UNION ALL SELECT 8, '%NOT NULL constraint failed%',
               'Campo obrigatório não informado.'
        UNION ALL SELECT 9, '%violates not-null constraint%',
               'Campo obrigatório não informado.'
        UNION ALL SELECT 10, '%ORA-01400%',
               'Campo obrigatório não informado.'
        UNION ALL SELECT 11, '%database is locked%',
               'Registro em uso por outro usuário. Tente novamente.'
        UNION ALL SELECT 12, '%could not obtain lock%',
               'Registro em uso por outro usuário. Tente novamente.'
        UNION ALL SELECT 13, '%ORA-00054%',
               'Registro em uso por outro usuário. Tente novamente.'
        UNION ALL SELECT 14, '%ORA-01722%',
               'Valor numérico inválido.') v
 WHERE NOT EXISTS (SELECT 1 FROM torva.erro_mensagem e WHERE e.id_erro_mensagem = v.id);
