// The island controller on a fake pointer, fake screens, a recording panel host and
// a manual clock: when the island expands and compacts, the sounds it asks for, the
// widths it keeps, and the screen it goes to.

#include "foundation/ManualScheduler.h"
#include "foundation/UserDefaults.h"
#include "island/FakeNimboBarPointerSource.h"
#include "island/NimboBarController.h"
#include "island/NimboBarCursorPointerSource.h"
#include "island/NimboBarIslandAppearanceSettings.h"
#include "island/NimboBarNotchLayout.h"
#include "island/NimboBarState.h"
#include "notch/Corvane.h"
#include "notch/RecordingCorvanePanelHost.h"
#include "platform/FakeScreenLayout.h"
#include "support/TempHome.h"
#include "support/WarningLog.h"

#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
namespace S = NimboBarIslandAppearanceSettings;

namespace {

const ScreenFrame kMain{QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1052), QStringLiteral("A")};
const ScreenFrame kSide{QRectF(1920, 0, 1280, 800), QRectF(1920, 0, 1280, 770), QStringLiteral("B")};

// Points of the main screen: in the hot zone, on its top row, in the retention
// rectangle only, and far away; the hot zone of the side screen.
const QPointF kHot(960, 1060);
const QPointF kTopRow(960, 1080);
const QPointF kRetained(960, 800);
const QPointF kAway(100, 100);
const QPointF kSideHot(2560, 790);

QString key(const char* name) { return QString::fromLatin1(name); }

// The controller's panel host, handing everything to the test's recording one.
class ForwardingPanelHost final : public CorvanePanelHost {
public:
    explicit ForwardingPanelHost(CorvanePanelHost& target) : m_target(target) {}
    void open(Corvane& controller, const ScreenFrame& screen, const QRectF& frame, const CorvaneStyle& style) override
    {
        m_target.open(controller, screen, frame, style);
    }
    void close() override { m_target.close(); }
    bool isOpen() const override { return m_target.isOpen(); }
    std::optional<QString> screenName() const override { return m_target.screenName(); }

private:
    CorvanePanelHost& m_target;
};

class IslandController : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        screens.list = {kMain};
        screens.axis = 1080;
        state.onIslandInteractionSound = [this] { ++sounds; };
        controller = makeController();
    }

    std::unique_ptr<NimboBarController> makeController()
    {
        return std::make_unique<NimboBarController>(NimboBarController::Services{
            scheduler, screens, pointer,
            [this](QQmlEngine&) { return std::make_unique<ForwardingPanelHost>(recorded); },
            [this] { ++haptics; }});
    }

    void start()
    {
        controller->start(state, engine);
        scheduler.runDue();
    }

    // Moves the clock on in steps of 1 ms until the island is (or is not) expanded;
    // the time it took, or -1 when it did not happen within `limit`.
    qint64 msUntilExpanded(bool expanded, std::chrono::milliseconds limit = 3s)
    {
        for (qint64 ms = 0; ms <= limit.count(); ++ms) {
            if (controller->isExpanded() == expanded)
                return ms;
            scheduler.advance(1ms);
        }
        return -1;
    }

    CorvaneState::Value notchState()
    {
        scheduler.runDue();
        return controller->notch() ? controller->notch()->state() : CorvaneState::Hidden;
    }

    TempHome home;
    ManualScheduler scheduler;
    FakeScreenLayout screens;
    FakeNimboBarPointerSource pointer;
    RecordingCorvanePanelHost recorded;
    QQmlEngine engine;
    NimboBarState state;
    int sounds = 0;
    int haptics = 0;
    std::unique_ptr<NimboBarController> controller;
};

}  // namespace

TEST_F(IslandController, StartsCompactWithTheCapsuleInTheNotchAndTheShellOfTheSettings)
{
    WarningLog log;
    start();
    ASSERT_TRUE(controller->isStarted());
    EXPECT_EQ(notchState(), CorvaneState::Compact);
    ASSERT_EQ(recorded.opened.size(), 1);
    EXPECT_EQ(recorded.opened.first().screen, kMain);
    Corvane& notch = *controller->notch();
    EXPECT_EQ(notch.islandShellWidth(), 450);
    EXPECT_TRUE(notch.disableCompactTrailing());
    EXPECT_EQ(state.islandWidth(), 450);
    EXPECT_EQ(state.compactSideWidth(), 75);
    // The resting capsule over the state; no expanded panel until the pointer comes for it.
    EXPECT_EQ(notch.compactLeadingContent()->property("islandState").value<NimboBarState*>(), &state);
    EXPECT_EQ(notch.expandedContent(), nullptr);
    EXPECT_EQ(sounds, 0) << "the first showing is silent";
    EXPECT_TRUE(log.lines.isEmpty()) << qPrintable(log.lines.join('\n'));
}

