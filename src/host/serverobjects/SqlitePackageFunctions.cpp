/*
 * Gives SQL running on SQLite the stored functions it calls by name, each implemented as a small
 * body that reads its arguments, runs SQL on the same connection and sets a result. A static table
 * pairs SQL names with bodies, and registration gives each entry a binding that joins the body to
 * the connection's session. SQLite then enters through one trampoline, which builds the call, runs
 * the body and turns exceptions into SQL errors. Setters and getters share state through the
 * session, so a screen must be set before the permission getters can find rows written for that
 * screen.
 */
#include "SqlitePackageFunctions.h"

#include "LotNumberFormat.h"
#include "OracleFormat.h"
#include "SqliteSession.h"
#include "SqliteValues.h"

#include <QRegularExpression>
#include <cmath>
#include <sqlite3.h>

using SqliteValues::exec;
using SqliteValues::scalar;

namespace {

// One call of a registered function: its arguments and the connection's session.
struct Call
{
    sqlite3_context *ctx = nullptr;
    int argc = 0;
    // Belongs to SQLite and is valid only while the function runs, so bodies convert what they
    // need to Qt values.
    sqlite3_value **argv = nullptr;
    SqliteSession *session = nullptr;

    // Nested statements run on the connection that made the call, and so inside its open
    // transaction.
    sqlite3 *db() const { return sqlite3_context_db_handle(ctx); }
    // An index past the end reads as null, the same as an SQL NULL.
    QVariant arg(int i) const { return i < argc ? SqliteValues::toVariant(argv[i]) : QVariant(); }
    QString text(int i) const { return i < argc ? SqliteValues::toText(argv[i]) : QString(); }
    bool isNull(int i) const { return i >= argc || SqliteValues::isNull(argv[i]); }
    void result(const QVariant &v) const { SqliteValues::setResult(ctx, v); }
};

using Body = void (*)(const Call &);

// Numbers as Oracle's NUMBER would give them back: whole values as integers.
QVariant number(const QVariant &v)
{
    if (v.isNull())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return v;
    // Below 9e15 a whole double converts to qint64 exactly; larger ones, such as 1e16, stay
    // doubles.
    if (d == std::floor(d) && std::fabs(d) < 9e15)
        return qint64(d);
    return d;
}

// ---- sequences and session ------------------------------------------------------------

void nextval(const Call &c)
{
    const QString name = c.text(0).trimmed().toLower();
    const QVariant v = scalar(c.db(),
                              QStringLiteral("UPDATE torva.sequencia"
                                             " SET valor = valor + incremento"
                                             " WHERE nome = ? RETURNING valor"),
                              {name});
    // No updated row means no such sequence; a row whose valor is NULL ends here as well.
    if (v.isNull())
        throw SqliteValues::Error(QStringLiteral("sequence %1 does not exist").arg(name));
    c.result(v);
}

void databaseUser(const Call &c)
{
    c.result(c.session->databaseUser);
}

void setNlsParameters(const Call &c)
{
    // Dates and numbers are stored in fixed forms on this backend: nothing to set.
    c.result({});
}

void setEmpresa(const Call &c)
{
    // Normalized so that getEmpresa returns an integer even when the caller passed "5" or 5.0.
    c.session->empresa = number(c.arg(0));
    c.result({});
}

void getEmpresa(const Call &c)
{
    c.result(c.session->empresa);
}

void setTela(const Call &c)
{
    // Upper case because permission() compares it with upper(tela).
    c.session->tela = c.text(0).trimmed().toUpper();
    c.result({});
}

void getTela(const Call &c)
{
    c.result(c.session->tela.isEmpty() ? QVariant() : QVariant(c.session->tela));
}

// The permission flag of the session's user on the session's screen; a row for the screen
// wins over the user's row for every screen ('*'); no row forbids nothing.
void permission(const Call &c, const char *column)
{
    // The column name cannot be a bound parameter, so it is put into the text; the callers pass
    // only literals. The CASE sorts the screen's own row (0) before the '*' row (1), and LIMIT 1
    // keeps the first. With no_insert 0 on the screen's row and 1 on the '*' row, the result is 0.
    const QVariant v = scalar(
        c.db(),
        QStringLiteral("SELECT COALESCE(%1, 0) FROM torva.permissao_tela"
                       " WHERE upper(usuario) = ? AND (upper(tela) = ? OR tela = '*')"
                       " ORDER BY CASE WHEN tela = '*' THEN 1 ELSE 0 END LIMIT 1")
            .arg(QLatin1String(column)),
        {c.session->databaseUser, c.session->tela});
    c.result(v.isNull() ? QVariant(0) : v);
}

void getNoInsert(const Call &c)
{
    permission(c, "no_insert");
}

void getNoUpdate(const Call &c)
{
    permission(c, "no_update");
}

void getNoDelete(const Call &c)
{
    permission(c, "no_delete");
}

void permissaoEmpresa(const Call &c)
{
    // Unlike the screen permissions, a missing row here means no: the result is 0. A null company
    // also gives 0, since = never matches NULL.
    const QVariant v = scalar(c.db(),
                              QStringLiteral("SELECT 1 FROM torva.usuario_empresa"
                                             " WHERE upper(usuario) = ? AND codigo_empresa = ?"),
                              {c.session->databaseUser, number(c.arg(0))});
    c.result(v.isNull() ? 0 : 1);
}

// ---- messages and small helpers -------------------------------------------------------

void mensagemErro(const Call &c)
{
    if (c.isNull(0)) {
        c.result({});
        return;
    }
    const QVariant v = scalar(c.db(),
                              QStringLiteral("SELECT mensagem FROM torva.erro_mensagem"
                                             " WHERE upper(?) LIKE upper(padrao)"
                                             " ORDER BY prioridade, id_erro_mensagem LIMIT 1"),
                              {c.text(0)});
    c.result(v.isNull() ? QVariant(c.text(0)) : v);
}

// Keeps the ASCII digits in their order and returns them as text, so leading zeros survive:
// "012.345-6" gives "0123456". Input without digits gives null.
void soNumero(const Call &c)
{
    if (c.isNull(0)) {
        c.result({});
        return;
    }
    QString digits;
    for (QChar ch : c.text(0)) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            digits += ch;
    }
    c.result(digits.isEmpty() ? QVariant() : QVariant(digits));
}

