/*
 * Checks what the compact island's two sides show for a given model, without loading any QML.
 * Content::left and Content::right are plain functions of a model and an Inputs value holding the
 * clock and timer texts, so one table covers them. The leading and trailing content models wrap
 * them with live sources: setModel supplies the fields, the focus timer store or the clock
 * supplies the rest, and the slot is read back. Time moves only through manual schedulers, so the
 * tests step to an exact second or millisecond.
 */
#include "island/NimboBarCompactLeadingNotchContentModel.h"
#include "island/NimboBarCompactSlotContent.h"
#include "island/NimboBarCompactTrailingNotchContentModel.h"
#include "island/NimboBarDesignTokens.h"
#include "island/NimboBarFocusTimerStore.h"

#include "foundation/UserDefaults.h"
#include "support/ManualStandardScheduler.h"
#include "support/TempHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

using Model = NimboBarCompactNotchModel;
using Content = NimboBarCompactSlotContent;
using Left = NimboBarLeftSlotDisplay;
using Right = NimboBarRightSlotDisplay;
using Kind = NimboBarRestingStateKind;

// White at the given opacity; 1 stands for fully opaque text.
QColor white(float opacity)
{
    QColor c(Qt::white);
    c.setAlphaF(opacity);
    return c;
}

// Both slots start hidden, so a case shows only what its own edit switches on.
Model hiddenSlots()
{
    Model m;
    m.leftSlot = Left::hidden;
    m.rightSlot = Right::hidden;
    return m;
}

}  // namespace

