#pragma once

#include "framework/forms/TF_Single_Form5.h"

#include <QString>

class ContingenciaMaroventAPI;
class Database;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QSortFilterProxyModel;
class QTableView;
class QToolButton;
class QueryModel;
class tMaroventApi;

// Opens and closes a production line's contingency with the integration service. Widgets and
// handlers only: the work is ContingenciaMaroventAPI's. A simple window of the framework: the
// mode button stands in the toolbar beside "&Sair".
// Caller: set idLinhaProducao and descricaoLinhaProducao, show modally, read
// apiEmContingencia.
class TF_LinhaProducaoDetalheMaroventAPIContingencia : public TF_Single_Form5
{
    Q_OBJECT
    Q_PROPERTY(int idLinhaProducao READ idLinhaProducao WRITE setIdLinhaProducao)
    Q_PROPERTY(QString descricaoLinhaProducao READ descricaoLinhaProducao
                   WRITE setDescricaoLinhaProducao)
    Q_PROPERTY(bool apiEmContingencia READ apiEmContingencia)
public:
    // On the shared database "Data_Base" unless another is given.
    explicit TF_LinhaProducaoDetalheMaroventAPIContingencia(QWidget *parent = nullptr,
                                                            Database *dataBase = nullptr);
    ~TF_LinhaProducaoDetalheMaroventAPIContingencia() override;

    int idLinhaProducao() const { return m_idLinhaProducao; }
    void setIdLinhaProducao(int id) { m_idLinhaProducao = id; }
    QString descricaoLinhaProducao() const { return m_descricaoLinhaProducao; }
    void setDescricaoLinhaProducao(const QString &d) { m_descricaoLinhaProducao = d; }
    bool apiEmContingencia() const;

    ContingenciaMaroventAPI *contingencia() const { return m_contingencia; }
    tMaroventApi *maroventapi() const;

public slots:
    void FormShow();
    void bModoClick();
    void bSairClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void criarControles();
    void retraduzir();
    void mostrarEstado();
    void mostrarAguardando(bool aguardando);
    void mostrarProgresso(int feitos, int total);

    ContingenciaMaroventAPI *m_contingencia = nullptr;
    int m_idLinhaProducao = 0;
    QString m_descricaoLinhaProducao;
    bool m_mostrado = false;
    bool m_ocupado = false; // a mode switch is running: the window does not close

    QLabel *lblLinhaProducao = nullptr;
    QLabel *edtLinhaProducao = nullptr;
    QLabel *lblData = nullptr;
    QLabel *edtData = nullptr;
    QLabel *lblMotivo = nullptr;
    QPlainTextEdit *memoMotivo = nullptr;
    QLabel *pnlStatus = nullptr;
    QToolButton *bModo = nullptr;
    QGroupBox *gbLogsPendentes = nullptr;
    QLineEdit *edtFiltro = nullptr;
    QTableView *gridLogs = nullptr;
    QueryModel *m_modeloLogs = nullptr;
    QSortFilterProxyModel *m_filtroLogs = nullptr;
    QLabel *lblAguardando = nullptr;
    QProgressBar *pbReplay = nullptr;
};
