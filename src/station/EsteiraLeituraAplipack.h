#pragma once

#include "EsteiraMensagens.h"

#include <QString>
#include <functional>
#include <optional>

class EsteiraTextoRecebido;

// How the reading thread of an "Aplipack" station takes the next box reading from the last
// text its client socket received.
class EsteiraLeituraAplipack
{
public:
    // What the station looks up for a message: the pre-label by its alphanumeric code, and
    // the line (active, automated, the user's) with its imprime_etiqueta_erro.
    struct PreEtiqueta
    {
        qint64 idPreEtiqueta = 0;
        int idLinhaProducao = 0;
    };
    struct Consultas
    {
        std::function<std::optional<PreEtiqueta>(const QString &codigoAlfanumerico)>
            buscarPreEtiqueta;
        std::function<std::optional<int>(int idLinhaProducao)> imprimeEtiquetaErroDaLinha;
    };

    struct Leitura
    {
        QString leitura; // empty on a refusal
        QString vERRO;
        QString texto;   // the message as received
        int vLinhaProducao = 0;                  // 0 when no pre-label was found
        std::optional<int> vImprimiEtiquetaErro; // set when the line was found
    };

    EsteiraLeituraAplipack(EsteiraTextoRecebido *ultimoTexto, Consultas consultas,
                           std::function<void(const QString &)> monitor = {});

    // Waits for a text that is not empty and differs from vControleValor, or until parar()
    // is true (empty result, nothing looked up). Each message is handled once.
    Leitura LerDadosCaixa(const std::function<bool()> &parar, int intervaloMs = 10);

    QString vControleValor;

private:
    EsteiraTextoRecebido *m_ultimoTexto = nullptr;
    Consultas m_consultas;
    std::function<void(const QString &)> m_monitor;
};
