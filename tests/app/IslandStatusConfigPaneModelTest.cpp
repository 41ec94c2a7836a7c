/*
 * Checks the page that configures the resting island, together with the kind picker and the slot
 * cards it is built around. An edit on the page goes to the user defaults, shows in the page's own
 * values and its preview, and requests that the live island apply it; a width also goes straight
 * to the island state. Changes made elsewhere come back to the page through notifications. Much of
 * the checking is therefore counting: take() returns the posts since the last take, so each action
 * is measured alone, and a skipped take() would add its posts to the next figure.
 */
#include "app/island/NimboBarBridge.h"
#include "app/island/QivletIslandSlotOptionCardModel.h"
#include "app/island/QivletIslandStateKindPickerModel.h"
#include "app/island/QivletIslandStatusConfigPaneModel.h"
#include "foundation/ManualScheduler.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarFocusTimerStore.h"
#include "island/NimboBarIslandAppearanceSettings.h"
#include "island/NimboBarState.h"
#include "keyboard/QivletBLEManager.h"
#include "support/TempHome.h"

#include "PostCount.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

namespace S = NimboBarIslandAppearanceSettings;
using StatusModel = QivletIslandStatusConfigPaneModel;
using RestingKind = NimboBarRestingStateKind;
using Left = NimboBarLeftSlotDisplay;
using Right = NimboBarRightSlotDisplay;

UserDefaults& statusDefaults() { return UserDefaults::standard(); }
QString statusKey(const char* name) { return QString::fromLatin1(name); }

// The page shown in a home of its own, over the application's island state.
struct StatusPage {
    TempHome home;
    NimboBarState state;
    std::unique_ptr<StatusModel> model;
    PostCount applies{NimboBarBridge::appearanceApplyRequestedNotification};

    // Values that the page should find stored must be written before this call, since appear()
    // already reads and may correct them.
    StatusModel& open()
    {
        model = std::make_unique<StatusModel>();
        model->setIslandState(&state);
        model->appear();
        // Drops the requests made by opening, so a test counts from zero.
        applies.take();
        return *model;
    }
};

}  // namespace

TEST(IslandStatusConfigPaneModel, AnEmptyStoreEditsAutoWithItsDefaults)
{
    StatusPage p;
    StatusModel& page = p.open();
    // The text for RestingKind::automatic is "auto", both here and in the stored keys.
    EXPECT_EQ(page.stateKind(), "auto");
    EXPECT_EQ(page.leftSlot(), "statusLine");
    EXPECT_EQ(page.rightSlot(), "hidden");
    // With nothing stored the width is also the upper end of the range named in the caption, 200
    // to 450.
    EXPECT_EQ(page.islandWidth(), 450);
    EXPECT_EQ(page.islandWidthText(), "450 pt");
    EXPECT_TRUE(page.lightStripEnabled());
    EXPECT_EQ(page.previewSessionCount(), 3);
    EXPECT_FALSE(page.showMoreAppearance());

    const NimboBarCompactNotchModel preview = page.previewModel();
    EXPECT_EQ(preview.restingStateKind, RestingKind::automatic);
    EXPECT_EQ(preview.leftSlot, Left::statusLine);
    EXPECT_EQ(preview.rightSlot, Right::hidden);
    EXPECT_EQ(preview.sessionCount, 3);
    EXPECT_TRUE(preview.lightStripEnabled);

    EXPECT_EQ(StatusModel::islandWidthCaption(), "可调范围 200–450 pt；常驻岛与展开岛共用。");
    // The order is part of the check, and the two sides offer different options: deviceName is on
    // the left only, sessionCount, agent and lever on the right only.
    EXPECT_EQ(StatusModel::leftOptions(), (QStringList{"statusLine", "deviceName", "battery", "agentStatus", "clock", "focusTimer", "hidden"}));
    EXPECT_EQ(StatusModel::rightOptions(),
              (QStringList{"sessionCount", "agent", "focusTimer", "battery", "lever", "clock", "agentStatus", "hidden"}));
}

