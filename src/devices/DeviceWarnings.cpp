#include "DeviceWarnings.h"

#include "framework/DialogService.h"

namespace DeviceWarnings {

QString caption()
{
    return QStringLiteral(".:: Advertência ::.");
}

QString portaInexistente(const QString &porta)
{
    return QStringLiteral("Porta de Comunicação parametrizada \"%1\" não existe ou está "
                          "indisponível.")
        .arg(porta);
}

QString falhaAberturaRede(const QString &endereco, int porta, const QString &erro)
{
    return QStringLiteral("Não foi possível abrir a porta de comunicação \"") + endereco
           + QLatin1Char(':') + QString::number(porta) + QLatin1Char('\r') + erro;
}

QString dispositivoDesconhecido()
{
    return QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!");
}

QString balancaNaoLocalizada()
{
    return QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está ligada "
                          "e conectada na Estação de Trabalho!!");
}

void mostrar(const QString &texto)
{
    DialogService::instance().messageBox(texto, caption(), DialogService::Icon::Warning,
                                         DialogService::Ok, DialogService::Ok, nullptr);
}

} // namespace DeviceWarnings
