/*
 * Drives an EstacaoProducao from a window: it starts and stops the station, shows its progress and
 * messages, and lists the boxes of a day. Construction builds the widgets and connects the
 * station's signals; the first show loads the lines, date and station name. The chosen line and
 * date feed the start, the grid, the shift panel and the shift report. The button, F10, the
 * restart timer and a failed thread all change state through ControlarProcesso(), which locks both
 * choices while the station runs. The caption of btnInicio doubles as the running state, so it
 * decides what the next press does.
 */
#include "TF_ProducaoAutomatizada.h"

#include "ConsultasEstacao.h"
#include "EnvioEtiqueta.h"
#include "EstacaoProducao.h"
#include "EsteiraFornecedor.h"
#include "EsteiraReinicioAsuan.h"
#include "FiltroGradeRecusa.h"
#include "ModeloGradeProducao.h"
#include "PainelTurno.h"
#include "ReimpressaoEtiqueta.h"
#include "RelatorioErros.h"
#include "shiftreport/RelatorioTurno.h"
#include "TF_MotivoSegundaVia.h"
#include "TThreadLeitura.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"
#include "framework/ServerFunctions.h"
#include "framework/TerminalName.h"
#include "framework/WindowRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Status texts of the reading thread, for the translations.
[[maybe_unused]] const char *const textosStatus[] = {
    QT_TRANSLATE_NOOP("TF_ProducaoAutomatizada", "ERP Disponível - Aguardando..."),
    QT_TRANSLATE_NOOP("TF_ProducaoAutomatizada", "Lendo Peso..."),
    QT_TRANSLATE_NOOP("TF_ProducaoAutomatizada",
                      "ERP Disponível - Aguardando Retorno Server Aplipack..."),
    QT_TRANSLATE_NOOP("TF_ProducaoAutomatizada", "Executando Processo..."),
    QT_TRANSLATE_NOOP("TF_ProducaoAutomatizada", "ERP Disponível - Aguardando Retorno..."),
    QT_TRANSLATE_NOOP("TF_ProducaoAutomatizada", "Processando Retorno..."),
    QT_TRANSLATE_NOOP("TF_ProducaoAutomatizada",
                      "Sem comunicação com o PLC - Tentando reconectar..."),
    QT_TRANSLATE_NOOP("TF_ProducaoAutomatizada",
                      "Sem conexão com o Server Aplipack - Tentando reconectar...")};

// Start panel colours: green when a start is possible, red while running, grey while the line,
// date or station name is lacking.
const QColor Verde(0, 128, 0);
const QColor Vermelho(204, 0, 0);
const QColor Cinza(128, 128, 128);

// The initialiser runs for its side effect: it registers a factory under the window's name. The
// factory allocates with new because the window deletes itself on close.
const bool registrado = [] {
    WindowRegistry::registerWindow(QStringLiteral("TF_ProducaoAutomatizada"),
                                   [](QWidget *parent) -> QWidget * {
                                       return new TF_ProducaoAutomatizada(parent);
                                   });
    return true;
}();

// The frame paints its palette's Window colour only because autoFillBackground is on. It is
// created without a parent; the layout it is added to gives it one.
QFrame *quadradoCor(const QColor &cor, const char *nome)
{
    auto *f = new QFrame;
    f->setObjectName(QLatin1String(nome));
    f->setFixedSize(16, 16);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, cor);
    f->setPalette(p);
    f->setFrameShape(QFrame::Box);
    return f;
}

// Looks the connection up by name and throws DbError when it is not there, so the constructor
// fails before any widget is built.
Database &bancoPadrao()
{
    Database *db = Database::find(QStringLiteral("Data_Base"));
    if (!db)
        throw DbError(QStringLiteral("Database \"Data_Base\" is not open"));
    return *db;
}

} // namespace

