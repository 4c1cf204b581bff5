#pragma once

#include "BandReport.h"

#include <QCoreApplication>

// The page frame of the system's printed reports: A4 portrait, 10 mm margins, the title
// right-aligned and the company's logo in the page header, the system's name, the printing
// time and the page number in the footer.
class TF_Relatorio_Default5 : public BandReport
{
    Q_DECLARE_TR_FUNCTIONS(TF_Relatorio_Default5)
public:
    TF_Relatorio_Default5();

    void setTitle(const QString &title);
    QString title() const;

    // The logo is read from the session's company once, before the first print.
    bool logoLoaded() const { return m_logoLoaded; }

    // Footer items that move when the page turns to landscape.
    static QStringList movingFooterItems();

private:
    bool m_logoLoaded = false;
};
