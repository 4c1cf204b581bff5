-- Session settings and user rights. Session values live in custom settings of the session
-- (set_config with is_local false): each connection has its own.

-- Bodies are checked when first called, so scripts may come in any order.
SET LOCAL check_function_bodies = off;

CREATE OR REPLACE FUNCTION torva.set_nls_parameters() RETURNS void
LANGUAGE plpgsql AS $fn$
BEGIN
    PERFORM set_config('datestyle', 'ISO, DMY', false);
END
$fn$;

CREATE OR REPLACE FUNCTION torva.pkg_torva_set_empresa(p_codigo_empresa numeric) RETURNS void
LANGUAGE plpgsql AS $fn$
BEGIN
    PERFORM set_config('torva.empresa', COALESCE(p_codigo_empresa::text, ''), false);
END
$fn$;

CREATE OR REPLACE FUNCTION torva.pkg_torva_get_empresa() RETURNS numeric
LANGUAGE sql STABLE AS $fn$
    SELECT NULLIF(current_setting('torva.empresa', true), '')::numeric
$fn$;

-- The screen the host has open; get_no_* answer for it.
CREATE OR REPLACE FUNCTION torva.pkg_torva_set_tela(p_tela text) RETURNS void
LANGUAGE plpgsql AS $fn$
BEGIN
    PERFORM set_config('torva.tela', upper(btrim(COALESCE(p_tela, ''))), false);
END
$fn$;

CREATE OR REPLACE FUNCTION torva.pkg_torva_get_tela() RETURNS varchar
LANGUAGE sql STABLE AS $fn$
    SELECT NULLIF(current_setting('torva.tela', true), '')::varchar
$fn$;

-- One right of the session's user on the session's screen: the screen's own row wins over
-- the user's '*' row; no row forbids nothing.
CREATE OR REPLACE FUNCTION torva.pkg_torva_permissao(p_direito text) RETURNS integer
LANGUAGE plpgsql STABLE AS $fn$
DECLARE
    v_linha torva.permissao_tela%ROWTYPE;
BEGIN
    SELECT * INTO v_linha
      FROM torva.permissao_tela p
     WHERE upper(p.usuario) = public.torva_database_user()
       AND (upper(p.tela) = COALESCE(torva.pkg_torva_get_tela(), '') OR p.tela = '*')
     ORDER BY CASE WHEN p.tela = '*' THEN 1 ELSE 0 END
     LIMIT 1;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    RETURN COALESCE(CASE p_direito WHEN 'INSERT' THEN v_linha.no_insert
                                   WHEN 'UPDATE' THEN v_linha.no_update
                                   ELSE v_linha.no_delete END, 0);
END
$fn$;

CREATE OR REPLACE FUNCTION torva.pkg_torva_get_no_insert() RETURNS integer
LANGUAGE sql STABLE AS $fn$ SELECT torva.pkg_torva_permissao('INSERT') $fn$;

CREATE OR REPLACE FUNCTION torva.pkg_torva_get_no_update() RETURNS integer
LANGUAGE sql STABLE AS $fn$ SELECT torva.pkg_torva_permissao('UPDATE') $fn$;

CREATE OR REPLACE FUNCTION torva.pkg_torva_get_no_delete() RETURNS integer
LANGUAGE sql STABLE AS $fn$ SELECT torva.pkg_torva_permissao('DELETE') $fn$;

-- Companies the session's user may work with.
CREATE OR REPLACE VIEW torva.empresas_permitidas AS
    SELECT ue.codigo_empresa
      FROM torva.usuario_empresa ue
     WHERE upper(ue.usuario) = public.torva_database_user();

CREATE OR REPLACE FUNCTION torva.permissao_empresa(p_codigo_empresa numeric) RETURNS integer
LANGUAGE sql STABLE AS $fn$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM torva.empresas_permitidas e
                              WHERE e.codigo_empresa = p_codigo_empresa)
                THEN 1 ELSE 0 END
$fn$;

-- The digits of a text (document numbers without punctuation); null when there are none.
CREATE OR REPLACE FUNCTION torva.so_numero(p_texto text) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $fn$
    SELECT NULLIF(regexp_replace(p_texto, '[^0-9]', '', 'g'), '')::varchar
$fn$;

-- The user message for a raw database message; a text no pattern knows comes back unchanged.
CREATE OR REPLACE FUNCTION torva.pkg_erro_mensagem_erro(p_mensagem text) RETURNS text
LANGUAGE sql STABLE AS $fn$
    SELECT COALESCE((SELECT m.mensagem FROM torva.erro_mensagem m
                      WHERE upper(p_mensagem) LIKE upper(m.padrao)
                      ORDER BY m.prioridade, m.id_erro_mensagem
                      LIMIT 1),
                    p_mensagem)
$fn$;
