/*
 * These tests drive the controller that decides which coach tip is on screen. A request records
 * interest in a tip; the controller presents one interested, unseen tip at a time, and only once
 * the stored onboarding flag is set. The fixture shares one UserDefaults between test and
 * controller, so tests change stored state directly and then call the controller to see how it
 * reacts. Further tests cover the notifications sent by shortcuts, the exact identifiers and
 * texts, and the reset that replays onboarding.
 */
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "navigation/FeatureCoachTipController.h"
#include "navigation/FeatureCoachTipStore.h"
#include "navigation/StudioNavigationRouter.h"
#include "navigation/UnifiedOnboardingStorage.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using Tip = FeatureCoachTipID;

// A controller over a temporary defaults file.
class FeatureCoachTipScenarios : public ::testing::Test {
protected:
    // The test framework runs this before each test, and the table tests call it again for each
    // row. The controller goes first because it was built with a pointer to the defaults object
    // that the next line destroys.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A fresh file each time: table rows start from their own state.
        controller.reset();
        // Counting up gives every call a new file name, so nothing stored by an earlier row can be
        // loaded again.
        defaults.reset(UserDefaults::atPath(dir.filePath(QStringLiteral("defaults-%1.json").arg(++files))));
        controller = std::make_unique<FeatureCoachTipController>(defaults.get());
    }

    // This writes to the store only; the controller is not told. A changed flag takes effect at
    // the next request() or refreshInterested().
    void setOnboardingCompleted(bool completed)
    {
        defaults->setBool(QString::fromLatin1(UnifiedOnboardingStorage::completedKey), completed);
    }

    // The tips whose seen key is set, by raw value.
    QStringList seen() const
    {
        // The list follows the order of allCases(), not the order in which tips were seen, so
        // expected lists must be written in that order too. A key counts by being present,
        // whatever its value.
        QStringList keys;
        for (Tip tip : RawValues::allCases<Tip>())
            if (defaults->contains(FeatureCoachTipStore::seenKey(tip)))
                keys << FeatureCoachTipStore::seenKey(tip);
        return keys;
    }

    // Members are destroyed in reverse order: first the controller, then the defaults it points
    // to, then the directory holding the file. Keep this declaration order.
    QTemporaryDir dir;
    int files = 0;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<FeatureCoachTipController> controller;
};

// The prefix is spelled out here instead of being taken from FeatureCoachTipStore, so a change to
// the stored key format makes the scenarios fail.
QString seenKey(const char* raw) { return QStringLiteral("Qivlet.FeatureCoachTip.seen.") + QLatin1String(raw); }

// Each value stands for one call on the controller, except completeOnboarding, which only sets the
// stored flag.
enum class Op { request, withdraw, refresh, dismiss, shortcut, completeOnboarding };

struct Step {
    Op op;
    // Must be set for request and withdraw, which dereference it; the other operations leave it
    // empty.
    std::optional<Tip> tip;
    std::optional<Tip> presented;  // afterwards
    QStringList seen;              // afterwards
    // A presented tip that leaves while another waits gives 2: one change to nothing and one to
    // the successor. A request that takes over directly gives 1, and a step that changes nothing
    // gives 0.
    int notices = 0;               // presentedChanged during the step
};

}  // namespace

