// The notch controller on a recording panel host and a manual clock: its transitions
// with their springs and pauses, the panels made and closed, when each caller goes on,
// hover, and screen changes.

#include "NotchPrinters.h"
#include "foundation/ManualScheduler.h"
#include "notch/Corvane.h"
#include "notch/RecordingCorvanePanelHost.h"
#include "platform/FakeScreenLayout.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Runs the Corvane controller with a recording panel host and a scheduler whose time moves only
// when a test advances it. make() builds a controller and hooks its stateChanged signal, so that
// each announced state is stored with its time and spring, while the host records the panels
// opened and closed. A test typically brings the notch into a starting state, lets that transition
// run out, calls mark() to zero the records, sends a request and advances the clock again. The
// expected times are therefore exact milliseconds from the mark, with no tolerance.
const ScreenFrame kScreenA{QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1052), QStringLiteral("A")};
// B differs from A in size and in its top panel, 800 - 770 = 30 against 1080 - 1052 = 28, so a
// size taken from the wrong screen shows.
const ScreenFrame kScreenB{QRectF(1920, 0, 1280, 800), QRectF(1920, 0, 1280, 770), QStringLiteral("B")};

const char* stateName(CorvaneState::Value state)
{
    switch (state) {
    case CorvaneState::Expanded: return "expanded";
    case CorvaneState::Compact: return "compact";
    case CorvaneState::Hidden: return "hidden";
    }
    return "?";
}

// One state change: when (ms after the request), to what, on which spring.
struct Change {
    qint64 at;
    CorvaneState::Value state;
    CorvaneSpring spring;

