/*
 * Checks how the settings root's model turns notifications and direct calls into what the window
 * shows. A test posts to a private notification center or calls the model, then compares the whole
 * navigation state as one line of text, along with the parts announced for selection. Stored
 * settings come from a file in a temporary home, and the same model reads its colour scheme and
 * locale from them. The pending studio selection is shared by the process, so the test that reads
 * it clears it first.
 */
#include "foundation/QivletLocaleResolver.h"
#include "app/settings/QivletSettingsRootViewModel.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "navigation/PendingStudioSelection.h"
#include "support/TempHome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Member order matters: the model is built from the defaults and the center, so both must come
// before it, and they are destroyed after it. The home comes first because the defaults file lives
// in it.
struct Root {
    TempHome home;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("d.json"))};
    NotificationCenter center;
    QivletSettingsRootViewModel model{*defaults, center};
    QStringList announcedParts;

    Root()
    {
        // Registered after the model is built, and records each announced part in order, so a
        // request that names two parts shows up as two entries.
        center.observe("lab.morvu.qivletconfig.studioSelectPart", nullptr,
                       [this](const QVariantMap& info) { announcedParts << info.value("part").toString(); });
    }
    void post(const QString& name, const QVariantMap& info)
    {
        // Observers may put off part of their work to the event loop, so events are processed
        // before the caller reads the state or the announced parts.
        center.post(name, info);
        QCoreApplication::processEvents();
    }
    // tab, overlay (detail), agent section, island route, user centre
    QString state() const
    {
        // Seven words in a fixed order, so an unexpected change in one field fails a test about
        // another. A closed user centre reads "-", whatever section it remembers; after the three
        // fields that follow the tab, a fresh model gives "root - list mine".
        return QStringList{model.selectedTab(), model.detail(), model.agentSection(), model.dynamicIslandRoute(),
                           model.showsUserCenter() ? model.userCenterSection() : "-",
                           model.showsDeviceDetail() ? "detail" : "list", model.pluginMarketSection()}
            .join(' ');
    }
};

const QString kNavigate = "lab.morvu.qivletconfig.studioNavigate";
const QString kSelectTab = "lab.morvu.qivletconfig.settingsSelectTab";

}  // namespace

TEST(SettingsRoot, StartsOnTheHardwareTabWithNoOverlay)
{
    Root r;
    // Tab and detail are the same word when no overlay is open; an overlay changes the second one
    // and leaves the first.
    EXPECT_EQ(r.state(), "hardware hardware assistant root - list mine");
}

TEST(SettingsRoot, ReactsToEachNotificationAsDocumented)
{
    struct Case {
        const char* what;
        QString name;
        QVariantMap info;
        QString state;
        QStringList parts;
    };
    // Names match exactly: "Approve", "Agent" and "STORE" differ from known values by case alone
    // and are treated as unknown. An unknown section or tab changes nothing, while an unknown
    // route or market section still opens its page at the default. A section can bring a part of
    // its own, announced before the one in the request: approve with toggleSwitch gives key2, then
    // toggleSwitch. A device detail flag that is not a bool counts as absent, so the text "false"
    // still opens the detail.
    const Case cases[] = {
        {"approve", kNavigate, {{"section", "approve"}}, "hardware hardware assistant root - list mine", {"key2"}},
        {"oled", kNavigate, {{"section", "oled"}}, "hardware hardware assistant root - list mine", {"oledDisplay"}},
        {"voice", kNavigate, {{"section", "voice"}}, "hardware hardware assistant root - list mine", {"key1"}},
        {"approve with part", kNavigate, {{"section", "approve"}, {"part", "toggleSwitch"}},
         "hardware hardware assistant root - list mine", {"key2", "toggleSwitch"}},
        {"voiceAgent ignores part", kNavigate, {{"section", "voiceAgent"}, {"part", "key1"}},
         "agent agent assistant root - list mine", {}},
        {"device keeps the part", kNavigate, {{"section", "device"}, {"part", "lightBar"}},
         "hardware myDevices assistant root - detail mine", {"lightBar"}},
        {"no section", kNavigate, {{"part", "key1"}}, "hardware hardware assistant root - list mine", {}},
        {"unknown section", kNavigate, {{"section", "Approve"}}, "hardware hardware assistant root - list mine", {}},
        {"island route", kSelectTab, {{"tab", "dynamicIsland"}, {"dynamicIslandRoute", "sound"}},
         "dynamicIsland dynamicIsland assistant sound - list mine", {}},
        {"bad island route", kSelectTab, {{"tab", "dynamicIsland"}, {"dynamicIslandRoute", "nope"}},
         "dynamicIsland dynamicIsland assistant root - list mine", {}},
        {"agent section", kSelectTab, {{"tab", "agent"}, {"agentSection", "general"}},
         "agent agent general root - list mine", {}},
        {"tab in other case", kSelectTab, {{"tab", "Agent"}}, "hardware hardware assistant root - list mine", {}},
        {"user centre help", "lab.morvu.qivletconfig.openUserCenter", {{"userCenterSection", "help"}},
         "hardware hardware assistant root help list mine", {}},
        {"user centre default", "lab.morvu.qivletconfig.openUserCenter", {},
         "hardware hardware assistant root account list mine", {}},
        {"market store in other case", "lab.morvu.qivletconfig.openPluginMarket", {{"pluginMarketSection", "STORE"}},
         "hardware pluginMarket assistant root - list mine", {}},
        {"market store", "lab.morvu.qivletconfig.openPluginMarket", {{"pluginMarketSection", "store"}},
         "hardware pluginMarket assistant root - list store", {}},
        {"my devices default", "lab.morvu.qivletconfig.openMyDevices", {},
         "hardware myDevices assistant root - detail mine", {}},
        {"my devices list", "lab.morvu.qivletconfig.openMyDevices", {{"openDeviceDetail", false}},
         "hardware myDevices assistant root - list mine", {}},
        {"my devices non-bool", "lab.morvu.qivletconfig.openMyDevices", {{"openDeviceDetail", "false"}},
         "hardware myDevices assistant root - detail mine", {}},
    };
    // A new model for each case, so no tab, overlay or announced part carries over from the one
    // before.
    for (const Case& c : cases) {
        Root r;
        r.post(c.name, c.info);
        EXPECT_EQ(r.state(), c.state) << c.what;
        EXPECT_EQ(r.announcedParts, c.parts) << c.what;
    }
}

