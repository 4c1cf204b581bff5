#pragma once

#include <QString>
#include <stdexcept>

// A label that cannot be produced or delivered; the message is what the operator sees.
class ErroEtiqueta : public std::runtime_error
{
public:
    explicit ErroEtiqueta(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem)
    {
    }

    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};
