#pragma once

#include <QObject>

class QSocketNotifier;

// SIGINT and SIGTERM reach the event loop as the signal pedidoParada (a self-pipe: the
// handler only writes a byte).
class SinaisParada : public QObject
{
    Q_OBJECT
public:
    explicit SinaisParada(QObject *parent = nullptr);
    ~SinaisParada() override;

signals:
    void pedidoParada(int sinal);

private:
    QSocketNotifier *m_notificador = nullptr;
};
