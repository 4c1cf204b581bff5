#pragma once

// What the board's tests share: a demo plant whose serial line (905) handled a batch of
// boxes through the station's real cycle, a torva-board process over it, and plain HTTP.

#include "TestDatabase.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

class PlantaQuadro
{
public:
    static constexpr int Linha = 905;

    ~PlantaQuadro();

    // The plant with `caixas` boxes handled (good and refused ones) and one good box kept
    // back for gravarCaixaReservada(). False (after QFAIL/QSKIP) when it cannot be made.
    bool preparar(const QString &rotulo, int caixas = 24);
    Database &db() { return m_db->database(); }
    TestDatabase &testDb() { return *m_db; }
    QString pasta() const { return m_tmp.path(); }

    // The kept good box through the station's cycle; true when it was recorded.
    bool gravarCaixaReservada();

    // torva-board over the plant, as `login` on PostgreSQL (empty: the test's own), with
    // the token (empty: none), on `porta` (0: a free one). Returns the port, 0 when it did
    // not start; saida() tells why.
    quint16 iniciarQuadro(const QByteArray &token = {}, const QString &login = {},
                          quint16 porta = 0);
    void pararQuadro();
    // Arguments the next starts of torva-board add (TLS files, say).
    void argumentosExtras(const QStringList &argumentos) { m_extras = argumentos; }
    QString saida();
    // Runs torva-board to its end (a refused start); its exit code.
    int executarQuadroAteFim(const QString &login, QString *saida);

    // The database URL of the test database, optionally for another login.
    QString url(const QString &login = {}) const;

    struct Resposta
    {
        int status = 0;        // 0: no answer (connection closed or refused)
        QByteArray cabecalhos; // as received, lower case
        QByteArray corpo;
    };
    // One raw request on a new connection (from `origem`, a loopback address, when given);
    // waits for the answer or the close.
    static Resposta pedir(quint16 porta, const QByteArray &pedido, int ms = 5000,
                          const QHostAddress &origem = {});
    static Resposta get(quint16 porta, const QByteArray &caminho,
                        const QByteArray &cabecalhosExtras = {});

private:
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_tmp;
    QList<QString> m_reserva;
    std::unique_ptr<QProcess> m_quadro;
    QStringList m_extras;
    QByteArray m_saida;
};

// Rows of the tables the board reads, to tell they are unchanged.
QString retratoDasTabelas(Database &db);
