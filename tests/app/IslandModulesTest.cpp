/*
 * Drives the island's models without a QML scene and compares what they derive from plain inputs.
 * The pure rules, such as icon rows, emphasis, animation frames and sizes, are run over tables
 * whose values sit close to the points where the answer changes. The models with state are changed
 * through setters or properties and read again, so later checks in a test build on what earlier
 * lines left set. In the last test a strip reads a shared state and a timer, and tells of changes
 * through one signal.
 */
#include "app/island/NimboBarAIPetOLEDModel.h"
#include "app/island/NimboBarCommandKeyPadModel.h"
#include "app/island/NimboBarIslandDeviceStatusIconsModel.h"
#include "app/island/NimboBarMagneticBaseStatusModel.h"
#include "app/island/NimboBarPetAnimation.h"

#include "support/ManualStandardScheduler.h"
#include "support/TempHome.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

// The rules of the island's modules: the device status row's tables, the key
// pad's emphasis, the pet's sizes, bar and animation, and the base status strip.

namespace {

using AgentStatus = NimboBarAgentStatus;
using Icons = NimboBarIslandDeviceStatusIconsModel;

// Scales the alpha the colour already has: an opaque colour ends at the given value, while one at
// 0.5 scaled by 0.92 would end at 0.46.
QColor opacity(QColor color, double alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

// Reduces a row to its symbol names, so that one comparison covers its order and its length.
QStringList symbols(const QList<NimboBarDeviceStatusIcon>& icons)
{
    QStringList names;
    for (const auto& icon : icons)
        names << icon.systemName;
    return names;
}

}  // namespace

TEST(NimboBarDeviceStatusIcons, BatteryLevelsPickTheSymbolAndTheWarningTint)
{
    Icons::Inputs in;
    in.keyboardConnected = true;
    in.orange = QColor(0xFF, 0x95, 0x00);
    const QColor low = opacity(in.orange, 0.92);
    const QColor normal = opacity(Qt::white, 0.62);
    // Symbol and tint change at different levels. 15 and 16 share the 25percent symbol, but only
    // 15 still has the warning tint; the symbol moves on between 35 and 36 and again between 65
    // and 66. Keep both sides of each pair when a limit is changed.
    const std::tuple<int, const char*, QColor> cases[] = {
        {5, "battery.0percent", low},     {10, "battery.0percent", low},    {15, "battery.25percent", low},
        {16, "battery.25percent", normal}, {35, "battery.25percent", normal}, {36, "battery.50percent", normal},
        {65, "battery.50percent", normal}, {66, "battery.75percent", normal}, {90, "battery.75percent", normal},
        {100, "battery.100percent", normal},
    };
    for (const auto& [level, symbol, tint] : cases) {
        in.batteryLevel = level;
        const auto row = Icons::icons(in);
        ASSERT_EQ(row.size(), 3) << level;
        EXPECT_EQ(row[0].systemName, "keyboard.fill");
        EXPECT_EQ(row[0].tint, Icons::defaultAccentCyan());
        EXPECT_EQ(row[0].accessibilityLabel, "键盘已连接");
        EXPECT_EQ(row[1].systemName, symbol) << level;
        // rgba() brings each channel down to 8 bits, so small rounding differences from scaling
        // the alpha do not fail the comparison.
        EXPECT_EQ(row[1].tint.rgba(), tint.rgba()) << level;
        EXPECT_EQ(row[1].accessibilityLabel, "电量 " + QString::number(level) + "%");
    }
    in.batteryLevel = 15;
    EXPECT_EQ(Icons::icons(in)[1].accessibilityLabel, "电量 15%");
}

TEST(NimboBarDeviceStatusIcons, DisconnectedVoiceAndLeverRows)
{
    Icons::Inputs in;
    in.neutral = Qt::black;  // a light page's quiet colour
    // While the keyboard is away the battery level must not show through: even 0 and 15, which
    // would warn on a connected keyboard, give the antenna symbol in the quiet colour.
    for (int level : {0, 15, 100}) {
        in.batteryLevel = level;
        const auto row = Icons::icons(in);
        EXPECT_EQ(symbols(row), (QStringList{"keyboard", "antenna.radiowaves.left.and.right", "mic.slash"}));
        EXPECT_EQ(row[0].accessibilityLabel, "等待设备");
        EXPECT_EQ(row[1].accessibilityLabel, "等待设备连接");
        EXPECT_EQ(row[1].tint.rgba(), opacity(Qt::black, 0.38).rgba());
        EXPECT_EQ(row[2].accessibilityLabel, "语音未激活");
    }

    in.voiceListening = true;
    EXPECT_EQ(Icons::icons(in)[2].systemName, "mic");
    EXPECT_EQ(Icons::icons(in)[2].accessibilityLabel, "语音监听中");
    in.voiceRecording = true;  // recording wins
    EXPECT_EQ(Icons::icons(in)[2].systemName, "mic.fill");
    EXPECT_EQ(Icons::icons(in)[2].tint, QColor::fromRgbF(1.0f, 0.35f, 0.35f));
    EXPECT_EQ(Icons::icons(in)[2].accessibilityLabel, "语音录制中");

    in.leverKnown = true;
    in.leverIsAuto = true;
    // The lever adds a fourth icon only once its position is known; the rows of three above were
    // built without that flag.
    ASSERT_EQ(Icons::icons(in).size(), 4);
    EXPECT_EQ(Icons::icons(in)[3].systemName, "checkmark.circle.fill");
    EXPECT_EQ(Icons::icons(in)[3].accessibilityLabel, "自动放行");
    in.leverIsAuto = false;
    EXPECT_EQ(Icons::icons(in)[3].systemName, "hand.raised.fill");
    EXPECT_EQ(Icons::icons(in)[3].tint.rgba(), opacity(in.orange, 0.9).rgba());
    EXPECT_EQ(Icons::icons(in)[3].accessibilityLabel, "手动确认");
}

TEST(NimboBarCommandKeyPad, EmphasisFollowsTheStatusByRoleId)
{
    const QStringList ids{"voice", "approve", "reject", "submit"};
    const std::pair<AgentStatus, QStringList> cases[] = {
        {AgentStatus::idle, {}},         {AgentStatus::listening, {"voice"}}, {AgentStatus::thinking, {"submit"}},
        {AgentStatus::searching, {"submit"}}, {AgentStatus::coding, {"submit"}}, {AgentStatus::approval, {"approve", "reject"}},
        {AgentStatus::completed, {}},    {AgentStatus::error, {}},
    };
    // Runs all 8 statuses against all 4 ids, so a key that lights up when it should not fails just
    // as one that stays dark.
    for (const auto& [status, expected] : cases)
        for (const QString& id : ids)
            EXPECT_EQ(NimboBarCommandKeyPadModel::shouldEmphasize(id, status), expected.contains(id))
                << RawValues::rawValue(status).toStdString() << " " << id.toStdString();
    // The id decides, never the title.
    EXPECT_FALSE(NimboBarCommandKeyPadModel::shouldEmphasize("Approve", AgentStatus::approval));

    NimboBarCommandKeyPadModel pad;
    // The list mixes the forms an entry can take. The map leaves out its subtitle and symbol and
    // is still accepted, and its tint is parsed from the text form of the colour.
    pad.setProperty("keys", QVariantList{QVariant::fromValue(NimboBarCommandKey{"voice", "Voice", "", "mic", Qt::red}),
                      QVariantMap{{"id", "approve"}, {"title", "Yes"}, {"tint", "#42E86B"}}, QVariant(3)});
    ASSERT_EQ(pad.keys().size(), 2);  // the number is no key
    EXPECT_EQ(pad.keys()[1].tint, QColor(0x42, 0xE8, 0x6B));
    pad.setHighlightStatus(AgentStatus::approval);
    // One flag for each key that was kept, in the same order: voice is false and approve true. The
    // dropped number leaves no gap in the flags.
    EXPECT_EQ(pad.emphasized(), (QList<bool>{false, true}));
}

TEST(NimboBarPetAnimation, FramesFollowStyleSpeedAndTime)
{
    using namespace NimboBarPetAnimation;
    using St = NimboBarPetAnimationStyle;
    using Sp = NimboBarPetAnimationSpeed;
    // Breathe at normal speed (1.4 s): peak a quarter in, trough three quarters in.
    const Frame peak = frame(St::breathe, Sp::normal, 0.35);
    EXPECT_NEAR(peak.scale, 1, 1e-9);
    EXPECT_NEAR(peak.opacity, 1, 1e-9);
    // The trough at 1.8 s fits a slow period of 2.4 s, since 0.75 * 2.4 = 1.8.
    const Frame trough = frame(St::breathe, Sp::slow, 1.8);
    EXPECT_NEAR(trough.scale, 0.92, 1e-9);
    EXPECT_NEAR(trough.opacity, 0.75, 1e-9);
    EXPECT_EQ(trough.offsetY, 0);
    // Bounce: 4 up a quarter in, at rest each half period.
    EXPECT_NEAR(frame(St::bounce, Sp::normal, 0.35).offsetY, -4, 1e-9);
    // 0.7 s is half of the 1.4 s period. Offsets are negative on the way up because y grows
    // downwards in Qt Quick.
    EXPECT_NEAR(frame(St::bounce, Sp::normal, 0.7).offsetY, 0, 1e-9);
    // At fast speed the top comes at 0.2 s, which fits a period of 0.8 s.
    EXPECT_NEAR(frame(St::bounce, Sp::fast, 0.2).offsetY, -4, 1e-9);
    // Blink: a square wave of the step.
    const std::tuple<Sp, double, double> blinks[] = {
        {Sp::fast, 0.1, 1}, {Sp::fast, 0.5, 0.25}, {Sp::fast, 0.9, 1},
        {Sp::slow, 1.1, 1}, {Sp::slow, 1.3, 0.25}, {Sp::slow, 2.5, 1}, {Sp::normal, 0.8, 0.25},
    };
    // The slow rows fit a step of 1.2 s: 1.1 lies in step 0 and is opaque, 1.3 in step 1 and is
    // dimmed to 0.25, 2.5 in step 2 and is opaque again. The comparison is exact because the
    // opacity jumps between two values and is not interpolated.
    for (const auto& [speed, t, expected] : blinks)
        EXPECT_EQ(frame(St::blink, speed, t).opacity, expected) << t;
    // Still, whatever the time.
    EXPECT_EQ(frame(St::none, Sp::fast, 12.3), Frame{});
    // Pets of one style and speed move in step with the clock alone.
    EXPECT_NEAR(frame(St::breathe, Sp::normal, 1000 * 1.4 + 0.35).scale, 1, 1e-6);
}

TEST(NimboBarAIPetOLED, SizesTextsAndTheProgressBar)
{
    // The four numbers follow the order of the std::tie below: screen height, pet column width,
    // glyph size, side of the custom picture. Reordering one without the other breaks the
    // comparison.
    const std::tuple<NimboBarPetSize, double, double, double, double> sizes[] = {
        {NimboBarPetSize::small, 58, 44, 26, 34},
        {NimboBarPetSize::medium, 70, 52, 34, 42},
        {NimboBarPetSize::large, 84, 60, 42, 50},
    };
    for (const auto& [size, screen, column, glyph, side] : sizes) {
        const auto m = NimboBarAIPetOLEDModel::metrics(size);
        EXPECT_EQ(std::tie(m.screenHeight, m.petColumnWidth, m.glyphFontSize, m.customPictureSide),
                  std::tie(screen, column, glyph, side));
    }

    NimboBarAIPetOLEDModel pet;
    pet.setStatus(AgentStatus::thinking);
    pet.setTaskTitle("Analyzing context");
    pet.setProgress(0.4);
    // No appearance has been set yet, so this is the medium row of the table above, taken from the
    // default look; the breathe style further down comes from there too.
    EXPECT_EQ(pet.screenHeight(), 70);
    EXPECT_EQ(pet.glyph(), "◎");
    EXPECT_EQ(pet.statusColor(), NimboBarAgentStatuses::lightPrimary(AgentStatus::thinking));
    EXPECT_EQ(pet.statusLabel(), "Thinking");
    EXPECT_EQ(pet.accessibleName(), "AI Pet：Thinking");
    EXPECT_TRUE(pet.showsProgressBar());
    // 0.4 of a 150 wide track is 60.
    EXPECT_DOUBLE_EQ(pet.fillWidth(150), 60);
    EXPECT_EQ(pet.animationStyle(), NimboBarPetAnimationStyle::breathe);

    // 0.01 of 150 would be 1.5, so the fill is held at a minimum of 8 to remain visible.
    EXPECT_EQ(NimboBarAIPetOLEDModel::progressFillWidth(150, 0.01), 8);
    const NimboBarPetAppearance look;
    // Three conditions must hold together for the bar: the look allows it, the status is one of
    // work in progress, and the progress is above zero. Completed fails the second even at full
    // progress, coding at 0 fails the third, and the look without progress fails the first.
    EXPECT_FALSE(NimboBarAIPetOLEDModel::showsProgressBar(look, AgentStatus::completed, 1));
    EXPECT_FALSE(NimboBarAIPetOLEDModel::showsProgressBar(look, AgentStatus::coding, 0));
    EXPECT_TRUE(NimboBarAIPetOLEDModel::showsProgressBar(look, AgentStatus::searching, 0.2));
    NimboBarPetAppearance off;
    off.showsProgress = false;
    EXPECT_FALSE(NimboBarAIPetOLEDModel::showsProgressBar(off, AgentStatus::coding, 0.5));

    // An override to none stills that status only; the emoji skin gives its glyph.
    NimboBarPetAppearance emoji;
    emoji.skinId = NimboBarPetSkin::classicEmoji;
    // The override is found by the status's text form. Approval has no entry, so it falls back to
    // the style of the look itself, as the last check of this test shows.
    emoji.statusOverrides.insert("coding", NimboBarPetStatusOverride{std::nullopt, NimboBarPetAnimationStyle::none});
    pet.setAppearance(emoji);
    pet.setStatus(AgentStatus::coding);
    EXPECT_EQ(pet.animationStyle(), NimboBarPetAnimationStyle::none);
    EXPECT_EQ(pet.glyph(), NimboBarAgentStatuses::petEmoji(AgentStatus::coding));
    pet.setStatus(AgentStatus::approval);
    EXPECT_EQ(pet.animationStyle(), NimboBarPetAnimationStyle::breathe);
}

TEST(NimboBarAIPetOLED, TheCustomPictureIsLookedUpAtEveryRebuild)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("pet.gif");
    NimboBarPetAppearance look;
    look.customAssetPath = path;
    NimboBarAIPetOLEDModel pet;
    pet.setAppearance(look);
    // A path to a missing file is given out as an empty string, though the appearance still holds
    // the path. That is why the picture can turn up later without the appearance being set again.
    EXPECT_EQ(pet.customPicturePath(), "");  // not there yet

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // These six bytes are not a whole picture, yet the path is accepted below: the model goes by
    // the file being there and does not need to decode it.
    file.write("GIF89a");
    file.close();
    // The status setter serves as the rebuild that finds the new file; further down the progress
    // setter does the same for the removed one.
    pet.setStatus(AgentStatus::coding);
    EXPECT_EQ(pet.customPicturePath(), path);

    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(pet.customPicturePath(), path);  // until the next rebuild
    pet.setProgress(0.3);
    EXPECT_EQ(pet.customPicturePath(), "");
    // With the picture gone the pet falls back to the glyph of its current status, still coding
    // from above.
    EXPECT_EQ(pet.glyph(), "◆");

