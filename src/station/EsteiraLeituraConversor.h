#pragma once

#include <QString>
#include <functional>

class EsteiraTextoRecebido;

// How the reading thread of a "Torfresma" or "WR Automação" station takes the next box
// reading from the messages its server socket received.
class EsteiraLeituraConversor
{
public:
    struct Leitura
    {
        // The box reading; with an error word or a refused message, the whole text (stored
        // as string_plc).
        QString leitura;
        QString vERRO;
        // The connection that sent it: the answer goes back there.
        quint64 origem = 0;
        // The text equals the previous reading: no box (leitura is empty), but the conveyor
        // waits for the answer it missed.
        bool repetida = false;
        QString texto; // the message as taken, trimmed
    };

    EsteiraLeituraConversor(const QString &fornecedor, EsteiraTextoRecebido *recebidos,
                            std::function<void(const QString &)> monitor = {});

    // Takes the next message that is not empty (pausing intervaloMs between looks while none
    // waits), or returns empty once parar() is true. A message refused on arrival gives
    // ERROR_0029; an error word gives its error. Otherwise the text is the reading unless it
    // equals FStringAnterior (then empty, and repetida).
    Leitura LerDadosCaixa(const QString &FStringAnterior, const std::function<bool()> &parar,
                          int intervaloMs = 10);

    // The last message taken.
    QString vControleValor;

private:
    QString m_fornecedor;
    EsteiraTextoRecebido *m_recebidos = nullptr;
    std::function<void(const QString &)> m_monitor;
};
