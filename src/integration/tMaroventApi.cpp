/*
 * Sends receptions, slaughter schedules and carcass weighings to the integration service, or asks
 * it to delete them, and logs each attempt. The integrar methods check that the production line
 * uses the integration, set the mode and the contingency id, and call an enviar or excluir method;
 * resolverIntegracao reaches the same methods from a log entry. These hand executar a function
 * that builds the JSON body, and executar finds the resource, sends when online, reads the answer,
 * logs it and throws on a failure with a message. Mode, contingency id and FResolve are members,
 * so they must be set before executar runs.
 */
#include "tMaroventApi.h"

#include "ClienteHttp.h"
#include "DataSetParaJson.h"
#include "ErroIntegracao.h"
#include "JsonOrdenado.h"
#include "MascaraCredenciais.h"
#include "TDMMaroventAPI.h"

#include "db/Database.h"
#include "db/Query.h"
#include "framework/IntegrationFlags.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrl>

#include <cmath>

// These texts are stored in the log and compared exactly by resolverIntegracao. Changing one
// leaves entries already written under the old text without a match, and their replay then does
// nothing.
const QString tMaroventApi::idEnviarRecebimento =
    QStringLiteral("enviarRecebimento (Ordem Compra Gado)");
const QString tMaroventApi::idExcluirRecebimento =
    QStringLiteral("excluirRecebimento (Ordem Compra Gado)");
const QString tMaroventApi::idEnviarEscalaAbate = QStringLiteral("enviarEscalaAbate (Data Abate)");
const QString tMaroventApi::idExcluirEscalaAbate =
    QStringLiteral("excluirEscalaAbate (Data Abate)");
const QString tMaroventApi::idEnviarPesagensAbate =
    QStringLiteral("enviarPesagensAbate (id_lote_abate)");
const QString tMaroventApi::idExcluirPesagensAbate =
    QStringLiteral("excluirPesagensAbate (id_lote_abate)");

namespace {

// Must stay in upper case, because the name read from the log is upper-cased before the
// comparison.
const QString nomeApi = QStringLiteral("MAROVENTAPI");
const QString recursoRecebimento = QStringLiteral("Recebimento");
const QString recursoEscalaAbate = QStringLiteral("EscalaAbate");
const QString recursoPesagemAbate = QStringLiteral("PesagemAbate");
const QByteArray metodoEnvio = QByteArrayLiteral("PUT");
// Deletions travel as POST with the key in the JSON body, not in the URL.
const QByteArray metodoExclusao = QByteArrayLiteral("POST");
// Used both to write a date key to the log and to read it back, so the two directions have to
// change together.
const QString formatoChaveData = QStringLiteral("dd/MM/yyyy");

// Opens a source query with its one key.
Query &abrir(Query *q, const QString &parametro, const QVariant &valor)
{
    // The query is closed first so that it runs again with the new key. The reference returned is
    // the data module's shared query: opening the same query again replaces the rows an earlier
    // caller still looks at.
    q->close();
    q->setParam(parametro, valor);
    q->open();
    return *q;
}

// Turns a whole number into a 64-bit integer, so 1234.0 becomes 1234, and leaves 12.5 a double.
// The limit of 9.0e15 lies just below 2^53, up to which a double holds each integer exactly.
QVariant numeroChave(double valor)
{
    if (std::floor(valor) == valor && std::fabs(valor) < 9.0e15)
        return qlonglong(valor);
    return valor;
}

// Drops the time of day, so that a moment in the afternoon finds the same day as midnight does.
QDateTime inicioDoDia(const QDateTime &data)
{
    return QDateTime(data.date(), QTime(0, 0));
}

// The port after the URL's second colon: digits only, a 16-bit port other than 0.
bool lerPorta(const QString &texto, quint16 &porta)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    // The digit check comes before the conversion because toUInt alone would accept a sign.
    // isDigit also accepts digits of other scripts, which the comparison with '9' shuts out.
    // "8080" passes, while "+80" and "8080/api" fail.
    for (const QChar c : t) {
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    }
    bool ok = false;
    const uint valor = t.toUInt(&ok);
    // A number too big for toUInt clears ok, and 70000 fails the upper limit. The output argument
    // is written only on success.
    if (!ok || valor == 0 || valor > 65535)
        return false;
    porta = quint16(valor);
    return true;
}

