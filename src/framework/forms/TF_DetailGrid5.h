#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;
class QTableView;
class QToolButton;
class QVBoxLayout;
class Query;

// One component locked by a read-only opening, with the state it had before.
struct TSavedObject
{
    QObject *SavedObject = nullptr;
    QString SavedClass; // "TSpeedButton", "TMenuItem" or "TDBGrid"
    bool Enabled = false;
    bool ReadOnly = false;
};

// The base of every window that edits one record of a query owned by someone else. The caller
// hands the query over with NovoRegistro, AlteraRegistro, ExcluiRegistro or ConsultaRegistro;
// the window runs modally, saves (post + apply + OnCommit) or deletes inside one transaction,
// asks before losing changes and turns read-only for a user who may not update.
//
// A concrete window adds its data-aware controls to clientLayout(), sets FirstTabField, puts
// its per-record preparation in OnShow, and its defaults and validations in the query's
// after-insert and before-post handlers.
class TF_DetailGrid5 : public QDialog
{
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget *parent = nullptr);

    // Entry points.
    void NovoRegistro(Query *MTable);
    void AlteraRegistro(Query *MTable);
    // Pergunta asks first; otherwise Retorno (a DialogService button) decides: Yes deletes.
    void ExcluiRegistro(Query *MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(Query *MTable);

    // Operations for concrete windows.
    void Novo();
    void Altera();
    void Grava();
    void Cancela();
    void ExecutaOnExit();
    void CliqueTitulo(QTableView *grid, int column);

    Query *MainTable = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    QPointer<QWidget> FirstTabField;
    std::function<void(bool deleting)> OnCommit;
    // The window edits rows its owner writes: saving and deleting only post into the cached
    // dataset; closing without saving drops the row being edited without asking, as for a
    // dataset written at once.
    bool ApplyByOwner = false;
    std::function<void()> OnShow; // the window's show handler (per-record preparation)
    bool SaveObjectsNow = false;
    QList<TSavedObject> SavedObjects; // entry 0 stands for the show handler
    int SavedObjectsCount() const { return int(SavedObjects.size()); }

    QToolButton *B_Novo = nullptr;
    QToolButton *B_Grava = nullptr;
    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Novo1 = nullptr;
    QAction *Grava1 = nullptr;
    QAction *Sair1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Adiciona1 = nullptr;
    QAction *Modifica1 = nullptr;
    QAction *Exclui1 = nullptr;

    QVBoxLayout *clientLayout() const { return m_client; }

public slots:
    void B_NovoClick();
    void B_GravaClick();
    void B_SairClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override; // Esc, the title bar's close and close() all come here

    // Shows the window modally; tests drive it from inside the modal loop.
    virtual void showModal();
    // A concrete window's last check before "&Grava" saves and closes; false keeps the window
    // open with nothing saved (the window has told the user why).
    virtual bool podeGravarEFechar() { return true; }

private:
    void readPermissions();
    void unlock();
    void lock();
    void FormShow();
    bool FormClose(); // false: the window stays open
    void runShowHandler();
    bool isEditing() const;

    QVBoxLayout *m_client = nullptr;
    std::function<void()> m_savedShowHandler;
    bool m_showHandlerSaved = false;
};
