/*
 * Turns the visible columns of a grid into the column header and detail items of a report.
 * CriaRelatorio() walks the grid from left to right, adding a title and a data item for each
 * column that fits and switching the page to landscape when portrait is too narrow. While
 * painting, the report asks GridReportData for the texts, which go through the grid's column
 * delegates where there are any.
 */
#include "TF_Listagem5.h"

#include "QueryReportData.h"
#include "db/Query.h"
#include "db/QueryModel.h"

#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// The texts the grid shows: its delegates' display texts over the dataset's values.
class GridReportData : public QueryReportData
{
public:
    GridReportData(Query *query, QTableView *grid)
        : QueryReportData(query)
        , m_grid(grid)
    {
    }
    // Without a column delegate, or once the grid is gone, the text falls back to the base class's
    // formatting. Null values give an empty text without asking the delegate.
    QString text(int row, int column) const override
    {
        const auto *delegate = m_grid
            ? qobject_cast<QStyledItemDelegate *>(m_grid->itemDelegateForColumn(column))
            : nullptr;
        if (!delegate || !query())
            return QueryReportData::text(row, column);
        const QVariant v = query()->cell(row, column);
        return v.isNull() ? QString() : delegate->displayText(v, m_grid->locale());
    }

private:
    QPointer<QTableView> m_grid;
};

bool isNumeric(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace

TF_Listagem5::TF_Listagem5()
{
    columnHeader.height = 6;
    columnHeader.color = QColor(Qt::lightGray); // silver
    detail.height = 5;
    detail.color = QColor(Qt::white);
}

// Defined here because destroying m_data needs the complete QueryReportData type, which the header
// only declares.
TF_Listagem5::~TF_Listagem5() = default;

// Columns are appended to the bands, so a second call on the same object would add them again.
void TF_Listagem5::CriaRelatorio(QTableView *grid)
{
    auto *model = grid ? qobject_cast<QueryModel *>(grid->model()) : nullptr;
    if (!model || !model->query())
        return;
    Query *query = model->query();
    m_data = std::make_unique<GridReportData>(query, grid);
    // The base keeps a plain pointer; m_data owns the object and keeps it alive for painting.
    data = m_data.get();
    // Keeps the on-screen size: at 96 dpi a column of 100 pixels becomes about 26.5 mm.
    const double mmPerPixel = 25.4 / grid->logicalDpiX();
    double left = 0;
    for (int visual = 0; visual < grid->horizontalHeader()->count(); ++visual) {
        // Going by visual position keeps the order in which the user dragged the columns; the
        // logical index finds the field.
        const int column = grid->horizontalHeader()->logicalIndex(visual);
        if (grid->isColumnHidden(column))
            continue;
        const double width = grid->columnWidth(column) * mmPerPixel;
        const Qt::Alignment align =
            (column < query->fieldCount() && isNumeric(query->field(column).type())
                 ? Qt::AlignRight
                 : Qt::AlignLeft)
            | Qt::AlignVCenter;
        ReportItem title;
        title.text = model->headerData(column, Qt::Horizontal).toString();
        // A millimetre inside each side keeps neighbouring columns apart.
        title.rect = QRectF(left + 1, 0.5, std::max(width - 2, 1.0), columnHeader.height - 1);
        title.bold = true;
        title.alignment = align;
        ReportItem text;
        text.kind = ReportItem::Kind::DataText;
        text.column = column;
        text.rect = QRectF(left + 1, 0.3, std::max(width - 2, 1.0), detail.height - 0.6);
        text.alignment = align;
        // The portrait test lets the turn happen just once. With A4 and 10 mm margins the bands
        // grow from 190 to 277 mm, so the named footer items move right by 87 mm. Each of those
        // names must exist in pageFooter, and QRLabel1 in pageHeader, because the results of
        // find() are used directly.
        if (left + width > bandWidth() && orientation == QPageLayout::Portrait) {
            const double before = bandWidth();
            orientation = QPageLayout::Landscape;
            const double shift = bandWidth() - before;
            for (const QString &name : movingFooterItems())
                pageFooter.find(name)->rect.translate(shift, 0);
            pageHeader.find(QStringLiteral("QRLabel1"))->rect.setRight(bandWidth());
        }
        // The left position does not advance for a skipped column, so a narrower one later can
        // still take the space: at 270 of 277 mm a 30 mm column is dropped and a following 5 mm
        // one fits.
        if (left + width > bandWidth())
            continue; // does not fit even in landscape
        columnHeader.items << title;
        detail.items << text;
        left += width;
    }
}

QStringList TF_Listagem5::columnTitles() const
{
    QStringList titles;
    for (const ReportItem &i : columnHeader.items)
        titles << i.text;
    return titles;
}
