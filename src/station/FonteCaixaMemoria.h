#pragma once

#include "FonteCaixa.h"

#include <QMutex>
#include <QQueue>
#include <QThread>
#include <QWaitCondition>
#include <atomic>

// Box readings handed in by the program itself (whole readings, weight included), one per
// cycle: replaying recorded readings, measuring the cycle without devices. The cycle waits
// for the next reading until it is asked to stop.
class FonteCaixaMemoria : public FonteCaixa
{
public:
    explicit FonteCaixaMemoria(const std::atomic<bool> &parar) : m_parar(parar) {}

    void entregar(const QString &leitura)
    {
        QMutexLocker trava(&m_mutex);
        m_fila.enqueue(leitura);
        m_chegou.wakeAll();
    }

    QString LerDadosCaixa(TEstadoCaixa &estado) override
    {
        estado.vERRO.clear();
        QMutexLocker trava(&m_mutex);
        while (m_fila.isEmpty()) {
            if (m_parar)
                return QString();
            m_chegou.wait(&m_mutex, 5);
        }
        return m_fila.dequeue();
    }

    int pendentes() const
    {
        QMutexLocker trava(&m_mutex);
        return int(m_fila.size());
    }

private:
    const std::atomic<bool> &m_parar;
    mutable QMutex m_mutex;
    QWaitCondition m_chegou;
    QQueue<QString> m_fila;
};
