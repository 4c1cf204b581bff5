-- The roles of a plant database, made by torva-dbinit --roles (not by every schema install:
-- roles belong to the whole server and need a login that may create them).
--
--   torva_owner    owns the schemas and every object in them; nobody works under it
--   torva_station  what a station's cycle, labels and log need: reads, its own rows, no DDL,
--                  no change to the line configuration
--   torva_office   the office windows: the line configuration and what the windows write
--   torva_report   reads only
--
-- None of them logs in: an administrator grants them to logins (GRANT torva_station TO
-- station1). Run again after every schema upgrade: new objects get their owner and grants.
DO $$
DECLARE
    v_papel text;
BEGIN
    FOREACH v_papel IN ARRAY ARRAY['torva_owner', 'torva_station', 'torva_office',
                                   'torva_report'] LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = v_papel) THEN
            BEGIN
                EXECUTE format('CREATE ROLE %I NOLOGIN', v_papel);
            EXCEPTION
                WHEN duplicate_object OR unique_violation THEN
                    NULL; -- another database of the server made it meanwhile
            END;
        END IF;
    END LOOP;
END
$$;

-- Ownership: schemas, tables, views, free-standing sequences and functions. Sequences that
-- belong to a column follow their table.
DO $$
DECLARE
    v_esquema text;
    v_objeto record;
BEGIN
    FOREACH v_esquema IN ARRAY ARRAY['torva', 'torva_pcp', 'torva_mat', 'torva_fis',
                                     'torva_ven', 'torva_pec', 'torva_ger', 'torva_rh'] LOOP
        EXECUTE format('ALTER SCHEMA %I OWNER TO torva_owner', v_esquema);
        FOR v_objeto IN
            SELECT c.relname, c.relkind
              FROM pg_catalog.pg_class c
              JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
             WHERE n.nspname = v_esquema
               AND c.relkind IN ('r', 'p', 'v', 'm', 'S', 'f')
               AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d
                                WHERE d.classid = 'pg_catalog.pg_class'::regclass
                                  AND d.objid = c.oid AND d.deptype IN ('a', 'i'))
        LOOP
            EXECUTE format('ALTER %s %I.%I OWNER TO torva_owner',
                           CASE v_objeto.relkind WHEN 'v' THEN 'VIEW'
                                                 WHEN 'm' THEN 'MATERIALIZED VIEW'
                                                 WHEN 'S' THEN 'SEQUENCE'
                                                 WHEN 'f' THEN 'FOREIGN TABLE'
                                                 ELSE 'TABLE' END,
                           v_esquema, v_objeto.relname);
        END LOOP;
        FOR v_objeto IN
            SELECT p.oid::regprocedure AS assinatura, p.prokind
              FROM pg_catalog.pg_proc p
              JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
             WHERE n.nspname = v_esquema
        LOOP
            EXECUTE format('ALTER %s %s OWNER TO torva_owner',
                           CASE v_objeto.prokind WHEN 'p' THEN 'PROCEDURE'
                                                 WHEN 'a' THEN 'AGGREGATE'
                                                 ELSE 'FUNCTION' END,
                           v_objeto.assinatura);
        END LOOP;
    END LOOP;
    ALTER VIEW public.all_users OWNER TO torva_owner;
END
$$;

-- What every role reads, and calls. The server functions run with the caller's rights, so a
-- function that writes is refused to a role that may not write its table.
DO $$
DECLARE
    v_esquema text;
BEGIN
    FOREACH v_esquema IN ARRAY ARRAY['torva', 'torva_pcp', 'torva_mat', 'torva_fis',
                                     'torva_ven', 'torva_pec', 'torva_ger', 'torva_rh'] LOOP
        EXECUTE format('REVOKE ALL ON SCHEMA %I FROM PUBLIC', v_esquema);
        EXECUTE format('GRANT USAGE ON SCHEMA %I TO torva_station, torva_office, torva_report',
                       v_esquema);
        EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I'
                       ' TO torva_station, torva_office, torva_report', v_esquema);
        EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I'
                       ' TO torva_station, torva_office, torva_report', v_esquema);
        -- Keys come from sequences; reading a sequence's state is enough for a report.
        EXECUTE format('GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %I'
                       ' TO torva_station, torva_office', v_esquema);
        EXECUTE format('GRANT SELECT ON ALL SEQUENCES IN SCHEMA %I TO torva_report', v_esquema);
    END LOOP;
    REVOKE CREATE ON SCHEMA public FROM PUBLIC;
    GRANT SELECT ON public.all_users TO torva_station, torva_office, torva_report;
    IF EXISTS (SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = 'oracle') THEN
        GRANT USAGE ON SCHEMA oracle TO torva_station, torva_office, torva_report;
    END IF;
END
$$;

-- The station: a box's rows (lot entry, log row, separation lot, the pre-label it used), its
-- label's traces, an order item it completes, and the two stamps it puts on configuration
-- (the serial port a scale was found on, the day a label layout was used).
GRANT INSERT, UPDATE, DELETE ON torva_pcp.lote_entrada TO torva_station;
GRANT INSERT ON torva_pcp.producao_automatica TO torva_station;
GRANT INSERT, UPDATE ON torva_pcp.lote_separacao TO torva_station;
GRANT UPDATE ON torva_pcp.pre_etiqueta TO torva_station;
GRANT INSERT ON torva_pcp.segunda_via, torva_pcp.impressao_cancelada TO torva_station;
GRANT UPDATE (id_lote_entrada) ON torva_pcp.item_prateleira TO torva_station;
GRANT DELETE ON torva_pcp.conta_corrente_lote TO torva_station;
GRANT UPDATE (situacao) ON torva_pcp.item_tabela_pcp TO torva_station;
GRANT UPDATE (porta) ON torva_pcp.parametro_balanca_item TO torva_station;
GRANT UPDATE (data_utilizacao) ON torva_ven.layout_exp TO torva_station;

-- The office windows: the production line and its children, the integration's contingency
-- and log, the session hand-off of the host, and the framework's working rows (IN lists,
-- accounting inconsistencies).
GRANT INSERT, UPDATE, DELETE ON torva_pcp.linha_producao, torva_pcp.linha_producao_contabil,
    torva_pcp.linha_producao_processo, torva_pcp.linha_producao_proc_terminal,
    torva_pcp.linha_proc_terminal_produto, torva_pcp.linha_producao_indicador,
    torva_pcp.linha_producao_indicador_item, torva_pcp.usuario_linha_producao
    TO torva_office;
GRANT INSERT, UPDATE ON torva_pcp.maroventapi_contingencia, torva_mat.integracao_log
    TO torva_office;
GRANT INSERT, DELETE ON torva.torva_session TO torva_office;
GRANT INSERT, DELETE ON torva.clausula_in TO torva_station, torva_office;
GRANT INSERT, DELETE ON torva_fis.inconsistencia_contabilizacao,
    torva_fis.inconsistencia_pendente TO torva_office;