// 1 when at least one account names the given one as its parent, otherwise 0, also for a null
// account.
void possuiFilhos(const Call &c)
{
    const QVariant v = scalar(c.db(),
                              QStringLiteral("SELECT 1 FROM torva_fis.conta_contabil"
                                             " WHERE codigo_conta_contabil_pai = ? LIMIT 1"),
                              {number(c.arg(0))});
    c.result(v.isNull() ? 0 : 1);
}

// ---- accounting inconsistencies -------------------------------------------------------

void gravaInconsistencia(const Call &c)
{
    const QString user = c.session->databaseUser;
    exec(c.db(),
         QStringLiteral(
             "INSERT INTO torva_fis.inconsistencia_contabilizacao"
             " (id_inconsistencia_contabilizacao, codigo_empresa, data, chave, especie,"
             "  documento, descricao_erro, usuario)"
             " SELECT id_inconsistencia_pendente, codigo_empresa, data, chave, especie,"
             "  documento, descricao_erro, usuario"
             " FROM torva_fis.inconsistencia_pendente WHERE upper(usuario) = ?"),
         {user});
    exec(c.db(),
         QStringLiteral("DELETE FROM torva_fis.inconsistencia_pendente WHERE upper(usuario) = ?"),
         {user});
    c.result({});
}

// Discards the user's pending rows without recording them; other users' rows stay.
void zeraInconsistencia(const Call &c)
{
    exec(c.db(),
         QStringLiteral("DELETE FROM torva_fis.inconsistencia_pendente WHERE upper(usuario) = ?"),
         {c.session->databaseUser});
    c.result({});
}

// ---- integration log ------------------------------------------------------------------

// Situations the contingency window lists as pending.
bool isPending(const QString &situacao)
{
    const QString upper = situacao.toUpper();
    return upper.contains(QLatin1String("OFFLINE")) || upper.contains(QLatin1String("FALHA"));
}

