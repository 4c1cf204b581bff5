#pragma once

#include <QString>

// What an integration operation does with its data.
enum class tOperacao { tInsere = 0, tDelete = 1 };

// Online: requests are sent. Offline (line in contingency): operations are only logged.
enum class tModoOperacao { tonline = 0, toffline = 1 };

// Situations written to the integration log.
namespace SituacaoIntegracao {
inline const QString Executada = QStringLiteral("Executada");
inline const QString Resolvido = QStringLiteral("Resolvido");
inline const QString Falha = QStringLiteral("Falha na Execução");
inline const QString Offline = QStringLiteral("Offline");
} // namespace SituacaoIntegracao

// Outcome of one operation. An operation that does not apply leaves it empty (result false).
struct TResultado
{
    bool result = false;
    QString jsonEnvio;
    QString jsonRetorno;
    QString mensagemRetorno;
    QString situacaoIntegracao;

    bool vazio() const
    {
        return !result && jsonEnvio.isEmpty() && jsonRetorno.isEmpty()
               && mensagemRetorno.isEmpty() && situacaoIntegracao.isEmpty();
    }
};
