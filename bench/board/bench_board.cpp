// The plant board on a plant of twenty lines with history ($TORVA_TEST_PG for PostgreSQL):
// the statement time of one refresh of every tile (target under 100 ms), and a station's
// cycle time alone and with fifty pages open on a torva-board over the same database
// (target under +10 %).
//
//   bench_board [--boxes N] [--cycle N] [--pages N] [--backend sqlite|postgres]

#include "BenchDatabase.h"
#include "StationCycle.h"

#include "ConsultasQuadro.h"
#include "FigurasQuadro.h"
#include "HistoryFill.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "shift/ConsultasTurno.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Prepares a plant with history on each backend and prints one line of results for it. main parses
// the options and calls runBackend for each backend, which tops up the lines, fills the history
// and then measures in a fixed order: a warm-up batch of boxes, the tile refresh, the station
// cycle alone, and the cycle again while Pages holds its streams open. The three batches take
// consecutive ranges of pre-labels counted from this first number, so their offsets and the number
// of labels added belong together. A DbError from any step travels up to main and ends the run.
const qint64 FirstPreLabel = 9300001;
const int Lines = 20;

// Defaults for a run without arguments; main can replace them from the command line, except
// refreshes, which has no option.
struct Options
{
    qint64 boxes = 2'000'000;
    int cycle = 100;
    int pages = 50;
    int refreshes = 10;
    QStringList backends{QStringLiteral("sqlite"), QStringLiteral("postgres")};
};

// Looks up one NAME=value entry, ignoring the case of the name. The first match wins and a missing
// name gives an empty string. The value is everything after the first '=', so "DATABASE=a=b"
// yields "a=b".
QString param(const QStringList &ps, const QString &name)
{
    for (const QString &l : ps)
        if (l.section(QLatin1Char('='), 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            return l.section(QLatin1Char('='), 1);
    return {};
}

QString urlOf(const QStringList &ps)
{
    if (param(ps, QStringLiteral("BACKEND")) != QLatin1String("postgres"))
        return QStringLiteral("sqlite:") + param(ps, QStringLiteral("DATABASE"));
    // The four values go through one arg() call, which replaces all markers in a single pass; a
    // "%2" inside a user or database name is therefore not expanded again.
    return QStringLiteral("postgresql://%1@%2:%3/%4")
        .arg(param(ps, QStringLiteral("USER NAME")), param(ps, QStringLiteral("SERVER NAME")),
             param(ps, QStringLiteral("PORT")), param(ps, QStringLiteral("DATABASE")));
}

// Copies of the serial line until the company has twenty automated lines.
void addLines(Database &db)
{
    Query modelo(&db);
    modelo.setSql(QStringLiteral("SELECT * FROM torva_pcp.linha_producao"
                                 " WHERE id_linha_producao = %1")
                      .arg(StationCycle::Line));
    modelo.open();
    Query n(&db);
    n.setSql(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.linha_producao"
                            " WHERE codigo_empresa = 1"));
    n.open();
    const QStringList cols = modelo.fieldNames();
    QStringList marcas;
    for (const QString &c : cols)
        marcas << QLatin1Char(':') + c;
    // Starts at the number of lines already there, so only the shortfall is inserted: with one
    // line present, i runs from 1 to 19 and the new ids are 9201 to 9219.
    for (int i = n.field(0).asInteger(); i < Lines; ++i) {
        Query ins(&db);
        ins.setSql(QStringLiteral("INSERT INTO torva_pcp.linha_producao (%1) VALUES (%2)")
                       .arg(cols.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))));
        for (const QString &c : cols)
            ins.setParam(c, modelo.value(c));
        // These two must come after the loop above, which has just set every column from the model
        // row; otherwise the copy would keep the model's id and description.
        ins.setParam(QStringLiteral("id_linha_producao"), 9200 + i);
        ins.setParam(QStringLiteral("descricao"), QStringLiteral("Linha de carga %1").arg(i));
        ins.execSQL();
    }
}

// Takes its own copy, so callers' sample vectors stay as they were measured.
double median(std::vector<double> v)
{
    return StationCycle::percentile(std::move(v), 0.5);
}

