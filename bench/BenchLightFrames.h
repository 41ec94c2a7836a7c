// Frames of the animated light items painted at scale 2 the way a window would,
// and their cost as a share of the light items' 34 ms frame period.
#pragma once

#include "BenchReport.h"

#include "ui/AnimatedLightsItem.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace BenchLightFrames {

inline constexpr double kScale = 2;

// Paints one frame per iteration, starting at t and 1/30 s further each time.
template <typename Item>
void paint(benchmark::State& state, const Item& item, double t)
{
    QImage image(int(item.width() * kScale), int(item.height() * kScale), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(kScale, kScale);
        item.paintAt(&painter, t);
        painter.end();
        t += 1.0 / 30;
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Prints and reports each run's frame as a percentage of the frame period.
inline void reportShares(const BenchReport::Recorder& reporter, const std::string& benchmarkName,
                         const std::vector<std::pair<const char*, const char*>>& runs, const std::string& goal)
{
    const double periodUs = double(AnimatedLightsItem::framePeriod.count()) * 1000;
    for (const auto& [name, figure] : runs) {
        const auto* result = reporter.find(name);
        if (!result)
            continue;
        const double percent = result->realTime / periodUs * 100;
        std::printf("%s: %.1f us, %.2f %% of the frame\n", name, result->realTime, percent);
        BenchReport::figure(benchmarkName, figure, percent, "%", goal);
    }
}

// The whole program: runs the registered benchmarks and reports their shares.
inline int main(int argc, char** argv, const std::string& benchmarkName,
                const std::vector<std::pair<const char*, const char*>>& runs, const std::string& goal)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    BenchReport::Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reportShares(reporter, benchmarkName, runs, goal);
    return 0;
}

}  // namespace BenchLightFrames
