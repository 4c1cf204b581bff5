/*
 * Shows a report on screen through Qt's print preview widget, with paging, zoom and printing.
 * attach() stores the report, copies its page layout to the printer and refreshes the viewer,
 * which asks for the pages through paintRequested; the report then paints itself onto the printer
 * it is given. Buttons, keys and the page box move through goToPage(), and pageChanged() writes
 * the resulting page back to the box and the status line. The report is not owned, so it must stay
 * alive as long as the viewer may repaint or print it.
 */
#include "TF_Preview.h"

#include "BandReport.h"
#include "framework/TNumEdit.h"
#include "framework/forms/FormCommands.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TF_Preview::TF_Preview(QWidget *parent)
    : QDialog(parent)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("TF_Preview"));
    setWindowTitle(tr("Visualização"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(this);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    using FormCommands::addButton;
    B_Sair = addButton(bar, QStringLiteral("B_Sair"), tr("&Sair"), tr("Fechar a janela"));
    B_Imprime = addButton(bar, QStringLiteral("B_Imprime"), tr("&Imprime"),
                          tr("Imprimir o relatório"));
    B_Primeira = addButton(bar, QStringLiteral("B_Primeira"), QStringLiteral("|<"),
                           tr("Primeira página"));
    B_Anterior = addButton(bar, QStringLiteral("B_Anterior"), QStringLiteral("<"),
                           tr("Página anterior"));
    B_Proxima = addButton(bar, QStringLiteral("B_Proxima"), QStringLiteral(">"),
                          tr("Próxima página"));
    B_Ultima = addButton(bar, QStringLiteral("B_Ultima"), QStringLiteral(">|"),
                         tr("Última página"));
    barLayout->addWidget(new QLabel(tr("Paginação"), bar));
    edtPagina = new TNumEdit(bar);
    edtPagina->setObjectName(QStringLiteral("edtPagina"));
    edtPagina->setDecimals(0);
    edtPagina->setToolTip(tr("Ir para a página ..."));
    edtPagina->setFixedWidth(60);
    // The filter brings the box's focus changes and its paging keys to eventFilter().
    edtPagina->installEventFilter(this);
    barLayout->addWidget(edtPagina);
    barLayout->addWidget(new QLabel(tr("Zoom"), bar));
    cbZoom = new QComboBox(bar);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    // The order must match the index tests and the percent table in zoomChosen().
    cbZoom->addItems({tr("Largura da Página"), tr("Página Inteira"), tr("Tamanho Normal"),
                      QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"),
                      QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%")});
    barLayout->addWidget(cbZoom);
    barLayout->addStretch();
    outer->addWidget(bar);
    Viewer = new QPrintPreviewWidget(m_printer.get(), this);
    Viewer->setObjectName(QStringLiteral("Viewer"));
    outer->addWidget(Viewer, 1);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    outer->addWidget(lblStatus);
    resize(900, 700);

    auto *menu = new QMenu(this);
    FormCommands::addMenuItem(menu, this, QStringLiteral("Imprime1"), tr("Imprime"),
                              QKeySequence(Qt::CTRL | Qt::Key_P), B_Imprime);
    QAction *goTo = FormCommands::addMenuItem(menu, this, QStringLiteral("IrPagina1"),
                                              tr("Ir para página ..."),
                                              QKeySequence(Qt::CTRL | Qt::Key_G), nullptr);
    QAction *zoom = FormCommands::addMenuItem(menu, this, QStringLiteral("Zoom1"), tr("Zoom"),
                                              QKeySequence(Qt::CTRL | Qt::Key_Z), nullptr);
    FormCommands::addMenuItem(menu, this, QStringLiteral("Sair1"), tr("Sair"), QKeySequence(),
                              B_Sair);
    connect(goTo, &QAction::triggered, edtPagina, [this] { edtPagina->setFocus(); });
    connect(zoom, &QAction::triggered, cbZoom, [this] { cbZoom->setFocus(); });

    connect(B_Sair, &QToolButton::clicked, this, &QDialog::close);
    connect(B_Imprime, &QToolButton::clicked, Viewer, &QPrintPreviewWidget::print);
    connect(B_Primeira, &QToolButton::clicked, this, [this] { goToPage(1); });
    connect(B_Anterior, &QToolButton::clicked, this, [this] { goToPage(currentPage() - 1); });
    connect(B_Proxima, &QToolButton::clicked, this, [this] { goToPage(currentPage() + 1); });
    connect(B_Ultima, &QToolButton::clicked, this, [this] { goToPage(pageCount()); });
    // activated is emitted for a choice by the user, not for setCurrentIndex(), which is why
    // showEvent() calls zoomChosen() itself.
    connect(cbZoom, &QComboBox::activated, this, &TF_Preview::zoomChosen);
    // Keeps the page box and status line right when the page changes inside the viewer, for
    // instance by scrolling.
    connect(Viewer, &QPrintPreviewWidget::previewChanged, this, &TF_Preview::pageChanged);
    connect(Viewer, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        // No report is set until attach(); a request before that paints nothing.
        if (m_report)
            m_report->print(*printer);
    });
}

// Defined here because destroying m_printer needs the complete QPrinter type, which the header
// only declares.
TF_Preview::~TF_Preview() = default;

// The report must not be null. Layout and name are set before updatePreview(), since the refresh
// repaints the report with the printer as it is then.
void TF_Preview::attach(BandReport *report)
{
    m_report = report;
    m_printer->setPageLayout(report->pageLayout());
    m_printer->setDocName(report->reportTitle);
    Viewer->updatePreview();
}

// Attaches first so that the pages are there when the window opens, then blocks in showModal()
// until it is closed. showModal() is virtual, so a derived class can show the window in another
// way.
void TF_Preview::Execute(BandReport *report)
{
    attach(report);
    showModal();
}

void TF_Preview::showModal()
{
    exec();
}

void TF_Preview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each showing starts afresh: the flag is cleared and the zoom returns to page width, whatever
    // was chosen before.
    Executed = false;
    cbZoom->setCurrentIndex(0);
    zoomChosen(0);
}

int TF_Preview::pageCount() const
{
    return Viewer->pageCount();
}

int TF_Preview::currentPage() const
{
    return Viewer->currentPage();
}

void TF_Preview::goToPage(int page)
{
    // With 5 pages, 0 becomes 1 and 9 becomes 5, so the previous and next buttons need no checks
    // of their own. The inner max keeps the upper bound at 1 or more when there are no pages, as
    // std::clamp requires.
    Viewer->setCurrentPage(std::clamp(page, 1, std::max(pageCount(), 1)));
    // Called directly so that the box drops a rejected number even when the page itself did not
    // change.
    pageChanged();
}

void TF_Preview::goToTypedPage()
{
    // Any number may be typed; only a page that exists is converted to int.
    const double typed = edtPagina->Value();
    const int last = std::max(pageCount(), 1);
    // NaN stays on the current page. Clamping comes before the conversion because a double outside
    // the range of int must not be converted: with 5 pages, 1e12 gives 5.
    goToPage(std::isnan(typed) ? currentPage()
                               : int(std::clamp(std::round(typed), 1.0, double(last))));
}

void TF_Preview::pageChanged()
{
    edtPagina->setValue(currentPage());
    lblStatus->setText(tr("Página %1 de %2").arg(currentPage()).arg(pageCount()));
}

void TF_Preview::zoomChosen(int index)
{
    // Indexed like the combo box entries. The first two are unused because those entries fit the
    // page to the window; index 5, for example, is 50 and gives a factor of 0.5.
    static const double percent[] = {0, 0, 100, 10, 25, 50, 75, 100, 150};
    if (index == 0) {
        Viewer->fitToWidth();
    } else if (index == 1) {
        Viewer->fitInView();
    } else if (index > 1 && index < 9) {
        // Custom mode is chosen first so that the factor is not governed by a fit mode left from
        // an earlier choice.
        Viewer->setZoomMode(QPrintPreviewWidget::CustomZoom);
        Viewer->setZoomFactor(percent[index] / 100.0);
    }
    // Focus goes back to the page box because the paging keys are handled only there.
    edtPagina->setFocus();
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtPagina) {
        if (event->type() == QEvent::FocusIn && !Executed) {
            Executed = true; // every page is produced by the viewer already
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the box counts as confirming the number typed in it.
            goToTypedPage();
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool ctrl = key->modifiers() & Qt::ControlModifier;
            switch (key->key()) {
            case Qt::Key_Return: case Qt::Key_Enter:
                goToTypedPage();
                // Returning true consumes the key, so Enter does not go on to the dialog, where it
                // could press a default button.
                return true;
            case Qt::Key_PageUp: goToPage(currentPage() - 1); return true;
            case Qt::Key_PageDown: goToPage(currentPage() + 1); return true;
            // Home and End change the page only with Ctrl; without it they keep moving the cursor
            // in the box.
            case Qt::Key_Home:
                if (ctrl) {
                    goToPage(1);
                    return true;
                }
                break;
            case Qt::Key_End:
                if (ctrl) {
                    goToPage(pageCount());
                    return true;
                }
                break;
            default: break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
