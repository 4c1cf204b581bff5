#pragma once

#include <QDialog>

class QFrame;
class QHBoxLayout;
class QVBoxLayout;

// The window frame of the simple windows: a white toolbar band at the top and the client
// area below it.
class TF_Global_Form5 : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QWidget *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;

    // Where a concrete window puts its controls.
    QVBoxLayout *clientLayout() const { return m_client; }

private:
    QVBoxLayout *m_client = nullptr;
};