TEST_F(IslandController, MakesTheExpandedPanelWhenThePointerFirstComesToExpandIt)
{
    WarningLog log;
    pointer.at = kAway;
    start();
    Corvane& notch = *controller->notch();
    scheduler.advance(1s);
    EXPECT_EQ(notch.expandedContent(), nullptr) << "nothing made while the pointer stays away";

    // The sample that arms the expansion makes it, within the hover delay.
    pointer.at = kHot;
    scheduler.advance(NimboBarController::kSamplePeriod);
    ASSERT_TRUE(controller->isExpandHoverActive());
    ASSERT_FALSE(controller->isExpanded());
    QQuickItem* panel = notch.expandedContent();
    ASSERT_NE(panel, nullptr);
    // The library's own panel without a host's, over the state.
    EXPECT_EQ(panel->property("islandState").value<NimboBarState*>(), &state);
    EXPECT_TRUE(QString::fromLatin1(panel->metaObject()->className()).startsWith("NimboBarExpandedMenu"));

    // Expanded, compacted, approached and expanded again: the one panel.
    ASSERT_GE(msUntilExpanded(true), 0);
    EXPECT_EQ(notchState(), CorvaneState::Expanded);
    pointer.at = kAway;
    ASSERT_GE(msUntilExpanded(false), 0);
    scheduler.advance(1s);
    pointer.at = kHot;
    ASSERT_GE(msUntilExpanded(true), 0);
    EXPECT_EQ(notch.expandedContent(), panel);
    EXPECT_TRUE(log.lines.isEmpty()) << qPrintable(log.lines.join('\n'));
}

