// One frame of the canvas light bars against their 33 ms frame period: the first
// generation's ten LEDs and the light-preset preview of 3 rows of 14 lights, each at
// the size it has in a studio canvas about 700 points wide, drawn at scale 2.
#include "BenchReport.h"

#include "app/studio/AnimatedLightsItem.h"
#include "app/studio/KeyboardCanvasLightBarItem.h"
#include "app/studio/OceanLightPreviewItem.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr double kUnit = 6.4;  // points per design unit
constexpr double kScale = 2;

template <typename Item>
void paintFrames(benchmark::State& state, Item& item)
{
    QImage image(int(item.width() * kScale), int(item.height() * kScale), QImage::Format_ARGB32_Premultiplied);
    double t = double(QDateTime::currentMSecsSinceEpoch()) / 1000;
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

void FirstGenerationBar(benchmark::State& state)
{
    KeyboardCanvasLightBarItem item;
    item.setSize(QSizeF(56.3 * kUnit, 8.6 * kUnit));
    item.setSlotColor(QColor(0, 0, 0, 20));
    item.setLightBarPreviewValue(QStringLiteral("waitingApproval"));
    item.setSwitchState(0);  // rainbowWave: every LED its own hue
    paintFrames(state, item);
}
BENCHMARK(FirstGenerationBar)->Unit(benchmark::kMicrosecond);

void LightPresetPreview(benchmark::State& state)
{
    OceanLightPreviewItem item;
    item.setSize(QSizeF(56.5 * kUnit, 10.8 * kUnit));
    OceanLightConfig config;
    config.selectedPresetId = 4;  // sparkle, with the IMU sway
    item.setConfig(config);
    paintFrames(state, item);
}
BENCHMARK(LightPresetPreview)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    BenchReport::Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double periodUs = double(AnimatedLightsItem::framePeriod.count()) * 1000;
    for (const auto& [name, figure] : {std::pair{"FirstGenerationBar", "first-generation bar frame vs 33 ms frame"},
                                       std::pair{"LightPresetPreview", "3 x 14 light-preset frame vs 33 ms frame"}}) {
        const auto* result = reporter.find(name);
        if (!result)
            continue;
        const double percent = result->realTime / periodUs * 100;
        std::printf("%s: %.1f us, %.2f %% of the frame\n", name, result->realTime, percent);
        BenchReport::figure("light_bar_frame", figure, percent, "%", "<= 10");
    }
    return 0;
}
