// Scale frame decoding speed and memory. The decoder must keep far ahead of a 9600-baud line
// (an 18-character frame takes about 19 ms to arrive); target: under 0.2 us per frame with
// flat memory over ten million frames. Baselines in the same run: a plain byte scan of the
// same frames and std::strtod of the weight field alone.
#include "devices/TBalanca.h"

#include <QString>
#include <QVector>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int64_t kFrames = 10'000'000;

long rssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// 18-character frames: stability letter, six weight digits, padding, as a scale sends them.
const QVector<QString> &frames()
{
    static const QVector<QString> all = [] {
        QVector<QString> v;
        for (int i = 0; i < 1024; ++i) {
            const int grams = 10000 + (i * 37) % 5000;
            v << QStringLiteral("%1%2 kg  G  000000")
                     .arg(i % 3 ? u'S' : u'M')
                     .arg(grams, 6, 10, QLatin1Char('0'))
                     .left(18);
        }
        return v;
    }();
    return all;
}

const QVector<QByteArray> &latin1Frames()
{
    static const QVector<QByteArray> all = [] {
        QVector<QByteArray> v;
        for (const QString &f : frames())
            v << f.toLatin1();
        return v;
    }();
    return all;
}

TBalanca configuredDecoder()
{
    TBalanca b;
    b.setPosicaoInicioPeso(2);
    b.setTamanhoPeso(6);
    b.setCasasDecimaisPeso(3);
    b.setPosicaoCaracterEstabilizacao(1);
    b.setCaracterPesoEstavel(QStringLiteral("S"));
    b.setUtilizaEstabilizacaoBalanca(1);
    b.setTamanhoBuffer(18);
    return b;
}

void BM_DecodePositional(benchmark::State &state)
{
    const auto &all = frames();
    TBalanca b = configuredDecoder();
    const long before = rssKb();
    size_t i = 0;
    for (auto _ : state) {
        b.processarString(QStringView(all[i++ & 1023]));
        benchmark::DoNotOptimize(b.Peso());
    }
    state.counters["rss_before_kB"] = double(before);
    state.counters["rss_after_kB"] = double(rssKb());
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodePositional)->Iterations(kFrames)->Unit(benchmark::kNanosecond);

// The station hands a variant over: the same decoding through that entry.
void BM_DecodePositionalVariant(benchmark::State &state)
{
    QVector<QVariant> all;
    for (const QString &f : frames())
        all << QVariant(f);
    TBalanca b = configuredDecoder();
    size_t i = 0;
    for (auto _ : state) {
        b.processarString(all[i++ & 1023]);
        benchmark::DoNotOptimize(b.Peso());
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodePositionalVariant)->Iterations(kFrames)->Unit(benchmark::kNanosecond);

// Baseline: look at every byte of the frame once.
void BM_BaselineScan(benchmark::State &state)
{
    const auto &all = latin1Frames();
    size_t i = 0;
    for (auto _ : state) {
        const QByteArray &f = all[i++ & 1023];
        int digits = 0;
        for (char c : f)
            digits += c >= '0' && c <= '9';
        benchmark::DoNotOptimize(digits);
    }
}
BENCHMARK(BM_BaselineScan)->Iterations(kFrames)->Unit(benchmark::kNanosecond);

// Baseline: convert the weight field alone with the C library.
void BM_BaselineStrtod(benchmark::State &state)
{
    const auto &all = latin1Frames();
    size_t i = 0;
    for (auto _ : state) {
        const QByteArray &f = all[i++ & 1023];
        char field[7];
        std::memcpy(field, f.constData() + 1, 6);
        field[6] = '\0';
        benchmark::DoNotOptimize(std::strtod(field, nullptr) / 1000.0);
    }
}
BENCHMARK(BM_BaselineStrtod)->Iterations(kFrames)->Unit(benchmark::kNanosecond);

// Network reassembly: chunks of 7 characters of an STX-framed stream.
void BM_Reassembly(benchmark::State &state)
{
    QString stream;
    for (int i = 0; i < 64; ++i)
        stream += u'\x02' + frames()[i];
    QVector<QString> chunks;
    for (qsizetype pos = 0; pos < stream.size(); pos += 7)
        chunks << stream.mid(pos, 7);
    TBalanca b = configuredDecoder();
    b.setCaracterInicioString(2);
    const long before = rssKb();
    size_t i = 0;
    int64_t complete = 0;
    for (auto _ : state) {
        complete += !b.geraStringLeitura(chunks[i++ % size_t(chunks.size())]).isEmpty();
    }
    state.counters["rss_before_kB"] = double(before);
    state.counters["rss_after_kB"] = double(rssKb());
    state.counters["frames"] = double(complete);
}
BENCHMARK(BM_Reassembly)->Iterations(kFrames / 10)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
