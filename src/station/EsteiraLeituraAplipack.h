#pragma once

#include "EsteiraMensagens.h"

#include <QString>
#include <functional>
#include <optional>

class EsteiraTextoRecebido;

// How the reading thread of an "Aplipack" station takes the next box reading from the
// messages its client socket received.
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

    EsteiraLeituraAplipack(EsteiraTextoRecebido *recebidos, Consultas consultas,
                           std::function<void(const QString &)> monitor = {});

    // Takes the next message, or returns empty once parar() is true (nothing looked up).
    // Each message is handled once; a box message equal to vControleValor (the last one
    // handled) is the conveyor repeating itself and is passed over, while every "NO LEIDO"
    // is an unread box of its own. A message refused on arrival gives ERROR_0029.
    Leitura LerDadosCaixa(const std::function<bool()> &parar, int intervaloMs = 10);

    QString vControleValor;

private:
    EsteiraTextoRecebido *m_recebidos = nullptr;
    Consultas m_consultas;
    std::function<void(const QString &)> m_monitor;
};