TF_ProducaoAutomatizada::TF_ProducaoAutomatizada(QWidget *parent)
    : QWidget(parent, Qt::Window), m_db(bancoPadrao()),
      m_estacao(std::make_unique<EstacaoProducao>(m_db)),
      Q_Empresa(std::make_unique<Query>(&m_db)), MainTable(std::make_unique<Query>(&m_db)),
      Q_Processo(std::make_unique<Query>(&m_db))
{
    Q_UNUSED(registrado);
    setObjectName(QStringLiteral("TF_ProducaoAutomatizada"));
    // An accepted close deletes the window, which is why closeEvent() refuses to close while the
    // reading thread may still use the station.
    setAttribute(Qt::WA_DeleteOnClose);
    montar();
    traduzir();
    // The cycle's status texts are the Portuguese ones; the window shows them translated.
    connect(m_estacao.get(), &EstacaoProducao::status, this, [this](const QString &texto) {
        // The text arrives at run time, so tr() looks it up by its source string; a text without a
        // translation is shown unchanged.
        edtprogresso->setText(tr(texto.toUtf8().constData()));
    });
    connect(m_estacao.get(), &EstacaoProducao::monitor, this,
            &TF_ProducaoAutomatizada::Monitoragem);
    connect(m_estacao.get(), &EstacaoProducao::atualizarGrade, this,
            &TF_ProducaoAutomatizada::btnatualizarClick);
    connect(m_estacao.get(), &EstacaoProducao::terminou, this,
            &TF_ProducaoAutomatizada::ExecutarDepoisThread);
    // Only configured here. ControlarProcesso(true) starts it, and only for an "Asuan" conveyor.
    TimerThread = new QTimer(this);
    TimerThread->setInterval(intervaloReinicioAsuanMs());
    connect(TimerThread, &QTimer::timeout, this, &TF_ProducaoAutomatizada::TimerThreadTimer);
}

// Defined where EstacaoProducao and Query are complete types, which their unique_ptr members need
// in order to delete them.
TF_ProducaoAutomatizada::~TF_ProducaoAutomatizada() = default;

