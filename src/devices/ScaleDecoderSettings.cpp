/*
 * Copies a station's scale parameters, one by one, into the decoder that reads the weight frames.
 */
#include "ScaleDecoderSettings.h"

void configurarBalancaGenerica(TBalanca &balanca, const TParametrizacaoPeriferico &p)
{
    // The positions and sizes are narrowed to 16 bits, so parameters must stay within -32768 to
    // 32767.
    balanca.setPosicaoCaracterEstabilizacao(qint16(p.PosicoesInicioEstab));
    balanca.setCaracterPesoEstavel(p.CaracterEstab);
    balanca.setPosicaoInicioPeso(qint16(p.PosicoesInicioPeso));
    balanca.setTamanhoPeso(qint16(p.TamanhoString));
    balanca.setCasasDecimaisPeso(qint16(p.NumeroDecimais));
    balanca.setUtilizaEstabilizacaoBalanca(qint16(p.UtilizaEstabilizacaoBalanca));
    balanca.setQuantidadeVerificacoesPeso(qint16(p.QuantidadeVerificacaoPeso));
    // A value of 1 turns this protocol on; any other turns it off.
    balanca.setUtilizaProtocoloPrt1(p.protocoloBalancaPrix == 1);
    balanca.setTamanhoBuffer(qint16(p.TamanhoBuffer));
    balanca.setCaracterInicioString(p.CaracterInicio);
}
