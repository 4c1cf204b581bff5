#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QAbstractItemView;

// One grid look: Verdana text, white and light grey alternating rows, dark blue selection
// with white text.
struct GridStyleSheet
{
    QString name;
    QString caption = QStringLiteral("Windows Standard");
    QString fontFamily = QStringLiteral("Verdana");
    QColor content = QColor(255, 255, 255);
    QColor contentAlternate = QColor(241, 240, 237);
    QColor selection = QColor(10, 36, 106);
    QColor selectionText = QColor(255, 255, 255);

    // The same look as a Qt style sheet, for a grid that is styled that way.
    QString qtStyleSheet() const;
    // Sets palette, font and alternating rows on a view.
    void applyTo(QAbstractItemView *view) const;
};

// The grid looks the windows share: "Default" (plain table views) and "Default2" (banded).
class GridStyleRepository
{
public:
    GridStyleRepository();

    const QList<GridStyleSheet> &styleSheets() const { return m_sheets; }
    // The look of that name; "Default" when unknown.
    const GridStyleSheet &styleSheet(const QString &name) const;

private:
    QList<GridStyleSheet> m_sheets;
};