// Creates the widgets and connections once and sets no captions; traduzir() fills those in, so it
// can run again on a language change without rebuilding anything.
void TF_ProducaoAutomatizada::montar()
{
    lblLinha = new QLabel;
    DBLookupComboBox1 = new QComboBox;
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(280);
    lblData = new QLabel;
    cxDateEdit1 = new QDateEdit;
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));
    cxDateEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cxDateEdit1->setCalendarPopup(true);
    lblEstacao = new QLabel;
    edtestacao = new QLineEdit;
    edtestacao->setObjectName(QStringLiteral("edtestacao"));
    edtestacao->setEnabled(false);
    edtprogresso = new QLineEdit;
    edtprogresso->setObjectName(QStringLiteral("edtprogresso"));
    edtprogresso->setReadOnly(true);
    QFont grande = edtprogresso->font();
    grande.setPointSize(18);
    grande.setBold(true);
    edtprogresso->setFont(grande);

    pnInicio = new QFrame;
    pnInicio->setObjectName(QStringLiteral("pnInicio"));
    pnInicio->setAutoFillBackground(true);
    // The button is a child of pnInicio, so disabling the frame disables the button too. Being
    // flat, it lets the frame's state colour show.
    btnInicio = new QPushButton(pnInicio);
    btnInicio->setObjectName(QStringLiteral("btnInicio"));
    btnInicio->setFlat(true);
    btnInicio->setMinimumSize(120, 40);
    QFont fb = btnInicio->font();
    fb.setBold(true);
    fb.setPointSize(14);
    btnInicio->setFont(fb);
    auto *li = new QHBoxLayout(pnInicio);
    li->setContentsMargins(4, 4, 4, 4);
    li->addWidget(btnInicio);

    cbMonitorar = new QCheckBox;
    cbMonitorar->setObjectName(QStringLiteral("cbMonitorar"));
    btnatualizar = new QToolButton;
    btnatualizar->setObjectName(QStringLiteral("btnatualizar"));
    btnatualizar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnTabelaErros = new QToolButton;
    btnTabelaErros->setObjectName(QStringLiteral("btnTabelaErros"));
    btnTabelaErros->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    cxGrid1 = new QTableView;
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->verticalHeader()->hide();
    // Rows pass from the MainTable query through m_modelo and the refusal filter to the grid. A
    // grid row number is therefore not a model row number while a filter is on; map it before
    // reading a value.
    m_modelo = new ModeloGradeProducao(MainTable.get(), this);
    m_filtroRecusa = new FiltroGradeRecusa(this);
    m_filtroRecusa->setSourceModel(m_modelo);
    cxGrid1->setModel(m_filtroRecusa);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    actReimprimirEtiqueta = new QAction(this);
    actReimprimirEtiqueta->setObjectName(QStringLiteral("actReimprimirEtiqueta"));
    cxGrid1->addAction(actReimprimirEtiqueta);
    // A right click on the grid lists the actions added to it, so the reprint action needs no menu
    // of its own.
    cxGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    mmMonitorar = new QPlainTextEdit;
    mmMonitorar->setObjectName(QStringLiteral("mmMonitorar"));
    mmMonitorar->setReadOnly(true);
    // Caps the log on a station that runs for long: at the 5001st block the oldest one is dropped.
    mmMonitorar->setMaximumBlockCount(5000);

    btnRelatorioTurno = new QToolButton;
    btnRelatorioTurno->setObjectName(QStringLiteral("btnRelatorioTurno"));
    btnRelatorioTurno->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnPainelTurno = new QToolButton;
    btnPainelTurno->setObjectName(QStringLiteral("btnPainelTurno"));
    btnPainelTurno->setCheckable(true);
    btnPainelTurno->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_painelTurno = new PainelTurno(m_db);
    m_painelTurno->setMinimumWidth(420);
    // Hidden explicitly, so showing the window does not show the panel; btnPainelTurno's toggled
    // state decides that.
    m_painelTurno->hide();

    lblLegendas = new QLabel;
    pnERROR_9999 = quadradoCor(ModeloGradeProducao::CorErrosGerais, "pnERROR_9999");
    lblErrosGerais = new QLabel;
    pnERROR_0005 = quadradoCor(ModeloGradeProducao::CorCaixaUtilizada, "pnERROR_0005");
    lblCaixaUtilizada = new QLabel;
    pnEtiquetaNaoImpressa =
        quadradoCor(ModeloGradeProducao::CorEtiquetaNaoImpressa, "pnEtiquetaNaoImpressa");
    lblEtiquetaNaoImpressa = new QLabel;

    auto *topo = new QHBoxLayout;
    auto *campos = new QVBoxLayout;
    auto *l1 = new QHBoxLayout;
    l1->addWidget(lblLinha);
    l1->addWidget(DBLookupComboBox1, 1);
    l1->addWidget(lblData);
    l1->addWidget(cxDateEdit1);
    l1->addWidget(lblEstacao);
    l1->addWidget(edtestacao);
    campos->addLayout(l1);
    campos->addWidget(edtprogresso);
    topo->addLayout(campos, 1);
    topo->addWidget(pnInicio);

    auto *barra = new QHBoxLayout;
    barra->addWidget(cbMonitorar);
    barra->addWidget(btnatualizar);
    barra->addWidget(btnTabelaErros);
    barra->addWidget(btnRelatorioTurno);
    barra->addWidget(btnPainelTurno);
    barra->addStretch(1);
    barra->addWidget(lblLegendas);
    barra->addWidget(pnERROR_9999);
    barra->addWidget(lblErrosGerais);
    barra->addWidget(pnERROR_0005);
    barra->addWidget(lblCaixaUtilizada);
    barra->addWidget(pnEtiquetaNaoImpressa);
    barra->addWidget(lblEtiquetaNaoImpressa);

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addLayout(barra);
    // The shift panel opens beside the grid; the grid keeps its place.
    auto *corpo = new QHBoxLayout;
    auto *grade = new QVBoxLayout;
    grade->addWidget(cxGrid1, 1);
    grade->addWidget(mmMonitorar, 1);
    corpo->addLayout(grade, 3);
    corpo->addWidget(m_painelTurno, 2);
    raiz->addLayout(corpo, 1);
    mmMonitorar->hide();

    connect(btnInicio, &QPushButton::clicked, this, &TF_ProducaoAutomatizada::btnInicioClick);
    connect(btnatualizar, &QToolButton::clicked, this, &TF_ProducaoAutomatizada::btnatualizarClick);
    connect(btnTabelaErros, &QToolButton::clicked, this,
            &TF_ProducaoAutomatizada::btnTabelaErrosClick);
    connect(btnRelatorioTurno, &QToolButton::clicked, this,
            &TF_ProducaoAutomatizada::btnRelatorioTurnoClick);
    connect(actReimprimirEtiqueta, &QAction::triggered, this,
            &TF_ProducaoAutomatizada::ReimprimirEtiquetaClick);
    // clicked fires for the user's clicks but not for setChecked(), so code that sets the box has
    // to call cbMonitorarClick() itself, as FormShow() does.
    connect(cbMonitorar, &QCheckBox::clicked, this, &TF_ProducaoAutomatizada::cbMonitorarClick);
    connect(btnPainelTurno, &QToolButton::toggled, m_painelTurno, &PainelTurno::setVisible);
    // A refusal code chosen in the shift panel narrows the grid to it through the filter;
    // MainTable is not queried again.
    connect(m_painelTurno, &PainelTurno::codigoRecusaEscolhido, m_filtroRecusa,
            &FiltroGradeRecusa::filtrarCodigo);
    connect(m_painelTurno, &PainelTurno::falhou, this, &TF_ProducaoAutomatizada::Monitoragem);
    connect(edtprogresso, &QLineEdit::textChanged, this,
            &TF_ProducaoAutomatizada::edtprogressoChange);
    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this,
            &TF_ProducaoAutomatizada::Q_EmpresaAfterScroll);
    connect(cxDateEdit1, &QDateEdit::dateChanged, this, &TF_ProducaoAutomatizada::HabilitarInicio);
}

