/*
 * Drives a production line's switch between offline and online modes on the database. abrir must
 * come first: it loads the line's latest contingency or prepares a new record, and keeps the line
 * id that the later mode update needs. ativarModoOffline then writes that record, while
 * ativarModoOnline replays the pending log entries through tMaroventApi, counts what is left and
 * closes the record when nothing is. Both switches write the contingency and the line's mode in
 * one transaction, so the two tables change together or not at all.
 */
#include "ContingenciaMaroventAPI.h"

#include "ErroIntegracao.h"
#include "tMaroventApi.h"

#include "db/Database.h"
#include "db/Query.h"
#include "framework/ServerFunctions.h"

namespace {

// Pending: offline entries and failed attempts ("Resolvido" and "Substituído" are done).
const QString condicaoPendente = QStringLiteral(
    "(UPPER(l.situacao) LIKE '%OFFLINE%' OR UPPER(l.situacao) LIKE '%FALHA%')");

} // namespace

ContingenciaMaroventAPI::ContingenciaMaroventAPI(Database *dataBase, QObject *parent)
    : QObject(parent), m_dataBase(dataBase)
{
    m_maroventapi = new tMaroventApi(dataBase, this);
    // Relayed, so a listener connects to this object and needs no access to the client.
    connect(m_maroventapi, &tMaroventApi::aguardandoResposta, this,
            &ContingenciaMaroventAPI::aguardandoResposta);

    // The MAX subquery keeps the line's highest contingency number. For a line that never had one
    // the comparison is with null and gives no row, which abrir handles like a closed contingency.
    QMaroventAPIContingencia = new Query(dataBase, this);
    QMaroventAPIContingencia->setObjectName(QStringLiteral("QMaroventAPIContingencia"));
    QMaroventAPIContingencia->setSql(QStringList{
        QStringLiteral("SELECT c.id_maroventapi_contingencia, c.data_inicio, c.motivo,"),
        QStringLiteral("       c.usuario_contingencia, c.data_fim, c.usuario_online,"),
        QStringLiteral("       c.id_linha_producao,"),
        QStringLiteral("       lp.id_linha_producao || '-' || lp.descricao descricao_linha"),
        QStringLiteral("  FROM torva_pcp.maroventapi_contingencia c"),
        QStringLiteral("  JOIN torva_pcp.linha_producao lp"),
        QStringLiteral("    ON lp.id_linha_producao = c.id_linha_producao"),
        QStringLiteral(" WHERE c.id_maroventapi_contingencia ="),
        QStringLiteral("       (SELECT MAX(u.id_maroventapi_contingencia)"),
        QStringLiteral("          FROM torva_pcp.maroventapi_contingencia u"),
        QStringLiteral("         WHERE u.id_linha_producao = :id_linha_producao)")});
    // Posted changes wait in the dataset until applyUpdates, so a record prepared by abrir can
    // still be dropped with cancelUpdates.
    QMaroventAPIContingencia->setCachedUpdates(true);
    UpdateSql u;
    // descricao_linha comes from the join with linha_producao, so neither this statement nor the
    // update writes it.
    u.insertSql = QStringLiteral(
        "INSERT INTO torva_pcp.maroventapi_contingencia (id_maroventapi_contingencia,"
        " id_linha_producao, data_inicio, motivo, usuario_contingencia, data_fim,"
        " usuario_online) VALUES (:ID_MAROVENTAPI_CONTINGENCIA, :ID_LINHA_PRODUCAO,"
        " :DATA_INICIO, :MOTIVO, :USUARIO_CONTINGENCIA, :DATA_FIM, :USUARIO_ONLINE)");
    // The WHERE takes the OLD_ value of the key because the SET list assigns the key as well.
    u.modifySql = QStringLiteral(
        "UPDATE torva_pcp.maroventapi_contingencia SET"
        " id_maroventapi_contingencia = :ID_MAROVENTAPI_CONTINGENCIA,"
        " id_linha_producao = :ID_LINHA_PRODUCAO, data_inicio = :DATA_INICIO,"
        " motivo = :MOTIVO, usuario_contingencia = :USUARIO_CONTINGENCIA,"
        " data_fim = :DATA_FIM, usuario_online = :USUARIO_ONLINE"
        " WHERE id_maroventapi_contingencia = :OLD_ID_MAROVENTAPI_CONTINGENCIA");
    QMaroventAPIContingencia->setUpdateSql(u);

    // timestamp_log is text with the day first, so the ORDER BY cuts out year (from position 7),
    // month (4), day (1) and time (12). An entry of 31/01 then comes before one of 01/02 of the
    // same year, which plain text order would reverse.
    QLogsContingencia = new Query(dataBase, this);
    QLogsContingencia->setObjectName(QStringLiteral("QLogsContingencia"));
    // Entries logged in the same second replay in the order they were written.
    QLogsContingencia->setSql(QStringList{
        QStringLiteral("SELECT l.id_integracao_log, l.situacao, l.timestamp_log,"),
        QStringLiteral("       l.identificador, COALESCE(l.chave_caracter, l.chave) chave,"),
        QStringLiteral("       l.mensagem_retorno, l.json_envio, l.json_retorno,"),
        QStringLiteral("       l.id_integracao_recurso, r.nome_recurso,"),
        QStringLiteral("       l.id_maroventapi_contingencia"),
        QStringLiteral("  FROM torva_mat.integracao_log l"),
        QStringLiteral("  JOIN torva_mat.integracao_recurso r"),
        QStringLiteral("    ON r.id_integracao_recurso = l.id_integracao_recurso"),
        QStringLiteral(" WHERE l.id_maroventapi_contingencia = :id_maroventapi_contingencia"),
        QStringLiteral("   AND ") + condicaoPendente,
        QStringLiteral(" ORDER BY SUBSTR(l.timestamp_log, 7, 4), SUBSTR(l.timestamp_log, 4, 2),"),
        QStringLiteral("          SUBSTR(l.timestamp_log, 1, 2), SUBSTR(l.timestamp_log, 12, 8),"),
        QStringLiteral("          l.id_integracao_log")});

    qAtualizaLinhaProducao = new Query(dataBase, this);
    qAtualizaLinhaProducao->setObjectName(QStringLiteral("qAtualizaLinhaProducao"));
    qAtualizaLinhaProducao->setSql(QStringList{
        QStringLiteral("UPDATE torva_pcp.linha_producao"),
        QStringLiteral("   SET modo_operacao_integracao = :modo_operacao_integracao"),
        QStringLiteral(" WHERE id_linha_producao = :id_linha_producao")});
}