// Runs each scenario as one continuous sequence, so a step's expectation depends on all the steps
// before it. Inserting or moving a step means working out the later ones again.
TEST_F(FeatureCoachTipScenarios, ScenariosFollowPriorityEligibilityAndCompletion)
{
    struct Scenario {
        const char* name;
        bool onboardingCompleted;
        std::vector<Step> steps;
    };
    const QString device = seenKey("tip.device.connect");
    const QString userCenter = seenKey("tip.usercenter.permissions");
    const QString bindWrite = seenKey("tip.hardware.bind_write");
    const QString islandFirst = seenKey("tip.island.first");
    // In the first scenario voiceEmptyHistory is showing when deviceConnect takes over, but its
    // interest remains, so dismissing deviceConnect brings it back. userCenterPermissions was
    // withdrawn while waiting and therefore needs a new request before it can show. In the second,
    // both requests made before completion are remembered, and the refresh picks hardwareBindWrite
    // although islandFirst asked earlier: priority decides, not request order.
    const Scenario scenarios[] = {
        {"completed",
         true,
         {
             {Op::request, Tip::voiceEmptyHistory, Tip::voiceEmptyHistory, {}, 1},
             {Op::request, Tip::userCenterPermissions, Tip::voiceEmptyHistory, {}, 0},  // later: waits
             {Op::request, Tip::deviceConnect, Tip::deviceConnect, {}, 1},              // earlier: takes over
             {Op::request, Tip::deviceConnect, Tip::deviceConnect, {}, 0},              // already presented
             {Op::withdraw, Tip::userCenterPermissions, Tip::deviceConnect, {}, 0},     // waiting one leaves quietly
             {Op::refresh, {}, Tip::deviceConnect, {}, 0},
             {Op::dismiss, {}, Tip::voiceEmptyHistory, {device}, 2},                 // the waiting one follows at once
             {Op::request, Tip::deviceConnect, Tip::voiceEmptyHistory, {device}, 0},  // seen: never again
             {Op::refresh, {}, Tip::voiceEmptyHistory, {device}, 0},
             {Op::withdraw, Tip::voiceEmptyHistory, std::nullopt, {device}, 1},
             {Op::request, Tip::userCenterPermissions, Tip::userCenterPermissions, {device}, 1},
             {Op::shortcut, {}, std::nullopt, {device, userCenter}, 1},
             {Op::dismiss, {}, std::nullopt, {device, userCenter}, 0},  // nothing presented: nothing happens
             {Op::shortcut, {}, std::nullopt, {device, userCenter}, 0},
         }},
        {"pending",
         false,
         {
             {Op::request, Tip::islandFirst, std::nullopt, {}, 0},  // interest only
             {Op::request, Tip::hardwareBindWrite, std::nullopt, {}, 0},
             {Op::refresh, {}, std::nullopt, {}, 0},
             {Op::dismiss, {}, std::nullopt, {}, 0},
             {Op::completeOnboarding, {}, std::nullopt, {}, 0},  // the flag alone shows nothing
             {Op::refresh, {}, Tip::hardwareBindWrite, {}, 1},
             {Op::withdraw, Tip::hardwareBindWrite, Tip::islandFirst, {}, 2},  // withdrawing the presented one
             {Op::request, Tip::hardwareBindWrite, Tip::hardwareBindWrite, {}, 1},
             {Op::shortcut, {}, Tip::islandFirst, {bindWrite}, 2},  // no shortcut of its own: seen all the same
             {Op::dismiss, {}, std::nullopt, {bindWrite, islandFirst}, 1},
         }},
    };
    for (const Scenario& scenario : scenarios) {
        SetUp();
        setOnboardingCompleted(scenario.onboardingCompleted);
        // The spy has to be created after SetUp(), which replaces the controller it listens to.
        QSignalSpy notices(controller.get(), &FeatureCoachTipController::presentedChanged);
        int index = 0;
        for (const Step& step : scenario.steps) {
            SCOPED_TRACE(std::string(scenario.name) + " step " + std::to_string(index++));
            // Clearing here makes the count cover this step alone, not the scenario so far.
            notices.clear();
            switch (step.op) {
            case Op::request: controller->request(*step.tip); break;
            case Op::withdraw: controller->withdraw(*step.tip); break;
            case Op::refresh: controller->refreshInterested(); break;
            case Op::dismiss: controller->dismissPresented(); break;
            case Op::shortcut: controller->usePresentedShortcut(); break;
            case Op::completeOnboarding: setOnboardingCompleted(true); break;
            }
            EXPECT_EQ(controller->presented(), step.presented);
            // With nothing presented the raw value is an empty string, not a missing value.
            EXPECT_EQ(controller->presentedRawValue(), step.presented ? FeatureCoachTipIDs::id(*step.presented) : QString());
            EXPECT_EQ(seen(), step.seen);
            EXPECT_EQ(notices.size(), step.notices);
            // Comparing an empty optional with a tip is false, so with nothing presented
            // isShowing() must be false for every tip. Otherwise it must be true for the presented
            // one alone.
            for (Tip tip : RawValues::allCases<Tip>())
                EXPECT_EQ(controller->isShowing(tip), step.presented == tip);
        }
    }
}

// Requests are not counted: two requests followed by one withdrawal leave no interest, and the tip
// goes away.
TEST_F(FeatureCoachTipScenarios, InterestIsPerTipNotPerAnchor)
{
    setOnboardingCompleted(true);
    controller->request(Tip::islandLibrary);  // two anchors of one tip
    controller->request(Tip::islandLibrary);
    controller->withdraw(Tip::islandLibrary);  // one of them goes
    EXPECT_FALSE(controller->isInterested(Tip::islandLibrary));
    EXPECT_EQ(controller->presented(), std::nullopt);
}