void TF_ProducaoAutomatizada::traduzir()
{
    lblLinha->setText(tr("Linha de Produção"));
    lblData->setText(tr("Data de Produção"));
    lblEstacao->setText(tr("Estação de Trabalho"));
    cbMonitorar->setText(tr("Monitorar"));
    btnatualizar->setToolTip(tr("Atualizar registros"));
    btnTabelaErros->setToolTip(tr("Imprimir tabela de erros"));
    btnRelatorioTurno->setToolTip(tr("Relatório de fim de turno"));
    btnPainelTurno->setText(tr("Painel do turno"));
    lblLegendas->setText(tr("Legendas:"));
    lblErrosGerais->setText(tr("Erros gerais"));
    lblCaixaUtilizada->setText(tr("Caixa já utilizada"));
    lblEtiquetaNaoImpressa->setText(tr("Etiqueta não impressa"));
    actReimprimirEtiqueta->setText(tr("Reimprimir etiqueta"));
    // The caption is rebuilt from the station's real state. Since other methods compare it with
    // tr("Parar") or tr("Iniciar"), it has to change language together with them.
    btnInicio->setText(rodando() ? tr("Parar") : tr("Iniciar"));
    // The constructor calls this before Q_Empresa is open, so the title is first set by the call
    // in FormShow(). The supplier in the first row alone decides which title is used.
    if (Q_Empresa->isActive() && !Q_Empresa->isEmpty()) {
        Q_Empresa->first();
        setWindowTitle(Q_Empresa->fieldByName(QStringLiteral("fornecedor_esteira_automat")).asString()
                               == QLatin1String("Asuan")
                           ? tr("Produção Automática - Asuan")
                           : tr("Produção Automática - Conexão Balança/Leitor Serial"));
    }
}

void TF_ProducaoAutomatizada::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        traduzir();
    QWidget::changeEvent(event);
}

bool TF_ProducaoAutomatizada::rodando() const
{
    return m_estacao && m_estacao->rodando();
}

void TF_ProducaoAutomatizada::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the window is shown again, and ControlarProcesso() does that
    // on each start and stop. The flag is set before FormShow() because that method also shows the
    // window, and the loading must run once.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TF_ProducaoAutomatizada::FormShow()
{
    setWindowFlags((windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                    | Qt::WindowCloseButtonHint)
                   & ~Qt::WindowMinimizeButtonHint);
    cbMonitorar->setChecked(true);
    // setChecked() does not emit clicked, so the switch to the monitor view is made by hand.
    cbMonitorarClick();
    Q_Empresa->setSql(ConsultasEstacao::sqlEmpresa(m_db));
    Q_Empresa->open();
    try {
        m_todas = EsteiraDeteccaoTodas::detectar(m_db, UsuarioBanco());
    } catch (const DbError &e) {
        // Detected again when "TODAS" starts.
        m_todas.reset();
        Monitoragem(e.message());
    }
    {
        // Without the blocker, clearing and filling the list would run Q_EmpresaAfterScroll() on
        // half-loaded data. The explicit call further down does that work once, after the list,
        // date and station name are set.
        const QSignalBlocker bloqueio(DBLookupComboBox1);
        DBLookupComboBox1->clear();
        for (Q_Empresa->first(); !Q_Empresa->eof(); Q_Empresa->next())
            DBLookupComboBox1->addItem(
                Q_Empresa->fieldByName(QStringLiteral("descricao")).asString(),
                Q_Empresa->fieldByName(QStringLiteral("id_linha_producao")).asInteger());
        // With no lines the index is -1, linhaSelecionada() gives -1 and the start stays disabled.
        DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->count() > 0 ? 0 : -1);
    }
    // Runs again now that Q_Empresa has rows, which the window title needs.
    traduzir();
    cxDateEdit1->setDate(DataHoraServidor().date());
    edtestacao->setText(NomeTerminal());
    // Has to follow the station name: setting the date already ran HabilitarInicio(), but with the
    // name still empty that left the panel grey.
    Q_EmpresaAfterScroll();
    edtprogresso->setText(tr("Aguardando iniciar o processo..."));
    TimerThread->stop();
    TimerThread->setInterval(intervaloReinicioAsuanMs());
    showMaximized();
    // The first grid load comes last, as it reads the line and date set above.
    btnatualizarClick();
}

