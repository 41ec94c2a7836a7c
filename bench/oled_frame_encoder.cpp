// Encoding an animation into display frames against decoding it alone with
// QImageReader, in the same run. Prints the ratio (goal: at most 2).
#include "keyboard/OLEDFrameEncoder.h"

#include "BenchAnimation.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

void Encode(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(OLEDFrameEncoder::framesFromGIF(BenchAnimation::animation(state)));
}
BENCHMARK(Encode)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return BenchAnimation::run(&argc, argv, "oled_frame_encoder", "Encode", "encode",
                               [](const QString& path) { return OLEDFrameEncoder::framesFromGIF(path).size(); });
}
