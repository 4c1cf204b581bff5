/*
 * Keeps one station running for a chosen line and reports its end through encerrado. iniciar
 * stores the selection, and later starts reuse it: m_reinicio periodically stops and starts an
 * Asuan station, while m_novaPartida tries again when a device is away. The two timers take turns:
 * renewal stops when a wait begins and is armed again by iniciada once a start succeeds. Both work
 * through timer events, so the owning thread needs a running event loop.
 */
#include "ServicoEstacao.h"

#include "Monitor.h"

#include "station/EnvioEtiqueta.h"
#include "station/EsteiraFornecedor.h"
#include "station/EsteiraReinicioAsuan.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/ServerFunctions.h"
#include "host/serverobjects/ServerObjects.h"

std::unique_ptr<Database> ServicoEstacao::abrirBanco(const QStringList &parametros,
                                                     const QString &senha, int empresa)
{
    // Done before the database is opened below.
    ServerObjects::registerSqliteFunctions();
    auto db = std::make_unique<Database>(QStringLiteral("Data_Base"));
    QStringList p = parametros;
    if (!senha.isEmpty())
        p << QStringLiteral("PASSWORD=") + senha;
    db->setParams(p);
    // Set before open() so that the first connection gets its company too. The number is captured
    // by value because the callback outlives this call.
    db->afterConnect = [empresa](Database &database) {
        Query q(&database);
        q.setSql(database.dialect().callSql(QStringLiteral("TORVA.PKG_TORVA.SET_EMPRESA"),
                                            {QStringLiteral("empresa")}));
        q.setParam(QStringLiteral("empresa"), empresa);
        q.execSQL();
    };
    db->open();
    return db;
}

ServicoEstacao::ServicoEstacao(Database &db, QObject *parent)
    : QObject(parent), m_db(db), m_estacao(db)
{
    connect(&m_estacao, &EstacaoProducao::monitor, this, [](const QString &t) { Monitor::line(t); });
    connect(&m_estacao, &EstacaoProducao::terminou, this,
            [this](bool comErro) {
                // Stopped before the signal goes out, so a later renewal cannot start a station
                // that has ended.
                m_reinicio.stop();
                emit encerrado(comErro ? 3 : 0);
            });
    m_reinicio.setInterval(intervaloReinicioAsuanMs());
    connect(&m_reinicio, &QTimer::timeout, this, &ServicoEstacao::reiniciar);
    // Single shot, because each failed try arms the next one with a longer wait.
    m_novaPartida.setSingleShot(true);
    connect(&m_novaPartida, &QTimer::timeout, this, &ServicoEstacao::novaPartida);
}

// An "Asuan" station renews its PLC tag link now and then, as the window does: the box in
// hand is finished, then a new reading thread starts.
void ServicoEstacao::reiniciar()
{
    m_estacao.Parar();
    bool iniciou = false;
    // A database error is printed and counts as a failed start; the checks below then choose
    // between waiting and ending with 3.
    try {
        iniciou = m_estacao.Iniciar(m_selecao);
    } catch (const DbError &e) {
        Monitor::line(e.message());
    }
    if (iniciou)
        return;
    // During a wait only m_novaPartida may start the station.
    m_reinicio.stop();
    // The PLC away at the renewal: the line waits for it, it does not end.
    if (m_estacao.dispositivoAusente()) {
        aguardarDispositivo();
        return;
    }
    Monitor::line(m_estacao.mensagem());
    emit encerrado(3);
}

bool ServicoEstacao::iniciar(int linha, const QDate &data, const QString &estacao)
{
    EstacaoProducao::Selecao s;
    s.idLinha = linha;
    // The date is settled once and kept in the selection, so a renewal after midnight goes on with
    // the same production date.
    s.data = data.isValid() ? data : DataHoraServidor().date();
    s.nomeEstacao = estacao;
    // Stored before the first try, because a start that has to wait is repeated from it.
    m_selecao = s;
    if (m_estacao.Iniciar(s)) {
        iniciada();
        return true;
    }
    // Returns true although nothing runs yet; aguardandoDispositivo() tells the two apart.
    if (m_estacao.dispositivoAusente()) {
        aguardarDispositivo();
        return true;
    }
    m_mensagem = m_estacao.mensagem();
    if (m_mensagem.isEmpty())
        m_mensagem = QStringLiteral("Linha de produção %1 não encontrada ou não liberada para o"
                                    " usuário.")
                         .arg(linha);
    return false;
}

void ServicoEstacao::iniciada()
{
    // Other conveyor suppliers never get the periodic renewal.
    if (m_estacao.fornecedorEsteira() == EsteiraFornecedor::Asuan())
        m_reinicio.start();
    Monitor::line(QStringLiteral("Aguardando a pesagem..."));
    // Boxes of the last day whose label never left (a station stopped between a box and its
    // label leaves one): the operator reprints them with "reprint".
    try {
        // The station is already running here, so a database error in this check is only printed.
        const QString resumo = EnvioEtiqueta::Resumo(
            EnvioEtiqueta::CaixasSemEtiqueta(m_db, m_selecao.idLinha, DataHoraServidor()));
        if (!resumo.isEmpty())
            Monitor::line(resumo);
    } catch (const DbError &e) {
        Monitor::line(e.message());
    }
}

void ServicoEstacao::aguardarDispositivo()
{
    // One line when the wait begins, not one per try.
    if (!m_aguardandoDispositivo) {
        m_aguardandoDispositivo = true;
        m_esperaNovaPartidaMs = EsperaInicialNovaPartidaMs;
        Monitor::line(m_estacao.mensagem());
        Monitor::line(QStringLiteral("Dispositivo indisponível: nova tentativa de iniciar até"
                                     " que responda"));
    }
    // The waits run 1000, 2000, 4000, 8000 and 16000 ms; the next doubling, 32000, is cut to 30000
    // and stays there.
    m_novaPartida.start(m_esperaNovaPartidaMs);
    m_esperaNovaPartidaMs = qMin(m_esperaNovaPartidaMs * 2, EsperaMaximaNovaPartidaMs);
}

void ServicoEstacao::novaPartida()
{
    // A tick that finds the wait already over must not start the station.
    if (!m_aguardandoDispositivo)
        return;
    bool iniciou = false;
    try {
        iniciou = m_estacao.Iniciar(m_selecao);
    } catch (const DbError &e) {
        Monitor::line(e.message());
        // Cleared before the signal, so a receiver of encerrado no longer sees a wait. Unlike in
        // reiniciar, a database error here ends the service at once.
        m_aguardandoDispositivo = false;
        emit encerrado(3);
        return;
    }
    if (iniciou) {
        // With the flag down, a later absence is announced again and starts from the shortest
        // wait.
        m_aguardandoDispositivo = false;
        Monitor::line(QStringLiteral("Dispositivo disponível: estação iniciada"));
        iniciada();
        return;
    }
    if (m_estacao.dispositivoAusente()) {
        aguardarDispositivo();
        return;
    }
    m_aguardandoDispositivo = false;
    m_mensagem = m_estacao.mensagem();
    Monitor::line(m_mensagem);
    emit encerrado(1);
}

void ServicoEstacao::parar()
{
    // Stopped first, so no renewal follows the stop.
    m_reinicio.stop();
    if (m_aguardandoDispositivo) {
        // No reading thread to finish: stopped at once.
        m_novaPartida.stop();
        m_aguardandoDispositivo = false;
        emit encerrado(0);
        return;
    }
    // encerrado is not emitted here; it follows when the station signals terminou.
    m_estacao.Parar();
}
