// One frame of the island's agent light strip against its 34 ms frame period: the
// resting capsule's 32 LEDs, 7 points high across a 450-point island, drawn at
// scale 2, in a status whose wave keeps about half of them glowing.
#include "BenchLightFrames.h"
#include "BenchReport.h"

#include "island/NimboBarAgentLightStripItem.h"

#include <QDateTime>

namespace {

void CapsuleStrip(benchmark::State& state)
{
    NimboBarAgentLightStripItem item;
    item.setStatus(NimboBarAgentStatus::searching);
    item.setLedCount(32);
    item.setStripWidth(450 - 28 - 8);
    item.setHeight(7);
    item.setWidth(item.stripWidth() + item.inset() + 2 * item.overhang());
    const double t = double(QDateTime::currentMSecsSinceEpoch()) / 1000 - NimboBarAgentLightStripItem::kReferenceDateOffset;
    BenchLightFrames::paint(state, item, t);
}
BENCHMARK(CapsuleStrip)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return BenchLightFrames::main(argc, argv, "island_light_strip",
                                  {{"CapsuleStrip", "32-LED capsule strip frame vs 34 ms frame"}}, "<= 2");
}