// The order matters to whoever receives the notification: while it is being delivered, the tip
// must still be presented and not yet marked seen. The end state alone could not show this, so
// both facts are recorded inside the handler.
TEST_F(FeatureCoachTipScenarios, EachShortcutPostsItsNotificationBeforeTheTipIsMarkedSeen)
{
    struct Case {
        Tip tip;
        const char* name;  // empty: nothing is posted
        QVariantMap info;
    };
    // Tips with an empty name have no shortcut of their own. For these the test expects no action
    // title and no notification, yet using the shortcut still marks them seen.
    const Case cases[] = {
        {Tip::deviceConnect, "lab.morvu.qivletconfig.openMyDevices", {{"openDeviceDetail", true}}},
        {Tip::hardwareBindWrite, "", {}},
        {Tip::hardwareModeVsAgent, "lab.morvu.qivletconfig.settingsSelectTab", {{"tab", "agent"}, {"agentSection", "status"}}},
        {Tip::agentLinkageFirst, "lab.morvu.qivletconfig.settingsSelectTab", {{"tab", "agent"}, {"agentSection", "status"}}},
        {Tip::voiceEmptyHistory, "lab.morvu.qivletconfig.settingsSelectTab",
         {{"tab", "voiceInput"}, {"voiceSection", "general"}}},
        {Tip::userCenterPermissions, "lab.morvu.qivletconfig.expandUserCenterPermissions", {}},
        {Tip::islandFirst, "", {}},
        {Tip::islandLibrary, "lab.morvu.qivletconfig.settingsSelectTab", {{"tab", "hardware"}}},
        {Tip::pluginComingSoon, "", {}},
    };
    // Without the flag a request would only record interest, and the check that the tip is
    // presented would fail.
    setOnboardingCompleted(true);
    NotificationCenter center;
    StudioNavigationRouter::setCenter(&center);
    // One controller serves all the rows. This works because each row ends with its tip seen and
    // no other tip waiting, so the next request is presented at once.
    for (const Case& c : cases) {
        SCOPED_TRACE(FeatureCoachTipIDs::id(c.tip).toStdString());
        struct Posted {
            QString name;
            QVariantMap info;
            bool seenAlready;
            std::optional<Tip> presented;
        };
        std::vector<Posted> posted;
        // The handler runs synchronously inside the post, so it captures the state at that very
        // moment, before usePresentedShortcut() returns.
        const auto connection = QObject::connect(&center, &NotificationCenter::posted, [&](const QString& name, const QVariantMap& info) {
            posted.push_back({name, info, FeatureCoachTipStore::isSeen(c.tip, *defaults), controller->presented()});
        });
        controller->request(c.tip);
        ASSERT_EQ(controller->presented(), c.tip);
        // The title and the notification must go together: a tip has an action title exactly when
        // its row names a notification.
        EXPECT_EQ(FeatureCoachTipIDs::primaryActionTitle(c.tip).has_value(), *c.name != '\0');
        controller->usePresentedShortcut();
        // The handler refers to this iteration's posted vector, so it must be disconnected before
        // the vector goes out of scope.
        QObject::disconnect(connection);

        EXPECT_TRUE(FeatureCoachTipStore::isSeen(c.tip, *defaults));
        if (*c.name == '\0') {
            EXPECT_TRUE(posted.empty());
            continue;
        }
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].name, QLatin1String(c.name));
        EXPECT_EQ(posted[0].info, c.info);
        EXPECT_FALSE(posted[0].seenAlready);
        EXPECT_EQ(posted[0].presented, c.tip);
    }
    // The centre is local to this test, so the router must not keep its address after the test
    // returns.
    StudioNavigationRouter::setCenter(nullptr);
}

// Identifiers must match character for character: different case, a space at either end, a mere
// prefix, the enumerator's name and an empty string are all refused.
TEST(FeatureCoachTipID, CreationFromRawValuesIsExact)
{
    for (Tip tip : RawValues::allCases<Tip>())
        EXPECT_EQ(FeatureCoachTipIDs::fromRawValue(FeatureCoachTipIDs::id(tip)), tip);
    EXPECT_EQ(FeatureCoachTipIDs::fromRawValue(QStringLiteral("tip.usercenter.permissions")), Tip::userCenterPermissions);
    for (const char* raw : {"Tip.device.connect", "tip.device.connect ", " tip.device.connect", "tip.device", "deviceConnect", ""})
        EXPECT_EQ(FeatureCoachTipIDs::fromRawValue(QString::fromLatin1(raw)), std::nullopt) << raw;
    // The full key is written out because it is what the defaults file holds. Changing it would
    // make tips already seen count as unseen.
    EXPECT_EQ(FeatureCoachTipStore::seenKey(Tip::deviceConnect), "Qivlet.FeatureCoachTip.seen.tip.device.connect");
}