TEST_F(IslandController, ExpandsAfterTheHoverDelayOfTheSettings)
{
    struct Case {
        const char* name;
        std::optional<qint64> stored;
        qint64 expectedMs;
    };
    // A stored 1000 its setter did not write is the old default: 100 ms.
    const Case cases[] = {
        {"absent", std::nullopt, 100}, {"zero", 0, 100}, {"negative", -5, 100},
        {"seeded 1000", 1000, 100},    {"999", 999, 999}, {"1500", 1500, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::standard().remove(key(S::hoverExpandDelayMsKey));
        if (c.stored)
            UserDefaults::standard().setInteger(key(S::hoverExpandDelayMsKey), *c.stored);
        controller = makeController();
        pointer.at = kAway;
        start();
        // Up to the first sample that finds the pointer in the hot zone.
        pointer.at = kHot;
        scheduler.advance(NimboBarController::kSamplePeriod);
        ASSERT_TRUE(controller->isExpandHoverActive());
        EXPECT_EQ(msUntilExpanded(true), c.expectedMs);
        EXPECT_EQ(notchState(), CorvaneState::Expanded);
        EXPECT_EQ(sounds, 1);
        EXPECT_EQ(haptics, 1);
        sounds = 0;
        haptics = 0;
        controller->stop();
    }
}

TEST_F(IslandController, LeavingTheHotZoneBeforeTheDelayExpandsNothingAndAReturnStartsTheDelayAfresh)
{
    UserDefaults::standard().setInteger(key(S::hoverExpandDelayMsKey), 300);
    pointer.at = kAway;
    start();
    pointer.at = kHot;
    scheduler.advance(100ms);  // armed at 50 ms
    pointer.at = kRetained;    // outside the hot zone while compact
    scheduler.advance(50ms);
    EXPECT_FALSE(controller->isExpandHoverActive());
    scheduler.advance(1s);
    EXPECT_FALSE(controller->isExpanded());
    pointer.at = kTopRow;  // the top row is inside
    scheduler.advance(50ms);
    EXPECT_EQ(msUntilExpanded(true), 300);
    EXPECT_EQ(notchState(), CorvaneState::Expanded);
}

TEST_F(IslandController, HoverExpandOffNeverExpandsAndTurningItOnExpandsAtTheNextSample)
{
    S::setHoverExpandEnabled(false);
    pointer.at = kHot;
    start();
    scheduler.advance(3s);
    EXPECT_FALSE(controller->isExpanded());
    EXPECT_EQ(notchState(), CorvaneState::Compact);

    S::setHoverExpandEnabled(true);
    EXPECT_EQ(msUntilExpanded(true), 150) << "the next sample arms, 100 ms later it expands";
}

TEST_F(IslandController, AReturnWithinTheLeaveDelayKeepsTheIslandExpandedAndSilent)
{
    pointer.at = kHot;
    start();
    ASSERT_GE(msUntilExpanded(true), 0);
    ASSERT_EQ(sounds, 1);
    scheduler.advance(500ms);

    pointer.at = kAway;
    scheduler.advance(50ms);
    EXPECT_FALSE(controller->isHoveringExpanded());
    scheduler.advance(200ms);
    pointer.at = kRetained;  // back in the retention rectangle
    scheduler.advance(3s);
    EXPECT_TRUE(controller->isExpanded());
    EXPECT_EQ(notchState(), CorvaneState::Expanded);
    EXPECT_EQ(sounds, 1);

    // Leaving for good compacts 0.4 s after the sample that saw it, with a sound.
    pointer.at = kAway;
    scheduler.advance(50ms);
    EXPECT_EQ(msUntilExpanded(false), 400);
    EXPECT_EQ(notchState(), CorvaneState::Compact);
    EXPECT_EQ(sounds, 2);
    // The next sample finds the pointer outside the hot zone: the island is idle.
    scheduler.advance(50ms);
    EXPECT_FALSE(controller->isExpandHoverActive());
}

TEST_F(IslandController, ACompactCheckWithinTheGracePeriodIsPutOffToItsEndAndByAtLeastFiftyMilliseconds)
{
    pointer.at = kHot;
    start();
    ASSERT_GE(msUntilExpanded(true), 0);
    std::chrono::milliseconds expandedAt = scheduler.clock().monotonic();

    // The pointer leaves and the view reports it too: the sample's step is replaced,
    // and its check, run at once, falls into the grace period.
    pointer.at = kAway;
    scheduler.advance(50ms);
    ASSERT_FALSE(controller->isHoveringExpanded());
    state.onIslandHoverChanged(false);
    EXPECT_EQ(msUntilExpanded(false), (expandedAt + 350ms - scheduler.clock().monotonic()).count())
        << "compacted at the end of the grace period";
    EXPECT_EQ(notchState(), CorvaneState::Compact);

    // Such a check 30 ms before the end of the grace waits 50 ms.
    scheduler.advance(50ms);
    pointer.at = kHot;
    ASSERT_GE(msUntilExpanded(true), 0);
    expandedAt = scheduler.clock().monotonic();
    pointer.at = kAway;
    scheduler.advanceTo(expandedAt + 320ms);
    ASSERT_FALSE(controller->isHoveringExpanded());
    state.onIslandHoverChanged(false);
    EXPECT_EQ(msUntilExpanded(false), 50);
}

TEST_F(IslandController, TheSoundIsAskedForAtMostOnceIn350Milliseconds)
{
    pointer.at = kHot;
    start();
    ASSERT_GE(msUntilExpanded(true), 0);
    EXPECT_EQ(sounds, 1);
    scheduler.advance(100ms);
    state.call(QStringLiteral("onIslandCompact"));  // 100 ms after the expansion's sound
    EXPECT_FALSE(controller->isExpanded());
    EXPECT_EQ(notchState(), CorvaneState::Compact);
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(controller->isExpandHoverActive()) << "compacted in the hot zone, it waits for a new entry";
    scheduler.advance(1s);
    EXPECT_FALSE(controller->isExpanded());
    state.call(QStringLiteral("onIslandCompact"));
    EXPECT_EQ(sounds, 1) << "compacting a compact island is silent";

    pointer.at = kAway;
    scheduler.advance(50ms);
    pointer.at = kHot;
    ASSERT_GE(msUntilExpanded(true), 0);
    EXPECT_EQ(sounds, 2);
}

TEST_F(IslandController, ASecondStartIsIgnoredAndAStopClosesThePanel)
{
    start();
    Corvane* notch = controller->notch();
    NimboBarState other;
    bool built = false;
    controller->start(other, engine, [&] {
        built = true;
        return new QQuickItem;
    });
    EXPECT_EQ(controller->notch(), notch);
    notch->makeExpandedContent();
    EXPECT_FALSE(built);
    EXPECT_FALSE(other.onIslandCompact);

    pointer.at = kHot;
    controller->stop();
    EXPECT_FALSE(controller->isStarted());
    EXPECT_EQ(recorded.closed, 1) << "the panel closes";
    EXPECT_FALSE(recorded.isOpen());
    scheduler.advance(1s);
    EXPECT_FALSE(controller->isExpanded()) << "no samples after a stop";
    state.call(QStringLiteral("onIslandCompact"));  // the callbacks stay; they find nothing to do
    EXPECT_EQ(sounds, 0);

    // A later start starts afresh, with its own builder.
    controller->start(other, engine, [&] {
        built = true;
        return new QQuickItem;
    });
    controller->notch()->makeExpandedContent();
    EXPECT_TRUE(built);
    EXPECT_TRUE(other.onIslandCompact);
}

TEST_F(IslandController, KeepsTheShellAndTheStateWidthsInStepWithTheSettings)
{
    struct Case {
        double stored;
        double shell;
        double retention;
        double side;
    };
    const Case cases[] = {{0, 450, 482, 75}, {150, 200, 232, 72}, {300, 300, 332, 72}, {444, 444, 476, 72},
                          {600, 450, 482, 75}};
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        UserDefaults::standard().setDouble(key(S::islandWidthKey), c.stored);
        S::postAppearanceDidChange();
        scheduler.runDue();
        EXPECT_EQ(controller->notch()->islandShellWidth(), c.shell);
        EXPECT_EQ(state.islandWidth(), c.shell);
        EXPECT_EQ(state.compactSideWidth(), c.side);
        EXPECT_EQ(NimboBarNotchLayout::expandedRetentionRect(kMain, S::islandWidth()).width(), c.retention);
        EXPECT_EQ(NimboBarNotchLayout::topHotZone(NotchScreen::ofDesktop(kMain), S::islandWidth()).width(), c.shell);
    }
}

