// torva-soak-memory: one station over a long shift, its resident memory watched. The real
// cycle (validation, lot separation, recording, label to a port file) runs box after box on
// the demo plant; the readings come from an in-memory box source instead of the serial
// devices, so twenty thousand boxes take minutes, not hours. One box in ten is refused.
//
//   torva-soak-memory [--boxes N] [--db sqlite:PATH|postgresql://...] [--at N]
//
// Prints the resident memory every --at boxes (default 1000) and at the end; exits 1 when a
// good box is not recorded with its label or a refused one is recorded.

#include "SoakFreshDatabase.h"
#include "SoakPlan.h"
#include "SoakPlant.h"
#include "LinhaDeComando.h"

#include "HostOptions.h"
#include "ServicoEstacao.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "devices/PortNameMap.h"
#include "station/CicloProducao.h"
#include "station/EstacaoProducao.h"
#include "station/FonteCaixaMemoria.h"
#include "station/SaidaSilenciosa.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

namespace {

qint64 ownRssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

class Shift : public QThread
{
public:
    Shift(ContextoEstacao ctx, QList<SoakBox> boxes, int every)
        : m_ctx(std::move(ctx)), m_boxes(std::move(boxes)), m_every(every)
    {
    }
    QString failure;
    QList<QPair<int, qint64>> rss; // boxes done, kB

protected:
    void run() override
    {
        std::atomic<bool> parar{false};
        SaidaSilenciosa saida;
        FonteCaixaMemoria fonte(parar);
        CicloProducao ciclo(m_ctx, fonte, saida, parar);
        QTextStream out(stdout);
        QElapsedTimer interval;
        interval.start();
        for (int i = 0; i < m_boxes.size(); ++i) {
            const SoakBox &b = m_boxes.at(i);
            if ((i + 1) % m_every == 0 || i + 1 == m_boxes.size()) {
                rss.append({i + 1, ownRssKb()});
                // Shown as it goes, with the pace of the last stretch: a long shift is
                // watched, and a pace that falls as the day's rows grow is a finding.
                const qint64 ms = qMax<qint64>(1, interval.restart());
                out << QStringLiteral("after %1 boxes: resident memory %2 kB, %3 boxes/s")
                           .arg(i + 1).arg(rss.last().second)
                           .arg(1000.0 * m_every / double(ms), 0, 'f', 1)
                    << Qt::endl;
            }
            // The reading's length is checked by the serial source, which is not here.
            if (b.kind == SoakBox::Kind::WrongLength)
                continue;
            // The weight as the serial source appends it to the reading.
            fonte.entregar(b.reading + QString::number(qRound64(b.gross * 1000)) + QLatin1Char('g'));
            const auto outcome = ciclo.ExecutarCiclo();
            const bool sample = ciclo.estado.vERRO.startsWith(QLatin1String("ERROR_0020"));
            if (b.expectRecorded() && outcome != CicloProducao::Desfecho::Gravada && !sample) {
                failure = QStringLiteral("box %1 not recorded: %2").arg(i).arg(ciclo.estado.vERRO);
                return;
            }
            if (b.expectRecorded() && !sample && !ciclo.ultimaEtiquetaImpressa) {
                failure = QStringLiteral("box %1 recorded without its label").arg(i);
                return;
            }
            if (!b.expectRecorded() && outcome == CicloProducao::Desfecho::Gravada) {
                failure = QStringLiteral("refused box %1 (%2, %3 kg) was recorded").arg(i).arg(b.reading).arg(b.gross);
                return;
            }
        }
    }

private:
    ContextoEstacao m_ctx;
    QList<SoakBox> m_boxes;
    int m_every;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("torva-soak-memory"));
    QTextStream out(stdout);
    QCommandLineParser p;
    LinhaDeComando::preparar(p, QStringLiteral("One station's cycle over a long shift"));
    p.addOption({QStringLiteral("boxes"), QStringLiteral("boxes (default 20000)"), QStringLiteral("n"),
                 QStringLiteral("20000")});
    p.addOption({QStringLiteral("at"), QStringLiteral("memory every N boxes (default 1000)"),
                 QStringLiteral("n"), QStringLiteral("1000")});
    p.addOption({QStringLiteral("db"), QStringLiteral("database (default: SQLite in /dev/shm)"),
                 QStringLiteral("url")});
    p.addOption({QStringLiteral("fresh"), QStringLiteral("name of the new PostgreSQL database"),
                 QStringLiteral("name"), QStringLiteral("torva_soak_memory")});
    const int resposta = LinhaDeComando::responder(p, LinhaDeComando::argumentos(argc, argv));
    if (resposta >= 0)
        return resposta;
    qint64 boxesAsked = 20000, everyAsked = 1000;
    if (!LinhaDeComando::opcaoInteira(p, QStringLiteral("boxes"), 1, 1000000, boxesAsked)
        || !LinhaDeComando::opcaoInteira(p, QStringLiteral("at"), 1, 1000000, everyAsked))
        return 2;
    const int boxes = int(boxesAsked);
    const int every = int(everyAsked);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ClientName", SoakPlant::Station.toUtf8());
    QApplication app(argc, argv);

