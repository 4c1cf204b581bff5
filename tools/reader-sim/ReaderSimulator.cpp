#include "ReaderSimulator.h"

#include "SimulatorLink.h"

#include <QTimer>

ReaderSimulator::ReaderSimulator(QObject *parent)
    : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("reader-sim"));
    m_thread.start();
    onThread([this] {
        m_link = new SimulatorLink;
        m_timer = new QTimer;
        QObject::connect(m_timer, &QTimer::timeout, m_link, [this] { sendNext(); });
        QObject::connect(m_link, &SimulatorLink::received, m_link,
                         [this](const QByteArray &bytes) { emit received(bytes); });
    });
}

ReaderSimulator::~ReaderSimulator()
{
    onThread([this] {
        delete m_timer;
        delete m_link;
        m_timer = nullptr;
        m_link = nullptr;
    });
    m_thread.quit();
    m_thread.wait();
}

template<typename F> void ReaderSimulator::onThread(F &&f)
{
    if (QThread::currentThread() == &m_thread) {
        f();
        return;
    }
    QObject context;
    context.moveToThread(&m_thread);
    QMetaObject::invokeMethod(&context, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

QString ReaderSimulator::startSerial(const QString &linkPath)
{
    QString path;
    onThread([&] { path = m_link->openPty(linkPath); });
    return path;
}

quint16 ReaderSimulator::startTcp(quint16 port)
{
    quint16 listening = 0;
    onThread([&] { listening = m_link->listenTcp(port); });
    return listening;
}

void ReaderSimulator::closeLine()
{
    onThread([this] { m_link->close(); });
}

void ReaderSimulator::setFraming(const QByteArray &startString, const QByteArray &stopString)
{
    onThread([&] {
        m_start = startString;
        m_stop = stopString;
    });
}

void ReaderSimulator::sendReading(const QString &reading)
{
    onThread([&] { sendOne(reading); });
}

void ReaderSimulator::setReadings(const QStringList &readings)
{
    onThread([&] {
        m_readings = readings;
        m_position = 0;
    });
}

void ReaderSimulator::start(int rateMs)
{
    onThread([&] { m_timer->start(qMax(1, rateMs)); });
}

void ReaderSimulator::stop()
{
    onThread([this] { m_timer->stop(); });
}

QString ReaderSimulator::padReading(const QString &text)
{
    if (text.size() >= TamanhoLeitura)
        return text.right(TamanhoLeitura);
    return QString(TamanhoLeitura - text.size(), u'0') + text;
}

bool ReaderSimulator::sendOne(const QString &reading)
{
    const QByteArray frame = m_start + reading.toLatin1() + m_stop;
    if (!m_link->write(frame))
        return false;
    ++m_sent;
    emit readingSent(frame);
    return true;
}

void ReaderSimulator::sendNext()
{
    if (m_position >= m_readings.size()) {
        m_timer->stop();
        return;
    }
    // Nobody listening yet (a TCP line before its client): try again at the next tick.
    if (!sendOne(m_readings.at(m_position)))
        return;
    if (++m_position >= m_readings.size())
        m_timer->stop();
}