TEST(NimboBarNotchLayout, HotZoneRetentionAndSideWidthOnScreensWithAndWithoutACameraHousing)
{
    // The hot zone's height from the top safe-area inset.
    for (const auto& [inset, height] : {std::pair{0.0, 58.0}, {32.0, 58.0}, {46.0, 58.0}, {50.0, 62.0}}) {
        NotchScreen screen{kMain};
        screen.safeAreaTopInset = inset;
        EXPECT_EQ(NimboBarNotchLayout::topHotZone(screen, 450), QRectF(735, 1080 - height, 450, height)) << inset;
    }
    EXPECT_EQ(NimboBarNotchLayout::expandedRetentionRect(kSide, 450), QRectF(2319, 370, 482, 430));
    // A camera housing 200 wide: the sides share what the island is wider than it.
    NotchScreen housed{kMain, 860, 860, 32};
    EXPECT_EQ(NimboBarNotchLayout::compactSideWidth(housed, 450), 125);
    EXPECT_EQ(NimboBarNotchLayout::compactSideWidth(NotchScreen{kMain}, 450), 75);
    EXPECT_EQ(NimboBarNotchLayout::compactSideWidth(NotchScreen{kMain}, 300), 72);

    // Left, bottom and top edges are inside; the right edge is outside.
    const QRectF zone(735, 1022, 450, 58);
    EXPECT_TRUE(NimboBarNotchLayout::contains(zone, {735, 1022}));
    EXPECT_TRUE(NimboBarNotchLayout::contains(zone, {1184.5, 1080}));
    EXPECT_FALSE(NimboBarNotchLayout::contains(zone, {1185, 1050}));
    EXPECT_FALSE(NimboBarNotchLayout::contains(zone, {900, 1021.5}));
    EXPECT_FALSE(NimboBarNotchLayout::contains(zone, {900, 1080.5}));
    // The pointer's top pixel row flips onto the screen's top edge, inside the zone.
    FakeScreenLayout screens;
    screens.axis = 1080;
    EXPECT_EQ(NimboBarCursorPointerSource::flipped(screens, {960, 0}), kTopRow);
}

TEST_F(IslandController, TheTargetScreenFollowsThePointerUnlessTheMainOneIsPreferred)
{
    // The main screen listed second.
    screens.list = {kSide, kMain};
    screens.main = 1;
    pointer.at = kSideHot;
    start();
    EXPECT_EQ(recorded.opened.last().screen, kSide) << "auto: the screen under the pointer";
    ASSERT_GE(msUntilExpanded(true), 0);
    EXPECT_EQ(recorded.opened.last().screen, kSide);
    EXPECT_EQ(notchState(), CorvaneState::Expanded);

    for (auto display : {S::PreferredDisplay::mouse, S::PreferredDisplay::main}) {
        SCOPED_TRACE(RawValues::rawValue(display).toStdString());
        S::setPreferredDisplay(display);
        state.call(QStringLiteral("onIslandCompact"));
        pointer.at = kAway;
        scheduler.advance(100ms);
        pointer.at = kSideHot;
        scheduler.advance(2s);
        EXPECT_EQ(controller->isExpanded(), display == S::PreferredDisplay::mouse);
        if (display == S::PreferredDisplay::main) {
            EXPECT_EQ(recorded.opened.last().screen, kMain) << "the compact island goes to the main screen";
            pointer.at = kHot;
            ASSERT_GE(msUntilExpanded(true), 0);
            EXPECT_EQ(recorded.opened.last().screen, kMain);
        }
    }
}

TEST_F(IslandController, WithoutScreensTheSamplesAndNotchCallsAreSkipped)
{
    screens.list.clear();
    pointer.at = kHot;
    start();
    scheduler.advance(2s);
    EXPECT_FALSE(controller->isExpanded());
    EXPECT_TRUE(recorded.opened.isEmpty());
    EXPECT_EQ(state.compactSideWidth(), 135) << "left as it was";

    // A screen comes: the next samples expand the island on it.
    screens.list = {kMain};
    EXPECT_GE(msUntilExpanded(true), 0);
    EXPECT_EQ(notchState(), CorvaneState::Expanded);
}