ContingenciaMaroventAPI::~ContingenciaMaroventAPI() = default;

// Reads the number from the record abrir left current, so it has a meaning only after abrir.
QVariant ContingenciaMaroventAPI::idContingencia() const
{
    return QMaroventAPIContingencia->fieldByName(QStringLiteral("id_maroventapi_contingencia"))
        .value();
}

void ContingenciaMaroventAPI::abrir(qlonglong idLinhaProducao,
                                    const QString &descricaoLinhaProducao)
{
    // Kept for atualizarModoLinha, which runs later and gets no line id from its callers.
    m_idLinhaProducao = idLinhaProducao;
    Query &c = *QMaroventAPIContingencia;
    // Drops an edit or a prepared record left by an earlier abrir before the dataset is read for
    // another line.
    if (c.isActive())
        c.cancelUpdates();
    c.close();
    c.setParam(QStringLiteral("id_linha_producao"), idLinhaProducao);
    c.open();
    // No record, or a latest one with data_fim filled in, means the line is online. The new record
    // takes its number and start now but stays unwritten until ativarModoOffline adds the reason.
    if (c.isEmpty() || !c.fieldByName(QStringLiteral("data_fim")).isNull()) {
        c.append();
        c.fieldByName(QStringLiteral("id_maroventapi_contingencia"))
            .setValue(qlonglong(ProximoSequencial(QStringLiteral("torva_pcp.sq_maroventapi_contingencia"))));
        c.fieldByName(QStringLiteral("data_inicio")).setValue(DataHoraServidor());
        c.fieldByName(QStringLiteral("descricao_linha")).setValue(descricaoLinhaProducao);
        c.fieldByName(QStringLiteral("usuario_contingencia")).setValue(UsuarioBanco());
        c.fieldByName(QStringLiteral("id_linha_producao")).setValue(idLinhaProducao);
        m_offline = false;
        m_apiEmContingencia = false;
        // An online line has no pending list; with the dataset closed pendentes answers 0 instead
        // of the previous line's count.
        QLogsContingencia->close();
    } else {
        // The open contingency is left in edit, ready for ativarModoOnline to fill in its end.
        c.edit();
        m_offline = true;
        m_apiEmContingencia = true;
        abrirLogs();
    }
}

void ContingenciaMaroventAPI::abrirLogs()
{
    QLogsContingencia->close();
    QLogsContingencia->setParam(QStringLiteral("id_maroventapi_contingencia"), idContingencia());
    QLogsContingencia->open();
    emit logsAtualizados();
}

int ContingenciaMaroventAPI::pendentes() const
{
    return QLogsContingencia->isActive() ? QLogsContingencia->recordCount() : 0;
}

// Writes 1 for offline and 0 for online, the values of tModoOperacao. It neither starts nor
// commits a transaction: both callers run it inside theirs, next to the contingency record.
void ContingenciaMaroventAPI::atualizarModoLinha(int modo)
{
    // The column holds the mode as a one-character code.
    qAtualizaLinhaProducao->setParam(QStringLiteral("modo_operacao_integracao"),
                                     QString::number(modo));
    qAtualizaLinhaProducao->setParam(QStringLiteral("id_linha_producao"), m_idLinhaProducao);
    qAtualizaLinhaProducao->execSQL();
}