    // The JSON form from the settings; an unreadable one shows the default look.
    QVariantMap json = look.toJson().toVariantMap();
    json["petSize"] = "large";
    pet.setProperty("appearance", json);
    EXPECT_EQ(pet.screenHeight(), 84);
    // One unknown value rejects the whole map. The result equals the default look in full, so the
    // custom path held in the same map is dropped along with the size.
    json["petSize"] = "huge";
    pet.setProperty("appearance", json);
    EXPECT_EQ(pet.appearance(), NimboBarPetAppearance::defaultAppearance());
}

TEST(NimboBarMagneticBaseStatus, LinkBatteryLeverAndTheFocusButton)
{
    TempHome home;
    ManualStandardScheduler manual;
    NimboBarFocusTimerStore timer(nullptr, nullptr);
    NimboBarState state;
    // The strip is handed plain addresses of the state and the timer. Declared after both, it is
    // destroyed before either of them.
    NimboBarMagneticBaseStatusModel strip;
    strip.setState(&state);
    strip.setFocusTimer(&timer);

    EXPECT_EQ(strip.linkText(), "Offline");
    EXPECT_EQ(strip.linkDotColor().rgba(), QColor::fromRgbF(1, 1, 1, 0.2f).rgba());
    EXPECT_FALSE(strip.showsBattery());
    EXPECT_FALSE(strip.showsLever());

    int changes = 0;
    // Connected only after the state and timer are attached, so the count covers just the two
    // setters that follow.
    QObject::connect(&strip, &NimboBarMagneticBaseStatusModel::changed, [&] { ++changes; });
    state.setKeyboardConnected(true);
    state.setBatteryLevel(75);
    // Asks for at least one notification per setter and leaves the strip free to send more.
    EXPECT_GE(changes, 2);
    EXPECT_EQ(strip.linkText(), "Connected");
    EXPECT_EQ(strip.linkDotColor(), QColor::fromRgbF(0.26f, 0.91f, 0.42f));
    EXPECT_TRUE(strip.showsBattery());
    // Whoever holds the keyboard: the application's own link first, the battery only with it.
    const struct {
        bool connected;
        NimboBarOtherHolder other;
        const char* text;
    } holders[] = {
        {false, NimboBarOtherHolder::agent, "Via Agent"},
        {false, NimboBarOtherHolder::otherWindow, "Other window"},
        {true, NimboBarOtherHolder::agent, "Connected"},
        {true, NimboBarOtherHolder::none, "Connected"},
    };
    // The dot is the same green in all four rows because somebody holds the keyboard in each, but
    // the battery needs the application's own link. The third row has both a link and an agent,
    // and the link decides the text. The last row leaves the state connected for the checks below.
    for (const auto& h : holders) {
        SCOPED_TRACE(h.text);
        state.setKeyboardConnected(h.connected);
        state.setKeyboardOtherHolder(h.other);
        EXPECT_EQ(strip.linkText(), h.text);
        EXPECT_EQ(strip.linkDotColor(), QColor::fromRgbF(0.26f, 0.91f, 0.42f));
        EXPECT_EQ(strip.showsBattery(), h.connected);
    }
    // The level of 75 set before the loop has outlasted the disconnected rows: losing the link
    // hides the battery but does not clear its level.
    EXPECT_EQ(strip.batteryText(), "75%");
    state.setBatteryLevel(5);
    EXPECT_EQ(strip.batteryText(), "5%");

    state.setLeverKnown(true);
    EXPECT_TRUE(strip.showsLever());
    // Only leverKnown has been set so far, so a known lever reads as asking until it is reported
    // as automatic.
    EXPECT_EQ(strip.leverText(), "Ask");
    state.setLeverIsAuto(true);
    EXPECT_EQ(strip.leverText(), "Auto");

    EXPECT_EQ(strip.focusTitle(), "专注");
    // The same call starts and stops the timer, depending on whether it is running; the title and
    // colour then follow the timer's state.
    strip.toggleFocus();
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(strip.focusTitle(), "专注中");
    EXPECT_EQ(strip.focusColor(), QColor::fromRgbF(1, 0.78f, 0.28f));
    strip.toggleFocus();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(strip.focusTitle(), "专注");
    EXPECT_EQ(strip.focusColor().rgba(), QColor::fromRgbF(1, 1, 1, 0.45f).rgba());
}