// A key read back from the log: integers as the log writes them, else the local format.
double lerChaveNumero(const QString &chave)
{
    bool ok = false;
    const double c = chave.trimmed().toDouble(&ok);
    if (ok)
        return c;
    // Fractions are logged in the user's format: with a decimal comma, "12,5" fails the first
    // reading and succeeds here.
    const double l = QLocale().toDouble(chave.trimmed(), &ok);
    if (ok)
        return l;
    throw ErroIntegracao(
        tMaroventApi::tr("Chave \"%1\" do log de integração não é um número.").arg(chave));
}

QDateTime lerChaveData(const QString &chave)
{
    const QDate data = QDate::fromString(chave.trimmed(), formatoChaveData);
    // Text that does not fit the format exactly, or names a day that does not exist, stops the
    // replay with an error instead of running it for a wrong date.
    if (!data.isValid())
        throw ErroIntegracao(
            tMaroventApi::tr("Chave \"%1\" do log de integração não é uma data.").arg(chave));
    return QDateTime(data, QTime(0, 0));
}

} // namespace

// Writes the key that lerChaveNumero reads back. Whole numbers avoid QLocale, which could insert
// group separators: 1234 is logged as "1234". Other values use the user's locale with up to 15
// significant digits.
QString ChaveNumero(double valor)
{
    const QVariant n = numeroChave(valor);
    if (n.typeId() == QMetaType::LongLong)
        return QString::number(n.toLongLong());
    return QLocale().toString(valor, 'g', 15);
}

tMaroventApi::tMaroventApi(Database *dataBase, QObject *parent)
    : QObject(parent), FDataBase(dataBase)
{
    // Created before the configuration is read and owned through the parent, so it is freed even
    // if carregarConfiguracao throws.
    FDataModule = new TDMMaroventAPI(FDataBase, this);
    carregarConfiguracao();
    SQLBuscaRecurso = QStringLiteral(
        "SELECT R.ID_INTEGRACAO_RECURSO      , A.ID_INTEGRACAO_API      , R.NOME_RECURSO      ,"
        " R.STORED_PROCEDURE   FROM TORVA_MAT.INTEGRACAO_RECURSO R INNER JOIN"
        " TORVA_MAT.INTEGRACAO_API A ON R.ID_INTEGRACAO_API = A.ID_INTEGRACAO_API  WHERE"
        " Upper(A.NOME) = 'MAROVENTAPI'    AND R.NOME_RECURSO = :NOME_RECURSO");
    QBuscaRecurso = new Query(FDataBase, this);
    QBuscaRecurso->setSql(SQLBuscaRecurso);
    QBuscaRecurso->prepare();
    FResolve = false;
}

tMaroventApi::~tMaroventApi() = default;

void tMaroventApi::carregarConfiguracao()
{
    // The URL is cut here rather than in SQL: a URL without a port must give the port
    // error on every backend, not a refused substring.
    Query q(FDataBase);
    q.setSql(QStringList{QStringLiteral(" SELECT i.url "), QStringLiteral("       ,i.usuario "),
                         QStringLiteral("       ,i.senha "),
                         QStringLiteral("   FROM torva_mat.integracao_api i "),
                         QStringLiteral("  WHERE nome = 'MAROVENTAPI' ")});
    q.open();
    // Having no row for the API is not an error at this point; host, port and credentials keep
    // their initial values.
    if (q.isEmpty())
        return;
    const QString url = q.fieldByName(QStringLiteral("url")).asString();
    int segundo = url.indexOf(QLatin1Char(':'));
    if (segundo >= 0)
        segundo = url.indexOf(QLatin1Char(':'), segundo + 1);
    FHost = segundo > 0 ? url.left(segundo) : QString();
    const QString porta = url.mid(segundo + 1);
    if (!lerPorta(porta, FPorta))
        throw ErroIntegracao(
            tr("Porta de comunicação não detectada na url MaroventAPI\" Por favor verifique"));
    FUsuario = q.fieldByName(QStringLiteral("usuario")).asString();
    FSenha = q.fieldByName(QStringLiteral("senha")).asString();
}

