#pragma once

#include "FigurasPainelTurno.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <QTimer>

class Database;

// When the shift panel reads its figures, and where: at most once per interval (a second by
// default), on a thread of its own with its own connection, so the window never waits for a
// statement, and the reading thread's box never waits for the window. Requests that arrive
// while a read runs are folded into one more read after it. Results come back on the thread
// that owns this object; none arrives once it is destroyed.
class AtualizacaoPainelTurno : public QObject
{
    Q_OBJECT
public:
    explicit AtualizacaoPainelTurno(Database &db, int intervaloMinimoMs = 1000,
                                    QObject *parent = nullptr);
    ~AtualizacaoPainelTurno() override;

    Turno turno() const { return m_turno; }
    // A new line or day: the next result is of this shift; one of the old one is dropped
    // (and read again for this one).
    void definirTurno(const Turno &turno);
    bool lendo() const { return m_lendo; }
    // No read running, none waiting for its turn.
    bool ocioso() const { return !m_lendo && !m_pendente && !m_espera.isActive(); }
    // Reads started so far.
    int leituras() const { return m_leituras; }

public slots:
    void pedir();

signals:
    void atualizado(const FigurasPainelTurno &figuras);
    void falhou(const QString &mensagem);

private:
    void iniciarLeitura();
    void terminarLeitura(quint64 geracao, const FigurasPainelTurno &figuras,
                         const QString &erro);

    Database &m_db;
    const int m_intervaloMinimoMs = 1000;
    Turno m_turno;
    // Bumped on each new shift, so a result of the previous one is recognised.
    quint64 m_geracao = 0;
    bool m_lendo = false;
    bool m_pendente = false;
    int m_leituras = 0;
    QElapsedTimer m_desdeUltima;
    QTimer m_espera;
    QThread m_thread;
    // Lives on m_thread: the context the reads run in.
    QObject m_leitor;
};
