#pragma once

#include <QByteArray>
#include <QString>

// The texts the conveyors and the station exchange: what an Aplipack message holds, the box
// reading built from it, the error words of the Torfresma and WR conveyors, and the answers.
namespace EsteiraMensagens {

// An Aplipack message cut at its positions (1-based): 3-9 alphanumeric pre-label code,
// 11-16 product code, 17-19 pieces, 21-25 weight in kilograms with "." for decimals.
struct MensagemAplipack
{
    QString codigoAlfanumerico;
    QString codigoProduto;
    QString pecas;
    QString pesoTexto;
    qint64 pesoGramas = 0;
    // Empty, or the refusal: ERROR_0023 ("NO LEIDO"), ERROR_0001 (no pre-label code, or a
    // product code that is not a number), ERROR_0002 (no weight, or not a number).
    QString vERRO;
};

MensagemAplipack interpretarAplipack(const QString &texto);

// The box reading: the product code as a number padded with "0" to 9, the pre-label number
// padded to 10, "R", "1", the three piece characters, "%", the weight in grams and "g".
QString montarLeituraAplipack(const MensagemAplipack &mensagem, qint64 idPreEtiqueta);

// The error a conveyor text carries, or empty: "ERRO1".."ERRO4" (looked for in that order)
// for "Torfresma", "NO READ" for "WR Automação"; other suppliers have none.
QString erroConversor(const QString &fornecedor, const QString &texto);

// A conveyor's text is whole without its line end only when its format says so: for
// "Torfresma" and "WR Automação" a box reading ending in its weight's "g" (25 characters,
// digits, "g") or one of the supplier's error words; for "Aplipack" see
// mensagemAplipackCompleta.
bool mensagemCompleta(const QString &fornecedor, const QString &texto);

// An Aplipack message is whole without its line end once its weight (positions 21-25) is
// all there, or when it is the "NO LEIDO" message.
bool mensagemAplipackCompleta(const QString &texto);

// Answers to the conveyor, empty when the supplier expects none: a recorded box
// ("Torfresma": "200: Transação OK"), a refused box ("Torfresma": "400: " + error), the
// station stopping on an unexpected error ("Torfresma" and "WR Automação": "500: " + error +
// "-" + the failure's text).
QString respostaCaixaGravada(const QString &fornecedor);
QString respostaCaixaRecusada(const QString &fornecedor, const QString &vERRO);
QString respostaFalhaGeral(const QString &fornecedor, const QString &vERRO,
                           const QString &textoFalha);

// Status texts while a conveyor's link is down and the station keeps trying (the window
// shows them translated).
QString statusSemComunicacaoPLC();
QString statusSemConexaoAplipack();

// Answers go out as 8-bit text, nothing around them.
QByteArray bytesResposta(const QString &resposta);

} // namespace EsteiraMensagens