TEST(IslandStatusConfigPaneModel, TheKindIsStoredAsTheEditedOneAndBringsItsOwnSlots)
{
    StatusPage p;
    StatusModel& page = p.open();
    page.setStateKind("running");
    EXPECT_EQ(S::editingStateKind(), RestingKind::running);
    // Nothing was stored for running, so this is that kind's own default; auto has hidden instead.
    EXPECT_EQ(page.rightSlot(), "sessionCount");
    EXPECT_EQ(page.previewModel().restingStateKind, RestingKind::running);
    EXPECT_EQ(page.previewModel().statusSecondary, "editing");
    // The kind's own request and the right slot's change.
    EXPECT_EQ(p.applies.take(), 2);

    // Slots are kept per kind. The clock goes to running, auto then shows its own hidden, and
    // running still has the clock although it is no longer edited.
    page.chooseRightSlot(Right::clock);
    page.setStateKind("auto");
    EXPECT_EQ(page.rightSlot(), "hidden");
    EXPECT_EQ(S::rightSlot(RestingKind::running), Right::clock);

    // A page opened anew edits the kind chosen last.
    page.setStateKind("waiting");
    // The old page goes first, because open() would build the new one while the old one still
    // lived. From here the reference page is dangling, so the lines below go through p.model.
    p.model.reset();
    EXPECT_EQ(p.open().stateKind(), "waiting");
    // A text that names no kind changes nothing.
    p.model->setStateKind("Auto");
    EXPECT_EQ(p.model->stateKind(), "waiting");
}

TEST(IslandStatusConfigPaneModel, ACardStoresItsOptionForTheEditedKindOnly)
{
    StatusPage p;
    StatusModel& page = p.open();
    page.setStateKind("space");
    // Taken after the kind is chosen, so the key that stores the kind is not mistaken for one the
    // card wrote.
    const QStringList before = statusDefaults().keys();

    page.chooseLeftSlot("battery");
    EXPECT_EQ(page.leftSlot(), "battery");
    QStringList written = statusDefaults().keys();
    for (const QString& k : before)
        written.removeAll(k);
    // Exactly one new key, ending in the edited kind; a write for another kind or for the right
    // side would add to the list.
    EXPECT_EQ(written, QStringList{"nimbobar.island.leftSlot.space"});
    EXPECT_EQ(statusDefaults().string("nimbobar.island.leftSlot.space"), "battery");
    for (const RestingKind kind : {RestingKind::automatic, RestingKind::running, RestingKind::waiting})
        EXPECT_EQ(S::leftSlot(kind), Left::statusLine);

    // A text that names no option does nothing.
    p.applies.take();
    // Unknown text is refused before anything is stored or requested; hidden is the slot's value
    // from before.
    page.chooseRightSlot("battery.75");
    EXPECT_EQ(page.rightSlot(), "hidden");
    EXPECT_EQ(p.applies.take(), 0);
}

TEST(IslandStatusConfigPaneModel, ApplyRequestsPerAction)
{
    StatusPage p;
    StatusModel& page = p.open();
    // A second counter for the settings' own change notification, which is posted apart from the
    // apply request.
    PostCount changes(S::appearanceDidChangeNotification);

    // A new option: the card's request and the slot's change.
    page.chooseRightSlot(Right::lever);
    EXPECT_EQ(p.applies.take(), 2);
    // The same option is stored once more and asks once.
    page.chooseRightSlot(Right::lever);
    EXPECT_EQ(p.applies.take(), 1);
    // Two choices, two changes: storing a slot posts even when the option is the same. Only the
    // page's extra request for a changed slot is left out the second time.
    EXPECT_EQ(changes.take(), 2);

    page.setLightStripEnabled(false);
    EXPECT_EQ(p.applies.take(), 1);
    EXPECT_EQ(statusDefaults().boolValue(statusKey(S::compactLightStripEnabledKey)), false);
    EXPECT_FALSE(page.previewModel().lightStripEnabled);
    // Unlike a slot card, the switch ignores a repeated value altogether.
    page.setLightStripEnabled(false);
    EXPECT_EQ(p.applies.take(), 0);
    page.setLightStripEnabled(true);
    EXPECT_EQ(statusDefaults().boolValue(statusKey(S::compactLightStripEnabledKey)), true);
    EXPECT_EQ(p.applies.take(), 1);

    // Another writer of the two keys bound to user statusDefaults: the page follows and asks once.
    QSignalSpy count(&page, &StatusModel::previewSessionCountChanged);
    S::setPreviewSessionCount(7);
    // The new count is there as soon as the writer returns; no event loop has to run in between.
    EXPECT_EQ(page.previewSessionCount(), 7);
    EXPECT_EQ(page.previewModel().sessionCount, 7);
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(p.applies.take(), 1);
    // Written straight to the store, past the settings functions, so the page must be watching the
    // key itself.
    statusDefaults().setBool(statusKey(S::compactLightStripEnabledKey), false);
    EXPECT_FALSE(page.lightStripEnabled());
    EXPECT_EQ(p.applies.take(), 1);

    // The agent sessions row only asks for its route.
    QSignalSpy routes(&page, &StatusModel::routeRequested);
    // Compares the names of the keys, so it would catch a new or removed key but not a changed
    // value.
    const QStringList keys = statusDefaults().keys();
    // Clears the changes posted by the writes above, so the zero below concerns only
    // openAgentSessions().
    changes.take();
    page.openAgentSessions();
    ASSERT_EQ(routes.count(), 1);
    EXPECT_EQ(routes.at(0).at(0).toString(), "agentSessions");
    EXPECT_EQ(statusDefaults().keys(), keys);
    EXPECT_EQ(p.applies.take(), 0);
    EXPECT_EQ(changes.take(), 0);
}

