/*
 * Checks the two ways in which an ocean light configuration reaches a simulated keyboard. Applying
 * writes the light mappings, brightness, save and effect, then reads the status back and compares
 * it; a preview sends brightness and effect alone. Light connects the link, empties the traffic
 * record and returns a shared result that the callback fills, usually after the test has moved the
 * simulated clock. Applying publishes and stores the configuration before the channel is checked,
 * while a preview does neither.
 */
#include "OLEDUploadErrorPrinter.h"
#include "SimulatedLink.h"
#include "support/HexBytes.h"

#include "keyboard/OceanLightConfigStore.h"
#include "keyboard/QivletCommand.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono_literals;

namespace {

using Result = std::optional<KeyboardResult<OceanLightCompatibilityResult>>;

// Preset 6 ("冰洋") at 85 % with the power switch on, and what it puts on the keyboard.
OceanLightConfig iceOcean(double brightness = 0.85)
{
    OceanLightConfig config;
    config.selectedPresetId = 6;
    config.brightness = brightness;
    return config;
}
const OceanLightCompatibilityResult kIceOcean{QStringLiteral("冰洋"), QStringLiteral("整条呼吸"), 5, 85};

// link is initialised from sim, so sim has to stay the first member.
struct Light {
    SimulatedLink sim;
    QivletBLEManager& link = sim.connected();
    Light() { sim.keyboard.clearReceived(); }

    std::shared_ptr<Result> apply(const OceanLightConfig& config)
    {
        // Stays empty until the callback runs, which tells an unfinished request from one that
        // ended in an error.
        auto result = std::make_shared<Result>();
        link.applyOceanLightConfig(config, [result](const auto& r) { *result = r; });
        return result;
    }
    std::shared_ptr<Result> preview(const OceanLightConfig& config)
    {
        auto result = std::make_shared<Result>();
        link.previewOceanLightCompatibility(config, [result](const auto& r) { *result = r; });
        return result;
    }
    // Reads through a new store over the same defaults, so it shows what was persisted and not the
    // copy held by the link.
    OceanLightConfig stored() const { return OceanLightConfigStore(*sim.defaults).load(); }
    QList<qint64> commandTimes(qsizetype mark) const
    {
        QList<qint64> times;
        for (const auto& entry : link.commLog().mid(mark))
            if (entry.message.startsWith(QStringLiteral("→ CMD")))
                times << entry.timestamp.toMSecsSinceEpoch();
        // Runs from the back because times[0] is the base: going forwards would zero it first and
        // leave the later entries absolute. With an empty list the signed index starts at -1 and
        // the loop is skipped.
        for (qsizetype i = times.size() - 1; i >= 0; --i)
            times[i] -= times[0];
        return times;
    }
};

}  // namespace

TEST(OceanLightApplication, WritesSevenConfirmedFrames50MsApartThenReadsTheStatusBack)
{
    Light l;
    const auto mark = l.sim.mark();
    const int saves = l.sim.keyboard.saveCount();
    const auto result = l.apply(iceOcean());
    l.sim.run(1s);
    ASSERT_TRUE(*result);
    ASSERT_TRUE((*result)->ok()) << (*result)->error().description().toStdString();
    EXPECT_EQ((*result)->value(), kIceOcean);

    // The four 0x84 frames, numbered 00 to 03, each repeat the effect nine times. Then come
    // brightness 0x55 = 85, the save, the effect and the status query.
    EXPECT_EQ(l.sim.keyboard.receivedFrames().mid(0, 8),
              QList<QByteArray>({hex("AABB8400050505050505050505CCDD"), hex("AABB8401050505050505050505CCDD"),
                                 hex("AABB8402050505050505050505CCDD"), hex("AABB8403050505050505050505CCDD"),
                                 hex("AABB8555CCDD"), hex("AABB04CCDD"), hex("AABB9105CCDD"), hex("AABB00CCDD")}));
    // The status query follows the seventh confirmation without a pause.
    EXPECT_EQ(l.commandTimes(mark).mid(0, 8), QList<qint64>({0, 50, 100, 150, 200, 250, 300, 300}));
    EXPECT_EQ(l.sim.keyboard.saveCount(), saves + 1);
    EXPECT_EQ(l.sim.keyboard.lightMapping(3), hex("050505050505050505"));
    EXPECT_TRUE(l.sim.messages().contains(QStringLiteral("海洋预设已兼容写入并回读确认：冰洋 → 整条呼吸 (#5)，亮度 85%")));
}