// Three kinds of result: -1 when nothing is selected, 0 for "TODAS", otherwise the line's id.
// Callers test for below zero, not for zero, to find a lacking selection.
int TF_ProducaoAutomatizada::linhaSelecionada() const
{
    return DBLookupComboBox1->currentIndex() < 0 ? -1 : DBLookupComboBox1->currentData().toInt();
}

void TF_ProducaoAutomatizada::colorirPainel(const QColor &cor)
{
    QPalette p = pnInicio->palette();
    p.setColor(QPalette::Window, cor);
    pnInicio->setPalette(p);
    // The colour is also kept as a dynamic property, so it can be read back without going through
    // the palette.
    pnInicio->setProperty("cor", cor);
}

// Sets the panel from the three inputs. With a station name and a valid date but no line (index
// -1) it turns grey and disabled; once a line is chosen it turns green, or red if the caption says
// the station is running. F10 obeys the same enabled state.
void TF_ProducaoAutomatizada::HabilitarInicio()
{
    const bool preenchido = !edtestacao->text().trimmed().isEmpty()
                            && DBLookupComboBox1->currentIndex() >= 0
                            && cxDateEdit1->date().isValid();
    if (preenchido) {
        if (btnInicio->text() == tr("Parar")) {
            colorirPainel(Vermelho);
        } else {
            colorirPainel(Verde);
            pnInicio->setEnabled(true);
        }
    } else {
        colorirPainel(Cinza);
        pnInicio->setEnabled(false);
    }
}

// Loads the process settings of the chosen line. btnInicioClick() copies them into the selection,
// so they have to be reloaded whenever the line changes.
void TF_ProducaoAutomatizada::Q_EmpresaAfterScroll()
{
    HabilitarInicio();
    if (linhaSelecionada() < 0)
        return;
    Q_Processo->setSql(ConsultasEstacao::sqlProcesso());
    Q_Processo->setParam(QStringLiteral("id_linha_producao"), linhaSelecionada());
    Q_Processo->open();
}

void TF_ProducaoAutomatizada::btnInicioClick()
{
    // Any caption other than "Iniciar" counts as running, so the press stops the station.
    if (btnInicio->text() != tr("Iniciar")) {
        ControlarProcesso(false);
        return;
    }
    // The station gets its own copy of the choices, taken at the moment of the press.
    EstacaoProducao::Selecao s;
    s.idLinha = linhaSelecionada();
    s.data = cxDateEdit1->date();
    s.nomeEstacao = edtestacao->text();
    if (s.idLinha == 0)
        s.todas = m_todas;
    // Copies the current settings row under lower-case names, so a lookup does not depend on the
    // letter case the database returns. Without a row the settings stay empty.
    if (Q_Processo->isActive() && !Q_Processo->isEmpty())
        for (int i = 0; i < Q_Processo->fieldCount(); ++i)
            s.processo.insert(Q_Processo->field(i).name().toLower(), Q_Processo->field(i).value());
    mmMonitorar->clear();
    bool iniciou = false;
    try {
        iniciou = m_estacao->Iniciar(s);
    } catch (const DbError &e) {
        DialogService::instance().messageBox(e.message(), tr("Erro"), DialogService::Icon::Error,
                                             DialogService::Ok, DialogService::Ok, this);
    }
    // The window changes to running only after a confirmed start. A false result or a DbError
    // leaves the choices unlocked and the caption at "Iniciar".
    if (iniciou) {
        ControlarProcesso(true);
        MostrarCaixasSemEtiqueta();
    }
}

