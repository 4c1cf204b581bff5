/*
 * Lays out the shift panel and fills it: three charts, the overweight figures and the current lot.
 * definirTurno, pedirAtualizacao and showEvent ask m_atualizacao for a new reading, and its
 * atualizado signal brings the figures to mostrar. mostrar keeps a copy in m_figuras, feeds the
 * charts and lets mostrarTextos write the labels. Thanks to that copy, a change of language
 * rewrites the texts without another reading.
 */
#include "PainelTurno.h"

#include "AtualizacaoPainelTurno.h"
#include "GraficoCaixasIntervalo.h"
#include "GraficoPesos.h"
#include "GraficoRecusas.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Makes the bold, right-aligned label of a value. It has no parent yet; the form layout it is
// added to gives it one, and with it an owner.
QLabel *valor(const char *nome)
{
    auto *l = new QLabel;
    l->setObjectName(QLatin1String(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QString kg(double v)
{
    // QLocale() is the application's default at the time of the call. With a Brazilian default,
    // 12.5 becomes 12,500.
    return QLocale().toString(v, 'f', 3);
}

} // namespace

PainelTurno::PainelTurno(Database &db, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PainelTurno"));
    // A child of the panel, so it is deleted together with it.
    m_atualizacao = new AtualizacaoPainelTurno(db, 1000, this);
    connect(m_atualizacao, &AtualizacaoPainelTurno::atualizado, this, &PainelTurno::mostrar);
    // Signal connected to signal: a failed reading goes straight to the panel's listeners and
    // never passes through mostrar.
    connect(m_atualizacao, &AtualizacaoPainelTurno::falhou, this, &PainelTurno::falhou);

    m_caixas = new GraficoCaixasIntervalo;
    m_recusas = new GraficoRecusas;
    m_pesos = new GraficoPesos;
    // The casts give the braced list a single element type, which cannot be deduced from three
    // different pointer types.
    for (QWidget *g : {static_cast<QWidget *>(m_caixas), static_cast<QWidget *>(m_recusas),
                       static_cast<QWidget *>(m_pesos)})
        g->setMinimumHeight(180);
    // The widgets are made without captions; traduzir fills them in at the end of the constructor.
    btnTodasRecusas = new QPushButton;
    btnTodasRecusas->setObjectName(QStringLiteral("btnTodasRecusas"));
    lblForaLimites = new QLabel;
    lblForaLimites->setObjectName(QStringLiteral("lblForaLimites"));

    gbSobrepeso = new QGroupBox;
    lblSobrepesoTitulo = new QLabel;
    lblSobrepesoPorCaixaTitulo = new QLabel;
    lblSobrepesoPercentualTitulo = new QLabel;
    lblSobrepeso = valor("lblSobrepeso");
    lblSobrepesoPorCaixa = valor("lblSobrepesoPorCaixa");
    lblSobrepesoPercentual = valor("lblSobrepesoPercentual");
    auto *fs = new QFormLayout(gbSobrepeso);
    fs->addRow(lblSobrepesoTitulo, lblSobrepeso);
    fs->addRow(lblSobrepesoPorCaixaTitulo, lblSobrepesoPorCaixa);
    fs->addRow(lblSobrepesoPercentualTitulo, lblSobrepesoPercentual);

    gbLote = new QGroupBox;
    lblLote = new QLabel;
    lblLote->setObjectName(QStringLiteral("lblLote"));
    lblLotePesoTitulo = new QLabel;
    lblLoteAmostrasTitulo = new QLabel;
    lblLotePeso = valor("lblLotePeso");
    lblLoteAmostras = valor("lblLoteAmostras");
    pbLote = new QProgressBar;
    pbLote->setObjectName(QStringLiteral("pbLote"));
    // mostrarTextos sets the bar as a whole percentage of the lot's weight limit.
    pbLote->setRange(0, 100);
    auto *fl = new QFormLayout(gbLote);
    fl->addRow(lblLote);
    fl->addRow(lblLotePesoTitulo, lblLotePeso);
    fl->addRow(pbLote);
    fl->addRow(lblLoteAmostrasTitulo, lblLoteAmostras);

    auto *recusas = new QHBoxLayout;
    recusas->addStretch(1);
    recusas->addWidget(btnTodasRecusas);
    auto *quadros = new QHBoxLayout;
    quadros->addWidget(gbSobrepeso, 1);
    quadros->addWidget(gbLote, 1);
    // Given the panel as parent, the layout makes the widgets added below children of the panel,
    // which then owns them.
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    // The three charts carry equal stretch and share the spare height, while the rows between and
    // below them keep their own.
    raiz->addWidget(m_caixas, 1);
    raiz->addWidget(m_recusas, 1);
    raiz->addLayout(recusas);
    raiz->addWidget(m_pesos, 1);
    raiz->addWidget(lblForaLimites);
    raiz->addLayout(quadros);

    connect(m_recusas, &GraficoRecusas::codigoEscolhidoMudou, this,
            &PainelTurno::codigoRecusaEscolhido);
    // The button speaks only to the chart. The panel's own signal follows when the chart reports
    // that its chosen code has changed.
    connect(btnTodasRecusas, &QPushButton::clicked, this, [this] { m_recusas->escolher(-1); });
    // Has to come last, because it writes to the widgets and charts made above. m_figuras still
    // holds its defaults at this point.
    traduzir();
}

PainelTurno::~PainelTurno() = default;

void PainelTurno::definirTurno(const Turno &turno)
{
    // The updater learns the new shift even while the panel is hidden. The request below is then
    // skipped, and showEvent makes it later.
    m_atualizacao->definirTurno(turno);
    pedirAtualizacao();
}

void PainelTurno::pedirAtualizacao()
{
    // isVisible is also false when only a parent is hidden, such as a tab page that is not
    // selected.
    if (isVisible())
        m_atualizacao->pedir();
}

void PainelTurno::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Boxes recorded while the panel was hidden.
    m_atualizacao->pedir();
}

void PainelTurno::changeEvent(QEvent *event)
{
    // Qt sends this event when a translator is installed or removed. The captions are set from
    // code, so they have to be set again.
    if (event->type() == QEvent::LanguageChange)
        traduzir();
    QWidget::changeEvent(event);
}

void PainelTurno::traduzir()
{
    btnTodasRecusas->setText(tr("Todos"));
    gbSobrepeso->setTitle(tr("Sobrepeso (peso padrão)"));
    lblSobrepesoTitulo->setText(tr("Peso dado:"));
    lblSobrepesoPorCaixaTitulo->setText(tr("Por caixa:"));
    lblSobrepesoPercentualTitulo->setText(tr("Sobre o peso gravado:"));
    gbLote->setTitle(tr("Lote atual"));
    lblLotePesoTitulo->setText(tr("Peso:"));
    lblLoteAmostrasTitulo->setText(tr("Amostras:"));
    m_caixas->traduzir();
    m_recusas->traduzir();
    m_pesos->traduzir();
    // The labels that mix words and figures are rebuilt from m_figuras, as their translated
    // patterns have changed too.
    mostrarTextos();
}

void PainelTurno::mostrar(const FigurasPainelTurno &figuras)
{
    // Set before mostrarTextos, which reads the member and not the argument.
    m_figuras = figuras;
    m_caixas->mostrar(figuras.intervalos);
    m_recusas->mostrar(figuras.recusas);
    m_pesos->mostrar(figuras.pesos, figuras.histograma);
    mostrarTextos();
}

void PainelTurno::mostrarTextos()
{
    const PesosDoItem &p = m_figuras.pesos;
    // The total is the sum of both sides: 3 below and 2 above are shown as 5.
    lblForaLimites->setText(tr("Fora dos limites: %1 (abaixo %2, acima %3)")
                                .arg(p.abaixo + p.acima)
                                .arg(p.abaixo)
                                .arg(p.acima));
    const Sobrepeso &s = m_figuras.sobrepeso;
    lblSobrepeso->setText(tr("%1 kg").arg(kg(s.kgDados())));
    lblSobrepesoPorCaixa->setText(tr("%1 kg").arg(kg(s.porCaixa())));
    lblSobrepesoPercentual->setText(tr("%1 %").arg(QLocale().toString(s.percentual(), 'f', 2)));
    const LoteDoTurno &l = m_figuras.lote;
    // Without a lot the old weight, samples and progress are wiped; otherwise the previous lot
    // would stay on show.
    if (l.idLote == 0) {
        lblLote->setText(tr("Nenhum lote no turno"));
        lblLotePeso->clear();
        lblLoteAmostras->clear();
        pbLote->setValue(0);
        return;
    }
    lblLote->setText(tr("Lote %1 - produto %2").arg(l.sequencia).arg(l.codigoProduto));
    lblLotePeso->setText(tr("%1 de %2 kg").arg(kg(l.pesoProduzido), kg(l.pesoLimite)));
    lblLoteAmostras->setText(tr("%1 de %2").arg(l.amostrasColetadas).arg(l.amostrasDevidas));
    // The limit is tested first to avoid a division by zero. 750 of 1000 kg gives 75. 1200 of 1000
    // kg is held at 100, because QProgressBar ignores a value outside its range and would keep the
    // old one.
    pbLote->setValue(l.pesoLimite > 0
                         ? int(std::lround(qBound(0.0, 100.0 * l.pesoProduzido / l.pesoLimite,
                                                  100.0)))
                         : 0);
}