TEST(SettingsRoot, OverlaysCloseOnAnyClickOfATab)
{
    Root r;
    r.model.openPluginMarket("store");
    // The sidebar shows no tab selected while the market stands in the tab's place ...
    EXPECT_EQ(r.model.sidebarSelection(), "");
    // ... and a click on that tab brings it back, as any other tab's would.
    r.model.selectTab("hardware");
    // The tab was already the selected one, so selectTab must close the overlay even when the tab
    // itself does not change.
    EXPECT_EQ(r.model.detail(), "hardware");
    EXPECT_EQ(r.model.sidebarSelection(), "hardware");
    r.model.openMyDevices(true);
    EXPECT_EQ(r.model.detail(), "myDevices");
    r.model.selectTab("hardware");
    EXPECT_EQ(r.model.detail(), "hardware");
    EXPECT_FALSE(r.model.showsMyDevices());
    r.model.openPluginMarket("store");
    // Leaving by a different tab has to close the market as well as switch, so the detail and the
    // sidebar both follow the new tab.
    r.model.selectTab("voiceInput");
    EXPECT_EQ(r.model.detail(), "voiceInput");
    EXPECT_EQ(r.model.sidebarSelection(), "voiceInput");
    r.model.openMyDevices(true);
    EXPECT_EQ(r.model.sidebarSelection(), "");
    r.model.openPluginMarket("mine");  // the top bar: always "mine", closes my devices
    EXPECT_EQ(r.model.detail(), "pluginMarket");
    EXPECT_FALSE(r.model.showsMyDevices());
    // Set while the market is open and another tab is selected: the section is stored without
    // opening the agent tab.
    r.model.setAgentSection("status");
    r.model.selectTab("agent");
    r.model.selectTab("hardware");
    r.model.selectTab("agent");
    EXPECT_EQ(r.model.agentSection(), "status");  // survives tab switches
}

TEST(SettingsRoot, ARequestedPartWaitsForTheStudioAndTheRootHasTheLastWord)
{
    Root r;
    // The selection is static and outlives each model, so a part left by an earlier test would
    // otherwise be taken here.
    PendingStudioSelection::clear();
    // The studio's own handler of the same request runs after the root's in
    // registration order; the root's announcement still comes last.
    QStringList order;
    // Stands in for the studio: its handler records at once, which shows that the root's
    // announcement is made later than its own handling of the request.
    r.center.observe(kNavigate, nullptr, [&](const QVariantMap&) { order << "studio:toggleSwitch"; });
    r.center.observe("lab.morvu.qivletconfig.studioSelectPart", nullptr,
                     [&](const QVariantMap& info) { order << "root:" + info.value("part").toString(); });
    // Starts away from hardware, so the approve request has to switch tabs as well as announce a
    // part.
    r.model.selectTab("agent");
    r.post(kNavigate, {{"section", "approve"}});
    EXPECT_EQ(order, (QStringList{"studio:toggleSwitch", "root:key2"}));
    EXPECT_EQ(PendingStudioSelection::take(), "key2");  // a studio created by the tab switch finds it
    // Taking the part also empties it, so a second studio would not select it again.
    EXPECT_EQ(PendingStudioSelection::take(), "");
}

TEST(SettingsRoot, AppearanceAndLocaleFollowTheStoredSettings)
{
    Root r;
    // With nothing stored the scheme is dark.
    EXPECT_EQ(r.model.colorScheme(), "dark");
    // The stored word is matched by case, so "Light" is not recognised and the scheme stays dark.
    // Each value is read right after it is written, with no events processed in between.
    r.defaults->setString("Qivlet.AppearanceMode", "Light");
    EXPECT_EQ(r.model.colorScheme(), "dark");
    r.defaults->setString("Qivlet.AppearanceMode", "system");
    EXPECT_EQ(r.model.colorScheme(), "system");
    r.defaults->setString("qivlet.general.appLanguage", "english");
    r.defaults->setString("qivlet.general.appRegion", "chinaMainland");
    // Language and region are stored apart and joined here: english gives en, chinaMainland gives
    // CN.
    EXPECT_EQ(r.model.localeName(), "en_CN");

    EXPECT_EQ(QivletLocaleResolver::identifier("zhHans", "unitedStates"), "zh_Hans_US");
    // An unknown region falls back to US and leaves the language alone.
    EXPECT_EQ(QivletLocaleResolver::identifier("english", "bogus"), "en_US");
    // Compared with the machine's own locale, so the result does not depend on where the test
    // runs.
    EXPECT_EQ(QivletLocaleResolver::identifier("system", "system"), QLocale::system().name());
    EXPECT_EQ(QivletLocaleResolver::preferredLanguagePrefix({}), "zh");
    // English further down the list does not win over an unsupported first language; the result is
    // zh, as for an empty list.
    EXPECT_EQ(QivletLocaleResolver::preferredLanguagePrefix({"fr-FR", "en"}), "zh");
    EXPECT_EQ(QivletLocaleResolver::preferredLanguagePrefix({"en-GB"}), "en");
}
