/*
 * Lists the accounting inconsistencies in a grid and prints them as a banded report. The
 * constructor prepares the query, model and grid but does not open the query; each opening runs
 * queryOpened(), which arranges the columns and shows the total. Relatorio() opens the query if
 * needed and builds the report anew, and B_ImprimeClick() sends that to the printer. Grid and
 * report read the same query, so the report prints the rows that are loaded, and its field lookups
 * need the query open.
 */
#include "TF_ProcessarContabilizacaoInconsistencia.h"

#include "QueryReportData.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/CompanyFunctions.h"
#include "framework/LibrarySettings.h"
#include "framework/ServerFunctions.h"
#include "framework/forms/FormCommands.h"
#include "db/Query.h"
#include "db/QueryModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One fixed-width report column: the field it reads, its untranslated caption and its width.
struct ColumnSpec
{
    const char *field;
    const char *caption;
    double width; // mm in the report
};

// Printed from left to right in this order. The widths add up to 102 mm, and the description takes
// what is left of the band, so widening a column here narrows the description. The macro only
// marks the captions for translation; tr() in buildReport() looks them up.
const ColumnSpec columns[] = {
    {"CODIGO_EMPRESA", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Empresa"),
     16},
    {"DATA", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Data"), 20},
    {"CHAVE", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Chave"), 24},
    {"ESPECIE", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Espécie"), 18},
    {"DOCUMENTO", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Documento"),
     24},
};

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(
    QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("TF_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime = FormCommands::addButton(ToolBar1, QStringLiteral("B_Imprime"), tr("&Imprime"),
                                        tr("Imprimir o relatório"));
    connect(B_Imprime, &QToolButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { B_ImprimeClick(); }); });

    Q_Inconsistencia = new Query(QStringLiteral("Data_Base"), this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    // The full error text comes with i.* and is used by the report, where it can wrap; the
    // 250-character extract is for the grid's single line.
    Q_Inconsistencia->setSql(QStringLiteral(
        "SELECT i.*, SUBSTR(i.descricao_erro, 1, 250) AS descricao"
        " FROM torva_fis.inconsistencia_contabilizacao i ORDER BY i.data, i.especie"));
    // Set before any opening, so that the first one already arranges the grid.
    Q_Inconsistencia->afterOpen = [this](Query &) { queryOpened(); };
    m_model = new QueryModel(Q_Inconsistencia, this);
    m_model->setCaption(QStringLiteral("codigo_empresa"), tr("Empresa"));
    m_model->setCaption(QStringLiteral("data"), tr("Data"));
    m_model->setCaption(QStringLiteral("chave"), tr("Chave"));
    m_model->setCaption(QStringLiteral("especie"), tr("Espécie"));
    m_model->setCaption(QStringLiteral("documento"), tr("Documento"));
    m_model->setCaption(QStringLiteral("descricao"), tr("Descrição"));
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(m_model);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    clientLayout()->addWidget(cxGrid1, 1);
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    clientLayout()->addWidget(lblTotal);
    resize(820, 420);

    // The company and period printed in the report header are fixed when the window is created.
    // The period starts and ends on the server's current day, not the workstation's.
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    const QString today = LibrarySettings::formatShortDate(DataHoraServidor().date());
    sPeriodoContabil = today + QStringLiteral(" a ") + today;
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::queryOpened()
{
    static const QStringList shown = {QStringLiteral("codigo_empresa"), QStringLiteral("data"),
                                      QStringLiteral("chave"), QStringLiteral("especie"),
                                      QStringLiteral("documento"), QStringLiteral("descricao")};
    for (int c = 0; c < Q_Inconsistencia->fieldCount(); ++c) {
        // Names are compared in lower case, as the database may report them in upper case. Fields
        // not listed are hidden, including the full error text, which the grid shows only as an
        // extract.
        const QString name = Q_Inconsistencia->field(c).name().toLower();
        cxGrid1->setColumnHidden(c, !shown.contains(name));
    }
    // Columns in the order of the captions.
    for (int i = 0; i < shown.size(); ++i) {
        // The visual index is read again for each field because earlier moves shift the sections.
        // Filling the positions from 0 upwards takes each section from further right, so those
        // already placed stay put. A field the query lacks is skipped.
        if (const Field *f = Q_Inconsistencia->findField(shown.at(i)))
            cxGrid1->horizontalHeader()->moveSection(
                cxGrid1->horizontalHeader()->visualIndex(f->index()), i);
    }
    lblTotal->setText(tr("Total:") + QLatin1Char(' ')
                      + QString::number(Q_Inconsistencia->recordCount()));
}

// Starts from an empty report each time, so columns never pile up over repeated prints. The query
// must be open, because the column numbers are looked up in its fields.
void TF_ProcessarContabilizacaoInconsistencia::buildReport()
{
    m_report = std::make_unique<BandReport>();
    BandReport &r = *m_report;
    r.reportTitle = tr("Relação Inconsistências Contabilização");
    // With the default A4 portrait page and 10 mm margins this is 190 mm; the fixed positions in
    // the header and footer below are laid out for that width.
    const double width = r.bandWidth();
    const auto label = [](const QString &text, QRectF rect, bool bold = false,
                          double size = 9) {
        ReportItem i;
        i.text = text;
        i.rect = rect;
        i.bold = bold;
        i.pointSize = size;
        return i;
    };
    r.pageHeader.height = 20;
    r.pageHeader.items << label(tr("Relação Inconsistências Contabilização"),
                                QRectF(0, 1, width, 8), true, 13)
                       << label(tr("Empresa:"), QRectF(0, 10, 18, 5), true)
                       << label(sEmpresaContabil, QRectF(18, 10, 100, 5))
                       << label(tr("Período:"), QRectF(120, 10, 18, 5), true)
                       << label(sPeriodoContabil, QRectF(138, 10, 52, 5));
    r.columnHeader.height = 6;
    r.columnHeader.color = QColor(Qt::lightGray);
    r.detail.height = 5;
    double left = 0;
    for (const ColumnSpec &c : columns) {
        r.columnHeader.items << label(tr(c.caption), QRectF(left, 0.5, c.width, 5), true);
        ReportItem text;
        text.kind = ReportItem::Kind::DataText;
        // The data item stores the field's index, since the report data is read by row and column
        // number.
        text.column = Q_Inconsistencia->fieldByName(QLatin1String(c.field)).index();
        text.rect = QRectF(left, 0.3, c.width, 4.4);
        r.detail.items << text;
        left += c.width;
    }
    // The description takes the rest of the band: 190 - 102 = 88 mm.
    r.columnHeader.items << label(tr("Descrição"), QRectF(left, 0.5, width - left, 5), true);
    ReportItem memo;
    memo.kind = ReportItem::Kind::DataText;
    memo.column = Q_Inconsistencia->fieldByName(QStringLiteral("DESCRICAO_ERRO")).index();
    memo.rect = QRectF(left, 0.3, width - left, 4.4);
    // Wrapping lets the row grow with the error text. Top alignment starts the text at the top of
    // the row, where the other cells keep their 4.4 mm boxes.
    memo.wordWrap = true;
    memo.alignment = Qt::AlignLeft | Qt::AlignTop;
    r.detail.items << memo;
    r.pageFooter.height = 7;
    ReportItem when;
    when.kind = ReportItem::Kind::PrintDateTime;
    when.rect = QRectF(110, 1.5, 36, 5);
    when.pointSize = 7;
    ReportItem page;
    page.kind = ReportItem::Kind::PageNumber;
    // Ends at 172 + 18 = 190 mm, the right edge of the band.
    page.rect = QRectF(172, 1.5, 18, 5);
    page.pointSize = 7;
    r.pageFooter.items << label(QStringLiteral("Torva - Sistemas Corporativos - RB"),
                                QRectF(0, 1.5, 80, 5), false, 7)
                       << label(tr("Emissão:"), QRectF(94, 1.5, 16, 5), false, 7) << when
                       << label(tr("Pag.:"), QRectF(160, 1.5, 12, 5), false, 7) << page;
    // The old report was replaced above, so nothing still points to the previous data object when
    // this one takes its place. The window owns both.
    m_data = std::make_unique<QueryReportData>(Q_Inconsistencia);
    r.data = m_data.get();
}

// Reuses an open query instead of running it again. The reference is valid until the next call,
// which replaces the report.
BandReport &TF_ProcessarContabilizacaoInconsistencia::Relatorio()
{
    if (!Q_Inconsistencia->isActive())
        Q_Inconsistencia->open();
    buildReport();
    return *m_report;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // Prints straight to the printer, with no dialog or preview in between.
    QPrinter printer(QPrinter::HighResolution);
    Relatorio().print(printer);
}