    QTemporaryDir dir((QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                          : QDir::tempPath())
                      + QStringLiteral("/torva-soak-memory-XXXXXX"));
    qputenv("TMPDIR", dir.path().toLocal8Bit());
    QDir(dir.path()).mkdir(QStringLiteral("xdg"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("xdg")).toLocal8Bit());
    QString url = p.isSet(QStringLiteral("db")) ? p.value(QStringLiteral("db"))
                                                : QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("shift.db"));
    QString error;
    url = makeFreshDatabase(url, p.value(QStringLiteral("fresh")),
                            QCoreApplication::applicationDirPath() + QStringLiteral("/torva-dbinit"),
                            &error);
    QString password;
    const QStringList params = url.isEmpty() ? QStringList() : HostOptions::paramsForUrl(url, &password, &error);
    if (params.isEmpty()) {
        out << "soak-memory: " << error << Qt::endl;
        return 2;
    }
    const QString port = dir.filePath(QStringLiteral("printer.prn"));
    int result = 0;
    try {
        std::unique_ptr<Database> db = ServicoEstacao::abrirBanco(params, password, SoakPlant::Company);
        const SoakPlant::Prepared plant = SoakPlant::prepare(*db, 1, boxes, 300);
        PortNameMap::setOverride(plant.devices.printerPort, port);
        SoakPlanOptions plan;
        plan.boxes = boxes;
        EstacaoProducao::Selecao s;
        s.idLinha = SoakPlant::Line;
        s.nomeEstacao = SoakPlant::Station;
        s.data = QDate::currentDate();
        Shift shift(EstacaoProducao::MontarContexto(*db, s), planStation(0, plan, plant.products),
                    every);
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&shift, &QThread::finished, &app, &QCoreApplication::quit);
        shift.start();
        app.exec();
        shift.wait();
        if (shift.rss.size() >= 2) {
            const qint64 first = shift.rss.first().second, last = shift.rss.last().second;
            out << QStringLiteral("%1 boxes in %2 s; memory at the end vs after %3 boxes: %4 %")
                       .arg(shift.rss.last().first).arg(clock.elapsed() / 1000)
                       .arg(shift.rss.first().first)
                       .arg(100.0 * double(last - first) / double(first), 0, 'f', 1)
                << Qt::endl;
        }
        if (!shift.failure.isEmpty()) {
            out << "soak-memory: " << shift.failure << Qt::endl;
            result = 1;
        }
    } catch (const DbError &e) {
        out << "soak-memory: " << e.message() << ' ' << e.driverText() << Qt::endl;
        return 2;
    } catch (const std::exception &e) {
        out << "soak-memory: " << e.what() << Qt::endl;
        return 2;
    }
    return result;
}
