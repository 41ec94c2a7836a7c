// One frame of the canvas light bars against their 34 ms frame period: the first
// generation's ten LEDs and the light-preset preview of 3 rows of 14 lights, each at
// the size it has in a studio canvas about 700 points wide, drawn at scale 2.
#include "BenchLightFrames.h"
#include "BenchReport.h"

#include "app/studio/KeyboardCanvasLightBarItem.h"
#include "app/studio/OceanLightPreviewItem.h"

#include <QDateTime>

namespace {

constexpr double kUnit = 6.4;  // points per design unit

double now() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000; }

void FirstGenerationBar(benchmark::State& state)
{
    KeyboardCanvasLightBarItem item;
    item.setSize(QSizeF(56.3 * kUnit, 8.6 * kUnit));
    item.setSlotColor(QColor(0, 0, 0, 20));
    item.setLightBarPreviewValue(QStringLiteral("waitingApproval"));
    item.setSwitchState(0);  // rainbowWave: every LED its own hue
    BenchLightFrames::paint(state, item, now());
}
BENCHMARK(FirstGenerationBar)->Unit(benchmark::kMicrosecond);

void LightPresetPreview(benchmark::State& state)
{
    OceanLightPreviewItem item;
    item.setSize(QSizeF(56.5 * kUnit, 10.8 * kUnit));
    OceanLightConfig config;
    config.selectedPresetId = 4;  // sparkle, with the IMU sway
    item.setConfig(config);
    BenchLightFrames::paint(state, item, now());
}
BENCHMARK(LightPresetPreview)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return BenchLightFrames::main(argc, argv, "light_bar_frame",
                                  {{"FirstGenerationBar", "first-generation bar frame vs 34 ms frame"},
                                   {"LightPresetPreview", "3 x 14 light-preset frame vs 34 ms frame"}},
                                  "<= 10");
}