// Writes one log row, then updates earlier pending rows of the same operation and key. A row that
// resolves the operation marks them as resolved; a new pending row within a contingency marks them
// as replaced. Other rows are only inserted.
void inserirLog(const Call &c)
{
    sqlite3 *db = c.db();
    // This nested SELECT comes back through the trampoline into nextval on the same connection.
    // The id is taken beforehand because the later updates need it to leave out the new row.
    const QVariant id =
        scalar(db, QStringLiteral("SELECT nextval('torva_mat.sq_integracao_log')"));
    // A numeric key goes to chave, any other (dates, texts) to chave_caracter.
    static const QRegularExpression plainNumber(QStringLiteral("^\\s*-?\\d+(\\.\\d+)?\\s*$"));
    const QVariant chave = c.isNull(2) ? QVariant() : QVariant(c.text(2));
    // "123" and "-4.50" count as numeric, "12/05/2024" and "1e5" do not. A null key has empty
    // text, does not match, and leaves both key columns null.
    const bool numericKey = plainNumber.match(c.text(2)).hasMatch();
    const QVariant contingencia = number(c.arg(8));
    // Null and 0 both mean no contingency and are stored as NULL.
    const bool noContingency = contingencia.isNull() || contingencia.toDouble() == 0;
    const QVariant resolvePendencia = number(c.arg(7));
    exec(db,
         QStringLiteral(
             "INSERT INTO torva_mat.integracao_log"
             " (id_integracao_log, id_integracao_recurso, timestamp_log, identificador, chave,"
             "  chave_caracter, situacao, json_envio, json_retorno, mensagem_retorno,"
             "  resolve_integracao, id_resolve_integracao, id_maroventapi_contingencia, usuario)"
             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?, ?)"),
         {id, number(c.arg(0)),
          QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
          c.arg(1), numericKey ? chave : QVariant(), numericKey ? QVariant() : chave, c.arg(3),
          c.arg(4), c.arg(5), c.arg(6), resolvePendencia.isNull() ? QVariant(0) : resolvePendencia,
          noContingency ? QVariant() : contingencia, c.session->databaseUser});
    // Either signal is enough: the situation "Resolvido" in any letter case, or a resolve flag of
    // 1.
    const bool resolves = c.text(3).trimmed().compare(QLatin1String("Resolvido"),
                                                      Qt::CaseInsensitive) == 0
                          || resolvePendencia.toInt() == 1;
    if (resolves) {
        // IS is used instead of = so that a NULL resource or identifier matches another NULL. The
        // contingency is not compared, so pending rows from any contingency are resolved. The new
        // situation contains neither OFFLINE nor FALHA, which takes the rows out of the pending
        // set.
        exec(db,
             QStringLiteral(
                 "UPDATE torva_mat.integracao_log"
                 "   SET situacao = 'Resolvido', resolve_integracao = 1, id_resolve_integracao = ?"
                 " WHERE id_integracao_log <> ?"
                 "   AND id_integracao_recurso IS ? AND identificador IS ?"
                 "   AND COALESCE(chave_caracter, chave) IS ?"
                 "   AND (upper(situacao) LIKE '%OFFLINE%' OR upper(situacao) LIKE '%FALHA%')"),
             {id, id, number(c.arg(0)), c.arg(1), chave});
    } else if (isPending(c.text(3)) && !noContingency) {
        // A new pending row of the same operation and key in the same contingency stands for
        // the earlier ones, so a failed replay does not count an operation twice.
        exec(db,
             QStringLiteral(
                 "UPDATE torva_mat.integracao_log"
                 "   SET situacao = 'Substituído', id_resolve_integracao = ?"
                 " WHERE id_integracao_log <> ? AND id_maroventapi_contingencia = ?"
                 "   AND id_integracao_recurso IS ? AND identificador IS ?"
                 "   AND COALESCE(chave_caracter, chave) IS ?"
                 "   AND (upper(situacao) LIKE '%OFFLINE%' OR upper(situacao) LIKE '%FALHA%')"),
             {id, id, contingencia, number(c.arg(0)), c.arg(1), chave});
    }
    c.result({});
}

// ---- production orders ----------------------------------------------------------------

QVariant latestHistory(const Call &c, const char *column)
{
    return scalar(c.db(),
                  QStringLiteral("SELECT %1 FROM torva_pcp.historico_horas_tabela_pcp"
                                 " WHERE id_tabela_pcp = ?"
                                 " ORDER BY id_historico_horas_tabela_pcp DESC LIMIT 1")
                      .arg(QLatin1String(column)),
                  {number(c.arg(0))});
}

void situacaoTabelaPcp(const Call &c)
{
    c.result(latestHistory(c, "situacao"));
}

void situacaoHistorico(const Call &c)
{
    c.result(latestHistory(c, "situacao_historico"));
}

