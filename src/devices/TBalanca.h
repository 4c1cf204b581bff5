#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

// Decodes the text frames of a scale on the generic routine into a weight and a stability
// verdict. Keeps the previous readings between frames, so one instance lives as long as the
// reading that feeds it. For network scales it also rebuilds whole frames out of the chunks
// the socket delivers.
//
// Bad input never raises: a malformed frame keeps the previous weight and stability.
// Not thread-safe: one reading thread owns it.
class TBalanca
{
public:
    TBalanca() = default;

    // Decodes one frame; results in Peso(), PesoEstavel(), StringProcessada().
    void processarString(const QVariant &stringBalanca);
    void processarString(const QString &stringBalanca)
    {
        processarString(QStringView(stringBalanca));
    }
    void processarString(QStringView stringBalanca);

    // Appends what arrived on the socket; returns the next complete frame (without its start
    // character) or an empty text.
    QString geraStringLeitura(const QString &str);

    double Peso() const { return FPeso; }
    bool PesoEstavel() const { return FPesoEstavel; }

    // A new weighing begins (a box's window opens): the previous weight and its stability,
    // the repeat counts and any half frame are forgotten, so only frames of this weighing
    // can weigh the box.
    void NovaPesagem();
    // The current weight was decoded from a frame accepted since NovaPesagem(); a rejected
    // frame alone leaves it false.
    bool PesoLido() const { return FPesoLido; }
    // The settings can call a weight stable, so a weight never called stable must not
    // count. False when no setting gives a verdict.
    bool DaVeredictoEstabilidade() const;

    bool StringProcessada() const { return FStringProcessada; }
    void setStringProcessada(bool v) { FStringProcessada = v; }

    qint16 PosicaoCaracterEstabilizacao() const { return FPosicaoCaracterEstabilizacao; }
    void setPosicaoCaracterEstabilizacao(qint16 v) { FPosicaoCaracterEstabilizacao = v; }
    QString CaracterPesoEstavel() const { return FCaracterPesoEstavel; }
    void setCaracterPesoEstavel(const QString &v) { FCaracterPesoEstavel = v; }
    qint16 PosicaoInicioPeso() const { return FPosicaoInicioPeso; }
    void setPosicaoInicioPeso(qint16 v) { FPosicaoInicioPeso = v; }
    qint16 TamanhoPeso() const { return FTamanhoPeso; }
    void setTamanhoPeso(qint16 v) { FTamanhoPeso = v; }
    qint16 CasasDecimaisPeso() const { return FCasasDecimaisPeso; }
    void setCasasDecimaisPeso(qint16 v);
    qint16 UtilizaEstabilizacaoBalanca() const { return FUtilizaEstabilizacaoBalanca; }
    void setUtilizaEstabilizacaoBalanca(qint16 v) { FUtilizaEstabilizacaoBalanca = v; }
    qint16 QuantidadeVerificacoesPeso() const { return FQuantidadeVerificacoesPeso; }
    void setQuantidadeVerificacoesPeso(qint16 v) { FQuantidadeVerificacoesPeso = v; }
    bool UtilizaProtocoloPrt1() const { return FUtilizaProtocoloPrt1; }
    void setUtilizaProtocoloPrt1(bool v) { FUtilizaProtocoloPrt1 = v; }
    qint16 ProtocoloCapturaPeso() const { return FProtocoloCapturaPeso; }
    void setProtocoloCapturaPeso(qint16 v) { FProtocoloCapturaPeso = v; }
    int CaracterInicioString() const { return FCaracterInicioString; }
    void setCaracterInicioString(int v) { FCaracterInicioString = v; }
    QDateTime UltimaLeituraBalanca() const { return FUltimaLeituraBalanca; }
    void setUltimaLeituraBalanca(const QDateTime &v) { FUltimaLeituraBalanca = v; }
    qint16 TamanhoBuffer() const { return FTamanhoBuffer; }
    void setTamanhoBuffer(qint16 v) { FTamanhoBuffer = v; }
    qint16 FormaEnvioPeso() const { return FFormaEnvioPeso; }
    void setFormaEnvioPeso(qint16 v) { FFormaEnvioPeso = v; }
    qint16 PosicaoInicioIndicadorPesagem() const { return FPosicaoInicioIndicadorPesagem; }
    void setPosicaoInicioIndicadorPesagem(qint16 v) { FPosicaoInicioIndicadorPesagem = v; }
    qint16 TamanhoIndicadorPesagem() const { return FTamanhoIndicadorPesagem; }
    void setTamanhoIndicadorPesagem(qint16 v) { FTamanhoIndicadorPesagem = v; }

    // Read-only views of the running state, for the station's monitor and for tests.
    int quantidadeVezesPesoVerificado() const { return QuantidadeVezesPesoVerificado; }
    int quantidadeChecagemPeso() const { return QuantidadeChecagemPeso; }
    double seqPesagemAnterior() const { return vSeqPesagemAnterior; }
    const QString &stringSerial() const { return FStringSerial; }

    // Longest the reassembly buffer is kept between calls.
    static constexpr int TamanhoMaximoStringSerial = 200;

private:
    QString LerCaracterEstabilizacao(QStringView s) const;
    double FatorDecimais() const { return FFatorDecimais; }
    // False when the weight field is no number (sign, letter, second comma...).
    bool LerPesoPosicional(QStringView s, double &peso) const;
    double LerSequenciaPesagem(QStringView s);
    // False when the frame holds no readable weight; the caller rejects it.
    bool LerPesoTruTest(QStringView s, double &peso);
    void rejeitar();

    qint16 FPosicaoCaracterEstabilizacao = 0;
    QString FCaracterPesoEstavel;
    qint16 FPosicaoInicioPeso = 0;
    qint16 FTamanhoPeso = 0;
    qint16 FCasasDecimaisPeso = 0;
    double FFatorDecimais = 1.0; // 10 ^ FCasasDecimaisPeso, kept with it
    qint16 FUtilizaEstabilizacaoBalanca = 0;
    qint16 FQuantidadeVerificacoesPeso = 0;
    double FPesoAnterior = 0.0;
    double FPesoAnteriorChecagem = 0.0;
    double FPeso = 0.0;
    bool FPesoEstavel = false;
    bool FStringProcessada = false;
    bool FPesoEstavelAnterior = false;
    bool FPesoLido = false;
    bool FUtilizaProtocoloPrt1 = false;
    qint16 FProtocoloCapturaPeso = 0;
    QString FStringSerial;
    int FCaracterInicioString = 0;
    QDateTime FUltimaLeituraBalanca;
    qint16 FTamanhoBuffer = 0;
    qint16 FFormaEnvioPeso = 0;
    qint16 FPosicaoInicioIndicadorPesagem = 0;
    qint16 FTamanhoIndicadorPesagem = 0;
    int QuantidadeVezesPesoVerificado = 0;
    int QuantidadeChecagemPeso = 0;
    double vSeqPesagemAnterior = 0.0;
};