// Every tip has its words; the permissions tip names the Linux permissions.
TEST(FeatureCoachTipID, EveryTipHasItsTexts)
{
    // The loop runs over allCases(), so a tip added there is checked without changing this test.
    for (Tip tip : RawValues::allCases<Tip>()) {
        EXPECT_FALSE(FeatureCoachTipIDs::title(tip).isEmpty()) << FeatureCoachTipIDs::id(tip).toStdString();
        EXPECT_FALSE(FeatureCoachTipIDs::message(tip).isEmpty()) << FeatureCoachTipIDs::id(tip).toStdString();
    }
    EXPECT_EQ(FeatureCoachTipIDs::message(Tip::userCenterPermissions),
              QStringLiteral("麦克风、语音识别、按键注入等权限都在本页「权限与隐私」里，不在「语音输入」Tab。"));
}

// Replay has to clear progress and seen marks but keep two things: the stored permission flags and
// the interest of anchors that are still on screen. Each row starts from a different stored state
// and runs the whole path, from reset to the tip showing again.
TEST_F(FeatureCoachTipScenarios, ReplayResetsOnboardingAndEveryTipFromAnyState)
{
    const QString completed = QString::fromLatin1(UnifiedOnboardingStorage::completedKey);
    const QString step = QString::fromLatin1(UnifiedOnboardingStorage::currentStepKey);
    const QString mic = QString::fromLatin1(UnifiedOnboardingStorage::micPreGrantedKey);
    const QString paste = QString::fromLatin1(UnifiedOnboardingStorage::pastePreGrantedKey);
    // An empty optional means that the key is not written at all, which differs from storing false
    // or 0. The last member is both an extra tip to request and the tip expected on screen before
    // the reset.
    struct Start {
        const char* name;
        std::optional<bool> completed;
        std::optional<qint64> step;
        // One value for both the mic and the paste key.
        std::optional<bool> micPaste;
        bool allSeen;
        std::optional<Tip> presented;
    };
    const Start starts[] = {
        {"nothing stored", std::nullopt, std::nullopt, std::nullopt, false, std::nullopt},
        {"finished, every tip seen", true, 3, true, true, std::nullopt},
        {"tip on screen", true, std::nullopt, false, false, Tip::voiceEmptyHistory},
        {"pending mid-way", false, 2, std::nullopt, false, std::nullopt},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        SetUp();
        if (start.completed)
            defaults->setBool(completed, *start.completed);
        if (start.step)
            defaults->setInteger(step, *start.step);
        if (start.micPaste) {
            defaults->setBool(mic, *start.micPaste);
            defaults->setBool(paste, *start.micPaste);
        }
        if (start.allSeen)
            for (Tip tip : RawValues::allCases<Tip>())
                FeatureCoachTipStore::markSeen(tip, *defaults);
        // Every row asks for islandFirst, but it stays on screen in none: onboarding is unfinished
        // in two rows, the tip is already seen in another, and in "tip on screen"
        // voiceEmptyHistory takes its place.
        controller->request(Tip::islandFirst);
        if (start.presented)
            controller->request(*start.presented);
        ASSERT_EQ(controller->presented(), start.presented);

        UnifiedOnboardingStorage::resetForReplay(*defaults, *controller);

        // The flag is stored as false even if it was absent before, whereas the step key is
        // removed altogether.
        EXPECT_EQ(defaults->boolValue(completed), false);
        EXPECT_FALSE(defaults->contains(step));
        EXPECT_EQ(seen(), QStringList());
        // Comparing optionals also covers the rows where nothing was stored: the reset must not
        // create these keys.
        EXPECT_EQ(defaults->boolValue(mic), start.micPaste);
        EXPECT_EQ(defaults->boolValue(paste), start.micPaste);
        EXPECT_EQ(controller->presented(), std::nullopt);
        // Interest outlives the reset, even for a tip that had been seen and so could not show
        // when it was requested.
        EXPECT_TRUE(controller->isInterested(Tip::islandFirst));
        EXPECT_EQ(controller->isInterested(Tip::voiceEmptyHistory), start.presented.has_value());

        controller->refreshInterested();  // still pending: nothing shows
        EXPECT_EQ(controller->presented(), std::nullopt);
        setOnboardingCompleted(true);
        controller->refreshInterested();
        // After completion the tips return without a new request. In "tip on screen" both are
        // interested and voiceEmptyHistory wins again; in the other rows islandFirst is the only
        // candidate.
        EXPECT_EQ(controller->presented(), start.presented ? *start.presented : Tip::islandFirst);
    }
}
