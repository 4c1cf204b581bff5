-- Oracle-style functions (nvl, decode, dual, instr...) for the statements that plants write
-- in their label layouts. The extension keeps them in schema "oracle"; every session of this
-- database searches it after the built-ins, so no built-in type is replaced by orafce's.
CREATE EXTENSION IF NOT EXISTS orafce;

DO $$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET search_path = "$user", public, pg_catalog, oracle',
                   current_database());
END
$$;