// Statement time of one refresh of every tile, and of one line page.
void refreshTimes(Database &db, int runs, double &plantMs, double &lineMs, int &tiles)
{
    FigurasQuadro figuras(db, 1);
    std::vector<double> plant;
    std::vector<double> line;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const QJsonObject p = figuras.planta();
        plant.push_back(t.nsecsElapsed() / 1e6);
        // Counted between the two timings, so reading the JSON adds to neither; the value kept is
        // that of the last run.
        tiles = p[QStringLiteral("linhas")].toArray().size();
        t.start();
        figuras.linha(StationCycle::Line);
        line.push_back(t.nsecsElapsed() / 1e6);
    }
    plantMs = median(plant);
    lineMs = median(line);

    // Where a refresh's time goes: each of the board's own statements, and the shift's
    // statements of one line.
    ConsultasQuadro c(db);
    // Read once, so every repetition asks for the same period. At 14:30 on the 10th, "runs" covers
    // the 9th at 00:00 up to the 11th at 14:30.
    const QDateTime now = c.agora();
    const QDateTime since(now.date().addDays(-1), QTime(0, 0));
    const std::vector<std::pair<const char *, std::function<void()>>> parts = {
        {"lines", [&] { c.linhas(1); }},
        {"runs", [&] { c.atividade(since, now.addDays(1)); }},
        {"last hour", [&] { c.ultimaHora(now); }},
        {"pending", [&] { c.pendentes(1); }},
        {"change marker", [&] { c.assinatura(1, since); }},
        {"shift figures of one line", [&] {
             // Built inside the timed call, so its construction and the four statements count as
             // one figure.
             ConsultasTurno t(db);
             const Turno turno{StationCycle::Line, now.date()};
             t.resumo(turno);
             t.sobrepeso(turno);
             t.recusasPorCodigo(turno);
             t.loteAtual(turno);
         }}};
    for (const auto &[name, run] : parts) {
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            run();
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        // The breakdown goes to stderr like the progress messages, leaving stdout with just the
        // result line of each backend.
        std::fprintf(stderr, "    %-26s %8.2f ms\n", name, median(ms));
    }
}

