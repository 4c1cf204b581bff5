#pragma once

#include <QDialog>
#include <memory>

class BandReport;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolButton;
class TNumEdit;

// The report viewer: pages of a report on screen, page buttons, a page box, zoom and print.
class TF_Preview : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *parent = nullptr);
    ~TF_Preview() override;

    // Attaches the report and shows the viewer modally.
    void Execute(BandReport *report);
    // Attaches without showing (the viewer then lives as a widget of its owner).
    void attach(BandReport *report);

    bool Executed = false;
    int pageCount() const;
    int currentPage() const;
    void goToPage(int page);

    QPrintPreviewWidget *Viewer = nullptr;
    QLabel *lblStatus = nullptr;
    QToolButton *B_Sair = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *B_Primeira = nullptr;
    QToolButton *B_Anterior = nullptr;
    QToolButton *B_Proxima = nullptr;
    QToolButton *B_Ultima = nullptr;
    TNumEdit *edtPagina = nullptr;
    QComboBox *cbZoom = nullptr;

protected:
    virtual void showModal();
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void zoomChosen(int index);
    void pageChanged();
    void goToTypedPage();

    std::unique_ptr<QPrinter> m_printer;
    BandReport *m_report = nullptr;
};
