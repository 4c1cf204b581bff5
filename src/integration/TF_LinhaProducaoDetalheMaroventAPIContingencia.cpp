#include "TF_LinhaProducaoDetalheMaroventAPIContingencia.h"

#include "ContingenciaMaroventAPI.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/QueryModel.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Grid columns: the list's first eight fields; the rest stay hidden.
constexpr int colunasVisiveis = 8;

} // namespace

TF_LinhaProducaoDetalheMaroventAPIContingencia::TF_LinhaProducaoDetalheMaroventAPIContingencia(
    QWidget *parent, Database *dataBase)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_LinhaProducaoDetalheMaroventAPIContingencia"));
    // Only the minimise icon: the window closes with "Sair" or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowMinimizeButtonHint);
    Database *db = dataBase ? dataBase : Database::find(QStringLiteral("Data_Base"));
    if (!db)
        throw DbError(QStringLiteral("Banco de dados não encontrado."));
    m_contingencia = new ContingenciaMaroventAPI(db, this);
    criarControles();
    retraduzir();
    connect(m_contingencia, &ContingenciaMaroventAPI::aguardandoResposta, this,
            &TF_LinhaProducaoDetalheMaroventAPIContingencia::mostrarAguardando);
    connect(m_contingencia, &ContingenciaMaroventAPI::progressoReplay, this,
            &TF_LinhaProducaoDetalheMaroventAPIContingencia::mostrarProgresso);
}

TF_LinhaProducaoDetalheMaroventAPIContingencia::~TF_LinhaProducaoDetalheMaroventAPIContingencia() =
    default;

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
    pnlStatus->setAutoFillBackground(true);
    topo->addWidget(lblLinhaProducao, 0, 0);
    topo->addWidget(edtLinhaProducao, 0, 1);
    topo->addWidget(lblData, 1, 0);
    topo->addWidget(edtData, 1, 1);
    topo->addWidget(lblMotivo, 2, 0, Qt::AlignTop);
    topo->addWidget(memoMotivo, 2, 1);
    topo->addWidget(pnlStatus, 0, 2, 3, 1);
    topo->setColumnStretch(1, 1);

    auto *barra = new QHBoxLayout;
    bSair = new QPushButton(this);
    bSair->setObjectName(QStringLiteral("bSair"));
    bModo = new QPushButton(this);
    bModo->setObjectName(QStringLiteral("bModo"));
    bModo->setAutoDefault(false);
    bSair->setAutoDefault(false);
    barra->addWidget(bSair);
    barra->addWidget(bModo);
    barra->addStretch(1);
    connect(bSair, &QPushButton::clicked, this,
            &TF_LinhaProducaoDetalheMaroventAPIContingencia::bSairClick);
    connect(bModo, &QPushButton::clicked, this,
            &TF_LinhaProducaoDetalheMaroventAPIContingencia::bModoClick);

    gbLogsPendentes = new QGroupBox(this);
    gbLogsPendentes->setObjectName(QStringLiteral("gbLogsPendentes"));
    auto *logs = new QVBoxLayout(gbLogsPendentes);
    edtFiltro = new QLineEdit(gbLogsPendentes);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    edtFiltro->setClearButtonEnabled(true);
    gridLogs = new QTableView(gbLogsPendentes);
    gridLogs->setObjectName(QStringLiteral("gridLogs"));
    m_modeloLogs = new QueryModel(m_contingencia->QLogsContingencia, this);
    m_modeloLogs->setReadOnly(true);
    m_filtroLogs = new QSortFilterProxyModel(this);
    m_filtroLogs->setSourceModel(m_modeloLogs);
    m_filtroLogs->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_filtroLogs->setFilterKeyColumn(-1);
    gridLogs->setModel(m_filtroLogs);
    gridLogs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridLogs->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridLogs->setWordWrap(false);
    connect(edtFiltro, &QLineEdit::textChanged, m_filtroLogs,
            &QSortFilterProxyModel::setFilterFixedString);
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

    auto *principal = new QVBoxLayout(this);
    principal->addLayout(barra);
    principal->addLayout(topo);
    principal->addWidget(gbLogsPendentes, 1);
    principal->addWidget(lblAguardando);
    principal->addWidget(pbReplay);
    resize(820, 520);
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::retraduzir()
{
    setWindowTitle(tr("Marovent API - Contingência"));
    lblLinhaProducao->setText(tr("Linha de Produção"));
    lblData->setText(tr("Data"));
    lblMotivo->setText(tr("Motivo"));
    bSair->setText(tr("&Sair"));
    gbLogsPendentes->setTitle(tr("Logs Pendentes"));
    edtFiltro->setPlaceholderText(tr("Filtrar"));
    lblAguardando->setText(tr("Aguardando resposta da API de integração..."));
    const QStringList titulos = {tr("Id"), tr("Situação"), tr("Data/Hora do envio"),
                                 tr("Identificador"), tr("Chave"), tr("Mensagem Retorno"),
                                 tr("JSON (Enviado)"), tr("JSON (Retorno)")};
    const QStringList campos = {
        QStringLiteral("id_integracao_log"), QStringLiteral("situacao"),
        QStringLiteral("timestamp_log"), QStringLiteral("identificador"),
        QStringLiteral("chave"), QStringLiteral("mensagem_retorno"),
        QStringLiteral("json_envio"), QStringLiteral("json_retorno")};
    for (int i = 0; i < campos.size(); ++i)
        m_modeloLogs->setCaption(campos[i], titulos[i]);
    if (m_mostrado)
        mostrarEstado();
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retraduzir();
    QDialog::changeEvent(event);
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::FormShow()
{
    m_mostrado = true;
    ApplicationErrorHandler::guard([this] {
        m_contingencia->abrir(m_idLinhaProducao, m_descricaoLinhaProducao);
    });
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
    bSair->setEnabled(false);
    bool concluido = false;
    ApplicationErrorHandler::guard([&] {
        m_contingencia->ativarModoOnline();
        concluido = true;
    });
    m_ocupado = false;
    bModo->setEnabled(true);
    bSair->setEnabled(true);
    if (!concluido)
        return; // stays open with what is still pending
    DialogService::information(tr("Operação Relizada com Sucesso!"), tr("Informação"), this);
    accept();
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::bSairClick()
{
    reject();
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::reject()
{
    // Esc while the service is being waited for would leave the switch half-done.
    if (m_ocupado)
        return;
    QDialog::reject();
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::mostrarAguardando(bool aguardando)
{
    lblAguardando->setVisible(aguardando);
    if (aguardando)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TF_LinhaProducaoDetalheMaroventAPIContingencia::mostrarProgresso(int feitos, int total)
{
    pbReplay->setRange(0, qMax(total, 1));
    pbReplay->setValue(feitos);
}