// Reports boxes left without a label, right after a start. A failed query is only logged, and the
// station that has just started keeps running.
void TF_ProducaoAutomatizada::MostrarCaixasSemEtiqueta()
{
    QString resumo;
    try {
        resumo = EnvioEtiqueta::Resumo(
            EnvioEtiqueta::CaixasSemEtiqueta(m_db, linhaSelecionada(), DataHoraServidor()));
    } catch (const DbError &e) {
        Monitoragem(e.message());
        return;
    }
    if (resumo.isEmpty())
        return;
    Monitoragem(resumo);
    // Refreshed before the warning opens, so the grid is up to date when the user goes there to
    // reprint.
    btnatualizarClick();
    DialogService::warning(resumo + QStringLiteral("\n\n")
                               + tr("Reimprima-as na grade (botão direito, \"Reimprimir"
                                    " etiqueta\")."),
                           tr("Atenção"), this);
}

void TF_ProducaoAutomatizada::ReimprimirEtiquetaClick()
{
    // The grid shows the refusal filter's rows; the box is the model's row behind it.
    const QModelIndex atual = m_filtroRecusa->mapToSource(cxGrid1->currentIndex());
    if (!atual.isValid())
        return;
    // The id is taken as a value before any dialog opens. If the grid reloads meanwhile, the
    // reprint still concerns the box the user chose.
    const qlonglong idRegistro =
        m_modelo->valor(atual.row(), QStringLiteral("id_producao_automatica")).toLongLong();
    ApplicationErrorHandler::guard([this, idRegistro] {
        ReimpressaoEtiqueta reimpressao(m_db, edtestacao->text());
        const ReimpressaoEtiqueta::Caixa caixa = reimpressao.CaixaDoRegistro(idRegistro);
        using Situacao = ReimpressaoEtiqueta::Situacao;
        Situacao situacao = caixa.situacao;
        // Permission is checked only for a box that may be reprinted, so an obstacle of the box
        // itself is reported ahead of the user's lack of rights.
        if (situacao == Situacao::Permitida && !reimpressao.UsuarioPodeReimprimir())
            situacao = Situacao::SemPermissao;
        if (situacao != Situacao::Permitida) {
            DialogService::warning(ReimpressaoEtiqueta::Texto(situacao, caixa.numeroCaixa),
                                   tr("Atenção"), this);
            return;
        }
        const qlonglong motivo =
            TF_MotivoSegundaVia::Escolher(reimpressao.Motivos(), caixa.numeroCaixa, this);
        // A cancelled reason dialog returns 0 and ends here, before anything is printed.
        if (motivo <= 0)
            return;
        // The variable now holds the outcome of the print. Each outcome is logged and refreshes
        // the grid, but only one other than Impressa also opens a warning.
        situacao = reimpressao.Reimprimir(caixa, motivo);
        const QString texto = ReimpressaoEtiqueta::Texto(situacao, caixa.numeroCaixa);
        Monitoragem(texto);
        btnatualizarClick();
        if (situacao != Situacao::Impressa)
            DialogService::warning(texto, tr("Atenção"), this);
    });
}

// Moves the window between running and stopped. When running, the close button is gone and line
// and date are locked, so the grid and reports stay on the selection the station was started with.
void TF_ProducaoAutomatizada::ControlarProcesso(bool iniciar)
{
    if (iniciar) {
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        setWindowFlag(Qt::WindowSystemMenuHint, false);
        // Changing window flags hides a visible window in Qt, so it has to be shown again here and
        // in the stop branch.
        show();
        edtprogresso->setText(tr("Aguardando a pesagem..."));
        btnInicio->setText(tr("Parar"));
        colorirPainel(Vermelho);
        DBLookupComboBox1->setEnabled(false);
        cxDateEdit1->setEnabled(false);
        if (m_estacao->fornecedorEsteira() == EsteiraFornecedor::Asuan())
            TimerThread->start();
        return;
    }
    // The timer stops first, so a restart cannot fall due for a station that is being stopped.
    TimerThread->stop();
    setWindowFlag(Qt::WindowSystemMenuHint, true);
    setWindowFlag(Qt::WindowCloseButtonHint, true);
    show();
    edtprogresso->setText(tr("Parado"));
    btnInicio->setText(tr("Iniciar"));
    colorirPainel(Verde);
    m_estacao->Parar();
    DBLookupComboBox1->setEnabled(true);
    cxDateEdit1->setEnabled(true);
    // Needs the "Iniciar" caption set above; it then enables the panel, or greys it if an input is
    // lacking.
    HabilitarInicio();
}