// Tells whether the session's user may see a production order (first argument) on a line (second
// argument). It is visible when the line does not use shifts, when the order has no shifts
// assigned, or when the user is registered on the line with type 'G' or with a shift the order
// has. For an order on shift 2 only, a user with turno2 = 1 gets 1 and one with only turno1 = 1
// gets 0.
void visualizaOpTurno(const Call &c)
{
    // SQLite numbers named parameters by first appearance, and repeats share the number: :linha is
    // 1, :op 2, :usuario 3. The bind list follows that order, so moving the clauses can require
    // reordering it.
    const QVariant v = scalar(
        c.db(),
        QStringLiteral(
            "SELECT CASE"
            " WHEN COALESCE((SELECT utiliza_turno_producao FROM torva_pcp.linha_producao"
            "                 WHERE id_linha_producao = :linha), 0) <> 1 THEN 1"
            " WHEN NOT EXISTS (SELECT 1 FROM torva_pcp.tabela_pcp_turno"
            "                   WHERE id_tabela_pcp = :op) THEN 1"
            " WHEN EXISTS (SELECT 1 FROM torva_pcp.usuario_linha_producao u"
            "               WHERE u.id_linha_producao = :linha AND upper(u.usuario) = :usuario"
            "                 AND (u.tipo_usuario = 'G' OR EXISTS ("
            "                   SELECT 1 FROM torva_pcp.tabela_pcp_turno t"
            "                    WHERE t.id_tabela_pcp = :op"
            "                      AND ((t.id_turno_producao = 1 AND u.turno1 = 1)"
            "                        OR (t.id_turno_producao = 2 AND u.turno2 = 1)"
            "                        OR (t.id_turno_producao = 3 AND u.turno3 = 1)"
            "                        OR (t.id_turno_producao = 4 AND u.turno4 = 1))))) THEN 1"
            " ELSE 0 END"),
        {number(c.arg(1)), number(c.arg(0)), c.session->databaseUser});
    c.result(v);
}

// Gross weight: the net weight plus the tare of each box (the product's production tare when
// no tare is given).
void pesoBrutoProduto(const Call &c)
{
    const double liquido = c.arg(1).toDouble();
    const double caixas = c.isNull(3) ? 1.0 : c.arg(3).toDouble();
    QVariant tara = c.arg(4);
    if (tara.isNull())
        tara = scalar(c.db(),
                      QStringLiteral("SELECT tara_producao FROM torva_ven.produto"
                                     " WHERE codigo_produto = ?"),
                      {c.text(0)});
    c.result(liquido + caixas * tara.toDouble());
}

// A null date or number gives a null label, while a date that is present but cannot be parsed
// fails the SQL statement.
void etiquetaLote(const Call &c)
{
    if (c.isNull(0) || c.isNull(2)) {
        c.result({});
        return;
    }
    const auto date = OracleFormat::parseStored(c.text(0));
    if (!date)
        throw SqliteValues::Error(QStringLiteral("etiqueta_lote: invalid date \"%1\"")
                                      .arg(c.text(0)));
    c.result(LotNumberFormat::format(date->date(), c.text(1), c.arg(2).toLongLong(), c.text(3)));
}

// ---- lot entries, scale items, layouts ------------------------------------------------

void setCancelandoImpressao(const Call &c)
{
    // Only 1 switches the flag on; null and other values switch it off.
    c.session->cancelandoImpressao = c.arg(0).toInt() == 1 ? 1 : 0;
    c.result({});
}

void getCancelandoImpressao(const Call &c)
{
    c.result(c.session->cancelandoImpressao);
}

void setMotivoNaoImpressao(const Call &c)
{
    c.session->motivoNaoImpressao = c.text(0);
    c.result({});
}

void getMotivoNaoImpressao(const Call &c)
{
    // Tests for the null string explicitly, so that a reason never set, or set to NULL, is
    // returned as SQL NULL.
    c.result(c.session->motivoNaoImpressao.isNull() ? QVariant()
                                                    : QVariant(c.session->motivoNaoImpressao));
}

// The id comes first in the call but second in the statement. An unknown id changes nothing and
// raises no error.
void setarPortaSerialBalanca(const Call &c)
{
    exec(c.db(),
         QStringLiteral("UPDATE torva_pcp.parametro_balanca_item SET porta = ?"
                        " WHERE id_parametro_balanca_item = ?"),
         {c.arg(1), number(c.arg(0))});
    c.result({});
}

// Stamps the layout with the current local time, in the text form that OracleFormat::stored
// produces.
void setarDataUtilizacao(const Call &c)
{
    exec(c.db(),
         QStringLiteral("UPDATE torva_ven.layout_exp SET data_utilizacao = ?"
                        " WHERE id_layout_exp = ?"),
         {OracleFormat::stored(QDateTime::currentDateTime()), number(c.arg(0))});
    c.result({});
}

struct Function
{
    const char *name;
    // SQLite matches calls on this exact count; a call with another number of arguments fails when
    // the statement is prepared.
    int argc;
    Body body;
};

