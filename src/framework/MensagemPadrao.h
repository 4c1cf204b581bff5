#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// Plays the error sound of the message window: the configured sound file through an
// external player when both exist, otherwise the system beep. The file comes from the
// environment variable TORVA_ERROR_SOUND, else the key "sound/error" of "torvapcp.ini"
// beside the executable.
class TSomErro
{
public:
    enum class Resultado { Arquivo, Beep };

    QString FileName;

    TSomErro();
    Resultado Tocar() const;
    static QString arquivoConfigurado();
};

// The large stay-on-top message window the label generator uses to tell the operator about a
// problem.
class TF_MensagemPadrao : public QDialog
{
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget *parent = nullptr);

    QLabel *lblMsg = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnSim = nullptr;
    QPushButton *btnNao = nullptr;
    TSomErro PlayerErro;
    bool DisparaSomErro = false;

    // What the last show played (set only when the sound was asked for).
    bool somTocado() const { return m_somTocado; }
    TSomErro::Resultado ultimoSom() const { return m_ultimoSom; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_somTocado = false;
    TSomErro::Resultado m_ultimoSom = TSomErro::Resultado::Beep;
};

// Shows the window modally with the trimmed text in a font of the given size, only "Ok",
// and the error sound when asked. Main thread only.
void ExibeMensagemPadrao(const QString &texto, int tamanhoFonte, bool disparaSomErro);
