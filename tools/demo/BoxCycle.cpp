/*
 * Takes one planned box through the whole chain: reader text, weighing, checks, records and label.
 * executar drives the steps on the calling thread, and the waits serve the event loop so that
 * device packets can arrive meanwhile. The result keeps two outcomes apart: erro is a refusal of
 * the box, which is recorded, while falha means that the chain itself broke. A failure at the
 * reader or scale ends the cycle before anything is recorded; one at the label comes after the box
 * was saved.
 */
#include "BoxCycle.h"

#include "BoxChecks.h"
#include "BoxRecorder.h"
#include "DemoDevices.h"
#include "LabelJob.h"
#include "Monitor.h"

#include "db/DbError.h"
#include "devices/TextRoutines.h"
#include "labels/NumeroCaixa.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cmath>
#include <functional>

namespace {

// How long the reader may take to deliver a text that was sent.
constexpr int LimiteLeitorMs = 3000;
// Frames the monitor shows per window; the rest are only counted.
constexpr int QuadrosMostrados = 10;

// Serves the main thread's events (serial input, packets) until the time is up or `pronto`.
void aguardar(int ms, const std::function<bool()> &pronto = {})
{
    // Events are served before the condition is tested, so a packet just handled ends the wait at
    // once. Without pronto the full time passes. The short sleep keeps the loop from spinning when
    // nothing is pending.
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (pronto && pronto())
            return;
        QThread::msleep(2);
    }
}

// Three decimals show every gram: 12.3 prints as "12.300".
QString kg(double v)
{
    return QString::number(v, 'f', 3);
}

} // namespace

BoxCycle::BoxCycle(DemoDevices &dispositivos, const DemoDatabase::LinhaSerial &linha,
                   int janelaMs, const QString &pastaSaida)
    : m_dispositivos(dispositivos), m_linha(linha), m_janelaMs(janelaMs), m_pastaSaida(pastaSaida)
{
}

// Returns the trimmed text; when none comes within 3000 ms it returns an empty one and sets
// r.falha.
QString BoxCycle::lerTextoLeitor(ResultadoCaixa &r)
{
    QString texto;
    // Connected before the reading is sent so that the packet cannot be missed. A packet of only
    // blanks or control characters leaves texto empty, and the wait goes on.
    const QMetaObject::Connection c =
        QObject::connect(&m_dispositivos.pacoteLeitor, &DataPacket::packet,
                         [&texto](const QString &pacote) {
                             texto = trimBlanksAndControls(pacote);
                         });
    Monitor::line(QStringLiteral("Inicio GetValue"));
    m_dispositivos.leitorSimulado.sendReading(r.plano.leitura);
    aguardar(LimiteLeitorMs, [&texto] { return !texto.isEmpty(); });
    // The lambda writes to a local variable, so it must be disconnected before this method
    // returns.
    QObject::disconnect(c);
    if (texto.isEmpty())
        r.falha = QStringLiteral("no text from the reader port within ")
                  + QString::number(LimiteLeitorMs) + QStringLiteral(" ms");
    else
        Monitor::line(QStringLiteral("Leitor: ") + texto);
    return texto;
}

// Returns whether a stable weight was seen, and sets peso only then. False without r.falha means
// that frames came but none was stable, which the caller turns into a refusal.
bool BoxCycle::pesar(ResultadoCaixa &r, double &peso)
{
    TBalanca &balanca = m_dispositivos.balanca;
    bool temEstavel = false;
    // NaN differs from every number, so the first frame always counts as a change and is shown.
    double ultimoPeso = std::nan("");
    bool ultimoEstavel = false;
    int mostrados = 0;
    // Each packet the scale port cuts is trimmed and decoded as the station does; only a
    // weight the scale calls stable counts as the box's weight.
    const QMetaObject::Connection c = QObject::connect(
        &m_dispositivos.pacoteBalanca, &DataPacket::packet, [&](const QString &pacote) {
            const QString quadro = trimBlanksAndControls(pacote);
            if (quadro.isEmpty())
                return;
            balanca.processarString(quadro);
            ++r.quadrosBalanca;
            // The last stable weight in the window wins: stable 12.340, then stable 12.345, gives
            // 12.345. A later unstable frame does not clear it.
            if (balanca.PesoEstavel()) {
                temEstavel = true;
                peso = balanca.Peso();
            }
            if (balanca.Peso() != ultimoPeso || balanca.PesoEstavel() != ultimoEstavel) {
                ultimoPeso = balanca.Peso();
                ultimoEstavel = balanca.PesoEstavel();
                // Only changes reach this counter, so a steady scale does not use up the ten lines
                // with equal frames.
                if (mostrados++ < QuadrosMostrados)
                    Monitor::line(QStringLiteral("Balança: ") + quadro + QStringLiteral(" -> ")
                                  + kg(ultimoPeso) + QStringLiteral(" kg ")
                                  + (ultimoEstavel ? QStringLiteral("estável")
                                                   : QStringLiteral("instável")));
            }
        });
    Monitor::line(QStringLiteral("Lendo Peso... (janela de pesagem ")
                  + QString::number(m_janelaMs) + QStringLiteral(" ms)"));
    // No condition is passed: the window runs to its end even after a stable weight, which lets a
    // later one replace it.
    aguardar(m_janelaMs);
    QObject::disconnect(c);
    const QString desfecho =
        temEstavel ? QStringLiteral("peso estável ") + kg(peso) + QStringLiteral(" kg")
                   : QStringLiteral("nenhum peso estável");
    Monitor::line(QString::number(r.quadrosBalanca)
                  + QStringLiteral(" quadros da balança na janela; ") + desfecho);
    // Silence from the scale is a fault of the chain, not of the box, so it goes to falha.
    if (r.quadrosBalanca == 0)
        r.falha = QStringLiteral("no frame from the scale port in the weighing window");
    return temEstavel;
}

