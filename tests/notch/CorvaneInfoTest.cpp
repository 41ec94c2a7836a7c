// The info presenter over a recording panel host and a manual clock: what its
// construction leaves on the controller, the hide step each request passes on (called
// directly and through CorvaneControllable), and the compact sides following the labels.

#include "foundation/ManualScheduler.h"
#include "notch/CorvaneInfo.h"
#include "notch/RecordingCorvanePanelHost.h"
#include "platform/FakeScreenLayout.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

const ScreenFrame kScreen{QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1052), QStringLiteral("A")};

// Holds one presenter at a time together with the services it is given. The order of the members
// matters: info is declared last and so destroyed first, while the engine, host, scheduler and
// screens it was built on still exist.
class InfoPresenter : public ::testing::Test {
protected:
    void SetUp() override
    {
        screens.list = {kScreen};
        screens.axis = 1080;
        // The presenter loads its views through this engine as it is constructed, so the module
        // path has to be there before make() is called.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    // Replaces the current presenter, so a reference returned by an earlier call no longer holds.
    // The new presenter is built before the old one is destroyed, and for that moment both use the
    // same host and scheduler.
    CorvaneInfo& make(CorvaneInfo::Contents contents)
    {
        info = std::make_unique<CorvaneInfo>(Corvane::Services{host, scheduler, screens}, engine, std::move(contents),
                                             CorvaneHoverBehavior::keepVisible(), CorvaneStyle::notch(15, 20));
        // Cleared after the swap, so that anything the old controller reported while it was being
        // destroyed is dropped.
        states.clear();
        // The controller is also the context object, so the connection ends with it and a later
        // make() does not record twice. The state is read when the signal arrives, which keeps
        // intermediate states such as Hidden.
        QObject::connect(controller(), &Corvane::stateChanged, controller(),
                         [this] { states << controller()->state(); });
        return *info;
    }
    Corvane* controller() const { return info->internalCorvane(); }
    // Runs the request and every wait it starts; the states it passed through.
    QList<CorvaneState::Value> run(const std::function<void()>& request)
    {
        states.clear();
        request();
        // Waits on the manual clock end only when it is advanced. Two seconds are enough for the
        // requests used here to reach their last state.
        scheduler.advance(2s);
        return states;
    }

    QQmlEngine engine;
    RecordingCorvanePanelHost host;
    ManualScheduler scheduler;
    FakeScreenLayout screens;
    QList<CorvaneState::Value> states;
    std::unique_ptr<CorvaneInfo> info;
};

// Shared constants, so a test can tell by id which label ended up on a side: copies keep the id,
// and these three differ.
const CorvaneInfoLabel kIcon = CorvaneInfoLabel::systemImage(QStringLiteral("bolt.fill"));
const CorvaneInfoLabel kLeading = CorvaneInfoLabel::systemImage(QStringLiteral("hourglass"));
const CorvaneInfoLabel kTrailing = CorvaneInfoLabel::systemImage(QStringLiteral("checkmark"));

}  // namespace

