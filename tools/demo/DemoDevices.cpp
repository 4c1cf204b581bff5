/*
 * Stands in for the station's reader, scale and printer. iniciar() loads the station's settings,
 * starts the simulators and points the configured port names at their pseudo-terminals and at a
 * file; after that, colocarCaixa() and esvaziarBalanca() replace the script the scale plays.
 * Frames are built from the loaded settings, so iniciar() has to succeed before either of them is
 * used, and before the station opens its ports.
 */
#include "DemoDevices.h"

#include "devices/CarregarParametrizacaoPeriferico.h"
#include "devices/PortNameMap.h"

#include <QDir>
#include <QFile>

namespace {

// A code of 0 or less means the frame has no such character, and the empty string adds nothing to
// it.
QString caracter(int codigo)
{
    return codigo > 0 ? QString(QChar(codigo)) : QString();
}

// Keeps the order and number of the readings but replaces each weight with the finished bytes of
// its frame, so the simulator sends the format built by quadroBalanca().
ScaleScript comoQuadros(const ScaleScript &pesos, const DemoDevices &d)
{
    ScaleScript quadros;
    for (const ScaleReading &r : pesos.readings) {
        ScaleReading q;
        q.kind = ScaleReading::Kind::Raw;
        q.raw = d.quadroBalanca(r.weight, r.stable);
        quadros.readings.append(q);
    }
    return quadros;
}

} // namespace

// Also undoes a start that failed half way; after a normal run fechar() has already been called
// and simply runs again.
DemoDevices::~DemoDevices()
{
    fechar();
}

bool DemoDevices::iniciar(int codigoEmpresa, const QString &estacao, const QString &pastaSaida,
                          QString *erro)
{
    m_parametros = CarregarParametrizacaoPeriferico(codigoEmpresa, estacao, 0);
    if (!m_parametros.Parametrizado) {
        *erro = QStringLiteral("station ") + estacao
                + QStringLiteral(" has no peripheral settings for company ")
                + QString::number(codigoEmpresa);
        return false;
    }

    m_ptyLeitor = leitorSimulado.startSerial();
    m_ptyBalanca = balancaSimulada.startSerial();
    if (m_ptyLeitor.isEmpty() || m_ptyBalanca.isEmpty()) {
        *erro = QStringLiteral("could not make the pseudo-terminals of the simulators");
        return false;
    }
    PortNameMap::setOverride(m_parametros.PortaComunicacaoLeitor, m_ptyLeitor);
    PortNameMap::setOverride(m_parametros.PortaComunicacao, m_ptyBalanca);

    if (!QDir().mkpath(pastaSaida)) {
        *erro = QStringLiteral("cannot create ") + pastaSaida;
        return false;
    }
    // The trimmed name is both the override's key and the file's name: "LPT1 " gives LPT1.prn in
    // the output folder.
    const QString porta = m_parametros.portaImpressora1.trimmed();
    m_arquivoImpressora = QDir(pastaSaida).absoluteFilePath(porta + QStringLiteral(".prn"));
    // Labels left by an earlier run would otherwise be counted in this run's summary.
    QFile::remove(m_arquivoImpressora);
    PortNameMap::setOverride(porta, m_arquivoImpressora);

    leitorSimulado.setFraming(m_parametros.StringInicioLeitor.toLatin1(),
                              m_parametros.StringFimLeitor.toLatin1());
    // Gives the scale an empty-platform script before it starts sending.
    esvaziarBalanca();
    balancaSimulada.start(IntervaloQuadrosMs);
    return true;
}

void DemoDevices::fechar()
{
    balancaSimulada.stop();
    leitorSimulado.stop();
    PortNameMap::clearOverrides();
}

// The sign is written apart from the absolute value so that the zero padding falls after it: a
// stable 12.345 gives "ST,GS,+00012.345kg" and -1.5 gives "ST,GS,-00001.500kg", between the start
// and end characters. A number longer than nine characters is not cut.
QByteArray DemoDevices::quadroBalanca(double peso, bool estavel) const
{
    const QByteArray numero = QByteArray::number(qAbs(peso), 'f', 3).rightJustified(9, '0');
    return caracter(m_parametros.CaracterInicio).toLatin1()
           + (estavel ? QByteArrayLiteral("ST") : QByteArrayLiteral("US"))
           + QByteArrayLiteral(",GS,") + (peso < 0 ? '-' : '+') + numero
           + QByteArrayLiteral("kg") + caracter(m_parametros.CaracterFim).toLatin1();
}

void DemoDevices::colocarCaixa(double peso, bool assenta, quint32 semente)
{
    // Six moving readings closing in on the weight, then the weight held; a box that never
    // settles swings by up to 300 g for far longer than any weighing window.
    const ScaleScript pesos = assenta ? ScaleScript::settling(peso, 6, 0.080, 1, semente)
                                      : ScaleScript::settling(peso, 600, 0.300, 0, semente);
    balancaSimulada.setScript(comoQuadros(pesos, *this));
}

void DemoDevices::esvaziarBalanca()
{
    ScaleScript vazia;
    vazia.readings.append({ScaleReading::Kind::Weight, 0.0, true, {}});
    balancaSimulada.setScript(comoQuadros(vazia, *this));
}
