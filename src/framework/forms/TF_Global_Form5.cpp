/*
 * Builds the frame shared by the simple windows: an outer vertical layout without margins holds a
 * white toolbar band and, under it, the client widget. The band stacks the button row over a
 * sunken line. Derived windows put buttons into ToolBar1 and controls into clientLayout(), so both
 * exist once this constructor has run.
 */
#include "TF_Global_Form5.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

TF_Global_Form5::TF_Global_Form5(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_Global_Form5"));
    setWindowTitle(tr("<Inserir um Título>"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setAutoFillBackground(true);
    // The palette is changed on a copy and set back; its window colour shows because
    // autoFillBackground is on.
    QPalette white = Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(white);
    auto *band = new QVBoxLayout(Panel_ToolBar);
    band->setContentsMargins(4, 2, 4, 0);
    band->setSpacing(2);
    Panel_TopToolBar = new QFrame(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    auto *top = new QHBoxLayout(Panel_TopToolBar);
    top->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QWidget(Panel_TopToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto *buttons = new QHBoxLayout(ToolBar1);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    top->addWidget(ToolBar1);
    top->addStretch();
    band->addWidget(Panel_TopToolBar);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    band->addWidget(Bevel_Panel);
    outer->addWidget(Panel_ToolBar);

    auto *client = new QWidget(this);
    m_client = new QVBoxLayout(client);
    // Stretch 1 gives the client area the extra height when the window grows, so the band keeps
    // its own.
    outer->addWidget(client, 1);
}
