// The 70-frame animations the display benchmarks read, reading them alone (the
// figure they compare against) and the run that reports their ratios.
#pragma once

#include "BenchReport.h"
#include "GifWriter.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace BenchAnimation {

// Moving diagonal bands over a 256-colour palette: every frame differs everywhere.
inline QString write(const QTemporaryDir& dir, const QString& name, int width, int height, int frames = 70)
{
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t i = 0; i < 256; ++i)
        palette[i] = (i << 16) | ((255 - i) << 8) | ((i * 7) & 0xFF);
    GifWriter writer(width, height, palette);
    for (int f = 0; f < frames; ++f) {
        GifWriter::Frame frame;
        frame.width = width;
        frame.height = height;
        frame.pixels.resize(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                frame.pixels[std::size_t(y * width + x)] = std::uint8_t((x + 2 * y + 5 * f) / 3 + ((x ^ y) & 3));
        writer.addFrame(frame);
    }
    const std::vector<std::uint8_t> bytes = writer.finish();
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return path;
}

inline void decodeAll(const QString& path)
{
    QImageReader reader(path);
    QImage image;
    int frames = 0;
    while (reader.read(&image))
        ++frames;
    benchmark::DoNotOptimize(frames);
}

inline QString g_exactGif;   // 70 frames of 160 by 80
inline QString g_doubleGif;  // 70 frames of 320 by 160

// Argument 1: frames of exactly 160 by 80; 2: 320 by 160.
inline const QString& animation(const benchmark::State& state) { return state.range(0) == 1 ? g_exactGif : g_doubleGif; }

inline void DecodeOnly(benchmark::State& state)
{
    for (auto _ : state)
        decodeAll(animation(state));
}

// Writes both animations, checks that `frameCount` reads 70 from the first, runs the
// benchmarks (DecodeOnly/1 and /2 among them) and reports `work`/n against
// DecodeOnly/n as "<figure> 70 frames of WxH vs decoding them" (goal: at most 2).
inline int run(int* argc, char** argv, const char* program, const char* work, const char* figure,
               const std::function<qsizetype(const QString&)>& frameCount)
{
    benchmark::RegisterBenchmark("DecodeOnly", DecodeOnly)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(argc, argv);
    QTemporaryDir dir;
    g_exactGif = write(dir, QStringLiteral("exact.gif"), 160, 80);
    g_doubleGif = write(dir, QStringLiteral("double.gif"), 320, 160);
    if (g_exactGif.isEmpty() || g_doubleGif.isEmpty()) {
        std::fprintf(stderr, "cannot write the benchmark animations\n");
        return 1;
    }
    if (frameCount(g_exactGif) != 70) {
        std::fprintf(stderr, "the benchmark animation does not give 70 frames\n");
        return 1;
    }

    BenchReport::Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const auto& [arg, size] : {std::pair{"1", "160x80"}, std::pair{"2", "320x160"}}) {
        const std::string measured = std::string(work) + "/" + arg;
        const std::string decode = std::string("DecodeOnly/") + arg;
        const auto* w = reporter.find(measured);
        const auto* d = reporter.find(decode);
        if (!w || !d || d->realTime <= 0)
            continue;
        const double ratio = w->realTime / d->realTime;
        std::printf("ratio %s / %s = %.2f\n", measured.c_str(), decode.c_str(), ratio);
        BenchReport::figure(program, std::string(figure) + " 70 frames of " + size + " vs decoding them", ratio,
                            "x decoding", "<= 2");
    }
    return 0;
}

}  // namespace BenchAnimation
