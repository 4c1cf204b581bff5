/*
 * Supplies the looks of the grids: named sets of font and colours, given out as style sheet text
 * or applied straight to a view. The repository creates its sets when constructed and finds them
 * by name.
 */
#include "GridStyleRepository.h"

#include <QAbstractItemView>
#include <QPalette>

QString GridStyleSheet::qtStyleSheet() const
{
    return QStringLiteral("QTableView { font-family: \"%1\"; background-color: %2;"
                          " alternate-background-color: %3; selection-background-color: %4;"
                          " selection-color: %5; }")
        .arg(fontFamily, content.name(), contentAlternate.name(), selection.name(),
             selectionText.name());
}

void GridStyleSheet::applyTo(QAbstractItemView *view) const
{
    if (!view)
        return;
    QPalette palette = view->palette();
    // The inactive group is set too, so the selection keeps its colours when the window loses
    // focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, content);
        palette.setColor(group, QPalette::AlternateBase, contentAlternate);
        palette.setColor(group, QPalette::Highlight, selection);
        palette.setColor(group, QPalette::HighlightedText, selectionText);
    }
    view->setPalette(palette);
    // Starts from the view's own font, so its size and weight are kept.
    QFont font = view->font();
    font.setFamily(fontFamily);
    view->setFont(font);
    view->setAlternatingRowColors(true);
}

GridStyleRepository::GridStyleRepository()
{
    GridStyleSheet plain;
    plain.name = QStringLiteral("Default");
    GridStyleSheet banded;
    banded.name = QStringLiteral("Default2");
    m_sheets = {plain, banded};
}

const GridStyleSheet &GridStyleRepository::styleSheet(const QString &name) const
{
    for (const GridStyleSheet &sheet : m_sheets) {
        if (sheet.name.compare(name, Qt::CaseInsensitive) == 0)
            return sheet;
    }
    // An unknown name falls back to "Default", so m_sheets must never be empty.
    return m_sheets.first();
}
