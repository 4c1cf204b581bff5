#pragma once

#include <QCoreApplication>
#include <QSslConfiguration>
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

    // Tokens weaker than this are refused: a guess per millisecond must not find one.
    static constexpr int BitsMinimos = 128;
    // What a token is worth against guessing: its length times the bits of a character of
    // the smallest alphabet it is written in (hex digits; or digits, lower case, upper case
    // and the other characters it uses).
    static int bitsDoToken(const QByteArray &token);
    // Writes 256 random bits (URL-safe Base64) to a new file only its owner may read;
    // refuses to overwrite one. The exit code.
    static int criarToken(const QString &arquivo);
    // The server side of TLS from a PEM certificate (chain) and its unencrypted key; erro set
    // when either cannot be read.
    static QSslConfiguration configuracaoTls(const QString &certificado, const QString &chave,
                                             QString &erro);
};