// To add a function, write its body and add a row here; registerOn walks the whole table.
const Function functions[] = {
    {"nextval", 1, nextval},
    {"torva_database_user", 0, databaseUser},
    {"torva_set_nls_parameters", 0, setNlsParameters},
    {"torva_pkg_torva_set_empresa", 1, setEmpresa},
    {"torva_pkg_torva_get_empresa", 0, getEmpresa},
    {"torva_pkg_torva_set_tela", 1, setTela},
    {"torva_pkg_torva_get_tela", 0, getTela},
    {"torva_pkg_torva_get_no_insert", 0, getNoInsert},
    {"torva_pkg_torva_get_no_update", 0, getNoUpdate},
    {"torva_pkg_torva_get_no_delete", 0, getNoDelete},
    {"torva_permissao_empresa", 1, permissaoEmpresa},
    {"torva_pkg_erro_mensagem_erro", 1, mensagemErro},
    {"torva_so_numero", 1, soNumero},
    {"torva_fis_pkg_conta_contabil_possui_filhos", 1, possuiFilhos},
    {"torva_fis_pkg_inconsistencia_contabil_grava_inconsistencia", 0, gravaInconsistencia},
    {"torva_fis_pkg_inconsistencia_contabil_zera_inconsistencia", 0, zeraInconsistencia},
    {"torva_mat_pkg_integracao_log_inserir_log", 9, inserirLog},
    {"torva_pcp_pkg_historico_horas_tabela_pcp_situacao_tabela_pcp", 1, situacaoTabelaPcp},
    {"torva_pcp_pkg_historico_horas_tabela_pcp_situacao_historico", 1, situacaoHistorico},
    {"torva_pcp_pkg_linha_producao_visualizaopturno", 3, visualizaOpTurno},
    {"torva_ven_peso_bruto_produto", 5, pesoBrutoProduto},
    {"torva_pcp_pkg_lote_separacao_etiqueta_lote", 4, etiquetaLote},
    {"torva_pcp_pkg_lote_entrada_set_v_cancelando_impressao", 1, setCancelandoImpressao},
    {"torva_pcp_pkg_lote_entrada_get_v_cancelando_impressao", 0, getCancelandoImpressao},
    {"torva_pcp_pkg_lote_entrada_set_v_motivo_nao_impressao", 1, setMotivoNaoImpressao},
    {"torva_pcp_pkg_lote_entrada_get_v_motivo_nao_impressao", 0, getMotivoNaoImpressao},
    {"torva_pcp_pkg_parametro_balanca_item_setar_porta_serial_balanca", 2,
     setarPortaSerialBalanca},
    {"torva_ven_pkg_layout_exp_setar_data_utilizacao", 1, setarDataUtilizacao},
};

// Every registered function enters here: the body is the function's user data, the session
// comes with it.
struct Binding
{
    Body body = nullptr;
    SqliteSession *session = nullptr;
};

// SQLite is C code and exceptions must not pass through its frames, so errors thrown by a body are
// caught here and set as the function's error, which fails the calling statement.
void trampoline(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto *binding = static_cast<const Binding *>(sqlite3_user_data(ctx));
    Call call{ctx, argc, argv, binding->session};
    try {
        binding->body(call);
    } catch (const SqliteValues::Error &e) {
        SqliteValues::setError(ctx, e.message());
    } catch (const std::exception &e) {
        SqliteValues::setError(ctx, QString::fromUtf8(e.what()));
    }
}

void freeBinding(void *p)
{
    delete static_cast<Binding *>(p);
}

// Exists for its registration, not its result: its user data is the session, and its destructor
// frees it. The bindings cannot do that, as each of them would free the same session again.
void sessionAnchor(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_null(ctx);
}

} // namespace

// Takes ownership of the session at once: SQLite runs the destructor even when registering the
// anchor fails, so the caller must not free the session or use it after that failure. A failure
// further on returns false but leaves the anchor and the functions registered so far in place.
bool SqlitePackageFunctions::registerOn(sqlite3 *handle, SqliteSession *session)
{
    // The session lives as long as this function stays registered: until the connection
    // closes.
    if (sqlite3_create_function_v2(handle, "torva_session_anchor", 0, SQLITE_UTF8, session,
                                   sessionAnchor, nullptr, nullptr, SqliteSession::destroy)
        != SQLITE_OK)
        return false;
    for (const Function &f : functions) {
        auto *binding = new Binding{f.body, session};
        // SQLITE_DETERMINISTIC is left out because results depend on session state and tables, and
        // some bodies write; SQLite could otherwise reuse a result, for instance of nextval.
        if (sqlite3_create_function_v2(handle, f.name, f.argc, SQLITE_UTF8, binding, trampoline,
                                       nullptr, nullptr, freeBinding)
            != SQLITE_OK)
            return false; // SQLite has already called freeBinding
    }
    return true;
}
