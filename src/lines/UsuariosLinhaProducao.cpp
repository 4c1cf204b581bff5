/*
 * Supplies the statements that read and write the users of a line, and the rules that keep their
 * type and turns consistent. The caller opens a dataset with the select and the update statements,
 * adds users through inserir, and calls the change functions after a type or turn is edited. Those
 * two functions only set fields of the current row and leave the posting to the caller. Type G
 * goes with four turns at 0, and type O with at most one turn at 1.
 */
#include "lines/UsuariosLinhaProducao.h"

#include "db/Query.h"
#include "framework/ServerFunctions.h"

namespace UsuariosLinhaProducao {

namespace {

QString turno(int n)
{
    // Turn 3 gives TURNO3. The number is not checked, so callers must stay within 1 to 4, the
    // columns the statements know.
    return QStringLiteral("TURNO%1").arg(n);
}

} // namespace

QString selecao()
{
    // The two ids are read although they describe no user: the update and delete find the row by
    // the first, and the insert writes both.
    return QStringLiteral("SELECT USUARIO, TIPO_USUARIO, TURNO1, TURNO2, TURNO3, TURNO4,"
                          " ID_USUARIO_LINHA_PRODUCAO, ID_LINHA_PRODUCAO"
                          " FROM torva_pcp.usuario_linha_producao"
                          " WHERE ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO ORDER BY USUARIO");
}

UpdateSql escrita()
{
    UpdateSql u;
    u.insertSql = QStringLiteral(
        "INSERT INTO torva_pcp.usuario_linha_producao (ID_USUARIO_LINHA_PRODUCAO,"
        " ID_LINHA_PRODUCAO, USUARIO, TURNO1, TURNO2, TURNO3, TURNO4, TIPO_USUARIO)"
        " VALUES (:ID_USUARIO_LINHA_PRODUCAO, :ID_LINHA_PRODUCAO, :USUARIO, :TURNO1, :TURNO2,"
        " :TURNO3, :TURNO4, :TIPO_USUARIO)");
    // The row is found by the key value it had when read. ID_LINHA_PRODUCAO is not among the
    // updated columns, so an edit cannot move a user to another line.
    u.modifySql = QStringLiteral(
        "UPDATE torva_pcp.usuario_linha_producao SET USUARIO = :USUARIO, TURNO1 = :TURNO1,"
        " TURNO2 = :TURNO2, TURNO3 = :TURNO3, TURNO4 = :TURNO4, TIPO_USUARIO = :TIPO_USUARIO"
        " WHERE ID_USUARIO_LINHA_PRODUCAO = :OLD_ID_USUARIO_LINHA_PRODUCAO");
    u.deleteSql = QStringLiteral("DELETE FROM torva_pcp.usuario_linha_producao"
                                 " WHERE ID_USUARIO_LINHA_PRODUCAO = :OLD_ID_USUARIO_LINHA_PRODUCAO");
    return u;
}

QString sqlTipos()
{
    // The codes O and G are the values stored in TIPO_USUARIO and compared in the change
    // functions, so a new type must be handled there too.
    return QStringLiteral("SELECT 'O' CODIGO, 'Operacional' \"Descrição\""
                          " UNION ALL SELECT 'G', 'Gerencial'");
}

QString sqlPesquisa(Query &linha)
{
    const QString empresa =
        QString::number(linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt());
    const QString id =
        QString::number(linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asLargeInt());
    return QStringLiteral(
               "SELECT U.USERNAME \"Usuário\" FROM ALL_USERS U"
               " JOIN torva_rh.funcionario F ON F.USERNAME = U.USERNAME"
               " WHERE EXISTS (SELECT 1 FROM torva_rh.funcionario_empresa FE"
               "  WHERE FE.codigo_funcionario = F.codigo_funcionario AND FE.codigo_empresa = %1)"
               " AND NOT EXISTS (SELECT 1 FROM torva_pcp.usuario_linha_producao UL"
               "  WHERE UL.usuario = U.USERNAME AND UL.id_linha_producao = %2)")
        .arg(empresa, id);
}

void inserir(Query &usuarios, const QVariant &idLinha, const QString &usuario)
{
    // The row is filled completely between append and post, with the turns at 0 rather than null.
    usuarios.append();
    usuarios.fieldByName(QStringLiteral("ID_USUARIO_LINHA_PRODUCAO"))
        .setValue(qlonglong(ProximoSequencial(QStringLiteral("TORVA_PCP.SQ_USUARIO_LINHA_PRODUCAO"))));
    usuarios.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(idLinha);
    for (int n = 1; n <= 4; ++n)
        usuarios.fieldByName(turno(n)).setValue(0);
    usuarios.fieldByName(QStringLiteral("TIPO_USUARIO")).setValue(QStringLiteral("O"));
    usuarios.fieldByName(QStringLiteral("USUARIO")).setValue(usuario);
    usuarios.post();
}

void turnoAlterado(Query &usuarios, int n)
{
    // The manager rule comes first: it resets the turn just ticked, so the test below fails and
    // nothing else changes.
    if (usuarios.fieldByName(QStringLiteral("TIPO_USUARIO")).asString() == QLatin1String("G"))
        usuarios.fieldByName(turno(n)).setValue(0);
    // For an operator on turn 1 who gets turn 3, n is 3 and turns 1, 2 and 4 become 0. Unticking a
    // turn leaves the others alone, so having no turn is allowed.
    if (usuarios.fieldByName(turno(n)).asInteger() == 1)
        for (int outro = 1; outro <= 4; ++outro)
            if (outro != n)
                usuarios.fieldByName(turno(outro)).setValue(0);
}

void tipoAlterado(Query &usuarios)
{
    // Changing to operator touches no turn; the row keeps what it had until a turn is chosen.
    if (usuarios.fieldByName(QStringLiteral("TIPO_USUARIO")).asString() == QLatin1String("G"))
        for (int n = 1; n <= 4; ++n)
            usuarios.fieldByName(turno(n)).setValue(0);
}

bool turnoDefinido(int n)
{
    Query q;
    q.setSql(QStringLiteral("SELECT 1 FROM torva_pcp.turno_producao WHERE id_turno_producao = :N"));
    q.setParam(QStringLiteral("N"), n);
    q.open();
    // The existence of a row is the whole answer, and each call runs its own query.
    return !q.isEmpty();
}

} // namespace UsuariosLinhaProducao
