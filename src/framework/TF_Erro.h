#pragma once

#include <QDialog>
#include <exception>

class QAction;
class QPlainTextEdit;
class QToolButton;

// The application's error dialog: every error reaching the library's handler is translated by
// the database into a user message, shown with the technical text one click away (copied to
// the clipboard). Accounting-integration errors show the list of inconsistencies instead.
class TF_Erro : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);

    // The exception handler. An error while translating propagates (the dialog is not shown).
    void Translate(const std::exception &E);

    QString sMensagemTecnica;
    QPlainTextEdit *Memo1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QAction *CopiarInformacoesTecnicas1 = nullptr;
    QAction *Fechar1 = nullptr;

    // What "Copiar informações técnicas" puts on the clipboard.
    QString textoTecnico() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void translateAccounting();
};

// The global error dialog, made when the library loads.
extern TF_Erro *F_Erro;
