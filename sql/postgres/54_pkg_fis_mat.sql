-- Accounting and integration packages.

-- Bodies are checked when first called, so scripts may come in any order.
SET LOCAL check_function_bodies = off;

CREATE OR REPLACE FUNCTION torva_fis.pkg_conta_contabil_possui_filhos(
    p_codigo_conta_contabil numeric) RETURNS integer
LANGUAGE sql STABLE AS $fn$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM torva_fis.conta_contabil c
                              WHERE c.codigo_conta_contabil_pai = p_codigo_conta_contabil)
                THEN 1 ELSE 0 END
$fn$;

-- Records the inconsistencies the user's failed posting left pending.
CREATE OR REPLACE FUNCTION torva_fis.pkg_inconsistencia_contabil_grava_inconsistencia()
RETURNS void
LANGUAGE plpgsql AS $fn$
BEGIN
    INSERT INTO torva_fis.inconsistencia_contabilizacao
        (id_inconsistencia_contabilizacao, codigo_empresa, data, chave, especie, documento,
         descricao_erro, usuario)
    SELECT p.id_inconsistencia_pendente, p.codigo_empresa, p.data, p.chave, p.especie,
           p.documento, p.descricao_erro, p.usuario
      FROM torva_fis.inconsistencia_pendente p
     WHERE upper(p.usuario) = public.torva_database_user();
    DELETE FROM torva_fis.inconsistencia_pendente
     WHERE upper(usuario) = public.torva_database_user();
END
$fn$;

CREATE OR REPLACE FUNCTION torva_fis.pkg_inconsistencia_contabil_zera_inconsistencia()
RETURNS void
LANGUAGE plpgsql AS $fn$
BEGIN
    DELETE FROM torva_fis.inconsistencia_pendente
     WHERE upper(usuario) = public.torva_database_user();
END
$fn$;

-- One integration log row; a numeric key goes to chave, any other to chave_caracter.
-- A "Resolvido" row (or one that says it resolves, p_resolve_pendencia 1) takes the earlier
-- offline or failed rows of the same resource, operation and key out of the pending list: they
-- become "Resolvido" and point at the row that resolved them. A new offline or failed row
-- replaces the pending rows of its operation and key in its contingency ("Substituído").
CREATE OR REPLACE FUNCTION torva_mat.pkg_integracao_log_inserir_log(
    p_id_integracao_recurso numeric,
    p_identificador text,
    p_chave text,
    p_situacao text,
    p_jsonenvio text,
    p_jsonretorno text,
    p_mensagemretorno text,
    p_resolve_pendencia numeric,
    p_id_maroventapi_contingencia numeric)
RETURNS void
LANGUAGE plpgsql AS $fn$
DECLARE
    v_id bigint := nextval('torva_mat.sq_integracao_log');
BEGIN
    INSERT INTO torva_mat.integracao_log
        (id_integracao_log, id_integracao_recurso, timestamp_log, identificador, chave,
         chave_caracter, situacao, json_envio, json_retorno, mensagem_retorno,
         resolve_integracao, id_resolve_integracao, id_maroventapi_contingencia, usuario)
    VALUES
        (v_id, p_id_integracao_recurso,
         pg_catalog.to_char(localtimestamp, 'DD/MM/YYYY HH24:MI:SS'), p_identificador,
         CASE WHEN p_chave ~ '^\s*-?\d+(\.\d+)?\s*$' THEN p_chave END,
         CASE WHEN p_chave ~ '^\s*-?\d+(\.\d+)?\s*$' THEN NULL ELSE p_chave END,
         p_situacao, p_jsonenvio, p_jsonretorno, p_mensagemretorno,
         COALESCE(p_resolve_pendencia, 0), NULL, NULLIF(p_id_maroventapi_contingencia, 0),
         public.torva_database_user());

    IF upper(btrim(COALESCE(p_situacao, ''))) = 'RESOLVIDO' OR p_resolve_pendencia = 1 THEN
        UPDATE torva_mat.integracao_log l
           SET situacao = 'Resolvido', resolve_integracao = 1, id_resolve_integracao = v_id
         WHERE l.id_integracao_log <> v_id
           AND l.id_integracao_recurso IS NOT DISTINCT FROM p_id_integracao_recurso
           AND l.identificador IS NOT DISTINCT FROM p_identificador
           AND COALESCE(l.chave_caracter, l.chave) IS NOT DISTINCT FROM p_chave
           AND (upper(l.situacao) LIKE '%OFFLINE%' OR upper(l.situacao) LIKE '%FALHA%');
    ELSIF (upper(p_situacao) LIKE '%OFFLINE%' OR upper(p_situacao) LIKE '%FALHA%')
          AND NULLIF(p_id_maroventapi_contingencia, 0) IS NOT NULL THEN
        -- A new pending row of the same operation and key in the same contingency stands for
        -- the earlier ones, so a failed replay does not count an operation twice.
        UPDATE torva_mat.integracao_log l
           SET situacao = 'Substituído', id_resolve_integracao = v_id
         WHERE l.id_integracao_log <> v_id
           AND l.id_maroventapi_contingencia = p_id_maroventapi_contingencia
           AND l.id_integracao_recurso IS NOT DISTINCT FROM p_id_integracao_recurso
           AND l.identificador IS NOT DISTINCT FROM p_identificador
           AND COALESCE(l.chave_caracter, l.chave) IS NOT DISTINCT FROM p_chave
           AND (upper(l.situacao) LIKE '%OFFLINE%' OR upper(l.situacao) LIKE '%FALHA%');
    END IF;
END
$fn$;