TEST_F(InfoPresenter, ConstructionSetsTheFlagAndTheCompactSides)
{
    // leadingShown is the id expected on the leading side: the compact leading label if there is
    // one, else the icon, else nothing. The flag is clear just when a compact leading label is
    // given, so a trailing label alone leaves it set.
    struct Case {
        const char* name;
        std::optional<CorvaneInfoLabel> icon, leading, trailing;
        bool flag;
        std::optional<QUuid> leadingShown;
        bool trailingDisabled;
    };
    const Case cases[] = {
        {"icon, no compact labels", kIcon, {}, {}, true, kIcon.id(), true},
        {"nothing", {}, {}, {}, true, {}, true},
        {"a compact leading label", kIcon, kLeading, {}, false, kLeading.id(), true},
        {"a trailing label only", {}, {}, kTrailing, true, {}, false},
        {"every label", kIcon, kLeading, kTrailing, false, kLeading.id(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CorvaneInfo& presenter = make({c.icon, QStringLiteral("Title"), std::nullopt, c.leading, c.trailing});
        EXPECT_EQ(presenter.shouldSkipHideWhenConverting(), c.flag);
        EXPECT_EQ(presenter.compactLeading().has_value(), c.leadingShown.has_value());
        // The check above does not stop the test, so both values are tested before they are
        // dereferenced.
        if (c.leadingShown && presenter.compactLeading()) {
            EXPECT_EQ(presenter.compactLeading()->id(), *c.leadingShown);
        }
        // The leading side is disabled exactly when it has neither a label of its own nor an icon
        // to borrow.
        EXPECT_EQ(controller()->disableCompactLeading(), !c.leadingShown);
        EXPECT_EQ(controller()->disableCompactTrailing(), c.trailingDisabled);
        EXPECT_FALSE(presenter.textColor());
        EXPECT_FALSE(presenter.description());
        // Hidden, without a window, its compact views built on it; the expanded one
        // when it is first needed.
        EXPECT_EQ(controller()->state(), CorvaneState::Hidden);
        EXPECT_FALSE(controller()->hasPanel());
        EXPECT_TRUE(host.opened.isEmpty());
        // Has to come before makeExpandedContent() below, which builds the view that is still
        // absent here.
        EXPECT_EQ(controller()->expandedContent(), nullptr);
        const std::pair<QQuickItem*, const char*> views[] = {
            {controller()->makeExpandedContent(), "CorvaneInfoInfoView.qml"},
            {controller()->compactLeadingContent(), "CorvaneInfoCompactLeadingView.qml"},
            {controller()->compactTrailingContent(), "CorvaneInfoCompactTrailingView.qml"}};
        for (const auto& [view, file] : views) {
            // An item's QML context knows the URL of the file it was made from, so the ending
            // tells which view sits in which place.
            EXPECT_TRUE(QQmlEngine::contextForObject(view)->baseUrl().toString().endsWith(QLatin1String(file))) << file;
            // The views are given the presenter itself and not its inner controller.
            EXPECT_EQ(view->property("corvane").value<QObject*>(), &presenter) << file;
        }
    }
}

TEST_F(InfoPresenter, EachRequestPassesItsHideStep)
{
    using Request = std::function<void(CorvaneControllable&)>;
    struct Operation {
        const char* name;
        Request request;
        CorvaneState::Value from;
        CorvaneState::Value to;
        // Whether the presenter's flag decides; otherwise the hide step is always skipped.
        bool followsFlag;
    };
    const Operation operations[] = {
        {"expand", [](CorvaneControllable& c) { c.expand(kScreen); }, CorvaneState::Compact, CorvaneState::Expanded, true},
        {"expandInPlace", [](CorvaneControllable& c) { c.expandInPlace(kScreen); }, CorvaneState::Compact,
         CorvaneState::Expanded, false},
        {"compact", [](CorvaneControllable& c) { c.compact(kScreen); }, CorvaneState::Expanded, CorvaneState::Compact,
         true},
        {"compactInPlace", [](CorvaneControllable& c) { c.compactInPlace(kScreen); }, CorvaneState::Expanded,
         CorvaneState::Compact, false},
    };
    // A compact leading label of its own clears the presenter's flag and the icon standing in for
    // it sets the flag, so this loop covers both values.
    for (const bool separateLeading : {false, true})
        for (const bool throughProtocol : {false, true})
            for (const Operation& operation : operations) {
                SCOPED_TRACE(std::string(operation.name) + (separateLeading ? ", own compact leading" : ", icon leading")
                             + (throughProtocol ? ", through the protocol" : ", directly"));
                CorvaneInfo& presenter = make({kIcon, QStringLiteral("Title"), std::nullopt,
                                               separateLeading ? std::optional(kLeading) : std::nullopt, kTrailing});
                // Brings the presenter to its starting state in place. The second run() below
                // clears the record, so these states do not mix with those of the request under
                // test.
                run([&] {
                    if (operation.from == CorvaneState::Compact)
                        controller()->compactInPlace(kScreen);
                    else
                        controller()->expandInPlace(kScreen);
                });
                ASSERT_EQ(controller()->state(), operation.from);
                CorvaneControllable& target = throughProtocol ? static_cast<CorvaneControllable&>(presenter) : presenter;
                // With its own leading label, expand gives Hidden then Expanded; with the icon
                // standing in, it gives Expanded alone. expandInPlace gives Expanded alone in both
                // cases.
                const bool hides = operation.followsFlag && separateLeading;
                const QList<CorvaneState::Value> expected =
                    hides ? QList{CorvaneState::Hidden, operation.to} : QList{operation.to};
                EXPECT_EQ(run([&] { operation.request(target); }), expected);
            }
}

TEST_F(InfoPresenter, HideClosesThePanel)
{
    CorvaneInfo& presenter = make({kIcon, QStringLiteral("Title")});
    run([&] { presenter.expand(kScreen); });
    // Shows there is a panel to close, without which the last check would pass for nothing.
    EXPECT_TRUE(controller()->hasPanel());
    bool done = false;
    EXPECT_EQ(run([&] { static_cast<CorvaneControllable&>(presenter).hide([&] { done = true; }); }),
              QList{CorvaneState::Hidden});
    // The callback has run by the end of the two seconds that run() advances.
    EXPECT_TRUE(done);
    EXPECT_FALSE(controller()->hasPanel());
}

TEST_F(InfoPresenter, WithoutCompactLabelsACompactRequestHides)
{
    // With no icon and no compact label both sides are disabled, so there is nothing a compact
    // state could show.
    CorvaneInfo& presenter = make({std::nullopt, QStringLiteral("Title")});
    for (const bool inPlace : {false, true}) {
        // Each round has to open the presenter again, because the one before it ended hidden.
        run([&] { presenter.expand(kScreen); });
        ASSERT_EQ(controller()->state(), CorvaneState::Expanded);
        EXPECT_EQ(run([&] { inPlace ? presenter.compactInPlace(kScreen) : presenter.compact(kScreen); }),
                  QList{CorvaneState::Hidden});
    }
    // One enabled side is enough: with a trailing label the same request now reaches Compact.
    presenter.setCompactTrailing(kTrailing);
    run([&] { presenter.expand(kScreen); });
    run([&] { presenter.compact(kScreen); });
    EXPECT_EQ(controller()->state(), CorvaneState::Compact);
}

TEST_F(InfoPresenter, LabelsWrittenLaterSwitchTheirSideAndLeaveTheFlag)
{
    // Flag set, no label on either side.
    CorvaneInfo& bare = make({std::nullopt, QStringLiteral("Title")});
    bare.setCompactLeading(kLeading);
    bare.setCompactTrailing(kTrailing);
    EXPECT_FALSE(controller()->disableCompactLeading());
    EXPECT_FALSE(controller()->disableCompactTrailing());
    bare.setCompactTrailing(std::nullopt);
    EXPECT_TRUE(controller()->disableCompactTrailing());
    // The flag was settled at construction, when there was no leading label. Writing kLeading
    // later does not clear it, although passing the same label to make() would have.
    EXPECT_TRUE(bare.shouldSkipHideWhenConverting());

    // Flag clear: clearing the leading label disables its side and keeps the flag.
    CorvaneInfo& separate = make({kIcon, QStringLiteral("Title"), std::nullopt, kLeading});
    int announced = 0;
    QObject::connect(&separate, &CorvaneInfo::compactLeadingChanged, &separate, [&] { ++announced; });
    // An invalid variant means no label, which is how an undefined value from QML arrives.
    separate.setCompactLeadingValue(QVariant());
    EXPECT_EQ(announced, 1);
    // The icon does not step in here: it stands in for a missing leading label at construction,
    // not after the label is cleared.
    EXPECT_FALSE(separate.compactLeading());
    EXPECT_TRUE(controller()->disableCompactLeading());
    EXPECT_FALSE(separate.shouldSkipHideWhenConverting());
    // QML writes labels as values.
    separate.setCompactLeadingValue(QVariant::fromValue(kIcon));
    ASSERT_TRUE(separate.compactLeading());
    EXPECT_EQ(separate.compactLeading()->id(), kIcon.id());
    EXPECT_FALSE(controller()->disableCompactLeading());
}

TEST_F(InfoPresenter, ARequestFromAnotherThreadRunsOnThePresentersThread)
{
    CorvaneInfo& presenter = make({kIcon, QStringLiteral("Title")});
    // The lambda uses the presenter by reference from another thread; wait() below keeps this
    // function from moving on until that thread has finished.
    std::unique_ptr<QThread> caller(QThread::create([&] { presenter.expand(kScreen); }));
    caller->start();
    caller->wait();
    // Advancing the clock does not deliver events queued for this thread, so the request has not
    // begun yet.
    scheduler.advance(1s);
    EXPECT_EQ(controller()->state(), CorvaneState::Hidden) << "not yet on its own thread";
    // Delivers the queued request. The clock has to be advanced again afterwards, since waits the
    // request starts begin only now.
    QCoreApplication::processEvents();
    scheduler.advance(1s);
    EXPECT_EQ(controller()->state(), CorvaneState::Expanded);
}
