#pragma once

#include "FonteCaixa.h"
#include "TextosCompartilhados.h"

#include "devices/TBalanca.h"
#include "devices/TParametrizacaoPeriferico.h"

#include <QElapsedTimer>
#include <atomic>
#include <functional>

struct ContextoEstacao;
class SaidaEstacao;

// The station's own code reader and scale: the reader text (25 characters) names the box,
// the scale texts collected during the line's weighing window give its weight. The device
// events store the texts in TextosCompartilhados; this class polls them from the reading
// thread.
class FonteCaixaSerial : public FonteCaixa
{
public:
    FonteCaixaSerial(ContextoEstacao &contexto, TextosCompartilhados &textos,
                     const TParametrizacaoPeriferico &parametros, SaidaEstacao &saida,
                     const std::atomic<bool> &parar);

    QString LerDadosCaixa(TEstadoCaixa &estado) override;
    void NovaCaixa() override;

    // Decodes one scale text while the weighing is active; gives the weight in kilograms as
    // text, or empty text (not weighing, or the decoder failed).
    QString LeituraGenerica(const QString &texto, TEstadoCaixa &estado);

    // The decoder, as the settings configure it, can call a weight stable: then only a
    // weight it called stable counts.
    bool temVerdictoEstabilidade() const;

    TBalanca &objBalanca() { return m_balanca; }
    bool pesagemAtiva() const { return m_pesagemAtiva; }
    int vLimite() const { return m_vLimite; }

    // Called (on the reading thread) after each reading to clear the ports' receive buffers;
    // the owner of the ports hands it to their thread.
    std::function<void()> limparBuffersPortas;
    // How long to wait between looks at the reader text.
    int intervaloEsperaMs = 5;

private:
    // Collects weights for vLimite milliseconds; empty when no weight counted.
    QString pesar(TEstadoCaixa &estado);

    ContextoEstacao &m_ctx;
    TextosCompartilhados &m_textos;
    TParametrizacaoPeriferico m_parametros;
    SaidaEstacao &m_saida;
    const std::atomic<bool> &m_parar;
    TBalanca m_balanca;
    bool m_pesagemAtiva = false;
    int m_vLimite = 0;
};