// Has three outcomes: true with the service fields and a new HTTP client set, an exception when
// the API is registered but lacks this resource, and false when the API is not registered at all.
// On false, executar ends without sending or logging.
bool tMaroventApi::buscarRecurso(const QString &nomeRecurso)
{
    QBuscaRecurso->close();
    QBuscaRecurso->setSql(SQLBuscaRecurso);
    QBuscaRecurso->setParam(QStringLiteral("NOME_RECURSO"), nomeRecurso);
    QBuscaRecurso->open();
    if (!QBuscaRecurso->isEmpty()) {
        FServicoIdRecurso = QBuscaRecurso->fieldByName(QStringLiteral("ID_INTEGRACAO_RECURSO"))
                                .asLargeInt();
        FServico = QBuscaRecurso->fieldByName(QStringLiteral("STORED_PROCEDURE")).asString();
        // The resource's STORED_PROCEDURE column is used as the path behind the host. The port is
        // not part of this text; enviarRequisicao adds it.
        FServicoHost = FHost + FServico;
        criarHttpClient();
        return true;
    }
    FServico.clear();
    Query api(FDataBase);
    api.setSql(QStringList{QStringLiteral(" SELECT a.id_integracao_api "),
                           QStringLiteral("   FROM TORVA_MAT.INTEGRACAO_API A "),
                           QStringLiteral("  WHERE Upper(A.NOME) = 'MAROVENTAPI'")});
    api.open();
    if (!api.isEmpty())
        throw ErroIntegracao(
            tr("Recurso %1 não parametrizado na MaroventAPI! Por forvor verifique")
                .arg(nomeRecurso));
    return false;
}

// Assigning the new client destroys one left from before, and its signal connection goes with it.
// The timeout is read here, so a changed value applies from the next client on.
void tMaroventApi::criarHttpClient()
{
    FHttpClient = std::make_unique<ClienteHttp>(m_tempoLimiteLeitura);
    connect(FHttpClient.get(), &ClienteHttp::aguardandoResposta, this,
            &tMaroventApi::aguardandoResposta);
}

void tMaroventApi::setarModoOperacao(Query &linha)
{
    // Any value other than 0 counts as offline. executar then skips the request and tratarRetorno
    // reports the operation as offline.
    FModoOperacao = ModoOperacaoIntegracao(linha) != 0 ? tModoOperacao::toffline
                                                         : tModoOperacao::tonline;
}

void tMaroventApi::buscarContingencia(const QVariant &idLinhaProducao)
{
    Query &q = abrir(FDataModule->Q_MaroventApi_Contingencia, QStringLiteral("id_linha_producao"),
                     idLinhaProducao);
    // With no contingency row the id becomes an empty variant, which gravarLog writes as 0; this
    // also clears the id of a previous operation.
    FidMaroventAPIContingencia =
        q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("id_maroventapi_contingencia")).value();
}

TResultado tMaroventApi::integrarRecebimentoGado(double id_ordem_compra_gado, tOperacao operacao)
{
    // The flag decides between the "executed" and "resolved" situation, so a normal operation
    // starts with it off.
    FResolve = false;
    Query &linha = abrir(FDataModule->Q_LinhaProducaoOrdemCompra,
                         QStringLiteral("id_ordem_compra_gado"), numeroChave(id_ordem_compra_gado));
    // With no production line, or one that does not use the integration, the caller gets a default
    // result and nothing is sent or logged.
    if (linha.isEmpty() || !UtilizaIntegracaoApi(linha))
        return {};
    // Checked for sending and deleting alike, before anything is built or logged.
    if (linha.fieldByName(QStringLiteral("id_ordem_compra_integracao")).isNull())
        throw ErroIntegracao(tr("Ordem de Compra Integração não Informada!"));
    setarModoOperacao(linha);
    buscarContingencia(linha.fieldByName(QStringLiteral("id_linha_producao")).value());
    return operacao == tOperacao::tInsere ? enviarRecebimento(id_ordem_compra_gado)
                                          : excluirRecebimento(id_ordem_compra_gado);
}

