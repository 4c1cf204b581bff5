#pragma once

#include <QString>
#include <QStringList>

// Hides the integration's credentials in what the service answered before it reaches the log
// or a message: the password and the basic-auth token, as they are, JSON-escaped in any form
// (\" \\ \/ \uXXXX) inside the answer's string literals, and in the decoded texts.
class MascaraCredenciais
{
public:
    MascaraCredenciais(const QString &usuario, const QString &senha);

    QString aplicar(const QString &texto) const;

    static const QString oculto;

private:
    QString mascararLiteral(const QString &literal) const;
    QString substituirSegredos(QString texto) const;

    QStringList m_segredos; // the password and the token, longest first
};
