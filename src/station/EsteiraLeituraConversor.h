#pragma once

#include <QString>
#include <functional>

class EsteiraTextoRecebido;

// How the reading thread of a "Torfresma" or "WR Automação" station takes the next box
// reading from the last text its server socket received.
class EsteiraLeituraConversor
{
public:
    struct Leitura
    {
        // The box reading; with an error word, the whole text (stored as string_plc).
        QString leitura;
        QString vERRO;
        // The connection that sent it: the answer goes back there.
        quint64 origem = 0;
    };

    EsteiraLeituraConversor(const QString &fornecedor, EsteiraTextoRecebido *ultimoTexto,
                            std::function<void(const QString &)> monitor = {});

    // Waits for a text that is not empty and differs from vControleValor (pausing
    // intervaloMs between looks) or until parar() is true (empty result). An error word
    // gives its error at once and clears vControleValor and the last text. Otherwise the
    // text is the reading unless it equals FStringAnterior (then empty).
    Leitura LerDadosCaixa(const QString &FStringAnterior, const std::function<bool()> &parar,
                          int intervaloMs = 10);

    QString vControleValor;

private:
    QString m_fornecedor;
    EsteiraTextoRecebido *m_ultimoTexto = nullptr;
    std::function<void(const QString &)> m_monitor;
};