TEST(IslandStatusConfigPaneModel, StoredValuesAreShownNormalised)
{
    const struct {
        double stored;
        double shown;
    } widths[] = {{120, 200}, {999, 450}, {0, 450}, {-5, 450}, {305, 305}};
    for (const auto& c : widths) {
        SCOPED_TRACE(c.stored);
        // A page and home of its own for each width. The value is stored between building the home
        // and open(), so it lands in the right store and is there when the page first reads.
        StatusPage p;
        statusDefaults().setDouble(statusKey(S::islandWidthKey), c.stored);
        EXPECT_EQ(p.open().islandWidth(), c.shown);
    }

    // A count of 0 reads 3, and 3 is written back when the page comes into view.
    StatusPage p;
    statusDefaults().setInteger(statusKey(S::previewSessionCountKey), 0);
    statusDefaults().setString(statusKey(S::editingStateKindKey), "sleeping");
    statusDefaults().setString("nimbobar.island.rightSlot.auto", "nothing");
    StatusModel& page = p.open();
    EXPECT_EQ(page.previewSessionCount(), 3);
    // The correction reaches the store as well as the display.
    EXPECT_EQ(statusDefaults().integer(statusKey(S::previewSessionCountKey)), 3);
    // Unknown stored names fall back to the default kind, and to that kind's default slot.
    EXPECT_EQ(page.stateKind(), "auto");
    EXPECT_EQ(page.rightSlot(), "hidden");
}

TEST(IslandStatusConfigPaneModel, EachSliderStepStoresTheWidthAndSetsTheLiveIsland)
{
    StatusPage p;
    StatusModel& page = p.open();
    // Each step must reach the store and the island at once with a single request, as there is no
    // separate commit at the end of a drag.
    for (const double width : {440.0, 430.0, 300.0, 200.0}) {
        page.setIslandWidth(width);
        EXPECT_EQ(statusDefaults().doubleValue(statusKey(S::islandWidthKey)), width);
        EXPECT_EQ(p.state.islandWidth(), width);
        EXPECT_EQ(p.applies.take(), 1);
    }
    EXPECT_EQ(page.islandWidthText(), "200 pt");
    // Beyond the slider's range the page holds it, so the store and the island agree.
    page.setIslandWidth(460);
    EXPECT_EQ(page.islandWidth(), 450);
    EXPECT_EQ(p.state.islandWidth(), 450);
    page.setIslandWidth(300.7);
    // The text drops the fraction; rounding would give 301.
    EXPECT_EQ(page.islandWidthText(), "300 pt");
    // Another page's width shows here through the appearance change.
    S::setIslandWidth(250);
    // The write did not go through this page, yet its width follows without being opened again.
    EXPECT_EQ(page.islandWidth(), 250);
}