TResultado tMaroventApi::integrarEscalaAbate(const QDateTime &data_abate, tOperacao operacao)
{
    FResolve = false;
    Query &linha = abrir(FDataModule->Q_LinhaProducao, QStringLiteral("data_abate"),
                         inicioDoDia(data_abate));
    if (linha.isEmpty() || !UtilizaIntegracaoApi(linha))
        return {};
    // Mode and contingency id come from the production line found for this date and must be in
    // place before the enviar or excluir call, which passes only the key.
    setarModoOperacao(linha);
    buscarContingencia(linha.fieldByName(QStringLiteral("id_linha_producao")).value());
    return operacao == tOperacao::tInsere ? enviarEscalaAbate(data_abate)
                                          : excluirEscalaAbate(data_abate);
}

TResultado tMaroventApi::integrarPesagensAbate(double id_lote_abate, const QDateTime &data_abate,
                                              tOperacao operacao)
{
    // The date serves only to find the production line; body and log key are built from the lot
    // id.
    FResolve = false;
    Query &linha = abrir(FDataModule->Q_LinhaProducao, QStringLiteral("data_abate"),
                         inicioDoDia(data_abate));
    if (linha.isEmpty() || !UtilizaIntegracaoApi(linha))
        return {};
    setarModoOperacao(linha);
    buscarContingencia(linha.fieldByName(QStringLiteral("id_linha_producao")).value());
    return operacao == tOperacao::tInsere ? enviarPesagensAbate(id_lote_abate)
                                          : excluirPesagensAbate(id_lote_abate);
}

// Repeats the operation of a log entry. It skips the production line check, since the entry itself
// says what to do, and returns a default result when the entry is missing, belongs to another API
// or has an unknown identifier.
TResultado tMaroventApi::resolverIntegracao(double id_log)
{
    TDMMaroventAPI &dm = *FDataModule;
    const QVariant chaveLog = numeroChave(id_log);
    Query &log = abrir(dm.q_log_integracao, QStringLiteral("id_integracao_log"), chaveLog);
    // The contingency comes from the entry, so the log row written by the replay carries the same
    // contingency id as the original one.
    FidMaroventAPIContingencia =
        log.isEmpty() ? QVariant()
                      : log.fieldByName(QStringLiteral("id_maroventapi_contingencia")).value();
    // Forced online: a replay has to reach the service even while the line is in contingency.
    FModoOperacao = tModoOperacao::tonline;
    FResolve = true;

    // Its destructor runs on every way out, including an exception from the replay, so FResolve
    // cannot stay on for the next operation.
    struct Depois
    {
        tMaroventApi *api;
        QVariant chave;
        ~Depois()
        {
            api->FResolve = false;
            // A destructor that lets an exception out ends the program, so a database error is
            // stopped here.
            try {
                abrir(api->FDataModule->q_log_integracao, QStringLiteral("id_integracao_log"),
                      chave);
            } catch (...) {
                // Reading the entry again only refreshes it; the replay's own outcome counts.
            }
        }
    } depois{this, chaveLog};

    if (log.isEmpty()
        || log.fieldByName(QStringLiteral("nomeAPI")).asString().toUpper() != nomeApi)
        return {};
    // Identifier and key are copied to strings, so the replay does not depend on the log query's
    // current row.
    const QString identificador = log.fieldByName(QStringLiteral("identificador")).asString();
    const QString chave = log.fieldByName(QStringLiteral("chave")).asString();
    if (identificador == idEnviarRecebimento)
        return enviarRecebimento(lerChaveNumero(chave));
    if (identificador == idExcluirRecebimento)
        return excluirRecebimento(lerChaveNumero(chave));
    if (identificador == idEnviarEscalaAbate)
        return enviarEscalaAbate(lerChaveData(chave));
    if (identificador == idExcluirEscalaAbate)
        return excluirEscalaAbate(lerChaveData(chave));
    if (identificador == idEnviarPesagensAbate)
        return enviarPesagensAbate(lerChaveNumero(chave));
    if (identificador == idExcluirPesagensAbate)
        return excluirPesagensAbate(lerChaveNumero(chave));
    return {};
}

