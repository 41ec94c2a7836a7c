// Encoding an animation into display frames against decoding it alone with
// QImageReader, in the same run. Prints the ratio (goal: at most 2).
#include "keyboard/OLEDFrameEncoder.h"

#include "BenchReport.h"
#include "GifWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

QString g_exactGif;   // 70 frames of 160 by 80
QString g_doubleGif;  // 70 frames of 320 by 160

// Moving diagonal bands over a 256-colour palette: every frame differs everywhere.
QString writeAnimation(const QTemporaryDir& dir, const QString& name, int width, int height)
{
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t i = 0; i < 256; ++i)
        palette[i] = (i << 16) | ((255 - i) << 8) | ((i * 7) & 0xFF);
    GifWriter writer(width, height, palette);
    for (int f = 0; f < 70; ++f) {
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

void decodeAll(const QString& path)
{
    QImageReader reader(path);
    QImage image;
    int frames = 0;
    while (reader.read(&image))
        ++frames;
    benchmark::DoNotOptimize(frames);
}

// Argument 1: frames of exactly 160 by 80; 2: 320 by 160, reduced by the encoder.
const QString& animation(const benchmark::State& state) { return state.range(0) == 1 ? g_exactGif : g_doubleGif; }

void DecodeOnly(benchmark::State& state)
{
    for (auto _ : state)
        decodeAll(animation(state));
}
BENCHMARK(DecodeOnly)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void Encode(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(OLEDFrameEncoder::framesFromGIF(animation(state)));
}
BENCHMARK(Encode)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_exactGif = writeAnimation(dir, QStringLiteral("exact.gif"), 160, 80);
    g_doubleGif = writeAnimation(dir, QStringLiteral("double.gif"), 320, 160);
    if (g_exactGif.isEmpty() || g_doubleGif.isEmpty()) {
        std::fprintf(stderr, "cannot write the benchmark animations\n");
        return 1;
    }
    if (OLEDFrameEncoder::framesFromGIF(g_exactGif).size() != 70) {
        std::fprintf(stderr, "the benchmark animation does not encode to 70 frames\n");
        return 1;
    }

    BenchReport::Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ratio = [&](const char* encode, const char* decode, const char* figure) {
        const auto* e = reporter.find(encode);
        const auto* d = reporter.find(decode);
        if (!e || !d || d->realTime <= 0)
            return;
        std::printf("ratio %s / %s = %.2f\n", encode, decode, e->realTime / d->realTime);
        BenchReport::figure("oled_frame_encoder", figure, e->realTime / d->realTime, "x decoding", "<= 2");
    };
    ratio("Encode/1", "DecodeOnly/1", "encode 70 frames of 160x80 vs decoding them");
    ratio("Encode/2", "DecodeOnly/2", "encode 70 frames of 320x160 vs decoding them");
    return 0;
}