// A torva-board process and `pages` event streams on it, read as they come.
class Pages
{
public:
    bool open(const QString &url, int pages)
    {
        // Merged so that the address is found on whichever channel the board prints it, and so
        // that an error text ends up in the message below.
        m_board.setProcessChannelMode(QProcess::MergedChannels);
        // Port 0 lets the system choose a free port, which is why the real one has to be read from
        // the board's output.
        m_board.start(QStringLiteral(TORVA_BOARD_BIN),
                      {QStringLiteral("--db"), url, QStringLiteral("--listen"),
                       QStringLiteral("127.0.0.1:0")});
        static const QRegularExpression at(QStringLiteral("http://127\\.0\\.0\\.1:(\\d+)/"));
        QByteArray out;
        quint16 port = 0;
        QElapsedTimer t;
        t.start();
        while (port == 0 && t.elapsed() < 20000 && m_board.waitForReadyRead(500)) {
            out += m_board.readAll();
            if (const auto m = at.match(QString::fromUtf8(out)); m.hasMatch())
                port = quint16(m.captured(1).toUInt());
        }
        if (port == 0) {
            std::fprintf(stderr, "bench_board: the board did not start: %s\n", out.constData());
            return false;
        }
        for (int i = 0; i < pages; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            s->connectToHost(QStringLiteral("127.0.0.1"), port);
            if (!s->waitForConnected(3000))
                return false;
            s->write("GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            // The pointer stays valid when the unique_ptr moves into the vector. With the socket
            // as context, the connection ends with it; the captured this is why a Pages object
            // must stay in place while streams are open.
            QTcpSocket *raw = s.get();
            QObject::connect(raw, &QTcpSocket::readyRead, raw, [this, raw] {
                m_bytes += raw->readAll().size();
            });
            m_streams.push_back(std::move(s));
        }
        return true;
    }
    qint64 bytes() const { return m_bytes; }
    // Closes the streams first, so no callback touches m_bytes during the rest, then asks the
    // board to stop and gives it up to five seconds.
    ~Pages()
    {
        m_streams.clear();
        m_board.terminate();
        m_board.waitForFinished(5000);
    }

private:
    QProcess m_board;
    std::vector<std::unique_ptr<QTcpSocket>> m_streams;
    // Everything read from the sockets, HTTP response headers included.
    qint64 m_bytes = 0;
};

// Turns a failed station run into a DbError, so that main reports it and no median is taken from a
// partial run.
double cycleP50(Database &db, qint64 first, int count, const QString &port)
{
    const StationCycle::Result r = StationCycle::run(db, first, count, port);
    if (!r.failure.isEmpty())
        throw DbError(r.failure);
    return median(r.cycleMs);
}

void runBackend(const QString &backend, const Options &o, const QString &port)
{
    BenchDatabase bench(QStringLiteral("bench_board"), BenchDatabase::installDemoPlant);
    // A backend that cannot be used is passed over without a result line, and main goes on with
    // the next.
    if (!bench.useBackend(backend))
        return;
    Database &db = *bench;
    addLines(db);
    std::fprintf(stderr, "%s: filling %lld boxes of history over %d lines...\n",
                 qPrintable(backend), o.boxes, Lines);
    HistoryOptions fill;
    fill.boxes = o.boxes;
    HistoryFill::fill(db, fill);
    // Enough for three batches. With a cycle of 100, the warm-up starts at 9300001, the run alone
    // at 9300101 and the run with pages at 9300201.
    StationCycle::addPreLabels(db, FirstPreLabel, 3 * o.cycle);
    // Today's boxes, so every figure of the serial line has rows to read.
    cycleP50(db, FirstPreLabel, o.cycle, port);

    double plantMs = 0, lineMs = 0;
    int tiles = 0;
    refreshTimes(db, o.refreshes, plantMs, lineMs, tiles);

    const double alone = cycleP50(db, FirstPreLabel + o.cycle, o.cycle, port);
    double withPages = 0;
    qint64 bytes = 0;
    {
        // The inner block ends the board and its streams before the result is printed.
        Pages pages;
        if (!pages.open(urlOf(db.params()), o.pages))
            return;
        withPages = cycleP50(db, FirstPreLabel + 2 * o.cycle, o.cycle, port);
        bytes = pages.bytes();
    }
    // The percentage is the slowdown relative to the cycle alone: 200 ms alone and 210 ms with
    // pages gives +5.0 %. A zero base prints 0.0 instead of dividing.
    std::printf("%-9s history %9lld boxes, %2d tiles | refresh %8.2f ms (target < 100)"
                " | line page %7.2f ms | cycle p50 %7.2f ms alone, %7.2f ms with %d pages"
                " (%+.1f %%, target < +10 %%; %lld bytes pushed)\n",
                qPrintable(backend), o.boxes, tiles, plantMs, lineMs, alone, withPages,
                o.pages, alone > 0 ? 100.0 * (withPages - alone) / alone : 0.0, bytes);
    std::fflush(stdout);
    bench.close();
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which is when Qt picks its platform; a
    // value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("boxes"), QStringLiteral("boxes of history"), QStringLiteral("n")});
    p.addOption({QStringLiteral("cycle"), QStringLiteral("boxes per cycle measurement"),
                 QStringLiteral("n")});
    p.addOption({QStringLiteral("pages"), QStringLiteral("open pages"), QStringLiteral("n")});
    p.addOption({QStringLiteral("backend"), QStringLiteral("sqlite or postgres"),
                 QStringLiteral("name")});
    p.process(app);
    Options o;
    // Each conversion overwrites ok, so the next one runs only while it is still true; otherwise a
    // valid --cycle would hide an invalid --boxes.
    bool ok = true;
    if (p.isSet(QStringLiteral("boxes")))
        o.boxes = p.value(QStringLiteral("boxes")).toLongLong(&ok);
    if (ok && p.isSet(QStringLiteral("cycle")))
        o.cycle = p.value(QStringLiteral("cycle")).toInt(&ok);
    if (ok && p.isSet(QStringLiteral("pages")))
        o.pages = p.value(QStringLiteral("pages")).toInt(&ok);
    // Zero boxes or zero pages is accepted, but a cycle needs at least one box to have a median.
    if (!ok || o.boxes < 0 || o.cycle < 1 || o.pages < 0) {
        std::fprintf(stderr, "bench_board: --boxes, --cycle and --pages take whole numbers\n");
        return 2;
    }
    if (p.isSet(QStringLiteral("backend")))
        o.backends = {p.value(QStringLiteral("backend"))};

    QString folder = qEnvironmentVariable("TORVA_BENCH_DIR");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // Qt replaces the X's with a unique suffix and removes the folder when dir goes out of scope;
    // the port file below lies inside it.
    QTemporaryDir dir(folder + QStringLiteral("/bench_board-XXXXXX"));
    const QString port = dir.filePath(QStringLiteral("LPT1.prn"));
    StationCycle::prepareProcess(dir.path(), port);
    try {
        for (const QString &b : o.backends)
            runBackend(b, o, port);
    } catch (const DbError &e) {
        std::fprintf(stderr, "bench_board: %s\n  %s\n", qPrintable(e.message()),
                     qPrintable(e.statement()));
        return 1;
    }
    return 0;
}
