-- The application role that the connection enables after logging in (SET ROLE TORVA_USER).
-- PostgreSQL asks no password for SET ROLE: the login must be a member of the role, which the
-- plant's administrator grants (GRANT torva_user TO <login>). An installer without the right
-- to create roles leaves the role to the administrator; the grants follow once it exists.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'torva_user') THEN
        CREATE ROLE torva_user NOLOGIN;
    END IF;
EXCEPTION
    WHEN duplicate_object OR unique_violation THEN
        NULL; -- another database of the cluster created it meanwhile
    WHEN insufficient_privilege THEN
        RAISE WARNING 'role torva_user is missing and this login may not create it';
END
$$;

DO $$
DECLARE
    v_esquema text;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'torva_user') THEN
        RETURN;
    END IF;
    FOREACH v_esquema IN ARRAY ARRAY['torva', 'torva_pcp', 'torva_mat', 'torva_fis',
                                     'torva_ven', 'torva_pec', 'torva_ger', 'torva_rh'] LOOP
        EXECUTE format('GRANT USAGE ON SCHEMA %I TO torva_user', v_esquema);
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I'
                       ' TO torva_user', v_esquema);
        EXECUTE format('GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %I TO torva_user',
                       v_esquema);
        EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO torva_user', v_esquema);
        EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I'
                       ' GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO torva_user',
                       v_esquema);
        EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I'
                       ' GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO torva_user', v_esquema);
    END LOOP;
    GRANT USAGE ON SCHEMA oracle TO torva_user;
    GRANT SELECT ON public.all_users TO torva_user;
END
$$;