TEST(IslandStatusConfigPaneModel, ThePreviewFollowsTheLiveState)
{
    StatusPage p;
    StatusModel& page = p.open();
    QSignalSpy preview(&page, &StatusModel::previewModelChanged);
    p.state.setDeviceName(QStringLiteral("Qivlet K1"));
    p.state.setAgentStatus(NimboBarAgentStatus::approval);
    // A lower bound, since one change of state may rebuild the preview more than once.
    EXPECT_GE(preview.count(), 2);
    EXPECT_EQ(page.previewModel().deviceName, "Qivlet K1");
    // The page exposes the status as a plain int, hence the cast.
    EXPECT_EQ(page.agentStatus(), int(NimboBarAgentStatus::approval));
}

TEST(IslandStateKindPicker, OneButtonPerKindInOrder)
{
    QStringList buttons;
    for (const QVariant& option : QivletIslandStateKindPickerModel::options())
        buttons << option.toMap().value("kind").toString() + ' ' + option.toMap().value("title").toString();
    EXPECT_EQ(buttons, (QStringList{"auto 自动", "space 空间", "running 运行", "waiting 等待"}));
}

TEST(IslandSlotOptionCards, CaptionsAndMiniatures)
{
    TempHome home;
    // Declared before the timer, which keeps a pointer to it, so the scheduler is destroyed after
    // the timer.
    ManualScheduler scheduler;
    NimboBarFocusTimerStore timer(nullptr, &scheduler);
    QivletIslandSlotOptionCardModel card;
    card.setFocusTimer(&timer);

    // The count matters only to sessionCount, where 0 gives "x0" and 12 gives "x12". Only the
    // hidden option is drawn tertiary, and squares carry no text at all.
    const struct {
        const char* side;
        const char* display;
        qint64 count;
        const char* caption;
        const char* kind;
        const char* glyph;
        bool tertiary;
    } cases[] = {
        {"left", "statusLine", 0, "状态文案", "text", "A·b", false},
        {"left", "deviceName", 0, "设备名", "symbol", "keyboard", false},
        {"left", "focusTimer", 0, "专注", "text", "25:00", false},
        {"left", "hidden", 0, "仅图标", "text", "—", true},
        {"right", "sessionCount", 0, "会话数", "text", "x0", false},
        {"right", "sessionCount", 12, "会话数", "text", "x12", false},
        {"right", "agent", 0, "代理", "squares", "", false},
        {"right", "lever", 0, "拨杆", "text", "Auto", false},
        {"right", "agentStatus", 0, "状态", "text", "Think", false},
        {"right", "hidden", 0, "不显示", "text", "—", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.side) + ' ' + c.display);
        // One card serves all rows, so anything left over from the row before would show. Between
        // the setters it may hold a side and an option that do not belong together, so it is read
        // only after all three.
        card.setSide(c.side);
        card.setDisplay(c.display);
        card.setSessionCount(c.count);
        EXPECT_EQ(card.caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(card.glyphKind(), c.kind);
        EXPECT_EQ(card.glyphText(), QString::fromUtf8(c.glyph));
        EXPECT_EQ(card.glyphTertiary(), c.tertiary);
    }
}

TEST(IslandSlotOptionCards, TheRightFocusCardCountsWithTheTimerAndTheLeftOneStays)
{
    TempHome home;
    ManualScheduler scheduler;
    NimboBarFocusTimerStore timer(nullptr, &scheduler);
    QivletIslandSlotOptionCardModel right;
    right.setSide("right");
    right.setDisplay("focusTimer");
    right.setFocusTimer(&timer);
    // Gets no setSide(), so the test relies on a new card standing on the left.
    QivletIslandSlotOptionCardModel left;
    left.setDisplay("focusTimer");
    left.setFocusTimer(&timer);
    QSignalSpy redraws(&right, &QivletIslandSlotOptionCardModel::changed);

    timer.start();
    // Time moves only through this call, so a minute passes without waiting. From 25:00, 1500
    // seconds, 61 are taken away, leaving 1439, which is 23:59.
    scheduler.advance(61s);
    EXPECT_EQ(right.glyphText(), "23:59");
    EXPECT_TRUE(right.glyphMonospacedDigits());
    // At least one redraw for each of the 61 seconds; start() may add its own.
    EXPECT_GE(redraws.count(), 61);
    // Same timer, same option, but the left card shows a fixed sample and not the time remaining.
    EXPECT_EQ(left.glyphText(), "25:00");
}