TResultado tMaroventApi::enviarRecebimento(double id_ordem_compra_gado)
{
    // The body is passed as a function, so its queries run only after executar has found the
    // resource. Capturing by reference works because executar calls the function before it
    // returns.
    return executar(recursoRecebimento, metodoEnvio, idEnviarRecebimento,
                    ChaveNumero(id_ordem_compra_gado), [&] {
        TDMMaroventAPI &dm = *FDataModule;
        const QString p = QStringLiteral("id_ordem_compra_gado");
        const QVariant id = numeroChave(id_ordem_compra_gado);
        JsonOrdenado corpo = JsonOrdenado::objeto();
        // Each member is a list from its own query, and all of them are opened with the same order
        // id.
        corpo.inserir(QStringLiteral("cnpj"), DataSetParaJson(abrir(dm.Q_recebimento_cnpj, p, id)));
        corpo.inserir(QStringLiteral("recebimento"),
                      DataSetParaJson(abrir(dm.q_recebimento_gado, p, id)));
        corpo.inserir(QStringLiteral("recebimento_item"),
                      DataSetParaJson(abrir(dm.q_recebimento_gado_item, p, id)));
        corpo.inserir(QStringLiteral("recebimento_curral"),
                      DataSetParaJson(abrir(dm.q_recebimento_curral, p, id)));
        corpo.inserir(QStringLiteral("recebimento_pesagens"),
                      DataSetParaJson(abrir(dm.q_recebimento_balancao, p, id)));
        corpo.inserir(QStringLiteral("recebimento_npr"),
                      DataSetParaJson(abrir(dm.q_recebimento_nota_produtor, p, id)));
        corpo.inserir(QStringLiteral("recebimento_npr_item"),
                      DataSetParaJson(abrir(dm.q_recebimento_nota_produtor_item, p, id)));
        return corpo;
    });
}

TResultado tMaroventApi::excluirRecebimento(double id_ordem_compra_gado)
{
    return executar(recursoRecebimento, metodoExclusao, idExcluirRecebimento,
                    ChaveNumero(id_ordem_compra_gado), [&] {
        // The service knows the order by its own id, not by the ERP's.
        Query &ordem = abrir(FDataModule->Q_OrdemCompraGado, QStringLiteral("id_ordem_compra_gado"),
                             numeroChave(id_ordem_compra_gado));
        JsonOrdenado corpo = JsonOrdenado::objeto();
        // The id goes into the body only if the order exists and has one. The log still gets the
        // ERP's id as its key, so a replay looks the integration id up again.
        if (!ordem.isEmpty()) {
            Field &id = ordem.fieldByName(QStringLiteral("id_ordem_compra_integracao"));
            if (!id.isNull())
                corpo.inserir(QStringLiteral("id_ordem_compra_gado"),
                              JsonOrdenado::escalar(qint64(id.asLargeInt())));
        }
        return corpo;
    });
}

TResultado tMaroventApi::enviarEscalaAbate(const QDateTime &data_abate)
{
    // Only the day goes into the log key, and a replay rebuilds the date from it at midnight.
    return executar(recursoEscalaAbate, metodoEnvio, idEnviarEscalaAbate,
                    data_abate.toString(formatoChaveData), [&] {
        const QString p = QStringLiteral("data_abate");
        const QDateTime dia = inicioDoDia(data_abate);
        JsonOrdenado corpo = JsonOrdenado::objeto();
        corpo.inserir(QStringLiteral("lote_abate"),
                      DataSetParaJson(abrir(FDataModule->q_lote_abate, p, dia)));
        corpo.inserir(QStringLiteral("lote_abate_curral"),
                      DataSetParaJson(abrir(FDataModule->q_lote_abate_curral, p, dia)));
        return corpo;
    });
}

