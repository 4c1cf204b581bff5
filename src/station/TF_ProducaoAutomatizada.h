#pragma once

#include "EsteiraDeteccaoTodas.h"

#include <QWidget>
#include <memory>
#include <optional>

class Database;
class EstacaoProducao;
class FiltroGradeRecusa;
class ModeloGradeProducao;
class PainelTurno;
class Query;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;

// The automated production station's window: line and date, start and stop (button or F10),
// the status text, the grid of the day's boxes and the monitor. The work is done by the
// station (EstacaoProducao) and its reading thread.
class TF_ProducaoAutomatizada : public QWidget
{
    Q_OBJECT
public:
    explicit TF_ProducaoAutomatizada(QWidget *parent = nullptr);
    ~TF_ProducaoAutomatizada() override;

    EstacaoProducao &estacao() { return *m_estacao; }
    bool rodando() const;

public slots:
    void FormShow();
    void HabilitarInicio();
    void btnInicioClick();
    void ControlarProcesso(bool iniciar);
    void ExecutarDepoisThread(bool comErro);
    void TimerThreadTimer();
    void btnatualizarClick();
    void btnTabelaErrosClick();
    void cbMonitorarClick();
    void Monitoragem(const QString &texto);
    void edtprogressoChange(const QString &texto);
    void Q_EmpresaAfterScroll();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void montar();
    void traduzir();
    void colorirPainel(const QColor &cor);
    int linhaSelecionada() const;

    Database &m_db;
    std::unique_ptr<EstacaoProducao> m_estacao;
    std::unique_ptr<Query> Q_Empresa;
    std::unique_ptr<Query> MainTable;
    std::unique_ptr<Query> Q_Processo;
    ModeloGradeProducao *m_modelo = nullptr;
    // The grid shows the rows of the refusal code chosen in the shift panel.
    FiltroGradeRecusa *m_filtroRecusa = nullptr;
    PainelTurno *m_painelTurno = nullptr;
    bool m_mostrado = false;
    // The conveyor "TODAS" would run, found when the window was shown.
    std::optional<EsteiraDeteccaoTodas::Deteccao> m_todas;
    // Restarts the reading thread of a running "Asuan" station.
    QTimer *TimerThread = nullptr;

    QLabel *lblLinha = nullptr;
    QLabel *lblData = nullptr;
    QLabel *lblEstacao = nullptr;
    QLabel *lblLegendas = nullptr;
    QLabel *lblErrosGerais = nullptr;
    QLabel *lblCaixaUtilizada = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;
    QDateEdit *cxDateEdit1 = nullptr;
    QLineEdit *edtestacao = nullptr;
    QLineEdit *edtprogresso = nullptr;
    QFrame *pnInicio = nullptr;
    QPushButton *btnInicio = nullptr;
    QCheckBox *cbMonitorar = nullptr;
    QToolButton *btnatualizar = nullptr;
    QToolButton *btnTabelaErros = nullptr;
    QToolButton *btnPainelTurno = nullptr;
    QTableView *cxGrid1 = nullptr;
    QPlainTextEdit *mmMonitorar = nullptr;
    QFrame *pnERROR_9999 = nullptr;
    QFrame *pnERROR_0005 = nullptr;
};
