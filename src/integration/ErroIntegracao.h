#pragma once

#include <QString>
#include <stdexcept>

// A failure of the integration client whose message is what the user sees (and what the
// log's mensagem_retorno holds when the service refused an operation).
class ErroIntegracao : public std::runtime_error
{
public:
    explicit ErroIntegracao(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem)
    {
    }

    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};
