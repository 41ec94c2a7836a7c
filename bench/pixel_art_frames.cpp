// Reading an animation into the studio's pixel-art preview frames (decode, pixelate
// to 160 by 80 in blocks of 3, quantise) against decoding it alone with
// QImageReader, in the same run. Prints the ratio (goal: at most 2).
#include "app/studio/PixelArtFrameDecoder.h"

#include "BenchAnimation.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

QList<QImage> previewFrames(const QString& path) { return PixelArtFrameDecoder::decode({path, 160, 80, 3}); }

void Pixelate(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(previewFrames(BenchAnimation::animation(state)));
}
BENCHMARK(Pixelate)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    return BenchAnimation::run(&argc, argv, "pixel_art_frames", "Pixelate", "preview frames of",
                               [](const QString& path) { return previewFrames(path).size(); });
}
