/*
 * Runs one modal session over a record of a query lent by the caller. The entry points store that
 * query in MainTable first, because the later steps work on it without receiving it. Saving posts
 * the row, applies the cached updates and calls OnCommit inside a transaction, and commitUpdates
 * follows only once the commit has succeeded. Leaving goes through reject and FormClose, which
 * decide between saving, dropping the changes and staying open. A read-only session is requested
 * with SaveObjectsNow, carried out by lock and undone by unlock when NovoRegistro next opens the
 * window.
 */
#include "TF_DetailGrid5.h"

#include "DataAwareControls.h"
#include "FormCommands.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"
#include "framework/Permissions.h"
#include "framework/RecordChanges.h"
#include "GridSort.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/QueryModel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_DetailGrid5::TF_DetailGrid5(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_DetailGrid5"));
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setAutoFillBackground(true);
    QPalette white = toolbar->palette();
    white.setColor(QPalette::Window, Qt::white);
    toolbar->setPalette(white);
    auto *buttons = new QHBoxLayout(toolbar);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->setSpacing(1);
    B_Novo = FormCommands::addButton(toolbar, QStringLiteral("B_Novo"), tr("&Novo"),
                                     tr("Gravar e inserir um registro"));
    B_Grava = FormCommands::addButton(toolbar, QStringLiteral("B_Grava"), tr("&Grava"),
                                      tr("Gravar e fechar a tela"));
    B_Sair = FormCommands::addButton(toolbar, QStringLiteral("B_Sair"), tr("&Sair"),
                                     tr("Fechar a janela"));
    buttons->addStretch();
    outer->addWidget(toolbar);
    auto *client = new QWidget(this);
    m_client = new QVBoxLayout(client);
    outer->addWidget(client, 1);

    // The toolbar buttons have to exist by now, because addMenuItem receives the button that
    // belongs to the item. The items of PopupMenu2 have no button and pass null.
    PopupMenu1 = new QMenu(this);
    Novo1 = FormCommands::addMenuItem(PopupMenu1, this, QStringLiteral("Novo1"), tr("&Novo"),
                                      QKeySequence(Qt::Key_Insert), B_Novo);
    Grava1 = FormCommands::addMenuItem(PopupMenu1, this, QStringLiteral("Grava1"), tr("&Grava"),
                                       QKeySequence(Qt::CTRL | Qt::Key_S), B_Grava);
    // Esc reaches reject() through the dialog itself; the item only shows the shortcut.
    Sair1 = FormCommands::addMenuItem(PopupMenu1, this, QStringLiteral("Sair1"), tr("&Sair"),
                                      QKeySequence(), B_Sair);
    PopupMenu2 = new QMenu(this);
    Adiciona1 = FormCommands::addMenuItem(PopupMenu2, this, QStringLiteral("Adiciona1"),
                                          tr("&Adiciona"), QKeySequence(Qt::Key_Insert), nullptr);
    Modifica1 = FormCommands::addMenuItem(PopupMenu2, this, QStringLiteral("Modifica1"),
                                          tr("&Modifica"), QKeySequence(), nullptr);
    Exclui1 = FormCommands::addMenuItem(PopupMenu2, this, QStringLiteral("Exclui1"),
                                        tr("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                        nullptr);
    // Inner grids bind these; until then their shortcuts must not shadow Novo1's Ins.
    Adiciona1->setShortcutContext(Qt::WidgetShortcut);
    Exclui1->setShortcutContext(Qt::WidgetShortcut);

    connect(B_Novo, &QToolButton::clicked, this, &TF_DetailGrid5::B_NovoClick);
    connect(B_Grava, &QToolButton::clicked, this, &TF_DetailGrid5::B_GravaClick);
    connect(B_Sair, &QToolButton::clicked, this, &TF_DetailGrid5::B_SairClick);

    // Grava and ExcluiRegistro call OnCommit without testing it, and calling an empty
    // std::function throws. A window that replaces this default must therefore assign a real
    // callable.
    OnCommit = [](bool) {};
}

void TF_DetailGrid5::readPermissions()
{
    const Permissoes p = LePermissoes();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
}

// False without a MainTable, so callers need no null test of their own.
bool TF_DetailGrid5::isEditing() const
{
    return MainTable && (MainTable->state() == Query::State::Edit
                         || MainTable->state() == Query::State::Insert);
}

void TF_DetailGrid5::showModal()
{
    exec();
}

void TF_DetailGrid5::NovoRegistro(Query *MTable)
{
    MainTable = MTable;
    readPermissions();
    // An earlier read-only session leaves the buttons disabled and OnShow empty, so both are put
    // back before the new record is prepared.
    if (!SavedObjects.isEmpty() || m_showHandlerSaved)
        unlock();
    // The row is appended before the window appears, so that the show handler already finds the
    // new record.
    Novo();
    showModal();
    // FormClose can let the window go without asking, for example when the dataset does not cache
    // updates. A row still being edited at that point is dropped here.
    if (isEditing())
        MainTable->cancel();
}

void TF_DetailGrid5::AlteraRegistro(Query *MTable)
{
    MainTable = MTable;
    readPermissions();
    // An earlier lock emptied OnShow. It is put back so that the handler can prepare this record
    // during showEvent, before lock removes it again.
    if (!OnShow && m_showHandlerSaved)
        OnShow = m_savedShowHandler;
    // This only requests the lock. The work waits for showEvent, after the show handler has run
    // with the controls still in their normal state.
    SaveObjectsNow = NO_Update;
    Altera();
    showModal();
    if (isEditing())
        MainTable->cancel();
}

void TF_DetailGrid5::ExcluiRegistro(Query *MTable, bool Pergunta, int Retorno)
{
    // The answer overwrites Retorno, so a caller that asks for the question may pass 0, as the
    // list window does.
    if (Pergunta)
        Retorno = DialogService::confirm(tr("Deseja excluir registro?"),
                                         DialogService::Yes | DialogService::No,
                                         tr("Confirmação"), this);
    if (Retorno != DialogService::Yes || !MTable)
        return;
    MainTable = MTable;
    // The deletion stays in the owner's dataset: no transaction is started, nothing is applied and
    // OnCommit is not called.
    if (ApplyByOwner) {
        MainTable->deleteRecord();
        return;
    }
    Database &db = *MainTable->database();
    // A transaction that is already open is used instead of a new one. It also ends here, so the
    // commit or rollback covers whatever the caller did in it before.
    if (!db.inTransaction())
        db.startTransaction();
    try {
        MainTable->deleteRecord();
        MainTable->applyUpdates();
        OnCommit(true);
        // Tested again because OnCommit may have ended the transaction itself.
        if (db.inTransaction())
            db.commit();
    } catch (...) {
        if (db.inTransaction())
            db.rollback();
        // The rollback restores only the database. The deletion is still waiting in the cache and
        // would be sent with the next applyUpdates if it were not cancelled.
        Cancela();
        throw;
    }
    MainTable->commitUpdates();
}

// Shows the record without calling Altera or Novo, so the dataset is not put into an editing state
// here. The enabled states are remembered first and put back once the modal loop ends, so a button
// that was already disabled stays disabled.
void TF_DetailGrid5::ConsultaRegistro(Query *MTable)
{
    MainTable = MTable;
    const bool grava = Grava1->isEnabled();
    const bool novo = Novo1->isEnabled();
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    showModal();
    B_Grava->setEnabled(grava);
    Grava1->setEnabled(grava);
    B_Novo->setEnabled(novo);
    Novo1->setEnabled(novo);
}

void TF_DetailGrid5::Novo()
{
    MainTable->append();
}

// Does nothing on an empty dataset or one that is already editing, which lets Grava call it after
// a failure without knowing which step failed.
void TF_DetailGrid5::Altera()
{
    if (MainTable->state() == Query::State::Browse && !MainTable->isEmpty())
        MainTable->edit();
}

void TF_DetailGrid5::Grava()
{
    if (ApplyByOwner) {
        if (isEditing())
            MainTable->post();
        return;
    }
    Database &db = *MainTable->database();
    if (!db.inTransaction())
        db.startTransaction();
    try {
        if (isEditing())
            MainTable->post();
        MainTable->applyUpdates();
        OnCommit(false);
        if (db.inTransaction())
            db.commit();
    } catch (...) {
        if (db.inTransaction())
            db.rollback();
        // After a successful post the row has left its editing state, so a later failure has to
        // reopen it for the user to correct and save again. The cached changes are kept for that
        // second attempt.
        Altera();
        throw;
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid5::Cancela()
{
    if (isEditing())
        MainTable->cancel();
    // With ApplyByOwner the other pending rows are the owner's to write, so only the row being
    // edited is dropped.
    if (!ApplyByOwner)
        MainTable->cancelUpdates();
}

// Runs the exit handler of the focused field before a save, because a menu shortcut can start the
// save without moving the focus.
void TF_DetailGrid5::ExecutaOnExit()
{
    QWidget *active = focusWidget();
    auto *edit = qobject_cast<TDBEdit *>(active);
    std::function<void(QWidget *)> handler;
    if (edit) {
        handler = edit->OnExit;
        // OnExit stays empty while the focus is cleared, so the handler runs once, through the
        // direct call below. An exception from it then reaches the caller and stops the save.
        edit->OnExit = nullptr;
    }
    // Used on both the normal and the failing path, so the field gets its handler back either way.
    const auto restore = [&] {
        if (edit)
            edit->OnExit = handler;
        if (active && active->isEnabled() && active->isVisible())
            active->setFocus();
    };
    try {
        if (active)
            active->clearFocus();
        if (handler)
            handler(edit);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TF_DetailGrid5::CliqueTitulo(QTableView *grid, int column)
{
    auto *model = grid ? qobject_cast<QueryModel *>(grid->model()) : nullptr;
    // No direction is passed, which leaves that choice to SqlMarkers::sortBy.
    if (model && model->query())
        SortByTitle(*model->query(), column);
}

void TF_DetailGrid5::B_NovoClick()
{
    // An exception in one step skips the rest, so a failed save never leads to an appended row.
    ApplicationErrorHandler::guard([this] {
        ExecutaOnExit();
        Grava();
        Novo();
        // The window stays open between records and gets no new show event, so the preparation is
        // started by hand.
        runShowHandler();
    });
}

void TF_DetailGrid5::B_GravaClick()
{
    ApplicationErrorHandler::guard([this] {
        ExecutaOnExit();
        // Asked after the exit handler, so the check sees any values that handler filled in.
        if (!podeGravarEFechar())
            return;
        Grava();
        // Reached only when Grava did not throw. accept does not pass through reject, so FormClose
        // asks nothing.
        accept();
    });
}

void TF_DetailGrid5::B_SairClick()
{
    close();
}

void TF_DetailGrid5::reject()
{
    bool close = true;
    ApplicationErrorHandler::guard([&] {
        // Set before the call so that an exception in FormClose leaves it false and the window
        // open.
        close = false;
        close = FormClose();
    });
    if (close)
        QDialog::reject();
}

bool TF_DetailGrid5::FormClose()
{
    if (!MainTable || NO_Update || !MainTable->isActive())
        return true;
    // The exit handler may still change the row, so it runs before the comparison that decides
    // whether to ask.
    if (isEditing())
        ExecutaOnExit();
    // Rows its owner writes are dropped on leaving, as rows written at once are.
    if (!MainTable->cachedUpdates() || ApplyByOwner
        || (!MainTable->updatesPending() && !RegistroAlterado(MainTable)))
        return true;
    // Reached only when this window applies the cached updates itself, and either some are pending
    // or the current row differs.
    const int answer = DialogService::confirm(
        tr("Dados alterados. Deseja gravar o registro?"),
        DialogService::Yes | DialogService::No | DialogService::Cancel, tr("Confirmação"), this);
    if (answer == DialogService::Cancel)
        return false;
    if (answer == DialogService::Yes) {
        Grava(); // a failure is shown by the caller's guard and the window stays
        return true;
    }
    Cancela();
    return true;
}

void TF_DetailGrid5::showEvent(QShowEvent *event)
{
    // Done at show time so that controls added by a concrete window are covered too. Qt does not
    // install the same filter twice on an object, so showing the window again is harmless.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    QDialog::showEvent(event);
    FormShow();
    runShowHandler();
    // Activation follows the show: a read-only opening locks the window now.
    if (SaveObjectsNow)
        lock();
}

void TF_DetailGrid5::FormShow()
{
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible())
        FirstTabField->setFocus();
}

void TF_DetailGrid5::runShowHandler()
{
    // The guard keeps an exception from the handler from passing through Qt's event delivery when
    // this is called from showEvent.
    if (OnShow)
        ApplicationErrorHandler::guard([this] { OnShow(); });
}

bool TF_DetailGrid5::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        // Covers a lock requested while the window is already open. lock clears the flag, so later
        // activations do nothing.
        if (SaveObjectsNow)
            lock();
    }
    return QDialog::event(e);
}

void TF_DetailGrid5::lock()
{
    // Saved only once: a second lock would find OnShow already empty and overwrite the real
    // handler.
    if (!m_showHandlerSaved) {
        m_savedShowHandler = OnShow;
        m_showHandlerSaved = true;
    }
    OnShow = nullptr;
    // A filled list means the window is already locked. Recording again would store the disabled
    // states: a button saved as enabled would be saved as disabled, and unlock would leave it so.
    if (SavedObjects.isEmpty()) {
        SavedObjects.append(TSavedObject{}); // entry 0: the show handler
        for (QObject *o : findChildren<QObject *>()) {
            // B_Sair, and Sair1 below, are left out so that the user can still leave a locked
            // window.
            if (auto *b = qobject_cast<QToolButton *>(o); b && b != B_Sair) {
                SavedObjects.append({b, QStringLiteral("TSpeedButton"), b->isEnabled(), false});
                b->setEnabled(false);
            } else if (auto *a = qobject_cast<QAction *>(o); a && a != Sair1) {
                SavedObjects.append({a, QStringLiteral("TMenuItem"), a->isEnabled(), false});
                a->setEnabled(false);
            } else if (auto *g = qobject_cast<QTableView *>(o)) {
                const bool readOnly = g->editTriggers() == QAbstractItemView::NoEditTriggers;
                // TSavedObject has room only for booleans, so the exact trigger flags travel on
                // the grid as a property that unlock reads back.
                g->setProperty("torvaEditTriggers", int(g->editTriggers()));
                SavedObjects.append({g, QStringLiteral("TDBGrid"), true, readOnly});
                g->setEditTriggers(QAbstractItemView::NoEditTriggers);
            }
        }
    }
    SaveObjectsNow = false;
}

void TF_DetailGrid5::unlock()
{
    if (m_showHandlerSaved) {
        OnShow = m_savedShowHandler;
        m_showHandlerSaved = false;
    }
    for (const TSavedObject &s : SavedObjects) {
        // Entry 0 has no component. The others are plain pointers, so a recorded component must
        // live until the window is unlocked.
        if (!s.SavedObject)
            continue;
        if (auto *b = qobject_cast<QToolButton *>(s.SavedObject))
            b->setEnabled(s.Enabled);
        else if (auto *a = qobject_cast<QAction *>(s.SavedObject))
            a->setEnabled(s.Enabled);
        else if (auto *g = qobject_cast<QTableView *>(s.SavedObject))
            g->setEditTriggers(QAbstractItemView::EditTriggers(
                g->property("torvaEditTriggers").toInt()));
    }
    SavedObjects.clear();
    SaveObjectsNow = false;
}

bool TF_DetailGrid5::eventFilter(QObject *watched, QEvent *event)
{
    // A key press that a control ignores moves on to its parents, which carry this filter too.
    // Testing for the focused widget handles the key once.
    if (event->type() == QEvent::KeyPress && watched == focusWidget()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers() == Qt::NoModifier)
            return HandleEnterKey(this, focusWidget(), true);
    }
    return QDialog::eventFilter(watched, event);
}
