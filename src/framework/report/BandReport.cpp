/*
 * Paints a banded report page by page, with positions kept in millimetres and converted to device
 * units through the dots per inch. print() and exportPdf() prepare a device and hand it to
 * paint(), which stores the device's resolution in m_dpiX and m_dpiY before rowHeight() and
 * paintBand() read them. Rows are fetched by index from the data object, which the report does not
 * own and which must live through the painting.
 */
#include "BandReport.h"

#include <QDateTime>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

// Returns the first item with exactly this name, or null. The pointer goes into the items list, so
// adding or removing items can invalidate it.
ReportItem *ReportBand::find(const QString &name)
{
    for (ReportItem &i : items)
        if (i.name == name)
            return &i;
    return nullptr;
}

BandReport::BandReport() = default;
BandReport::~BandReport() = default;

double BandReport::bandWidth() const
{
    // A4 with a 10 mm margin gives 210 - 20 = 190 mm in portrait and 297 - 20 = 277 mm in
    // landscape.
    return pageLayout().fullRect(QPageLayout::Millimeter).width() - 2 * margin;
}

QPageLayout BandReport::pageLayout() const
{
    // The page margins are zero because paint() and paintBand() add the report's own margin to the
    // positions.
    return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

double BandReport::rowHeight(QPainter &p, const ReportBand &band, int row) const
{
    // The designed height is the minimum; only enabled, wrapping data items can raise it.
    double height = band.height;
    if (!data)
        return height;
    for (const ReportItem &item : band.items) {
        if (item.kind != ReportItem::Kind::DataText || !item.wordWrap || !item.enabled)
            continue;
        QFont f = p.font();
        f.setPointSizeF(item.pointSize);
        f.setBold(item.bold);
        const QFontMetricsF fm(f, p.device());
        // The width is the item's, while the huge height leaves the wrapped text free to take as
        // many lines as it needs.
        const QRectF r(0, 0, item.rect.width() * m_dpiX / 25.4, 1e6);
        const QRectF need = fm.boundingRect(r, int(item.alignment) | Qt::TextWordWrap,
                                            data->text(row, item.column));
        // Back to millimetres, plus the item's offset and 0.5 mm of slack: a text 12 mm high at
        // top 0.3 asks for a row of 12.8 mm.
        height = std::max(height, item.rect.top() + need.height() * 25.4 / m_dpiY + 0.5);
    }
    return height;
}

void BandReport::paintBand(QPainter &p, const ReportBand &band, double top, double height,
                           int row, int page) const
{
    const auto px = [&](double mm) { return mm * m_dpiX / 25.4; };
    const auto py = [&](double mm) { return mm * m_dpiY / 25.4; };
    const double left = margin;
    if (band.color.isValid())
        p.fillRect(QRectF(px(left), py(top), px(bandWidth()), py(height)), band.color);
    for (const ReportItem &item : band.items) {
        if (!item.enabled)
            continue;
        QRectF r(px(left + item.rect.left()), py(top + item.rect.top()), px(item.rect.width()),
                 py(item.rect.height()));
        // A wrapping item reaches down to the bottom of the row as measured by rowHeight(), not
        // just its designed height; otherwise the extra lines would fall outside its rectangle.
        if (item.wordWrap)
            r.setHeight(py(height - item.rect.top()));
        QFont f = p.font();
        f.setPointSizeF(item.pointSize);
        f.setBold(item.bold);
        p.setFont(f);
        QString text;
        switch (item.kind) {
        case ReportItem::Kind::Label: text = item.text; break;
        case ReportItem::Kind::DataText:
            // Headers and footers are painted with row -1, so a data item placed there shows an
            // empty text.
            text = data && row >= 0 ? data->text(row, item.column) : QString();
            break;
        case ReportItem::Kind::PrintDateTime:
            text = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
            break;
        case ReportItem::Kind::PageNumber: text = QString::number(page); break;
        case ReportItem::Kind::Image:
            if (!item.image.isNull())
                p.drawImage(r, item.image);
            continue;
        case ReportItem::Kind::Line:
            p.drawLine(r.topLeft(), r.topRight());
            continue;
        }
        const int flags = int(item.alignment) | (item.wordWrap ? Qt::TextWordWrap : 0);
        p.drawText(r, flags, text);
    }
}

int BandReport::paint(QPagedPaintDevice &device)
{
    // The hook runs before the layout, the bands and the row count are read, so its changes still
    // take effect.
    if (beforePrint)
        beforePrint();
    // Set before the painter opens the device, so that the first page already has this size and
    // orientation.
    device.setPageLayout(pageLayout());
    QPainter p(&device);
    m_dpiX = device.logicalDpiX();
    m_dpiY = device.logicalDpiY();
    const double pageHeight = pageLayout().fullRect(QPageLayout::Millimeter).height();
    // Detail rows must end above the footer: on portrait A4 with margin 10 and a 7 mm footer, 297
    // - 10 - 7 = 280 mm.
    const double bottom = pageHeight - margin - pageFooter.height;
    const int rows = data ? data->rowCount() : 0;
    int row = 0;
    int page = 0;
    // The test comes last so that a report without rows still prints one page with its headers and
    // footer.
    do {
        if (page > 0)
            device.newPage();
        ++page;
        double y = margin;
        paintBand(p, pageHeader, y, pageHeader.height, -1, page);
        y += pageHeader.height;
        paintBand(p, columnHeader, y, columnHeader.height, -1, page);
        y += columnHeader.height;
        bool placed = false;
        while (row < rows) {
            const double h = rowHeight(p, detail, row);
            // A row taller than a whole page is still printed (cut), never looped on.
            if (y + h > bottom && placed)
                break;
            paintBand(p, detail, y, h, row, page);
            y += h;
            ++row;
            placed = true;
        }
        paintBand(p, pageFooter, bottom, pageFooter.height, -1, page);
    } while (row < rows);
    m_pages = page;
    return page;
}

void BandReport::print(QPrinter &printer)
{
    printer.setFullPage(true);
    paint(printer);
}

bool BandReport::exportPdf(const QString &fileName, QString *error)
{
    // Written beside the file and renamed over it only when every byte reached the disk: a
    // full disk or a failed write never leaves half a report under the report's name.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        // The inner block destroys the writer before the commit, so the PDF is finished when the
        // file is renamed.
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setTitle(reportTitle);
        writer.setCreator(QStringLiteral("TORVA"));
        paint(writer);
    }
    // The reason is read before cancelWriting(), which discards the temporary file.
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
