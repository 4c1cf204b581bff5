-- Companies the connection's user may work with.
DROP VIEW IF EXISTS torva.empresas_permitidas;
CREATE VIEW torva.empresas_permitidas AS
    SELECT ue.codigo_empresa
      FROM usuario_empresa ue
     WHERE upper(ue.usuario) = torva_database_user();
