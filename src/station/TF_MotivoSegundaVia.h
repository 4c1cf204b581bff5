#pragma once

#include <QDialog>
#include <QList>
#include <QPair>

class QDialogButtonBox;
class QLabel;
class QListWidget;

// Asks the user why a box label is printed again. Its result is the key of the chosen reason
// (0: cancelled), so a test's answer to the dialog service is the reason it picks.
class TF_MotivoSegundaVia : public QDialog
{
    Q_OBJECT
public:
    TF_MotivoSegundaVia(const QList<QPair<qlonglong, QString>> &motivos,
                        const QString &numeroCaixa, QWidget *parent = nullptr);

    // Runs the dialog through the dialog service; the chosen reason's key, 0 when none.
    static qlonglong Escolher(const QList<QPair<qlonglong, QString>> &motivos,
                              const QString &numeroCaixa, QWidget *parent = nullptr);

private:
    void confirmar();

    QLabel *lblMotivo = nullptr;
    QListWidget *lstMotivos = nullptr;
    QDialogButtonBox *botoes = nullptr;
};
