/*
 * Builds the translated texts of the device warnings and shows them in a dialog. The text
 * functions return a finished string and display nothing; a caller passes that string to mostrar,
 * which adds the shared caption.
 */
#include "DeviceWarnings.h"

#include "framework/DialogService.h"

#include <QCoreApplication>

namespace DeviceWarnings {

namespace {

// Device warnings are raised by plain routines, outside any window.
QString texto(const char *fonte)
{
    // The lookup runs on each call, so a translator installed later still takes effect.
    // QT_TRANSLATE_NOOP at the call sites marks the literals for extraction, under the same
    // context name as here.
    return QCoreApplication::translate("DeviceWarnings", fonte);
}

} // namespace

QString caption()
{
    return texto(QT_TRANSLATE_NOOP("DeviceWarnings", ".:: Advertência ::."));
}

QString portaInexistente(const QString &porta)
{
    // Network callers pass "address:port" as the single argument.
    return texto(QT_TRANSLATE_NOOP("DeviceWarnings",
                                   "Porta de Comunicação parametrizada \"%1\" não existe ou está "
                                   "indisponível."))
        .arg(porta);
}

QString falhaAberturaRede(const QString &endereco, int porta, const QString &erro)
{
    // The three values are filled in together, so a "%1" inside the system's error text is not
    // taken for a placeholder.
    return texto(QT_TRANSLATE_NOOP("DeviceWarnings",
                                   "Não foi possível abrir a porta de comunicação \"%1:%2\r%3"))
        .arg(endereco, QString::number(porta), erro);
}

QString dispositivoDesconhecido()
{
    return texto(QT_TRANSLATE_NOOP("DeviceWarnings",
                                   "Dispositivo desconhecido.\rEntre em contato com o suporte "
                                   "técnico!"));
}

QString balancaNaoLocalizada()
{
    return texto(QT_TRANSLATE_NOOP("DeviceWarnings",
                                   "Atenção! Balança não localizada! Verifique se a Balança está "
                                   "ligada e conectada na Estação de Trabalho!!"));
}

void mostrar(const QString &texto)
{
    DialogService::instance().messageBox(texto, caption(), DialogService::Icon::Warning,
                                         DialogService::Ok, DialogService::Ok, nullptr);
}

} // namespace DeviceWarnings
