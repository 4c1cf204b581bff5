#pragma once

#include "FigurasPainelTurno.h"

#include <QWidget>

class AtualizacaoPainelTurno;
class Database;
class GraficoCaixasIntervalo;
class GraficoPesos;
class GraficoRecusas;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

// The shift at a glance beside the station's grid: boxes per 10 minutes, refusals by code
// (a click chooses the code the grid shows), the current item's weights, the weight given
// away and the current lot. The figures are the line's, read from the database whichever
// station recorded the box.
class PainelTurno : public QWidget
{
    Q_OBJECT
public:
    explicit PainelTurno(Database &db, QWidget *parent = nullptr);
    ~PainelTurno() override;

    void definirTurno(const Turno &turno);
    AtualizacaoPainelTurno &atualizacao() { return *m_atualizacao; }
    const FigurasPainelTurno &figuras() const { return m_figuras; }

    GraficoCaixasIntervalo *graficoCaixas() const { return m_caixas; }
    GraficoRecusas *graficoRecusas() const { return m_recusas; }
    GraficoPesos *graficoPesos() const { return m_pesos; }

public slots:
    // After a box: read again, unless the panel is hidden.
    void pedirAtualizacao();
    void mostrar(const FigurasPainelTurno &figuras);

signals:
    // -1: every code.
    void codigoRecusaEscolhido(int codigo);
    void falhou(const QString &mensagem);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void traduzir();
    void mostrarTextos();

    AtualizacaoPainelTurno *m_atualizacao = nullptr;
    FigurasPainelTurno m_figuras;
    GraficoCaixasIntervalo *m_caixas = nullptr;
    GraficoRecusas *m_recusas = nullptr;
    GraficoPesos *m_pesos = nullptr;
    QPushButton *btnTodasRecusas = nullptr;
    QLabel *lblForaLimites = nullptr;
    QGroupBox *gbSobrepeso = nullptr;
    QLabel *lblSobrepesoTitulo = nullptr;
    QLabel *lblSobrepesoPorCaixaTitulo = nullptr;
    QLabel *lblSobrepesoPercentualTitulo = nullptr;
    QLabel *lblSobrepeso = nullptr;
    QLabel *lblSobrepesoPorCaixa = nullptr;
    QLabel *lblSobrepesoPercentual = nullptr;
    QGroupBox *gbLote = nullptr;
    QLabel *lblLote = nullptr;
    QLabel *lblLotePesoTitulo = nullptr;
    QLabel *lblLoteAmostrasTitulo = nullptr;
    QLabel *lblLotePeso = nullptr;
    QLabel *lblLoteAmostras = nullptr;
    QProgressBar *pbLote = nullptr;
};
