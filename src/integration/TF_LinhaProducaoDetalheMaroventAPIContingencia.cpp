/*
 * Shows whether a production line works online or offline with the integration service and lets
 * the user switch between the two. ContingenciaMaroventAPI holds the state and does the switching;
 * the form paints itself from that object in mostrarEstado and follows its two signals for the
 * waiting label and the progress bar. The caller sets the line id before the first show, because
 * that show loads the line's state. While a switch runs, m_ocupado turns away a second click and
 * Esc. Going offline ends by closing the window, while going online closes it only on success.
 */
#include "TF_LinhaProducaoDetalheMaroventAPIContingencia.h"

#include "ContingenciaMaroventAPI.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/QueryModel.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"
#include "framework/forms/FormCommands.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Grid columns: the list's first eight fields; the rest stay hidden.
constexpr int colunasVisiveis = 8;

} // namespace

// The order of the steps matters: criarControles binds the log grid to a query of m_contingencia,
// and retraduzir writes into the widgets that criarControles made.
TF_LinhaProducaoDetalheMaroventAPIContingencia::TF_LinhaProducaoDetalheMaroventAPIContingencia(
    QWidget *parent, Database *dataBase)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("TF_LinhaProducaoDetalheMaroventAPIContingencia"));
    // Only the minimise icon: the window closes with "Sair" or Esc.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowMinimizeButtonHint);
    // A null argument falls back to the database registered under this name. With neither, the
    // constructor throws and there is no window.
    Database *db = dataBase ? dataBase : Database::find(QStringLiteral("Data_Base"));
    if (!db)
        throw DbError(tr("Banco de dados não encontrado."));
    m_contingencia = new ContingenciaMaroventAPI(db, this);
    criarControles();
    retraduzir();
    connect(m_contingencia, &ContingenciaMaroventAPI::aguardandoResposta, this,
            &TF_LinhaProducaoDetalheMaroventAPIContingencia::mostrarAguardando);
    connect(m_contingencia, &ContingenciaMaroventAPI::progressoReplay, this,
            &TF_LinhaProducaoDetalheMaroventAPIContingencia::mostrarProgresso);
}

// m_contingencia and the widgets are children of the form, so Qt deletes them with it.
TF_LinhaProducaoDetalheMaroventAPIContingencia::~TF_LinhaProducaoDetalheMaroventAPIContingencia() =
    default;

// The answer comes from m_contingencia, which dies with the form, so a caller has to read it
// before deleting the window.
bool TF_LinhaProducaoDetalheMaroventAPIContingencia::apiEmContingencia() const
{
    return m_contingencia->apiEmContingencia();
}

