#include "FonteCaixaSerial.h"

#include "CamposLeitura.h"
#include "ComandosEstacao.h"
#include "ContextoEstacao.h"
#include "ErrosEstacao.h"
#include "SaidaEstacao.h"

#include "devices/ScaleDecoderSettings.h"

#include <QThread>
#include <cmath>

FonteCaixaSerial::FonteCaixaSerial(ContextoEstacao &contexto, TextosCompartilhados &textos,
                                   const TParametrizacaoPeriferico &parametros,
                                   SaidaEstacao &saida, const std::atomic<bool> &parar)
    : m_ctx(contexto), m_textos(textos), m_parametros(parametros), m_saida(saida), m_parar(parar)
{
    if (m_parametros.TipoRotinaBalanca == QLatin1String("G"))
        configurarBalancaGenerica(m_balanca, m_parametros);
}

bool FonteCaixaSerial::temVerdictoEstabilidade() const
{
    // What the decoder uses, not what is on file: a stability character that the settings
    // do not use would otherwise refuse every box.
    return m_balanca.DaVeredictoEstabilidade();
}

void FonteCaixaSerial::NovaCaixa()
{
    // The reader's queue stays: a pre-label read during the previous box is this box.
    m_textos.limpar(TextosCompartilhados::vRetornoComPortBalanca);
}

QString FonteCaixaSerial::LerDadosCaixa(TEstadoCaixa &estado)
{
    m_ctx.monitorar(QStringLiteral("Inicio GetValue"));
    estado.vERRO.clear();

    QString leitor;
    while (!m_parar) {
        leitor = m_textos.tomarLinha(TextosCompartilhados::vRetornoComPortLeitor).trimmed();
        if (!leitor.isEmpty())
            break;
        QThread::msleep(intervaloEsperaMs);
    }
    if (m_parar)
        return QString();

    QString leitura = leitor;
    if (leitor.size() != 25) {
        leitura = ErroEstacao::LeituraZerada;
        estado.vERRO = ErroEstacao::ERROR_0019 + QStringLiteral(": ") + leitor;
    }
    // What was read goes with the box from here on: a statement failing below (a server
    // restarting) writes its failed-cycle row with the reading and the pre-label.
    estado.FRetorno = leitura;

    if (leitura != ErroEstacao::LeituraZerada) {
        const CamposLeitura campos = CamposLeitura::cortar(leitura);
        if (campos.semPreEtiqueta())
            estado.vERRO = ErroEstacao::ERROR_0001;
        else
            estado.FNumeroCaixa = campos.numeroCaixa;
        if (estado.vERRO.isEmpty()) {
            const TLinhaConsulta pre =
                ComandosEstacao::BuscarPreEtiqueta(*m_ctx.db, campos.numeroCaixa);
            if (pre.vazia()) {
                estado.vERRO = ErroEstacao::ERROR_0004;
            } else {
                estado.vLinhaProducao = int(pre.numero(QStringLiteral("id_linha_producao")));
                const TLinhaConsulta linha =
                    ComandosEstacao::BuscarLinhaProducao(*m_ctx.db, estado.vLinhaProducao);
                if (linha.vazia()) {
                    estado.vERRO = ErroEstacao::ERROR_0014;
                } else {
                    m_vLimite = int(linha.numero(QStringLiteral("timeout_pesagem")));
                    estado.vImprimiEtiquetaErro =
                        int(linha.numero(QStringLiteral("imprime_etiqueta_erro")));
                }
            }
        }
    }

    if (estado.vERRO.isEmpty()) {
        // Only what the scale sends during this box's window weighs it: a text, a half frame
        // or a decoded weight left from the previous box would give a silent scale, or one
        // sending only frames the decoder rejects, that box's weight.
        m_textos.limpar(TextosCompartilhados::vRetornoComPortBalanca);
        m_textos.limpar(TextosCompartilhados::vRetornossClientBalanca);
        m_balanca.NovaPesagem();
        m_pesagemAtiva = true;
        m_saida.status(textoSincronizar());
        const QString peso = pesar(estado);
        if (m_parar) {
            // Stopped while weighing: the box is dropped, nothing is written for it.
            m_pesagemAtiva = false;
            estado.vERRO.clear();
            return QString();
        }
        if (!peso.isEmpty()) {
            const double kg = peso.toDouble();
            leitura += QString::number(std::llround(kg * 1000.0)) + QLatin1Char('g');
        } else {
            estado.vERRO = ErroEstacao::ERROR_0002;
        }
        m_pesagemAtiva = false;
    }

    if (limparBuffersPortas)
        limparBuffersPortas();
    return leitura;
}

QString FonteCaixaSerial::pesar(TEstadoCaixa &estado)
{
    const bool redeIp = m_parametros.balancaComunicacao == QLatin1String("I");
    const bool exigeEstavel = temVerdictoEstabilidade();
    QString ultimo;
    // Elapsed time on the monotonic clock: the window lasts its full time whatever the wall
    // clock does (midnight, a clock adjustment).
    QElapsedTimer relogio;
    relogio.start();
    do {
        QString texto;
        if (redeIp) {
            const QString chegou = m_textos.tomar(TextosCompartilhados::vRetornossClientBalanca);
            m_balanca.setUltimaLeituraBalanca(QDateTime::currentDateTime());
            texto = m_balanca.geraStringLeitura(chegou);
        } else {
            // Each frame is decoded once: a repeat count must count frames, not looks.
            texto = m_textos.tomar(TextosCompartilhados::vRetornoComPortBalanca);
        }
        if (!texto.isEmpty()) {
            const QString peso = LeituraGenerica(texto, estado);
            // With a stability verdict only a weight the scale called stable counts; a box
            // still moving is never recorded at a swinging weight.
            if (!peso.isEmpty() && m_balanca.PesoLido()
                && (!exigeEstavel || m_balanca.PesoEstavel()))
                ultimo = peso;
        } else {
            QThread::msleep(2);
        }
    } while (relogio.elapsed() < m_vLimite && !m_parar);
    return ultimo;
}

QString FonteCaixaSerial::LeituraGenerica(const QString &texto, TEstadoCaixa &estado)
{
    if (!m_pesagemAtiva)
        return QString();
    estado.Peso_Gravar = 0;
    if (m_parametros.TempoEspera > 0)
        QThread::msleep(m_parametros.TempoEspera);
    try {
        m_balanca.processarString(texto);
    } catch (const std::exception &e) {
        m_saida.erro(QStringLiteral("Erro na Rotina de Pesagem Genérica. Erro:")
                     + QString::fromUtf8(e.what()));
        return QString();
    }
    estado.Peso_Gravar = m_balanca.Peso();
    return QString::number(m_balanca.Peso(), 'f', 6);
}
