#pragma once

#include <QString>

class QDialog;
class QWidget;

// Every message box, confirmation and modal message window of the library goes through this
// service, so that tests can answer them (and read what was shown) without a person.
class DialogService
{
public:
    enum class Icon { None, Information, Warning, Error, Question };
    // Buttons and answers; values combine as flags for the buttons offered.
    enum Button { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8, Abort = 0x10, Retry = 0x20,
                  Ignore = 0x40 };

    virtual ~DialogService() = default;

    // A message box; returns the button chosen.
    virtual int messageBox(const QString &text, const QString &caption, Icon icon, int buttons,
                           int defaultButton, QWidget *parent) = 0;
    // Runs a window of the library modally (the standard message window, say); returns its
    // result code.
    virtual int execDialog(QDialog &dialog) = 0;

    // The service in use: the interactive one unless a test installed another. Not owned.
    static DialogService &instance();
    static void install(DialogService *service); // nullptr restores the interactive one

    // Shorthands.
    static void warning(const QString &text, const QString &caption = QStringLiteral("Atenção"),
                        QWidget *parent = nullptr);
    static void error(const QString &text, const QString &caption = QStringLiteral("Erro"),
                      QWidget *parent = nullptr);
    static void information(const QString &text,
                            const QString &caption = QStringLiteral("Informação"),
                            QWidget *parent = nullptr);
    static int confirm(const QString &text, int buttons = Yes | No,
                       const QString &caption = QStringLiteral("Confirmação"),
                       QWidget *parent = nullptr);
};