tMaroventApi *TF_LinhaProducaoDetalheMaroventAPIContingencia::maroventapi() const
{
    return m_contingencia->maroventapi();
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::criarControles()
{
    auto *topo = new QGridLayout;
    lblLinhaProducao = new QLabel(this);
    edtLinhaProducao = new QLabel(this);
    edtLinhaProducao->setObjectName(QStringLiteral("edtLinhaProducao"));
    lblData = new QLabel(this);
    edtData = new QLabel(this);
    edtData->setObjectName(QStringLiteral("edtData"));
    lblMotivo = new QLabel(this);
    memoMotivo = new QPlainTextEdit(this);
    memoMotivo->setObjectName(QStringLiteral("memoMotivo"));
    memoMotivo->setMaximumHeight(80);
    pnlStatus = new QLabel(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setAlignment(Qt::AlignCenter);
    pnlStatus->setMinimumWidth(160);
    QFont negrito = pnlStatus->font();
    negrito.setBold(true);
    pnlStatus->setFont(negrito);
    // A label paints no background of its own by default; without this the red or green that
    // mostrarEstado puts in the palette would not show.
    pnlStatus->setAutoFillBackground(true);
    topo->addWidget(lblLinhaProducao, 0, 0);
    topo->addWidget(edtLinhaProducao, 0, 1);
    topo->addWidget(lblData, 1, 0);
    topo->addWidget(edtData, 1, 1);
    topo->addWidget(lblMotivo, 2, 0, Qt::AlignTop);
    topo->addWidget(memoMotivo, 2, 1);
    topo->addWidget(pnlStatus, 0, 2, 3, 1);
    topo->setColumnStretch(1, 1);

    // The mode button follows "&Sair" in the toolbar, wide enough for its longer caption.
    bModo = FormCommands::addButton(ToolBar1, QStringLiteral("bModo"), QString(), QString());
    bModo->setFixedWidth(150);
    connect(bModo, &QToolButton::clicked, this,
            &TF_LinhaProducaoDetalheMaroventAPIContingencia::bModoClick);

    gbLogsPendentes = new QGroupBox(this);
    gbLogsPendentes->setObjectName(QStringLiteral("gbLogsPendentes"));
    auto *logs = new QVBoxLayout(gbLogsPendentes);
    edtFiltro = new QLineEdit(gbLogsPendentes);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    edtFiltro->setClearButtonEnabled(true);
    gridLogs = new QTableView(gbLogsPendentes);
    gridLogs->setObjectName(QStringLiteral("gridLogs"));
    // The grid reads the log query through two layers, the query model and then the filter proxy.
    // Row numbers taken from the view belong to the proxy and must be mapped before they are used
    // on m_modeloLogs.
    m_modeloLogs = new QueryModel(m_contingencia->QLogsContingencia, this);
    m_modeloLogs->setReadOnly(true);
    m_filtroLogs = new QSortFilterProxyModel(this);
    m_filtroLogs->setSourceModel(m_modeloLogs);
    m_filtroLogs->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Column -1 makes the filter search all columns, the hidden ones too, so a row can stay listed
    // for text the user does not see.
    m_filtroLogs->setFilterKeyColumn(-1);
    gridLogs->setModel(m_filtroLogs);
    gridLogs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridLogs->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridLogs->setWordWrap(false);
    connect(edtFiltro, &QLineEdit::textChanged, m_filtroLogs,
            &QSortFilterProxyModel::setFilterFixedString);
    // Hiding is repeated at each reset, when the number of columns can change: with ten fields,
    // columns 8 and 9 are hidden. The proxy keeps the column order, so the model's column numbers
    // also fit the view.
    connect(m_modeloLogs, &QAbstractItemModel::modelReset, this, [this] {
        for (int c = colunasVisiveis; c < m_modeloLogs->columnCount(); ++c)
            gridLogs->setColumnHidden(c, true);
    });
    logs->addWidget(edtFiltro);
    logs->addWidget(gridLogs);

    lblAguardando = new QLabel(this);
    lblAguardando->setObjectName(QStringLiteral("lblAguardando"));
    lblAguardando->setVisible(false);
    pbReplay = new QProgressBar(this);
    pbReplay->setObjectName(QStringLiteral("pbReplay"));
    pbReplay->setValue(0);

    QVBoxLayout *principal = clientLayout();
    principal->addLayout(topo);
    // The stretch factor gives spare height to the log list; the other rows keep their natural
    // size.
    principal->addWidget(gbLogsPendentes, 1);
    principal->addWidget(lblAguardando);
    principal->addWidget(pbReplay);
    resize(820, 520);
}

// Sets the texts at construction and again at each language change, so a new caption belongs here
// and not in criarControles.
void TF_LinhaProducaoDetalheMaroventAPIContingencia::retraduzir()
{
    setWindowTitle(tr("Marovent API - Contingência"));
    lblLinhaProducao->setText(tr("Linha de Produção"));
    lblData->setText(tr("Data"));
    lblMotivo->setText(tr("Motivo"));
    B_Sair->setText(tr("&Sair"));
    Sair1->setText(tr("&Sair"));
    gbLogsPendentes->setTitle(tr("Logs Pendentes"));
    edtFiltro->setPlaceholderText(tr("Filtrar"));
    lblAguardando->setText(tr("Aguardando resposta da API de integração..."));
    const QStringList titulos = {tr("Id"), tr("Situação"), tr("Data/Hora do envio"),
                                 tr("Identificador"), tr("Chave"), tr("Mensagem Retorno"),
                                 tr("JSON (Enviado)"), tr("JSON (Retorno)")};
    // Paired with titulos by position: a field added or moved here needs the same change there, or
    // the captions shift.
    const QStringList campos = {
        QStringLiteral("id_integracao_log"), QStringLiteral("situacao"),
        QStringLiteral("timestamp_log"), QStringLiteral("identificador"),
        QStringLiteral("chave"), QStringLiteral("mensagem_retorno"),
        QStringLiteral("json_envio"), QStringLiteral("json_retorno")};
    for (int i = 0; i < campos.size(); ++i)
        m_modeloLogs->setCaption(campos[i], titulos[i]);
    // The status text and the button caption depend on the loaded mode, so they are refreshed only
    // once the window has been through its first load.
    if (m_mostrado)
        mostrarEstado();
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retraduzir();
    TF_Single_Form5::changeEvent(event);
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::showEvent(QShowEvent *event)
{
    TF_Single_Form5::showEvent(event);
    // Qt sends a show event each time the window appears again, but the state is loaded on the
    // first one only.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::FormShow()
{
    // Set here as well, so that a direct call before the window is shown keeps showEvent from
    // loading a second time.
    m_mostrado = true;
    ApplicationErrorHandler::guard([this] {
        m_contingencia->abrir(m_idLinhaProducao, m_descricaoLinhaProducao);
    });
    // Runs even when abrir failed; mostrarEstado checks that the query is open and has a row
    // before it reads fields.
    mostrarEstado();
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::mostrarEstado()
{
    Query *c = m_contingencia->QMaroventAPIContingencia;
    const bool offline = m_contingencia->offline();
    if (c->isActive() && !c->isEmpty()) {
        edtLinhaProducao->setText(c->fieldByName(QStringLiteral("descricao_linha")).asString());
        edtData->setText(c->fieldByName(QStringLiteral("data_inicio"))
                             .asDateTime()
                             .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        // While online, a reason the user has already typed survives a repaint, for instance after
        // a language change. While offline the box is read-only and shows the stored reason.
        if (memoMotivo->toPlainText().isEmpty() || offline)
            memoMotivo->setPlainText(c->fieldByName(QStringLiteral("motivo")).asString());
    }
    memoMotivo->setReadOnly(offline);
    QPalette cores = pnlStatus->palette();
    cores.setColor(QPalette::Window, offline ? QColor(Qt::red) : QColor(Qt::green));
    cores.setColor(QPalette::WindowText, offline ? QColor(Qt::white) : QColor(Qt::black));
    pnlStatus->setPalette(cores);
    pnlStatus->setText(offline ? tr("API Offline") : tr("API Online"));
    bModo->setText(offline ? tr("Ativar Modo Online") : tr("Ativar Modo Offline"));
    // Taken before the visibility changes. When the list goes from shown to hidden, the window
    // gives up the list's height instead of leaving a gap; this also happens on a first show in
    // online mode.
    const bool eraVisivel = gbLogsPendentes->isVisibleTo(this);
    gbLogsPendentes->setVisible(offline);
    if (eraVisivel && !offline)
        resize(width(), height() - gbLogsPendentes->height());
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::bModoClick()
{
    if (m_ocupado)
        return;
    if (!m_contingencia->offline()) {
        // A reason of blanks only counts as missing, and the window stays open for the user to
        // fill it in.
        if (memoMotivo->toPlainText().trimmed().isEmpty()) {
            DialogService::warning(tr("Informe o motivo de contingência!"), tr("Atenção"), this);
            memoMotivo->setFocus();
            return;
        }
        m_ocupado = true;
        // The window closes when the handler ends, also when the switch failed.
        ApplicationErrorHandler::guard(
            [this] { m_contingencia->ativarModoOffline(memoMotivo->toPlainText()); });
        m_ocupado = false;
        accept();
        return;
    }

    m_ocupado = true;
    bModo->setEnabled(false);
    B_Sair->setEnabled(false);
    // Becomes true only if ativarModoOnline returns normally, so after an exception the success
    // message and the closing are skipped.
    bool concluido = false;
    ApplicationErrorHandler::guard([&] {
        m_contingencia->ativarModoOnline();
        concluido = true;
    });
    m_ocupado = false;
    // Both buttons come back before the outcome is tested, because after a failure the user needs
    // them to try again or leave.
    bModo->setEnabled(true);
    B_Sair->setEnabled(true);
    if (!concluido)
        return; // stays open with what is still pending
    DialogService::information(tr("Operação Relizada com Sucesso!"), tr("Informação"), this);
    accept();
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::bSairClick()
{
    // Goes through the button, so the call does nothing while bModoClick has the button disabled.
    B_Sair->click();
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::reject()
{
    // Esc while the service is being waited for would leave the switch half-done.
    if (m_ocupado)
        return;
    TF_Single_Form5::reject();
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::mostrarAguardando(bool aguardando)
{
    lblAguardando->setVisible(aguardando);
    // Qt stacks override cursors, so each true must be followed by one false, or the wait cursor
    // remains.
    if (aguardando)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::mostrarProgresso(int feitos, int total)
{
    // A range of 0 to 0 would turn the bar into a busy animation. With a total of 0 the range
    // becomes 0 to 1 and the bar stays empty.
    pbReplay->setRange(0, qMax(total, 1));
    pbReplay->setValue(feitos);
}
