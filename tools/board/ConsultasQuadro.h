#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

class Database;

// A line of the company, as the board lists it.
struct LinhaDoQuadro
{
    qint64 idLinha = 0;
    QString descricao;
    bool contingencia = false; // modo_operacao_integracao 1: the integration logs offline
};

// What the log rows of a line tell about its station over the activity window.
struct AtividadeDaLinha
{
    QDateTime ultimaCaixa;  // newest log row of any kind; null when none
    QDateTime ultimaParada; // newest row that ends a station's run; null when none
    // Start of the current run, or of the last one when a stop ended it: the first box after
    // the stop before its newest box (or of the window). Null when no box.
    QDateTime ultimoInicio;
};

struct UltimaHora
{
    int caixas = 0;
    double kg = 0;
};

// What changes whenever a page must be told: compared, never shown.
struct AssinaturaQuadro
{
    qint64 ultimoRegistro = 0;
    qint64 registros = 0;
    qint64 ultimoLog = 0;
    qint64 linhasEmContingencia = 0;
    bool operator==(const AssinaturaQuadro &) const = default;
};

// The board's own statements, the ones the shift's figures do not cover. Each reads a whole
// plant in one statement (grouped by line) through the log's date index, so twenty lines
// cost what one does. Every method throws DbError on failure.
class ConsultasQuadro
{
public:
    explicit ConsultasQuadro(Database &db) : m_db(db) {}

    QDateTime agora() const;
    QVector<LinhaDoQuadro> linhas(int empresa) const;
    // Log rows created in [desde, ate), by line.
    QHash<qint64, AtividadeDaLinha> atividade(const QDateTime &desde, const QDateTime &ate) const;
    QHash<qint64, UltimaHora> ultimaHora(const QDateTime &agora) const;
    // Pending log entries of each line's open contingency; lines without one are absent.
    QHash<qint64, int> pendentes(int empresa) const;
    AssinaturaQuadro assinatura(int empresa, const QDateTime &desde) const;

    // A row that ends a station's run: an unexpected error of the cycle or a failed set-up of
    // the conveyor link ("ERROR_9999", "ERROR_9993" to "ERROR_9996").
    static bool encerraExecucao(const QString &mensagem);

private:
    Database &m_db;
};
