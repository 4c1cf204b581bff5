#pragma once

#include "FigurasTurno.h"
#include "TabelaSecoes.h"

#include "framework/report/TF_Relatorio_Default5.h"

#include <QCoreApplication>
#include <QString>

class Database;
class QWidget;

// The end-of-shift report of a line and production day: boxes and kg recorded, the first and
// last box, refusals by code, the weight given away on standard-weight boxes, the lots with
// their weights and samples, and the day hour by hour. Every figure is the shift's own
// (ConsultasTurno), so the report says what the station's panel said.
class RelatorioTurno
{
    Q_DECLARE_TR_FUNCTIONS(RelatorioTurno)
public:
    // Opens the report in the preview window owned by parent.
    static void visualizar(QWidget *parent, Database &db, const Turno &turno);
    // Writes the report to a PDF file, whole or not at all; throws std::runtime_error with the
    // user's message when the line does not exist or the file cannot be written (DbError when
    // a statement fails).
    static void gravarPdf(Database &db, const Turno &turno, const QString &arquivo);

    explicit RelatorioTurno(const FigurasTurno &figuras);
    RelatorioTurno(const RelatorioTurno &) = delete;
    RelatorioTurno &operator=(const RelatorioTurno &) = delete;

    BandReport &relatorio() { return m_relatorio; }

private:
    void montarCabecalho();
    void montarResumo();
    void montarRecusas();
    void montarSobrepeso();
    void montarLotes();
    void montarHoras();

    FigurasTurno m_figuras;
    TabelaSecoes m_tabela;
    TF_Relatorio_Default5 m_relatorio;
};