TResultado tMaroventApi::excluirEscalaAbate(const QDateTime &data_abate)
{
    return executar(recursoEscalaAbate, metodoExclusao, idExcluirEscalaAbate,
                    data_abate.toString(formatoChaveData), [&] {
        JsonOrdenado corpo = JsonOrdenado::objeto();
        // No source query is read: the date alone tells the service which schedule to remove.
        corpo.inserir(QStringLiteral("data_abate"),
                      JsonOrdenado::escalar(DataHoraJson(data_abate)));
        return corpo;
    });
}

// Header, lot and weighings are three lists read with the same lot id, which is also the log key.
TResultado tMaroventApi::enviarPesagensAbate(double id_lote_abate)
{
    return executar(recursoPesagemAbate, metodoEnvio, idEnviarPesagensAbate,
                    ChaveNumero(id_lote_abate), [&] {
        const QString p = QStringLiteral("id_lote_abate");
        const QVariant id = numeroChave(id_lote_abate);
        JsonOrdenado corpo = JsonOrdenado::objeto();
        corpo.inserir(QStringLiteral("cnpj"),
                      DataSetParaJson(abrir(FDataModule->q_lote_abate_cnpj, p, id)));
        corpo.inserir(QStringLiteral("lote_abate"),
                      DataSetParaJson(abrir(FDataModule->q_carcaca_pesagem_lote, p, id)));
        corpo.inserir(QStringLiteral("carcaca_pesagem"),
                      DataSetParaJson(abrir(FDataModule->q_carcaca_pesagem, p, id)));
        return corpo;
    });
}

TResultado tMaroventApi::excluirPesagensAbate(double id_lote_abate)
{
    return executar(recursoPesagemAbate, metodoExclusao, idExcluirPesagensAbate,
                    ChaveNumero(id_lote_abate), [&] {
        JsonOrdenado corpo = JsonOrdenado::objeto();
        const QVariant id = numeroChave(id_lote_abate);
        corpo.inserir(QStringLiteral("id_lote_abate"),
                      id.typeId() == QMetaType::LongLong
                          ? JsonOrdenado::escalar(qint64(id.toLongLong()))
                          : JsonOrdenado::escalar(id_lote_abate));
        return corpo;
    });
}

TResultado tMaroventApi::executar(const QString &recurso, const QByteArray &metodo,
                                  const QString &identificador, const QString &chave,
                                  const std::function<JsonOrdenado()> &corpo)
{
    if (!buscarRecurso(recurso))
        return {};
    // The body is built offline too, because the log has to keep what would have been sent.
    const QByteArray envio = corpo().toJson();
    QString resposta;
    // Offline, resposta stays empty and no connection is opened.
    if (FModoOperacao == tModoOperacao::tonline)
        resposta = enviarRequisicao(metodo, envio);
    TResultado r = tratarRetorno(resposta);
    // A status member may spell the credentials in escapes the raw answer's mask missed.
    r.mensagemRetorno = semCredenciais(r.mensagemRetorno);
    r.jsonEnvio = QString::fromUtf8(envio);
    // Logging comes before the throw, so a failed attempt leaves its row with the request and the
    // answer.
    gravarLog(identificador, chave, r);
    // A failure without a message does not throw: an empty answer while online returns with result
    // false, so callers have to check result as well.
    if (!r.result && !r.mensagemRetorno.isEmpty())
        throw ErroIntegracao(r.mensagemRetorno);
    return r;
}

// Reports failures as text, not by exception. That text begins with the error words and is no JSON
// object, so tratarRetorno takes it as a failure and uses all of it as the message.
QString tMaroventApi::enviarRequisicao(const QByteArray &metodo, const QByteArray &corpo)
{
    if (!FHttpClient)
        criarHttpClient();
    QUrl url(FServicoHost);
    url.setPort(FPorta);
    RespostaHttp resposta;
    {
        // The client is freed after every request; the next operation makes a new one.
        const std::unique_ptr<ClienteHttp> cliente = std::move(FHttpClient);
        resposta = cliente->enviar(metodo, url, corpo, FUsuario, FSenha);
    }
    const QString erro = tr("Erro na requisição") + FServico;
    if (resposta.erroHttp())
        return semCredenciais(erro + QString::fromUtf8(resposta.corpo));
    if (resposta.semResposta())
        return semCredenciais(erro + resposta.erro);
    return semCredenciais(QString::fromUtf8(resposta.corpo));
}