    bool operator==(const Change& other) const
    {
        return at == other.at && state == other.state && spring == other.spring;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Change. Without it a failed comparison would print raw bytes.
void PrintTo(const Change& change, std::ostream* os)
{
    *os << change.at << " ms " << stateName(change.state) << " on (" << change.spring.response() << ", "
        << change.spring.dampingFraction() << ")";
}

// The springs are asked from the controller, so the tests fix which one is used where, not its
// parameters.
const CorvaneSpring kHide = Corvane::hideSpring();
const CorvaneSpring kShow = Corvane::showSpring(false);
const CorvaneSpring kShellShow = Corvane::showSpring(true);

class Controller : public ::testing::Test {
protected:
    void SetUp() override
    {
        screens.list = {kScreenA, kScreenB};
        screens.axis = 1080;
    }

    // Replaces the controller in `notch`, so a reference from an earlier call is dead after the
    // next one. The new controller is built before the old one is destroyed, unless the test has
    // reset `notch` itself.
    Corvane& make(CorvaneStyle style = CorvaneStyle::notch(15, 20),
                  CorvaneHoverBehavior hover = CorvaneHoverBehavior::keepVisible(), bool withCompact = true)
    {
        Corvane::Services services{host, scheduler, screens, [this] { ++haptics; }};
        // Wraps a name in a factory that notes it only when run, which lets `built` show when the
        // controller makes its content. The pointer is captured as it is, so a name has to be a
        // string literal or live as long.
        auto build = [this](const char* name) {
            return [this, name] {
                built << QString::fromLatin1(name);
                auto* item = new QQuickItem;
                item->setObjectName(QString::fromLatin1(name));
                return item;
            };
        };
        if (withCompact)
            notch = std::make_unique<Corvane>(services, hover, style, build("expanded"), build("leading"),
                                              build("trailing"));
        else
            notch = std::make_unique<Corvane>(services, hover, style, build("expanded"));
        // State and spring are read inside the signal, so the controller has to set the animation
        // before it announces the state.
        QObject::connect(notch.get(), &Corvane::stateChanged, [this] {
            changes.push_back({(now() - origin).count(), notch->state(), notch->stateAnimation()});
        });
        return *notch;
    }

    std::chrono::milliseconds now() const { return scheduler.clock().monotonic(); }

    // Forgets what happened so far; times count from here.
    void mark()
    {
        // `built` and `haptics` are not cleared here: they run on over the whole test.
        changes.clear();
        host.opened.clear();
        host.closed = 0;
        origin = now();
    }

    // A completion that notes when it ran (ms after the mark), once.
    CorvaneControllable::Completion noteDone(qint64& at)
    {
        // -1 stands for not run yet. `at` is captured by reference, so the caller's variable has
        // to live until the completion has run or can no longer run.
        at = -1;
        return [this, &at] {
            EXPECT_EQ(at, -1) << "a completion ran twice";
            at = (now() - origin).count();
        };
    }

    QStringList openedScreens() const
    {
        QStringList names;
        for (const auto& opened : host.opened)
            names << opened.screen.name;
        return names;
    }

    // The services come before `notch`, so they are destroyed after the controller that uses them.
    ManualScheduler scheduler;
    FakeScreenLayout screens;
    RecordingCorvanePanelHost host;
    std::unique_ptr<Corvane> notch;
    QStringList built;
    std::vector<Change> changes;
    std::chrono::milliseconds origin{0};
    int haptics = 0;
};

using Request = std::function<void(Corvane&, CorvaneControllable::Completion)>;

Request expand(const ScreenFrame& s)
{
    // The screen is copied into the request, which may run after the argument is gone.
    return [s](Corvane& c, auto done) { c.expand(s, done); };
}
Request expandInPlace(const ScreenFrame& s)
{
    return [s](Corvane& c, auto done) { c.expandInPlace(s, done); };
}
Request compact(const ScreenFrame& s)
{
    return [s](Corvane& c, auto done) { c.compact(s, done); };
}
Request compactInPlace(const ScreenFrame& s)
{
    return [s](Corvane& c, auto done) { c.compactInPlace(s, done); };
}
Request hide()
{
    return [](Corvane& c, auto done) { c.hide(done); };
}

}  // namespace

TEST_F(Controller, TransitionTable)
{
    enum Setup { Hidden, CompactOnA, ExpandedOnA };
    struct Row {
        const char* name;
        Setup from;
        Request request;
        std::vector<Change> changes;
        QStringList opened;  // screens of the panels the request made
        int closed;          // panels closed
        qint64 doneAt;       // ms after the request
        bool shell = false;
        bool bothSidesOff = false;
    };
    // An in-place request that changes the state does so once at 0 and completes at 400. A plain
    // one from one shown state to the other hides at 0, pauses and shows again at 250 in the same
    // panel; its completion still comes at 400, 150 ms after the second change. A request that
    // finds nothing to change completes at 0.
    const Row rows[] = {
        {"hidden, expand", Hidden, expand(kScreenA), {{0, CorvaneState::Expanded, kShow}}, {"A"}, 0, 400},
        {"hidden, expand in place", Hidden, expandInPlace(kScreenB), {{0, CorvaneState::Expanded, kShow}}, {"B"}, 0,
         400},
        {"compact, expand in place on its screen", CompactOnA, expandInPlace(kScreenA),
         {{0, CorvaneState::Expanded, kShow}}, {}, 0, 400},
        {"compact, expand in place elsewhere", CompactOnA, expandInPlace(kScreenB),
         {{0, CorvaneState::Expanded, kShow}}, {"B"}, 1, 400},
        {"compact, expand", CompactOnA, expand(kScreenA),
         {{0, CorvaneState::Hidden, kHide}, {250, CorvaneState::Expanded, kShow}}, {}, 0, 400},
        {"expanded, expand elsewhere", ExpandedOnA, expand(kScreenB), {}, {}, 0, 0},
        {"expanded, expand in place", ExpandedOnA, expandInPlace(kScreenA), {}, {}, 0, 0},
        {"hidden, compact", Hidden, compact(kScreenA), {{0, CorvaneState::Compact, kShow}}, {"A"}, 0, 400},
        {"hidden, compact in place", Hidden, compactInPlace(kScreenA), {{0, CorvaneState::Compact, kShow}}, {"A"},
         0, 400},
        {"expanded, compact in place", ExpandedOnA, compactInPlace(kScreenA), {{0, CorvaneState::Compact, kShow}},
         {}, 0, 400},
        {"expanded, compact", ExpandedOnA, compact(kScreenA),
         {{0, CorvaneState::Hidden, kHide}, {250, CorvaneState::Compact, kShow}}, {}, 0, 400},
        {"compact, compact elsewhere", CompactOnA, compactInPlace(kScreenB), {}, {}, 0, 0},
        {"expanded, compact without sides hides", ExpandedOnA, compactInPlace(kScreenA),
         {{0, CorvaneState::Hidden, kHide}}, {}, 1, 400, false, true},
        {"expanded, hide", ExpandedOnA, hide(), {{0, CorvaneState::Hidden, kHide}}, {}, 1, 400},
        {"compact, hide", CompactOnA, hide(), {{0, CorvaneState::Hidden, kHide}}, {}, 1, 400},
        {"hidden, hide", Hidden, hide(), {}, {}, 0, 0},
        {"shell: hidden, compact in place", Hidden, compactInPlace(kScreenA),
         {{0, CorvaneState::Compact, kShellShow}}, {"A"}, 0, 400, true},
        {"shell: compact, expand", CompactOnA, expand(kScreenA),
         {{0, CorvaneState::Hidden, kHide}, {250, CorvaneState::Expanded, kShellShow}}, {}, 0, 400, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Corvane& c = make();
        if (row.shell)
            c.setIslandShellWidth(450);
        if (row.from == CompactOnA)
            c.compactInPlace(kScreenA);
        if (row.from == ExpandedOnA)
            c.expandInPlace(kScreenA);
        // One second is well past the 400 ms a transition takes, so nothing of the setup is left
        // to reach the records.
        scheduler.advance(1s);
        // The sides are turned off only now, so the setup request still runs with them on.
        c.setDisableCompactLeading(row.bothSidesOff);
        c.setDisableCompactTrailing(row.bothSidesOff);
        mark();
        qint64 doneAt = -1;
        row.request(c, noteDone(doneAt));
        scheduler.advance(1s);
        EXPECT_EQ(changes, row.changes);
        EXPECT_EQ(openedScreens(), row.opened);
        EXPECT_EQ(host.closed, row.closed);
        EXPECT_EQ(doneAt, row.doneAt);
        // Without a change the starting state counts, otherwise the last one: "compact, expand"
        // passes through hidden but ends expanded.
        const bool shown = row.changes.empty() ? row.from != Hidden : row.changes.back().state != CorvaneState::Hidden;
        EXPECT_EQ(host.isOpen(), shown) << "a shown notch has its panel, a hidden one none";
        notch.reset();
    }
}

TEST_F(Controller, MakesItsContentOnceAndNoPanelUntilAsked)
{
    Corvane& c = make();
    // The compact sides at once, the expanded content when it is first needed.
    EXPECT_EQ(built, QStringList({"leading", "trailing"}));
    EXPECT_EQ(c.expandedContent(), nullptr);
    EXPECT_EQ(c.compactTrailingContent()->parent(), &c);
    EXPECT_FALSE(c.disableCompactLeading());
    EXPECT_EQ(c.state(), CorvaneState::Hidden);
    EXPECT_TRUE(host.opened.isEmpty());
    int announced = 0;
    QObject::connect(&c, &Corvane::expandedContentChanged, [&] { ++announced; });

    c.compactInPlace(kScreenA);
    scheduler.advance(1s);
    EXPECT_EQ(built.size(), 2) << "a compact notch needs no expanded content";
    c.expandInPlace(kScreenA);
    // The content is made inside the call, but the state changes only when the scheduler runs,
    // which is why it is still compact a few lines on.
    ASSERT_NE(c.expandedContent(), nullptr) << "made with the request, before its transition";
    EXPECT_EQ(c.expandedContent()->objectName(), "expanded");
    EXPECT_EQ(c.expandedContent()->parent(), &c);
    EXPECT_FALSE(c.expandedContent()->isVisible()) << "shown only by a panel's views";
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(c.state(), CorvaneState::Compact);
    scheduler.advance(1s);
    c.compactInPlace(kScreenA);
    scheduler.advance(1s);
    c.expandInPlace(kScreenA);
    scheduler.advance(1s);
    EXPECT_EQ(built.size(), 3) << "panels show the one content";
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(c.makeExpandedContent(), c.expandedContent());

    // The panel: half the screen, centred, its top at the top; the notch of a desktop
    // screen is 300 wide and as high as its top panel.
    ASSERT_FALSE(host.opened.isEmpty());
    // In bottom-left coordinates: the width is 1920 / 2 = 960, x is (1920 - 960) / 2 = 480, and y
    // 540 plus the height 540 reaches the top at 1080.
    EXPECT_EQ(host.opened.first().frame, QRectF(480, 540, 960, 540));
    EXPECT_EQ(host.opened.first().style, CorvaneStyle::notch(15, 20));
    EXPECT_EQ(c.notchSize(), QSizeF(300, 28));
    EXPECT_EQ(c.menubarHeight(), 28);
    c.expandInPlace(kScreenB);
    scheduler.advance(1s);
    c.compactInPlace(kScreenB);
    scheduler.advance(1s);
    // On B the offset of the screen is added: 1920 + (1280 - 640) / 2 = 2240, and 400 + 400
    // reaches its top at 800.
    EXPECT_EQ(host.opened.last().frame, QRectF(2240, 400, 640, 400));
    EXPECT_EQ(c.notchSize(), QSizeF(300, 30));
}

TEST_F(Controller, WithoutCompactContentEveryCompactHides)
{
    Corvane& c = make(CorvaneStyle::notch(15, 20), CorvaneHoverBehavior(), false);
    EXPECT_TRUE(built.isEmpty());
    // No factory was given for the sides, yet their content is not null; the disabled flags are
    // what tells that there is no compact form.
    ASSERT_NE(c.compactLeadingContent(), nullptr);
    EXPECT_TRUE(c.disableCompactLeading());
    EXPECT_TRUE(c.disableCompactTrailing());
    c.expandInPlace(kScreenA);
    scheduler.advance(1s);
    c.compactInPlace(kScreenA);
    scheduler.advance(1s);
    EXPECT_EQ(c.state(), CorvaneState::Hidden);
    EXPECT_FALSE(host.isOpen());
}

TEST_F(Controller, FloatingAndAutomaticStylesHaveNoCompactForm)
{
    // Desktop screens have no camera housing: automatic is the floating card.
    for (const CorvaneStyle& style : {CorvaneStyle::floating(20), CorvaneStyle::automatic()}) {
        SCOPED_TRACE(style.toString().toStdString());
        Corvane& c = make(style);
        qint64 doneAt = -1;
        mark();
        // A compact without a compact form acts as a hide, and hiding a hidden notch completes
        // inside the call, without the clock moving.
        c.compactInPlace(kScreenA, noteDone(doneAt));
        EXPECT_EQ(doneAt, 0) << "hidden already";
        EXPECT_TRUE(host.opened.isEmpty());
        c.expandInPlace(kScreenA);
        scheduler.advance(1s);
        ASSERT_EQ(host.opened.size(), 1);
        // The panel gets the resolved style, so automatic arrives here as floating(20).
        EXPECT_EQ(host.opened.first().style, CorvaneStyle::floating(20));
        mark();
        // From expanded the same fallback hides once: no second change follows at 250.
        c.compact(kScreenA, noteDone(doneAt));
        scheduler.advance(1s);
        EXPECT_EQ(changes, std::vector<Change>({{0, CorvaneState::Hidden, kHide}}));
        EXPECT_EQ(doneAt, 400);
        EXPECT_EQ(host.closed, 1);
        notch.reset();
    }
}

TEST_F(Controller, RequestsDuringThePause)
{
    // A plain compact tests after its pause: an expand in it wins.
    Corvane& c = make();
    c.expandInPlace(kScreenA);
    scheduler.advance(1s);
    mark();
    c.compact(kScreenA);
    scheduler.advance(100ms);
    // The notch is hidden at 100 ms, so the expand goes ahead; when the compact's pause ends at
    // 250 it finds the notch expanded and gives up.
    c.expandInPlace(kScreenA);
    scheduler.advance(1s);
    EXPECT_EQ(changes, std::vector<Change>({{0, CorvaneState::Hidden, kHide}, {100, CorvaneState::Expanded, kShow}}));
    EXPECT_EQ(openedScreens(), QStringList({"A"})) << "a request that finds the notch hidden makes a fresh panel";

    // A plain expand does not: it ends expanded whatever came in its pause.
    c.compactInPlace(kScreenA);
    scheduler.advance(1s);
    mark();
    c.expand(kScreenA);
    scheduler.advance(100ms);
    // The compact form shows for 150 ms, until the expand's pause ends at 250 and it carries on
    // without testing the state.
    c.compactInPlace(kScreenA);
    scheduler.advance(1s);
    EXPECT_EQ(changes, std::vector<Change>({{0, CorvaneState::Hidden, kHide},
                                            {100, CorvaneState::Compact, kShow},
                                            {250, CorvaneState::Expanded, kShow}}));
}

TEST_F(Controller, AnExpandSoonAfterAHideKeepsAFreshPanelAndReleasesTheHide)
{
    Corvane& c = make();
    c.compactInPlace(kScreenA);
    scheduler.advance(1s);
    mark();
    qint64 hideDone = -1;
    c.hide(noteDone(hideDone));
    // At 200 ms the state is hidden already, but the hide has not finished: undisturbed, it would
    // complete at 400.
    scheduler.advance(200ms);
    c.expandInPlace(kScreenA);
    EXPECT_EQ(hideDone, -1) << "released at the next turn, not inside the request";
    // Runs what is due without moving the clock, so the completion is noted at 200.
    scheduler.runDue();
    EXPECT_EQ(hideDone, 200);
    scheduler.advance(1s);
    EXPECT_EQ(changes, std::vector<Change>({{0, CorvaneState::Hidden, kHide}, {200, CorvaneState::Expanded, kShow}}));
    EXPECT_EQ(host.opened.size(), 1) << "the expand found the notch hidden";
    EXPECT_EQ(host.closed, 1) << "only the panel the expand replaced";
    // The time at which the old hide would have ended lies within the second just passed, and the
    // new panel has to survive it.
    EXPECT_TRUE(host.isOpen());
}

TEST_F(Controller, AHideWaitsForThePointerToLeave)
{
    Corvane& c = make();
    c.expandInPlace(kScreenA);
    scheduler.advance(1s);
    // Hover counts only in a shown notch, so the expand has to be finished first.
    c.updateHoverState(true);
    mark();
    qint64 doneAt = -1;
    c.hide(noteDone(doneAt));
    scheduler.advance(1s);
    EXPECT_TRUE(changes.empty());
    // The waiting hide looks again every 100 ms: the look at 1000 still finds the pointer, the
    // next at 1100 hides, and the completion follows 400 ms later at 1500.
    c.updateHoverState(false);
    scheduler.advance(1s);
    EXPECT_EQ(changes, std::vector<Change>({{1100, CorvaneState::Hidden, kHide}}));
    EXPECT_EQ(doneAt, 1500);
    EXPECT_FALSE(host.isOpen());

    // Without keepVisible the pointer does not hold it.
    Corvane& plain = make(CorvaneStyle::notch(15, 20), CorvaneHoverBehavior());
    plain.expandInPlace(kScreenA);
    scheduler.advance(1s);
    plain.updateHoverState(true);
    mark();
    plain.hide(noteDone(doneAt));
    EXPECT_FALSE(plain.isHovering()) << "the hide clears the hover with the state";
    scheduler.advance(1s);
    EXPECT_EQ(doneAt, 400);
}

TEST_F(Controller, ALaterRequestOvertakesAWaitingHide)
{
    Corvane& c = make();
    c.compactInPlace(kScreenA);
    scheduler.advance(1s);
    c.updateHoverState(true);
    mark();
    qint64 doneAt = -1;
    c.hide(noteDone(doneAt));
    // The expand comes between two looks of the hide, at 100 and 200, and the second look lets the
    // hide's caller go on.
    scheduler.advance(150ms);
    c.expandInPlace(kScreenA);
    scheduler.advance(1s);
    EXPECT_EQ(doneAt, 200) << "its caller goes on at its next retry";
    // With the pointer gone, a hide that was still waiting would now act.
    c.updateHoverState(false);
    scheduler.advance(1s);
    EXPECT_EQ(c.state(), CorvaneState::Expanded) << "the old hide never hides the notch shown after it";
    EXPECT_TRUE(host.isOpen());
}

TEST_F(Controller, HoverAndHaptics)
{
    Corvane& c = make(CorvaneStyle::notch(15, 20), CorvaneHoverBehavior::all());
    c.updateHoverState(true);
    EXPECT_FALSE(c.isHovering()) << "ignored while hidden";
    EXPECT_EQ(haptics, 0);
    c.expandInPlace(kScreenA);
    scheduler.advance(1s);
    c.updateHoverState(true);
    // The repeated call brings no change of hover and so no second feedback.
    c.updateHoverState(true);
    c.updateHoverState(false);
    EXPECT_EQ(haptics, 2) << "entering and leaving, once each";

    Corvane& quiet = make(CorvaneStyle::notch(15, 20), CorvaneHoverBehavior::keepVisible());
    haptics = 0;
    quiet.expandInPlace(kScreenA);
    scheduler.advance(1s);
    quiet.updateHoverState(true);
    EXPECT_TRUE(quiet.isHovering());
    EXPECT_EQ(haptics, 0);
}

TEST_F(Controller, ScreenChanges)
{
    Corvane& c = make();

    // Hidden: a panel is made on the main screen, and the notch stays hidden.
    screens.notifyChanged();
    EXPECT_EQ(openedScreens(), QStringList({"A"}));
    EXPECT_EQ(c.state(), CorvaneState::Hidden);

    // The island's screen changes its resolution: the panel is made anew there.
    c.expandInPlace(kScreenB);
    scheduler.advance(1s);
    mark();
    // Only the layout's copy changes; kScreenB, used in the request, keeps the old size, so the
    // new frame has to come from the layout: 1920 + (1600 - 800) / 2 = 2320 and 900 - 450 = 450.
    screens.list[1].frame = QRectF(1920, 0, 1600, 900);
    screens.list[1].visibleFrame = QRectF(1920, 0, 1600, 870);
    screens.notifyChanged();
    ASSERT_EQ(openedScreens(), QStringList({"B"}));
    EXPECT_EQ(host.opened.last().frame, QRectF(2320, 450, 800, 450));
    EXPECT_EQ(host.closed, 1);
    EXPECT_EQ(c.state(), CorvaneState::Expanded);

    // Its screen goes: the panel moves to the primary, in its state.
    mark();
    screens.list.removeAt(1);
    // The layout and the host are separate fakes, so the host has to be told as well that B is
    // gone.
    host.screensGone << "B";
    screens.notifyChanged();
    EXPECT_EQ(openedScreens(), QStringList({"A"}));
    EXPECT_EQ(c.state(), CorvaneState::Expanded);

    // No screen at all: the panel stays.
    mark();
    screens.list.clear();
    screens.notifyChanged();
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_EQ(host.closed, 0);
}
