/*
 * Holds the text formats of the conveyors as plain functions without shared state. For Aplipack, a
 * fixed-position message is cut and checked by interpretarAplipack, and montarLeituraAplipack
 * turns the result into the same layout the other conveyors send ready made. The completeness
 * tests tell the framing code when a fragment without a line end may be taken. The answer
 * functions give an empty text where a supplier gets no answer.
 */
#include "EsteiraMensagens.h"

#include "EsteiraErros.h"
#include "EsteiraFornecedor.h"

#include <QRegularExpression>
#include <cmath>

namespace EsteiraMensagens {

namespace {

// Delphi-style Copy: 1-based, cut short at the end of the text.
QString copiar(const QString &texto, int posicao, int tamanho)
{
    // Position 3 with length 7 becomes mid(2, 7), the third to ninth characters. A text that ends
    // earlier gives a shorter or empty field, which the caller's checks refuse.
    return texto.mid(posicao - 1, tamanho).trimmed();
}

bool soDigitos(const QString &texto)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    return digitos.match(texto).hasMatch();
}

// Kilograms with "." for decimals: digits and at most one point, nothing else (no sign,
// exponent or blanks inside).
bool pesoAplipackValido(const QString &texto)
{
    static const QRegularExpression peso(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return peso.match(texto).hasMatch();
}

} // namespace

// Checks run in a fixed order and the first failure wins: unread box, pre-label code, missing
// weight, product code, malformed weight. The fields cut so far stay filled on a refusal, so
// callers must look at vERRO before using them.
MensagemAplipack interpretarAplipack(const QString &texto)
{
    MensagemAplipack m;
    if (texto.contains(QStringLiteral("NO LEIDO"))) {
        m.vERRO = EsteiraErros::ERROR_0023();
        return m;
    }
    m.codigoAlfanumerico = copiar(texto, 3, 7);
    m.codigoProduto = copiar(texto, 11, 6);
    // Not trimmed, unlike the other fields: the pieces must keep their three characters or the
    // later parts of the reading would shift.
    m.pecas = texto.mid(16, 3);
    m.pesoTexto = copiar(texto, 21, 5);

    if (m.codigoAlfanumerico.isEmpty() || m.codigoAlfanumerico == QStringLiteral("000000")) {
        m.vERRO = EsteiraErros::ERROR_0001();
        return m;
    }
    if (m.pesoTexto.isEmpty() || m.pesoTexto == QStringLiteral("00000")
        || m.pesoTexto == QStringLiteral("000000")) {
        m.vERRO = EsteiraErros::ERROR_0002();
        return m;
    }
    // A garbled product code or weight is a box that was not read, not a fault of the
    // station: refuse the box and go on.
    if (!soDigitos(m.codigoProduto)) {
        m.vERRO = EsteiraErros::ERROR_0001();
        return m;
    }
    bool ok = false;
    const double quilos = pesoAplipackValido(m.pesoTexto) ? m.pesoTexto.toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(quilos)) {
        m.vERRO = EsteiraErros::ERROR_0002();
        return m;
    }
    // Rounded because decimals are inexact in binary: "1.005" times 1000 falls just under 1005,
    // and cutting it off would lose a gram.
    m.pesoGramas = qRound64(quilos * 1000.0);
    return m;
}

// Expects a message with an empty vERRO. Product "001234", pre-label 567, pieces "010" and 12340
// grams give "0000012340000000567R1010%12340g". The part up to "%" is 9 + 10 + 2 + 3 + 1 = 25
// characters, the length mensagemCompleta expects. Padding never shortens, so a pre-label number
// over 10 digits would widen it.
QString montarLeituraAplipack(const MensagemAplipack &mensagem, qint64 idPreEtiqueta)
{
    const QString produto = QString::number(mensagem.codigoProduto.toLongLong());
    return produto.rightJustified(9, u'0') + QString::number(idPreEtiqueta).rightJustified(10, u'0')
           + QStringLiteral("R1") + mensagem.pecas + QStringLiteral("%")
           + QString::number(mensagem.pesoGramas) + QStringLiteral("g");
}

// The word may stand anywhere in the text, so one with other characters around it still counts as
// an error.
QString erroConversor(const QString &fornecedor, const QString &texto)
{
    if (fornecedor == EsteiraFornecedor::Torfresma()) {
        if (texto.contains(QStringLiteral("ERRO1")))
            return EsteiraErros::ERROR_0024();
        if (texto.contains(QStringLiteral("ERRO2")))
            return EsteiraErros::ERROR_0025();
        if (texto.contains(QStringLiteral("ERRO3")))
            return EsteiraErros::ERROR_0026();
        if (texto.contains(QStringLiteral("ERRO4")))
            return EsteiraErros::ERROR_0027();
    } else if (fornecedor == EsteiraFornecedor::WRAutomacao()) {
        if (texto.contains(QStringLiteral("NO READ")))
            return EsteiraErros::ERROR_0028();
    }
    return QString();
}

bool mensagemCompleta(const QString &fornecedor, const QString &texto)
{
    if (fornecedor == EsteiraFornecedor::Aplipack())
        return mensagemAplipackCompleta(texto);
    if (!erroConversor(fornecedor, texto).isEmpty())
        return true;
    // The closing "g" is what proves the weight is finished: a fragment ending in "%123" may still
    // become "%12340g", so it is not whole yet.
    static const QRegularExpression leitura(QStringLiteral("^.{25}[0-9]+g$"));
    return leitura.match(texto).hasMatch();
}

bool mensagemAplipackCompleta(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.contains(QStringLiteral("NO LEIDO")) || t.size() >= 25;
}

QString respostaCaixaGravada(const QString &fornecedor)
{
    if (fornecedor == EsteiraFornecedor::Torfresma())
        return QStringLiteral("200: Transação OK");
    return QString();
}

QString respostaCaixaRecusada(const QString &fornecedor, const QString &vERRO)
{
    if (fornecedor == EsteiraFornecedor::Torfresma())
        return QStringLiteral("400: ") + vERRO;
    return QString();
}

QString respostaFalhaGeral(const QString &fornecedor, const QString &vERRO,
                           const QString &textoFalha)
{
    if (fornecedor == EsteiraFornecedor::Torfresma()
        || fornecedor == EsteiraFornecedor::WRAutomacao())
        return QStringLiteral("500: ") + vERRO + QStringLiteral("-") + textoFalha;
    return QString();
}

QString statusSemComunicacaoPLC()
{
    return QStringLiteral("Sem comunicação com o PLC - Tentando reconectar...");
}

QString statusSemConexaoAplipack()
{
    return QStringLiteral("Sem conexão com o Server Aplipack - Tentando reconectar...");
}

// Latin-1 gives one byte per character, so the accented letters of "Transação" take one byte each,
// matching how received bytes are decoded.
QByteArray bytesResposta(const QString &resposta)
{
    return resposta.toLatin1();
}

} // namespace EsteiraMensagens