// Turns the answer into a result. {"result":1,"status":"OK"} gives success with the message "OK";
// an answer that is empty, not an object or without "result" is a failure with the raw text as its
// message.
TResultado tMaroventApi::tratarRetorno(const QString &resposta) const
{
    TResultado r;
    r.jsonRetorno = resposta;
    bool temResult = false;
    if (!resposta.trimmed().isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(resposta.toUtf8());
        if (doc.isObject()) {
            const QJsonObject o = doc.object();
            const QJsonValue result = o.value(QStringLiteral("result"));
            if (!result.isUndefined() && !result.isNull()) {
                temResult = true;
                // Only the JSON number 1 means success; true and the string "1" count as failures.
                r.result = result.isDouble() && result.toDouble() == 1.0;
                const QJsonValue status = o.value(QStringLiteral("status"));
                if (!status.isUndefined() && !status.isNull()) {
                    // The status may have any JSON type and is turned into text: the number 200
                    // becomes "200", and lists or objects become compact JSON.
                    if (status.isString())
                        r.mensagemRetorno = status.toString();
                    else if (status.isDouble())
                        r.mensagemRetorno = QString::number(status.toDouble(), 'g', 15);
                    else if (status.isBool())
                        r.mensagemRetorno = status.toBool() ? QStringLiteral("true")
                                                            : QStringLiteral("false");
                    else
                        r.mensagemRetorno = QString::fromUtf8(
                            status.isArray()
                                ? QJsonDocument(status.toArray()).toJson(QJsonDocument::Compact)
                                : QJsonDocument(status.toObject()).toJson(QJsonDocument::Compact));
                }
            }
        }
    }
    if (!temResult) {
        r.result = false;
        r.mensagemRetorno = r.jsonRetorno;
    }
    if (r.result)
        r.situacaoIntegracao = FResolve ? SituacaoIntegracao::Resolvido
                                        : SituacaoIntegracao::Executada;
    else
        r.situacaoIntegracao = SituacaoIntegracao::Falha;
    // Has to come last: offline there is no answer, so the steps above have marked a failure,
    // which this replaces.
    if (FModoOperacao == tModoOperacao::toffline) {
        r.result = true;
        r.situacaoIntegracao = SituacaoIntegracao::Offline;
    }
    return r;
}

void tMaroventApi::gravarLog(const QString &identificador, const QString &chave,
                             const TResultado &r)
{
    Query &q = *FDataModule->Q_InsereLog;
    // The resource id is the one buscarRecurso stored for this operation, so that call must come
    // first.
    q.setParam(QStringLiteral("p_id_integracao_recurso"), FServicoIdRecurso);
    q.setParam(QStringLiteral("p_identificador"), identificador);
    q.setParam(QStringLiteral("p_chave"), chave);
    q.setParam(QStringLiteral("p_situacao"), r.situacaoIntegracao);
    q.setParam(QStringLiteral("p_jsonenvio"), r.jsonEnvio);
    q.setParam(QStringLiteral("p_jsonretorno"), r.jsonRetorno);
    q.setParam(QStringLiteral("p_mensagemretorno"), r.mensagemRetorno);
    q.setParam(QStringLiteral("p_resolve_pendencia"), 0);
    // The procedure gets 0, not null, when the operation belongs to no contingency.
    q.setParam(QStringLiteral("p_id_maroventapi_contingencia"),
               FidMaroventAPIContingencia.isNull() || !FidMaroventAPIContingencia.isValid()
                   ? QVariant(0)
                   : FidMaroventAPIContingencia);
    q.execSQL();
}

// Builds the mask from the current user and password at each call. It is applied to the answer
// before parsing and to the message again afterwards, so both are masked before they reach the log
// or an exception.
QString tMaroventApi::semCredenciais(const QString &texto) const
{
    return MascaraCredenciais(FUsuario, FSenha).aplicar(texto);
}
