#include "foundation/ManualScheduler.h"
#include "ui/GlyphWarmup.h"
#include "ui/QivletSystemFont.h"

#include <gtest/gtest.h>

namespace {

QList<GlyphWarmup::Text> threeTexts()
{
    const QFont font = QivletSystemFont::font(15, QFont::Medium);
    return {{font, QStringLiteral("蓝牙与语音")}, {QivletSystemFont::font(32, QFont::DemiBold), QStringLiteral("欢迎")},
            {font, QString()}};
}

}  // namespace

// Nothing is drawn where it is started: each text on a turn of its own, every one of
// them, then nothing is left waiting.
TEST(GlyphWarmup, DrawsItsTextsOnTheTurnsAfterItsStart)
{
    ManualScheduler scheduler;
    GlyphWarmup warmup(scheduler, threeTexts());
    warmup.start();
    EXPECT_EQ(warmup.drawnCount(), 0);
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    scheduler.runDue();
    EXPECT_EQ(warmup.drawnCount(), 3);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    warmup.start();
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "drawn again";
}

// Stopped (the window's file is read) or gone, it draws nothing more.
TEST(GlyphWarmup, DrawsNothingOnceStoppedOrGone)
{
    ManualScheduler scheduler;
    {
        GlyphWarmup warmup(scheduler, threeTexts());
        warmup.start();
        warmup.stop();
        scheduler.runDue();
        EXPECT_EQ(warmup.drawnCount(), 0);
        warmup.start();
    }
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    scheduler.runDue();

    GlyphWarmup none(scheduler, {});
    none.start();
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}
