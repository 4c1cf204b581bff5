/*
 * Builds the common frame of a printed report: title, logo and line in the page header, and firm
 * name, print time, page number and line in the footer. The constructor adds the items under fixed
 * names, and those names are the keys by which setTitle, title and the print hook find them later.
 * The logo image is fetched only when printing starts, through beforePrint.
 */
#include "TF_Relatorio_Default5.h"

#include "framework/CompanyFunctions.h"

TF_Relatorio_Default5::TF_Relatorio_Default5()
{
    reportTitle = tr("Visualização");
    pageHeader.height = 22;
    // On a band 190 wide the title runs from 45 to 190, which leaves a gap of 5 after the logo's
    // right edge at 40.
    const double width = bandWidth();
    ReportItem title;
    title.name = QStringLiteral("QRLabel1");
    title.text = tr("Título do Relatório");
    title.rect = QRectF(45, 4, width - 45, 10);
    title.alignment = Qt::AlignRight | Qt::AlignVCenter;
    title.bold = true;
    title.pointSize = 14;
    pageHeader.items << title;
    ReportItem logo;
    logo.kind = ReportItem::Kind::Image;
    logo.name = QStringLiteral("QRImage1");
    logo.rect = QRectF(0, 1, 40, 18);
    pageHeader.items << logo;
    ReportItem line;
    line.kind = ReportItem::Kind::Line;
    line.name = QStringLiteral("QRShape1");
    line.rect = QRectF(0, 21, width, 0);
    // The footer line below is copied from this item, so both lines start disabled and each must
    // be enabled by itself.
    line.enabled = false;
    pageHeader.items << line;

    pageFooter.height = 8;
    ReportItem company;
    company.name = QStringLiteral("QRLabel2");
    company.text = QStringLiteral(" TORVA - Sistemas Corporativos");
    company.rect = QRectF(0, 2, 80, 5);
    company.pointSize = 7;
    ReportItem emissao;
    emissao.name = QStringLiteral("QRLabel3");
    emissao.text = tr("Emissão:");
    emissao.rect = QRectF(100, 2, 16, 5);
    emissao.pointSize = 7;
    ReportItem when;
    when.kind = ReportItem::Kind::PrintDateTime;
    when.name = QStringLiteral("QRSysData1");
    when.rect = QRectF(116, 2, 34, 5);
    when.pointSize = 7;
    ReportItem pagina;
    pagina.name = QStringLiteral("QRLabel4");
    pagina.text = tr("Página:");
    pagina.rect = QRectF(160, 2, 14, 5);
    pagina.pointSize = 7;
    ReportItem number;
    number.kind = ReportItem::Kind::PageNumber;
    number.name = QStringLiteral("QRSysData2");
    number.rect = QRectF(174, 2, 16, 5);
    number.pointSize = 7;
    ReportItem footerLine = line;
    footerLine.name = QStringLiteral("QRShape2");
    footerLine.rect = QRectF(0, 1, width, 0);
    pageFooter.items << company << emissao << when << pagina << number << footerLine;

    beforePrint = [this] {
        ReportItem *image = pageHeader.find(QStringLiteral("QRImage1"));
        // A disabled logo leaves the flag unset, so enabling it later still loads it.
        if (image && image->enabled && !m_logoLoaded) {
            // Set before the load, so a failed load is not tried again at each print.
            m_logoLoaded = true;
            try {
                image->image = LogotipoEmpresa();
            } catch (...) {
                image->image = QImage(); // no logo: an empty box
            }
        }
    };
}

void TF_Relatorio_Default5::setTitle(const QString &text)
{
    // Needs QRLabel1 to stay in the header, as the result of find is not checked.
    pageHeader.find(QStringLiteral("QRLabel1"))->text = text;
}

QString TF_Relatorio_Default5::title() const
{
    return const_cast<TF_Relatorio_Default5 *>(this)->pageHeader.find(QStringLiteral("QRLabel1"))
        ->text;
}

QStringList TF_Relatorio_Default5::movingFooterItems()
{
    // These must match the names given in the constructor.
    return {QStringLiteral("QRLabel3"), QStringLiteral("QRSysData1"), QStringLiteral("QRLabel4"),
            QStringLiteral("QRSysData2")};
}
