#pragma once

#include <QString>

// The warnings the device routines show. They go through the dialog service; the routine then
// returns false and the station goes on.
namespace DeviceWarnings {

QString caption(); // ".:: Advertência ::."

QString portaInexistente(const QString &porta);
QString falhaAberturaRede(const QString &endereco, int porta, const QString &erro);
QString dispositivoDesconhecido();
QString balancaNaoLocalizada();

// A warning box with the devices' caption.
void mostrar(const QString &texto);

} // namespace DeviceWarnings
