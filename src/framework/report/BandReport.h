#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

// The rows a report prints, as the texts its detail items show.
class ReportData
{
public:
    virtual ~ReportData() = default;
    virtual int rowCount() const = 0;
    virtual QString text(int row, int column) const = 0;
};

// One thing painted in a band. Positions and sizes are millimetres from the band's top left.
struct ReportItem
{
    enum class Kind { Label, DataText, Image, Line, PrintDateTime, PageNumber };
    Kind kind = Kind::Label;
    QString name;
    QRectF rect;
    QString text;     // Label
    int column = -1;  // DataText: column of the report's data
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool bold = false;
    double pointSize = 9;
    bool wordWrap = false; // DataText: grows the band's row to show all lines
    bool enabled = true;
    QImage image;          // Image, stretched into rect
};

struct ReportBand
{
    double height = 0; // mm
    QColor color;      // background; invalid for none
    QList<ReportItem> items;
    ReportItem *find(const QString &name);
};

// A small banded report painted with QPainter: page header, column header, one detail band per
// data row and page footer, on pages of the given size and orientation with margins. Painted
// onto a PDF writer, a printer or the preview's printer alike.
class BandReport
{
public:
    BandReport();
    virtual ~BandReport();

    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double margin = 10; // mm, every side
    QString reportTitle;

    ReportBand pageHeader;
    ReportBand columnHeader;
    ReportBand detail;
    ReportBand pageFooter;

    // The rows (not owned); none prints the frame alone.
    const ReportData *data = nullptr;
    // Runs before painting starts.
    std::function<void()> beforePrint;

    // Width of the bands in mm for the current orientation.
    double bandWidth() const;
    QPageLayout pageLayout() const;

    // Paints every page; returns the number of pages.
    int paint(QPagedPaintDevice &device);
    void print(QPrinter &printer);
    // Writes a PDF file, whole or not at all (a file already there stays as it was); false
    // with the reason in *error when it cannot be written.
    bool exportPdf(const QString &fileName, QString *error = nullptr);
    int pageCount() const { return m_pages; }

private:
    double rowHeight(QPainter &p, const ReportBand &band, int row) const;
    void paintBand(QPainter &p, const ReportBand &band, double top, double height, int row,
                   int page) const;

    int m_pages = 0;
    double m_dpiX = 72;
    double m_dpiY = 72;
};