ResultadoCaixa BoxCycle::executar(const CaixaPlanejada &caixa)
{
    ResultadoCaixa r;
    r.plano = caixa;
    DadosCaixa dados;
    Monitor::plain();
    Monitor::line(QStringLiteral("demo: box %1 of the batch, %2, pre-label %3")
                      .arg(caixa.numero)
                      .arg(descricaoTipo(caixa.tipo))
                      .arg(caixa.preEtiqueta));
    // The box reaches the scale as its pre-label passes the reader.
    m_dispositivos.colocarCaixa(caixa.pesoBruto, caixa.balancaAssenta, quint32(caixa.numero));
    try {
        const QString texto = lerTextoLeitor(r);
        if (!r.falha.isEmpty()) {
            m_dispositivos.esvaziarBalanca();
            return r;
        }
        r.erro = BoxChecks::verificarLeitor(texto, dados);
        // startsWith is needed because this refusal has the text read appended to it. A text of
        // the wrong length is replaced by a fixed one in the record; the message still shows the
        // original.
        r.leitura = r.erro.startsWith(ErroEstacao::TamanhoLeitura)
                        ? QStringLiteral("00000000000000000000000000000g")
                        : texto;
        if (r.erro.isEmpty()) {
            double peso = 0;
            if (pesar(r, peso)) {
                r.pesoBruto = peso;
                // 12.345 kg appends "12345g" to the 25 characters, the form verificarCaixa reads.
                // Rounding matters because the product may fall just below 12345, and cutting it
                // would lose a gram.
                r.leitura += QString::number(std::llround(peso * 1000.0)) + QLatin1Char('g');
            } else {
                r.erro = ErroEstacao::LeituraPeso;
            }
        }
        // The box leaves the scale whether it was weighed or refused, before the checks and the
        // records.
        m_dispositivos.esvaziarBalanca();
        if (!r.falha.isEmpty())
            return r;
        Monitor::line(QStringLiteral("Valor Retorno GetValue(PLC) valido: ") + r.leitura);
        // Skipped when a refusal already stands, so the first one is kept and goes on to
        // registrar.
        if (r.erro.isEmpty())
            r.erro = BoxChecks::verificarCaixa(r.leitura, dados);
        registrar(r, dados);
    } catch (const DbError &e) {
        // DbError has its own handler so that the failure text says it came from the database.
        r.falha = QStringLiteral("database: ") + e.message();
    } catch (const std::exception &e) {
        r.falha = QString::fromUtf8(e.what());
    }
    if (!r.falha.isEmpty())
        Monitor::line(QStringLiteral("demo: the chain failed: ") + r.falha);
    return r;
}

// Expects the checks to be over: r.erro alone chooses between recording a refusal and recording a
// box with its label.
void BoxCycle::registrar(ResultadoCaixa &r, DadosCaixa &dados)
{
    if (!r.erro.isEmpty()) {
        // dados may be only partly filled here; its idLinha is still 0 if the pre-label was never
        // found. The cycle's own line id is passed beside it. No box number or label follows.
        const qint64 id = BoxRecorder::gravarRecusa(dados, r.leitura, r.erro, m_linha.id);
        Monitor::line(QStringLiteral("Caixa recusada (registro ") + QString::number(id)
                      + QStringLiteral("): ") + r.erro);
        return;
    }
    r.pesoLiquido = dados.pesoLiquido;
    Monitor::line(QStringLiteral("Gerando Numero Caixa"));
    QString codigoFabrica;
    // The number is needed first, since the box record and the label both carry it.
    r.numeroCaixa = GerarNovoNumeroCaixa(QStringLiteral("Data_Base"), dados.idLinha,
                                         codigoFabrica);
    Monitor::line(QStringLiteral("Gerado Numero Caixa:") + r.numeroCaixa);
    const qint64 idLote =
        BoxRecorder::gravarCaixa(dados, r.leitura, r.numeroCaixa, DemoDatabase::Estacao);
    Monitor::line(QStringLiteral("Gerado Lote Entrada ") + QString::number(idLote)
                  + QStringLiteral(": ") + kg(dados.pesoLiquido) + QStringLiteral(" kg líquido"));

    PedidoEtiqueta pedido;
    pedido.caixa = dados;
    pedido.numeroCaixa = r.numeroCaixa;
    pedido.codigoFabrica = codigoFabrica;
    pedido.portaImpressora = m_dispositivos.parametros().portaImpressora1.trimmed();
    pedido.arquivoPorta = m_dispositivos.arquivoImpressora();
    pedido.pastaSaida = m_pastaSaida;
    pedido.estacao = DemoDatabase::Estacao;
    // The box is already recorded at this point, so a label failure sets r.falha but leaves the
    // box number and the record in place.
    const ResultadoEtiqueta etq = imprimirEtiqueta(pedido);
    r.arquivoEtiqueta = etq.arquivo;
    r.bytesEtiqueta = etq.bytes;
    // An unfinished generator is reported first, even if some bytes arrived; zero bytes counts as
    // a failure only once it has finished.
    if (!etq.terminou)
        r.falha = QStringLiteral("the label generator did not finish");
    else if (etq.bytes == 0)
        r.falha = QStringLiteral("no label bytes reached ") + pedido.portaImpressora;
    else
        Monitor::line(QStringLiteral("Etiqueta da caixa ") + r.numeroCaixa
                      + QStringLiteral(" enviada a ") + pedido.portaImpressora
                      + QStringLiteral(": ") + QString::number(etq.bytes)
                      + QStringLiteral(" bytes"));
}