bool ContingenciaMaroventAPI::ativarModoOffline(const QString &motivo)
{
    // Checked before a transaction starts or a field changes, so a refusal needs no undoing.
    if (motivo.trimmed().isEmpty())
        return false;
    Query &c = *QMaroventAPIContingencia;
    try {
        // A transaction that is already open is joined, and the commit or rollback below then ends
        // it for its owner too.
        if (!m_dataBase->inTransaction())
            m_dataBase->startTransaction();
        // After abrir the record is already being inserted or edited; edit is called just for one
        // that has gone back to browsing.
        if (c.state() == Query::State::Browse)
            c.edit();
        c.fieldByName(QStringLiteral("motivo")).setValue(motivo);
        c.post();
        c.applyUpdates();
        atualizarModoLinha(1);
        m_dataBase->commit();
        // The dataset's cached changes are confirmed after the database commit, and the flags
        // after both, so m_offline does not turn true for a switch that failed.
        c.commitUpdates();
        m_apiEmContingencia = true;
        m_offline = true;
    } catch (...) {
        m_apiEmContingencia = false;
        if (m_dataBase->inTransaction())
            m_dataBase->rollback();
        throw;
    }
    return true;
}

// Asks the database again instead of looking in QLogsContingencia, whose rows show the situation
// as it was before the replays began.
bool ContingenciaMaroventAPI::aindaPendente(qlonglong idLog)
{
    Query q(m_dataBase);
    q.setSql(QStringLiteral("SELECT l.id_integracao_log FROM torva_mat.integracao_log l"
                            " WHERE l.id_integracao_log = :id_integracao_log AND ")
             + condicaoPendente);
    q.setParam(QStringLiteral("id_integracao_log"), idLog);
    q.open();
    return !q.isEmpty();
}

void ContingenciaMaroventAPI::ativarModoOnline()
{
    // The replay runs before the switch's transaction: each replay's log row is kept as
    // soon as it is written, so an operation that reached the service stays "Resolvido"
    // even when closing is refused, and is not sent again by the next attempt.
    abrirLogs();
    QList<qlonglong> ids;
    Query &logs = *QLogsContingencia;
    // The ids are copied first, so the replay loop does not depend on the dataset's cursor or on
    // the list being read again.
    for (logs.first(); !logs.eof(); logs.next())
        ids.append(logs.fieldByName(QStringLiteral("id_integracao_log")).asLargeInt());
    // Skipped and failed entries count as done too: with 3 entries the signals are 0, 1, 2 and 3
    // of 3 whatever each outcome. A database error in aindaPendente is outside the inner try and
    // ends the replay.
    emit progressoReplay(0, int(ids.size()));
    for (int i = 0; i < ids.size(); ++i) {
        // An earlier replay of the same operation and key may have settled this entry.
        if (aindaPendente(ids[i])) {
            try {
                m_maroventapi->resolverIntegracao(double(ids[i]));
            } catch (const std::exception &) {
                // Left pending; the count below refuses the switch.
            }
        }
        emit progressoReplay(i + 1, int(ids.size()));
    }

    // The count comes from a fresh read, not from the loop's successes. If 5 entries were listed
    // and 3 were settled, 2 remain and the switch is refused here, before data_fim or the line's
    // mode is touched.
    abrirLogs();
    const int restantes = pendentes();
    if (restantes == 1)
        throw ErroIntegracao(tr("Não foi possível ativar o modo Online, existe 1 log pendente"));
    if (restantes > 1)
        throw ErroIntegracao(tr("Não foi possível ativar o modo Online, existem %1 logs pendentes")
                                 .arg(restantes));

    Query &c = *QMaroventAPIContingencia;
    try {
        if (!m_dataBase->inTransaction())
            m_dataBase->startTransaction();
        if (c.state() != Query::State::Edit && c.state() != Query::State::Insert)
            c.edit();
        c.fieldByName(QStringLiteral("data_fim")).setValue(DataHoraServidor());
        c.fieldByName(QStringLiteral("usuario_online")).setValue(UsuarioBanco());
        c.post();
        c.applyUpdates();
        atualizarModoLinha(0);
        // Cleared before the commit, so the catch block has to set it back to true; m_offline
        // changes only after the commit and needs no such repair.
        m_apiEmContingencia = false;
        m_dataBase->commit();
        c.commitUpdates();
        m_offline = false;
    } catch (...) {
        if (m_dataBase->inTransaction())
            m_dataBase->rollback();
        m_apiEmContingencia = true;
        throw;
    }
}
