#include "AtualizacaoPainelTurno.h"

#include "db/Database.h"
#include "db/DbError.h"

AtualizacaoPainelTurno::AtualizacaoPainelTurno(Database &db, int intervaloMinimoMs,
                                               QObject *parent)
    : QObject(parent), m_db(db), m_intervaloMinimoMs(intervaloMinimoMs)
{
    m_espera.setSingleShot(true);
    connect(&m_espera, &QTimer::timeout, this, &AtualizacaoPainelTurno::iniciarLeitura);
    m_thread.setObjectName(QStringLiteral("PainelTurno"));
    m_leitor.moveToThread(&m_thread);
    m_thread.start();
}

AtualizacaoPainelTurno::~AtualizacaoPainelTurno()
{
    // A read in progress finishes first; its result, posted to this object, is discarded with
    // it, so nothing reaches a panel that is going away.
    m_thread.quit();
    m_thread.wait();
}

void AtualizacaoPainelTurno::definirTurno(const Turno &turno)
{
    if (turno.idLinha == m_turno.idLinha && turno.dia == m_turno.dia)
        return;
    m_turno = turno;
    ++m_geracao;
}

void AtualizacaoPainelTurno::pedir()
{
    if (!m_turno.dia.isValid())
        return;
    if (m_lendo) {
        m_pendente = true;
        return;
    }
    if (m_espera.isActive())
        return;
    const qint64 passou = m_desdeUltima.isValid() ? m_desdeUltima.elapsed() : m_intervaloMinimoMs;
    if (passou >= m_intervaloMinimoMs)
        iniciarLeitura();
    else
        m_espera.start(int(m_intervaloMinimoMs - passou));
}

void AtualizacaoPainelTurno::iniciarLeitura()
{
    m_lendo = true;
    m_pendente = false;
    ++m_leituras;
    m_desdeUltima.start();
    const Turno turno = m_turno;
    const quint64 geracao = m_geracao;
    Database *db = &m_db;
    QMetaObject::invokeMethod(&m_leitor, [this, db, turno, geracao] {
        // This thread's connection of the database: the panel's reads never share a
        // connection with the window or the reading thread.
        FigurasPainelTurno figuras;
        QString erro;
        try {
            figuras = FigurasPainelTurno::ler(*db, turno);
        } catch (const DbError &e) {
            erro = e.message();
        }
        // Queued to this object: dropped by Qt if it is destroyed before the event runs (the
        // destructor waits for this function to end, so `this` is still alive here).
        QMetaObject::invokeMethod(
            this, [this, geracao, figuras, erro] { terminarLeitura(geracao, figuras, erro); },
            Qt::QueuedConnection);
    });
}

void AtualizacaoPainelTurno::terminarLeitura(quint64 geracao, const FigurasPainelTurno &figuras,
                                             const QString &erro)
{
    m_lendo = false;
    if (geracao != m_geracao) {
        // Read for the previous shift: read the current one instead.
        pedir();
        return;
    }
    if (erro.isEmpty())
        emit atualizado(figuras);
    else
        emit falhou(erro);
    if (m_pendente)
        pedir();
}