TEST(OceanLightApplication, TheReadBackMustReportTheEffectAndTheBrightness)
{
    const struct {
        const char* name;
        std::function<void(SimulatedKeyboard&)> setUp;
        quint8 brightness;
        // Empty means that success is expected. A status without brightness is taken as 35 %, so
        // on older firmware a request for 35 passes and one for 85 fails.
        std::optional<const char*> error;
    } cases[] = {
        {"effect not applied", [](SimulatedKeyboard& k) { k.ignoreCommand(0x91); }, 85,
         "键盘未应用灯效：期望效果 #5 / 85%，回读为 #0 / 85%。"},
        {"brightness not applied", [](SimulatedKeyboard& k) { k.ignoreCommand(0x85); }, 85,
         "键盘未应用灯效：期望效果 #5 / 85%，回读为 #5 / 35%。"},
        {"older firmware, 35 % asked", [](SimulatedKeyboard& k) { k.setStatusCarriesBrightness(false); }, 35,
         std::nullopt},
        {"older firmware, 85 % asked", [](SimulatedKeyboard& k) { k.setStatusCarriesBrightness(false); }, 85,
         "键盘未应用灯效：期望效果 #5 / 85%，回读为 #5 / 35%。"},
        {"no status answer", [](SimulatedKeyboard& k) { k.dropReplies(0x00); }, 85, "等待设备响应超时: 0x00"},
        {"effect never answered", [](SimulatedKeyboard& k) { k.dropReplies(0x91); }, 85, "等待设备响应超时: 0x91"},
    };
    for (const auto& c : cases) {
        Light l;
        c.setUp(l.sim.keyboard);
        const auto result = l.apply(iceOcean(c.brightness / 100.0));
        // Leaves time for the paced writes and for a missing reply to run into its timeout.
        l.sim.run(10s);
        ASSERT_TRUE(*result) << c.name;
        if (!c.error) {
            EXPECT_TRUE((*result)->ok()) << c.name;
            continue;
        }
        ASSERT_FALSE((*result)->ok()) << c.name;
        EXPECT_EQ((*result)->error().description(), QString::fromUtf8(*c.error)) << c.name;
        // The flash was written all the same once the save was confirmed.
        if (QByteArray(c.name) != "effect never answered") {
            EXPECT_EQ(l.sim.keyboard.saveCount(), 1) << c.name;
        }
        EXPECT_EQ(l.link.pendingKeyboardJobs(), 0) << c.name;
    }
}

TEST(OceanLightApplication, ThePeriodicStatusQueryStaysQuietForTheWholeSequence)
{
    Light l;
    // Slow replies stretch the sequence over more than one status period.
    l.sim.transport.setLatency(100ms);
    l.sim.run(2s);
    // Removes the periodic queries of the last two seconds, which would spoil the count below.
    l.sim.keyboard.clearReceived();
    const auto result = l.apply(iceOcean());
    // Small steps stop close to the result, so that the next periodic query does not slip into the
    // record after the sequence.
    while (!*result)
        l.sim.run(10ms);
    ASSERT_TRUE((*result)->ok()) << (*result)->error().description().toStdString();
    // Guards the test itself: had the sequence ended sooner, a periodic query might not have been
    // due and the count would prove nothing.
    EXPECT_GT(l.sim.scheduler.monotonic(), 2s + 1500ms);
    // The single query is the sequence's own read-back, which is why it must also be the last
    // frame.
    EXPECT_EQ(l.sim.keyboard.receivedFrames().count(QivletCommand::queryDeviceStatus()), 1);
    EXPECT_EQ(l.sim.keyboard.receivedFrames().last(), QivletCommand::queryDeviceStatus());
}

TEST(OceanLightApplication, PreviewShowsBrightnessAndEffectAndKeepsNothing)
{
    Light l;
    OceanLightConfig coral;
    coral.selectedPresetId = 2;
    coral.brightness = 0.7;
    const auto result = l.preview(coral);
    l.sim.settle();
    ASSERT_TRUE(*result && (*result)->ok());
    EXPECT_EQ((*result)->value(),
              (OceanLightCompatibilityResult{QStringLiteral("珊瑚脉冲"), QStringLiteral("等待审批"), 16, 70}));
    EXPECT_EQ(l.link.oceanLightConfig(), OceanLightConfig()) << "a preview publishes nothing";
    EXPECT_EQ(l.stored(), OceanLightConfig()) << "and stores nothing";
    // 0x46 is 70 and 0x10 is effect 16. The absence of 0x84, 0x04 and 0x00 shows that a preview
    // does not map, save or read back.
    EXPECT_EQ(l.sim.keyboard.receivedFrames(), QList<QByteArray>({hex("AABB8546CCDD"), hex("AABB9110CCDD")}));
    EXPECT_EQ(l.sim.keyboard.saveCount(), 0);
    EXPECT_TRUE(l.sim.messages().contains(QStringLiteral("海洋预设预览：珊瑚脉冲 → 等待审批 (#16)")));

    l.sim.keyboard.clearReceived();
    // Brightness goes out before the effect, and a timeout on 0x91 does not roll it back, so the
    // keyboard stays at 70 %.
    l.sim.keyboard.dropReplies(0x91);
    const auto timedOut = l.preview(coral);
    l.sim.run(5s);
    ASSERT_TRUE(*timedOut);
    EXPECT_EQ((*timedOut)->error(), OLEDUploadError::timeout(0x91));
    EXPECT_EQ(l.sim.keyboard.brightness(), 70);
}

TEST(OceanLightApplication, WithoutTheCommandChannelNothingIsWritten)
{
    Light l;
    // Keeps the link from finding the keyboard again and reconnecting before the requests are
    // made.
    l.sim.keyboard.setAdvertising(false);
    l.sim.keyboard.disconnectAll();
    l.sim.settle();
    l.sim.keyboard.clearReceived();
    QSignalSpy published(&l.link, &QivletBLEManager::oceanLightConfigChanged);
    // The clock does not move between these calls and the checks, so both must report the missing
    // channel before they return.
    const auto applied = l.apply(iceOcean());
    const auto previewed = l.preview(iceOcean(0.5));
    for (const auto* r : {&applied, &previewed}) {
        ASSERT_TRUE(**r);
        EXPECT_EQ((**r)->error(), OLEDUploadError::channelNotReady());
    }
    EXPECT_TRUE(l.sim.keyboard.receivedWrites().isEmpty());
    // The write published and stored its configuration before it found no channel.
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(l.link.oceanLightConfig(), iceOcean());
    EXPECT_EQ(l.stored(), iceOcean());
}