// The PLC tag link of an "Asuan" station is renewed now and then: stop, then start with a
// new reading thread. The box in hand is finished before the new thread starts.
void TF_ProducaoAutomatizada::TimerThreadTimer()
{
    // The two presses work through the caption: the first finds "Parar", stops and sets "Iniciar";
    // the second finds "Iniciar" and starts. Starting also restarts this timer. If the second
    // press fails, the timer stays off and the window stays stopped.
    if (btnInicio->text() != tr("Parar"))
        return;
    btnInicioClick();
    btnInicioClick();
}

void TF_ProducaoAutomatizada::ExecutarDepoisThread(bool comErro)
{
    edtprogresso->setText(tr("Parado"));
    // After an error nobody pressed the button, so the full stop path is run here to unlock the
    // line, the date and the close button.
    if (comErro)
        ControlarProcesso(false);
}

// Serves the refresh button and the station's atualizarGrade signal alike. A database error goes
// to the monitor instead of a dialog, and the shift panel is still asked to update.
void TF_ProducaoAutomatizada::btnatualizarClick()
{
    try {
        ConsultasEstacao::prepararGradeDoDia(*MainTable, cxDateEdit1->date(),
                                             linhaSelecionada());
        MainTable->open();
    } catch (const DbError &e) {
        Monitoragem(e.message());
    }
    // The panel reads on its own thread, after this box and at most once a second.
    if (linhaSelecionada() >= 0)
        m_painelTurno->definirTurno({linhaSelecionada(), cxDateEdit1->date()});
    m_painelTurno->pedirAtualizacao();
}

void TF_ProducaoAutomatizada::btnTabelaErrosClick()
{
    ApplicationErrorHandler::guard([this] { RelatorioErros(&m_db).Visualizar(this); });
}

void TF_ProducaoAutomatizada::btnRelatorioTurnoClick()
{
    // The line and day the grid shows ("TODAS": every line).
    if (linhaSelecionada() < 0)
        return;
    ApplicationErrorHandler::guard([this] {
        RelatorioTurno::visualizar(this, m_db, {linhaSelecionada(), cxDateEdit1->date()});
    });
}

void TF_ProducaoAutomatizada::cbMonitorarClick()
{
    // The monitor and the grid share the same space, and exactly one of them is shown. Turning the
    // monitor on starts it empty.
    if (cbMonitorar->isChecked()) {
        mmMonitorar->clear();
        mmMonitorar->show();
        cxGrid1->hide();
    } else {
        mmMonitorar->hide();
        cxGrid1->show();
    }
}

void TF_ProducaoAutomatizada::Monitoragem(const QString &texto)
{
    // Text that arrives while the box is unchecked is dropped, not kept for later.
    if (!cbMonitorar->isChecked())
        return;
    // The stamp uses this computer's clock, down to the millisecond, as in 14:07:09:042; the
    // production date offered by the window comes from DataHoraServidor().
    mmMonitorar->appendPlainText(
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss:zzz"))
        + QStringLiteral(": ") + texto);
}

void TF_ProducaoAutomatizada::edtprogressoChange(const QString &texto)
{
    QPalette p = edtprogresso->palette();
    // The comparison uses the translated text, so the methods that report a stop have to set
    // exactly tr("Parado") to get red; any other text is black.
    p.setColor(QPalette::Text, texto == tr("Parado") ? QColor(Qt::red) : QColor(Qt::black));
    edtprogresso->setPalette(p);
}

void TF_ProducaoAutomatizada::keyPressEvent(QKeyEvent *event)
{
    // F10 acts as the start/stop button. With the panel disabled the key does nothing, yet it is
    // still consumed.
    if (event->key() == Qt::Key_F10) {
        if (pnInicio->isEnabled())
            btnInicioClick();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TF_ProducaoAutomatizada::closeEvent(QCloseEvent *event)
{
    // The close button is hidden while running, but close() can still be called from code. Parar()
    // is followed by AguardarFim(), and the close goes ahead only once the thread is known to have
    // ended.
    if (rodando()) {
        m_estacao->Parar();
        if (!m_estacao->AguardarFim()) {
            // The thread still uses the station: the window stays until it ends.
            Monitoragem(tr("A leitura ainda não terminou; feche novamente."));
            // An ignored event also prevents the delete-on-close, so the station outlives its
            // thread. The next attempt to close waits again.
            event->ignore();
            return;
        }
    }
    event->accept();
}
