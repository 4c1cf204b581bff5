-- Oracle behaviour the built-ins and orafce do not give under the names our statements use.

-- Bodies are checked when first called, so scripts may come in any order.
SET LOCAL check_function_bodies = off;

-- The database user as Oracle's USER gives it: the login, in upper case (SET ROLE does not
-- change it).
CREATE OR REPLACE FUNCTION public.torva_database_user() RETURNS varchar
LANGUAGE sql STABLE AS $fn$
    SELECT upper(session_user::text)::varchar
$fn$;

-- TO_DATE keeps the time of day, as in Oracle (the built-in one drops it).
CREATE OR REPLACE FUNCTION public.to_date(p_texto text, p_formato text) RETURNS timestamp
LANGUAGE sql STABLE STRICT AS $fn$
    SELECT pg_catalog.to_timestamp(p_texto, p_formato)::timestamp
$fn$;

-- SYSDATE(): the server's local date and time, to the second.
CREATE OR REPLACE FUNCTION public.sysdate() RETURNS timestamp
LANGUAGE sql STABLE AS $fn$
    SELECT localtimestamp(0)
$fn$;

-- TO_CHAR(number, picture, 'NLS_NUMERIC_CHARACTERS=,.'): D and G become the given decimal and
-- group characters.
CREATE OR REPLACE FUNCTION public.to_char(p_valor numeric, p_formato text, p_nls text)
RETURNS text
LANGUAGE plpgsql IMMUTABLE SET lc_numeric = 'C' AS $fn$
DECLARE
    v_caracteres text := substring(p_nls from $re$=\s*'?([^']{2})$re$);
BEGIN
    IF p_valor IS NULL OR p_formato IS NULL THEN
        RETURN NULL;
    END IF;
    IF v_caracteres IS NULL OR p_formato !~* '[DG]' THEN
        RETURN pg_catalog.to_char(p_valor, p_formato);
    END IF;
    RETURN translate(pg_catalog.to_char(p_valor, p_formato), '.,', v_caracteres);
END
$fn$;

CREATE OR REPLACE FUNCTION public.to_char(p_valor double precision, p_formato text, p_nls text)
RETURNS text
LANGUAGE sql IMMUTABLE AS $fn$
    SELECT public.to_char(p_valor::numeric, p_formato, p_nls)
$fn$;

-- ALL_USERS: the database's login accounts and the ERP's registered users, in upper case.
CREATE OR REPLACE VIEW public.all_users AS
    SELECT upper(r.rolname::text)::varchar AS username FROM pg_catalog.pg_roles r
     WHERE r.rolcanlogin
    UNION
    SELECT upper(u.usuario)::varchar FROM torva.usuario u;
