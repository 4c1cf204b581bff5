#pragma once

#include <QCoreApplication>
#include <QString>

struct OpcoesQuadro;

// The torva-board program once its command line is read: opens the database so that it
// cannot write, reads the token, listens and serves until it is ended.
class ServicoQuadro
{
    Q_DECLARE_TR_FUNCTIONS(ServicoQuadro)
public:
    // The messages of the process in the language of its environment (es, en; else pt).
    static void instalarTraducao();
    static int executar(const OpcoesQuadro &opcoes);
    // A failed reading of the figures: the pages keep the last good ones.
    static void avisarFalha(const QString &motivo);
    // The token of a token file: its first line, trimmed; empty when unreadable or blank.
    static QByteArray lerToken(const QString &arquivo);
};