// Each row edits a model with hidden slots, picks a side and lists the whole expected content.
TEST(NimboBarCompactSlotContent, EachDisplayShowsItsTextSymbolAndColour)
{
    const Content::Inputs inputs{.focusTimerText = QStringLiteral("12:34"), .focusTimerRunning = false,
                                 .clockText = QStringLiteral("10:00")};
    // Differs from inputs in the running flag alone, so the orange in the running row can come
    // from nothing else.
    Content::Inputs running = inputs;
    running.focusTimerRunning = true;
    const QColor orange = QColor::fromRgbF(1.0f, 0.72f, 0.28f);
    // The agent slot uses the status's own light colour, at 95 % opacity.
    QColor approval = NimboBarAgentStatuses::lightPrimary(NimboBarAgentStatus::approval);
    approval.setAlphaF(0.95f);

    // Some rows set a value that must lose: level 80 while offline still reads "—", and
    // leverIsAuto without leverKnown does too. While connected, the battery symbol is the same at
    // 0 and at 100, and only the text changes. The session count is not clamped, so -3 gives
    // "x-3".
    const struct {
        const char* label;
        std::function<void(Model&)> edit;
        bool left;
        Content::Inputs in;
        const char* kind;
        const char* text;
        const char* symbol;
        QColor color;
        const char* font;
    } cases[] = {
        {"name while offline", [](Model& m) { m.leftSlot = Left::deviceName; m.deviceName = QStringLiteral("Qivlet K1"); },
         true, inputs, "text", "Qivlet K1", "", white(1), "compact"},
        {"no name, connected", [](Model& m) { m.leftSlot = Left::deviceName; m.keyboardConnected = true; },
         true, inputs, "text", "Qivlet", "", white(1), "compact"},
        {"no name, offline", [](Model& m) { m.leftSlot = Left::deviceName; }, true, inputs, "text", "Offline", "", white(1), "compact"},
        {"no name, held by the agent", [](Model& m) { m.leftSlot = Left::deviceName; m.keyboardHeldElsewhere = true; },
         true, inputs, "text", "Qivlet", "", white(1), "compact"},
        // A notice takes the left slot's place, whatever it shows (nothing, too).
        {"notice over the status line", [](Model& m) { m.leftSlot = Left::statusLine; m.notice = QStringLiteral("拨杆 → 自动批准"); },
         true, inputs, "text", "拨杆 → 自动批准", "", white(1), "compact"},
        {"notice over a hidden slot", [](Model& m) { m.notice = QStringLiteral("拨杆 → 手动批准"); },
         true, inputs, "text", "拨杆 → 手动批准", "", white(1), "compact"},
        {"notice leaves the right slot", [](Model& m) { m.rightSlot = Right::sessionCount; m.sessionCount = 0; m.notice = QStringLiteral("n"); },
         false, inputs, "text", "x0", "", white(0.9f), "rounded"},
        {"battery offline", [](Model& m) { m.leftSlot = Left::battery; m.batteryLevel = 80; },
         true, inputs, "battery", "—", "battery.0percent", white(0.9f), "rounded"},
        {"battery 0", [](Model& m) { m.rightSlot = Right::battery; m.keyboardConnected = true; },
         false, inputs, "battery", "0%", "battery.75percent", white(0.9f), "rounded"},
        {"battery 100", [](Model& m) { m.leftSlot = Left::battery; m.keyboardConnected = true; m.batteryLevel = 100; },
         true, inputs, "battery", "100%", "battery.75percent", white(0.9f), "rounded"},
        {"lever unknown", [](Model& m) { m.rightSlot = Right::lever; m.leverIsAuto = true; },
         false, inputs, "text", "—", "", white(0.9f), "rounded"},
        {"lever auto", [](Model& m) { m.rightSlot = Right::lever; m.leverKnown = m.leverIsAuto = true; },
         false, inputs, "text", "Auto", "", white(0.9f), "rounded"},
        {"lever ask", [](Model& m) { m.rightSlot = Right::lever; m.leverKnown = true; },
         false, inputs, "text", "Ask", "", white(0.9f), "rounded"},
        // No session counted: the live island has no count, and shows none.
        {"no sessions counted", [](Model& m) { m.rightSlot = Right::sessionCount; },
         false, inputs, "hidden", "", "", QColor(), "rounded"},
        {"sessions 0", [](Model& m) { m.rightSlot = Right::sessionCount; m.sessionCount = 0; },
         false, inputs, "text", "x0", "", white(0.9f), "rounded"},
        {"sessions 12", [](Model& m) { m.rightSlot = Right::sessionCount; m.sessionCount = 12; },
         false, inputs, "text", "x12", "", white(0.9f), "rounded"},
        {"sessions -3", [](Model& m) { m.rightSlot = Right::sessionCount; m.sessionCount = -3; },
         false, inputs, "text", "x-3", "", white(0.9f), "rounded"},
        {"agent status", [](Model& m) { m.rightSlot = Right::agentStatus; m.agentStatus = NimboBarAgentStatus::approval; },
         false, inputs, "text", "Approve", "", approval, "rounded"},
        {"agent status left", [](Model& m) { m.leftSlot = Left::agentStatus; m.agentStatus = NimboBarAgentStatus::approval; },
         true, inputs, "text", "Approve", "", approval, "rounded"},
        {"timer paused", [](Model& m) { m.rightSlot = Right::focusTimer; }, false, inputs, "text", "12:34", "", white(0.9f), "digits"},
        {"timer running", [](Model& m) { m.leftSlot = Left::focusTimer; }, true, running, "text", "12:34", "", orange, "digits"},
        {"clock", [](Model& m) { m.leftSlot = Left::clock; }, true, inputs, "text", "10:00", "", white(0.9f), "digits"},
        {"agent squares", [](Model& m) { m.rightSlot = Right::agent; },
         false, inputs, "squares", "", "", QColor::fromRgbF(1.0f, 0.55f, 0.18f), "rounded"},
        {"left hidden", [](Model&) {}, true, inputs, "hidden", "", "", QColor(), "rounded"},
        {"right hidden", [](Model&) {}, false, inputs, "hidden", "", "", QColor(), "rounded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh model for each row, so no edit carries over into the next.
        Model m = hiddenSlots();
        c.edit(m);
        const Content content = c.left ? Content::left(m, c.in) : Content::right(m, c.in);
        EXPECT_EQ(content.kind, QString::fromLatin1(c.kind));
        // The texts hold characters outside Latin-1, such as "—" and the notices, and need UTF-8
        // decoding. The other columns are plain ASCII keys.
        EXPECT_EQ(content.text, QString::fromUtf8(c.text));
        EXPECT_EQ(content.symbol, QString::fromLatin1(c.symbol));
        // Hidden content must carry an invalid QColor, not black or transparent: a default
        // QColor() equals only another invalid one.
        EXPECT_EQ(content.color, c.color);
        EXPECT_EQ(content.font, QString::fromLatin1(c.font));
        // Only the compact font may be cut short with an ellipsis; numbers, timers and labels in
        // the other fonts must not be.
        EXPECT_EQ(content.elides, QString::fromLatin1(c.font) == QLatin1String("compact"));
    }

    // The status line keeps its separator when the second part is empty.
    Model m = hiddenSlots();
    m.leftSlot = Left::statusLine;
    m.statusPrimary = QStringLiteral("Cursor");
    const Content line = Content::left(m, inputs);
    EXPECT_EQ(line.kind, QStringLiteral("statusLine"));
    EXPECT_EQ(line.text, QStringLiteral("Cursor"));
    // The separator belongs to the second part, so it takes that part's 92 % white and not the
    // full white of the first.
    EXPECT_EQ(line.secondaryText, QStringLiteral(" \u00B7 "));
    EXPECT_EQ(line.color, white(1));
    EXPECT_EQ(line.secondaryColor, white(0.92f));
    EXPECT_TRUE(line.elides);
}

// One content model is reused for all rows of a table, so each setModel must fully replace what
// the row before it left behind.
TEST(NimboBarCompactNotchContent, RestingClusterAndMicrophoneFollowTheModel)
{
    TempHome home;
    NimboBarCompactLeadingNotchContentModel leading;
    // A request for the pause glyph counts only for automatic. Running shows it unasked, while
    // space and waiting refuse it even when asked.
    const struct {
        Kind kind;
        bool pauseAsked;
        const char* cluster;
        bool pause;
    } clusters[] = {
        {Kind::automatic, true, "appSquare", true},  {Kind::automatic, false, "appSquare", false},
        {Kind::space, true, "dashedSquare", false},  {Kind::waiting, true, "spinner", false},
        {Kind::running, false, "appSquare", true},
    };
    for (const auto& c : clusters) {
        SCOPED_TRACE(c.cluster);
        Model m;
        m.restingStateKind = c.kind;
        m.showsPauseIndicator = c.pauseAsked;
        leading.setModel(m);
        EXPECT_EQ(leading.clusterKind(), QString::fromLatin1(c.cluster));
        EXPECT_EQ(leading.showsPauseGlyph(), c.pause);
    }

    NimboBarCompactTrailingNotchContentModel trailing;
    // Recording wins over listening when both are set. Only with neither does the symbol lose its
    // fill and the colour fall back to white.
    const struct {
        bool recording, listening;
        const char* symbol;
        QColor color;
    } mics[] = {
        {true, true, "mic.fill", NimboBarDesignTokens::Color::accentError()},
        {true, false, "mic.fill", NimboBarDesignTokens::Color::accentError()},
        {false, true, "mic.fill", NimboBarDesignTokens::Color::accentSuccess()},
        {false, false, "mic", white(0.88f)},
    };
    for (const auto& c : mics) {
        SCOPED_TRACE(c.symbol);
        Model m;
        m.voiceRecording = c.recording;
        m.voiceListening = c.listening;
        trailing.setModel(m);
        EXPECT_EQ(trailing.micSymbol(), QString::fromLatin1(c.symbol));
        EXPECT_EQ(trailing.micColor(), c.color);
    }
}

// Uses a store of its own, with a temporary file and a manual scheduler, and not the shared one.
TEST(NimboBarCompactNotchContent, FocusTimerSlotFollowsTheStoreAsItPublishes)
{
    TempHome home;
    ManualScheduler scheduler;
    std::unique_ptr<UserDefaults> defaults(UserDefaults::atPath(home.file("timer.json")));
    // Holds pointers to the defaults and the scheduler, so both are declared before it and outlive
    // it.
    NimboBarFocusTimerStore timer(defaults.get(), &scheduler);
    NimboBarCompactTrailingNotchContentModel trailing;
    trailing.setFocusTimer(&timer);
    Model m = hiddenSlots();
    m.rightSlot = Right::focusTimer;
    trailing.setModel(m);
    // A store with nothing saved starts at the full 25 minutes, and paused, hence the white colour
    // below.
    EXPECT_EQ(trailing.slot().text, QStringLiteral("25:00"));
    EXPECT_EQ(trailing.slot().color, white(0.9f));

    // Attached after the set-up, so signals from setFocusTimer and setModel are not counted.
    QSignalSpy changes(&trailing, &NimboBarCompactNotchContentModel::contentChanged);
    timer.toggle();
    // At least one: toggling may publish more than once, and the exact number is not promised.
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(trailing.slot().color, QColor::fromRgbF(1.0f, 0.72f, 0.28f));
    scheduler.advance(1s);
    // One second off 25:00. No second setModel is needed, as the slot follows the store by itself.
    EXPECT_EQ(trailing.slot().text, QStringLiteral("24:59"));
}

// The clock must wake on the minute's boundary, not a minute after it was started.
TEST(NimboBarCompactNotchContent, TheClockTurnsWithTheMinute)
{
    TempHome home;
    // The content model is handed no scheduler, so the manual one has to be in place before the
    // model is made.
    ManualStandardScheduler manual;
    // Half a minute past ten, so a timer that simply ran for 60 seconds would be caught out.
    manual.scheduler.setWallClock(QDateTime(QDate(2026, 5, 6), QTime(10, 0, 30), Qt::LocalTime));
    NimboBarCompactLeadingNotchContentModel leading;
    Model m = hiddenSlots();
    m.leftSlot = Left::clock;
    leading.setModel(m);
    EXPECT_EQ(leading.slot().text, QStringLiteral("10:00"));
    EXPECT_TRUE(leading.isClockTicking());
    // From 10:00:30 to 10:01:00 is 30 s, hence 30000 ms.
    EXPECT_EQ(manual.scheduler.nextDue(), std::optional(30000ms));

    // One millisecond short of the boundary the text must still be the old one.
    manual.scheduler.advance(29999ms);
    EXPECT_EQ(leading.slot().text, QStringLiteral("10:00"));
    manual.scheduler.advance(1ms);
    EXPECT_EQ(leading.slot().text, QStringLiteral("10:01"));
    // A full minute later it turns again, which shows that the timer is set anew after each turn.
    manual.scheduler.advance(60s);
    EXPECT_EQ(leading.slot().text, QStringLiteral("10:02"));
    // A model change keeps the minute's timer; another slot stops it.
    leading.setModel(m);
    // Exactly one: a second timer here would mean that each model change adds another.
    EXPECT_EQ(manual.scheduler.pendingCount(), 1u);
    m.leftSlot = Left::battery;
    leading.setModel(m);
    EXPECT_FALSE(leading.isClockTicking());
    // Once the clock is off screen nothing may stay scheduled, or the model would go on waking
    // each minute for no use.
    EXPECT_EQ(manual.scheduler.pendingCount(), 0u);
}
