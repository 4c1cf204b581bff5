/*
 * Finds the serial port on which a scale is sending and records a changed name in the database. A
 * port counts as found when any bytes arrive during the short listen of LerPortaSerial; their
 * content is not checked. The search stops at the first such port.
 */
#include "ScalePortDetection.h"

#include "DeviceWarnings.h"
#include "PortRoutines.h"
#include "SerialPortSettings.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QSerialPort>

void DetectarPortaSerialBalanca(const TParametrizacaoPeriferico &p, QSerialPort *port)
{
    if (p.detectar_porta_serial != 1 || !port)
        return;
    // The current name is tried first, so a scale that is already sending costs one short listen
    // and no database call.
    if (!LerPortaSerial(port, portNameOf(*port)).isEmpty())
        return;

    QString encontrada;
    // A silent search listens for up to 20 times 124 ms, about 2.5 seconds, and blocks the caller
    // meanwhile.
    for (int n = 1; n <= 20; ++n) {
        const QString nome = QStringLiteral("COM%1").arg(n);
        if (!LerPortaSerial(port, nome).isEmpty()) {
            encontrada = nome;
            break;
        }
    }
    if (encontrada.isEmpty()) {
        DeviceWarnings::mostrar(DeviceWarnings::balancaNaoLocalizada());
        return;
    }
    if (encontrada != p.PortaComunicacao)
        GravarPortaSerialDetectada(p, encontrada);
}

void GravarPortaSerialDetectada(const TParametrizacaoPeriferico &p, const QString &nomePorta)
{
    const QString porta = nomePorta.trimmed();
    if (porta.isEmpty())
        return;
    // Checked first so that a closed database gives a clear error before a query is built on it.
    if (!Database::find(QStringLiteral("data_base")))
        throw DbError(QStringLiteral("The database \"data_base\" is not open."));
    Query q(QStringLiteral("data_base"));
    q.setSql(q.database()->dialect().callSql(
        QStringLiteral("TORVA_PCP.PKG_PARAMETRO_BALANCA_ITEM.SETAR_PORTA_SERIAL_BALANCA"),
        {QStringLiteral("p_id_parametro_balanca_item"), QStringLiteral("p_porta")}));
    q.setParam(QStringLiteral("p_id_parametro_balanca_item"),
               p.id_parametro_balanca_item.toDouble());
    q.setParam(QStringLiteral("p_porta"), porta);
    q.execSQL();
}
