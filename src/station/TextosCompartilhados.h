#pragma once

#include <QMutex>
#include <QString>

// The last texts the devices delivered (written by the device events on the window's thread)
// and that the reading thread polls and clears. Every read and write takes the lock, so
// neither thread ever sees half a text.
class TextosCompartilhados
{
public:
    enum Texto {
        vRetornoComPortLeitor,
        vRetornoComPortBalanca,
        vRetornossClientBalanca,
        vRetornossClientAutomatizacao,
        vRetornossServerAutomatizacao,
        QuantidadeTextos
    };

    void definir(Texto t, const QString &valor);
    // Adds to what is there (a stream that arrives in chunks); keeps the last
    // TamanhoMaximoAcumulado characters when nobody takes it.
    void acrescentar(Texto t, const QString &valor);
    static constexpr int TamanhoMaximoAcumulado = 4096;
    QString ler(Texto t) const;
    // Reads and clears in one step.
    QString tomar(Texto t);
    // Takes the first line of a text that queues lines (each one ends with a line feed); a
    // text without a line feed is taken whole.
    QString tomarLinha(Texto t);
    void limpar(Texto t) { definir(t, QString()); }

private:
    mutable QMutex m_mutex;
    QString m_textos[QuantidadeTextos];
};
