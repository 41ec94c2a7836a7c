/*
 * Drives one settings pane model directly, without any QML, and checks what it shows, stores,
 * announces and plays. Navigation is split in two: setRoute() changes the route at once, while
 * open() and back() only emit routeRequested and leave the route to whoever owns it. The switches
 * and the session count keep their values in the standard user defaults, so the tests look at both
 * ends: the value the model shows and the key it wrote. Writes made past the model must reach it
 * too, which the change signals confirm.
 */
#include "InstalledSystemSound.h"

#include "app/island/NimboBarIslandSoundSettings.h"
#include "app/island/QivletDynamicIslandSettingsPaneModel.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarIslandAppearanceSettings.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

namespace S = NimboBarIslandAppearanceSettings;
using PaneModel = QivletDynamicIslandSettingsPaneModel;

// The keys come from the same constants as the settings code, so a renamed key cannot leave these
// tests reading an old one.
const QString kPaneMutedKey = QString::fromLatin1(NimboBarIslandSoundSettings::soundMutedKey);
const QString kHoverKey = QString::fromLatin1(S::hoverExpandKey);
const QString kCountKey = QString::fromLatin1(S::previewSessionCountKey);

// Counts the island's appearance notifications while it exists.
struct AppearancePosts {
    AppearancePosts()
    {
        token = NotificationCenter::defaultCenter().observe(QString::fromLatin1(S::appearanceDidChangeNotification), nullptr,
                                                           [this](const QVariantMap&) { ++count; });
    }
    ~AppearancePosts() { NotificationCenter::defaultCenter().unobserve(token); }
    int count = 0;
    NotificationCenter::Token token = 0;
};

// Looks the store up at each use, so no reference to it is kept from one test to the next.
UserDefaults& paneDefaults() { return UserDefaults::standard(); }

}  // namespace

TEST(IslandSettingsPaneModel, EachRouteShowsItsPageAndBackLeadsWhereTheTableSays)
{
    struct Case {
        const char* route;
        const char* back;  // "" for none
        const char* previewTitle;
    };
    // In each row an empty back means that back() must stay silent, and an empty previewTitle
    // means a page without preview cards.
    const Case cases[] = {
        {"root", "", ""},
        {"componentLibrary", "root", ""},
        // Reached from the component library, so back goes there.
        {"keyPadSettings", "componentLibrary", ""},
        {"oledPetSettings", "componentLibrary", ""},
        {"agentSessions", "root", "Agent 会话"},
        {"display", "root", "显示"},
        {"sound", "root", "声音详情"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        PaneModel model;
        // The spy listens from before setRoute(), so the exact count after back() also shows that
        // setting a route emits no request.
        QSignalSpy requested(&model, &PaneModel::routeRequested);
        model.setRoute(QString::fromLatin1(c.route));
        EXPECT_EQ(model.route(), c.route);
        // Wrapping both sides compares the text; two bare char pointers would compare addresses.
        EXPECT_EQ(model.isRootPage(), QLatin1String(c.route) == QLatin1String("root"));
        EXPECT_EQ(model.backTarget(), c.back);
        // The titles hold Chinese text in UTF-8, which fromLatin1() would turn into one wrong
        // character per byte.
        EXPECT_EQ(model.previewTitle(), QString::fromUtf8(c.previewTitle));
        EXPECT_EQ(model.previewCards().isEmpty(), *c.previewTitle == '\0');

        // The back action only asks: the route stays until the root hands the new one back.
        model.back();
        if (*c.back == '\0') {
            EXPECT_EQ(requested.count(), 0);
        } else {
            ASSERT_EQ(requested.count(), 1);
            EXPECT_EQ(requested.at(0).at(0).toString(), c.back);
        }
        EXPECT_EQ(model.route(), c.route);
    }
}

TEST(IslandSettingsPaneModel, TextsThatNameNoRouteOrSectionChangeAndAskNothing)
{
    PaneModel model;
    // Both values are set before the spies exist, so these changes are not counted. The section is
    // moved off its starting value, notchConfig, so that a fallback to it would show.
    model.setRoute("display");
    model.setConfigSection("general");
    QSignalSpy routes(&model, &PaneModel::routeChanged);
    QSignalSpy requested(&model, &PaneModel::routeRequested);
    // "Display" checks that case matters, and "notchConfig" is a section, not a route. The loop
    // over sections does the reverse with "sound", a route.
    for (const char* text : {"", "nope", "Display", "notchConfig"}) {
        model.setRoute(QString::fromLatin1(text));
        model.open(QString::fromLatin1(text));
    }
    for (const char* text : {"", "sound", "General"})
        model.setConfigSection(QString::fromLatin1(text));
    EXPECT_EQ(model.route(), "display");
    EXPECT_EQ(model.configSection(), "general");
    EXPECT_EQ(routes.count(), 0);
    EXPECT_EQ(requested.count(), 0);

    // A valid name through the same spy shows that the zero above came from rejection and not from
    // a deaf spy.
    model.open("keyPadSettings");
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toString(), "keyPadSettings");
}

TEST(IslandSettingsPaneModel, TheSectionStartsAtTheRestingIslandAndOutlivesRouteChanges)
{
    PaneModel model;
    EXPECT_EQ(model.configSection(), "notchConfig");
    model.setConfigSection("islandConfig");
    for (const char* route : {"componentLibrary", "keyPadSettings", "sound", "root"})
        model.setRoute(QString::fromLatin1(route));
    EXPECT_EQ(model.configSection(), "islandConfig");
    // A second model starts afresh while the first still stands at islandConfig, so the section
    // belongs to the instance and is not stored.
    EXPECT_EQ(PaneModel().configSection(), "notchConfig");

    QStringList titles;
    // Joining the three fields lets a single list comparison check order, number and texts of the
    // segments. A missing field would leave a gap in the string.
    for (const QVariant& segment : PaneModel::segments())
        titles << segment.toMap().value("section").toString() + ' ' + segment.toMap().value("title").toString() + ' '
                      + segment.toMap().value("subtitle").toString();
    EXPECT_EQ(titles, (QStringList{"notchConfig 常驻岛 静息态胶囊", "islandConfig 展开岛 悬停展开面板", "general 通用 系统与声音"}));
}

TEST(IslandSettingsPaneModel, TheSoundSwitchStoresTheInverseAndPlaysOnceWhenTurnedOn)
{
    // Declared before the model, so it is in place when the model is built and outlives it.
    InstalledSystemSound f;
    PaneModel model;
    QSignalSpy changed(&model, &PaneModel::soundOnChanged);
    EXPECT_TRUE(model.soundOn());  // absent

    model.setSoundOn(false);
    // The key says muted while the switch says on, so switching off stores true.
    EXPECT_EQ(paneDefaults().boolValue(kPaneMutedKey), true);
    EXPECT_FALSE(model.soundOn());
    EXPECT_TRUE(f.sound.calls.isEmpty());

    model.setSoundOn(true);
    EXPECT_EQ(paneDefaults().boolValue(kPaneMutedKey), false);
    // The order counts: the sound is stopped before it is played. Switching off above left the
    // list empty, so both calls come from switching on.
    EXPECT_EQ(f.sound.calls, (QStringList{"stop Bottle", "play Bottle"}));

    // The value it shows already: nothing stored again, nothing played.
    model.setSoundOn(true);
    EXPECT_EQ(f.sound.calls.size(), 2);

    // Another writer of the switch (the island's menu bar) shows here at once.
    NimboBarIslandSoundSettings::storeSoundMuted(true);
    EXPECT_FALSE(model.soundOn());
    // One signal each for off, on and the outside write; setting on a second time added none.
    EXPECT_EQ(changed.count(), 3);
}

TEST(IslandSettingsPaneModel, TheHoverSwitchWritesItsKeyAndPostsOncePerRealChange)
{
    TempHome home;
    PaneModel model;
    QSignalSpy changed(&model, &PaneModel::hoverExpandEnabledChanged);
    AppearancePosts posts;
    EXPECT_TRUE(model.hoverExpandEnabled());  // absent

    model.setHoverExpandEnabled(true);
    // An absent key already reads as on, so setting on compares equal to the shown value and the
    // key stays absent.
    EXPECT_FALSE(paneDefaults().contains(kHoverKey));
    EXPECT_EQ(posts.count, 0);

    model.setHoverExpandEnabled(false);
    EXPECT_EQ(paneDefaults().boolValue(kHoverKey), false);
    EXPECT_EQ(posts.count, 1);
    model.setHoverExpandEnabled(false);
    EXPECT_EQ(posts.count, 1);
    model.setHoverExpandEnabled(true);
    // Returning to the default stores true explicitly; the key is not removed.
    EXPECT_EQ(paneDefaults().boolValue(kHoverKey), true);
    EXPECT_EQ(posts.count, 2);

    // The behaviour page's switch works on the same key.
    S::setHoverExpandEnabled(false);
    EXPECT_FALSE(model.hoverExpandEnabled());
    // Off, on and the outside write make three; the two calls that repeated the shown value
    // emitted nothing.
    EXPECT_EQ(changed.count(), 3);
}

TEST(IslandSettingsPaneModel, TheSessionCountIsHeldToOneThroughNineAndStepsFromWhatItShows)
{
    struct Case {
        const char* what;
        std::optional<qint64> stored;
        int shown;
        int set;
        std::optional<qint64> storedAfter;  // none: nothing stored
        int posts;
    };
    // The setter holds its argument to 1 through 9 and then compares it with the shown count. With
    // 9 shown, 10 becomes 9 and nothing is stored; with 12 shown, 11 becomes 9, which differs and
    // is stored. Reading does not clamp in the same way: 12 is shown as 12, while 0 is shown as 3.
    const Case cases[] = {
        {"absent shows 3, one up", std::nullopt, 3, 4, 4, 1},
        {"a stored 0 shows 3 and steps from 3", 0, 3, 2, 2, 1},
        {"below 1 holds at 1", 1, 1, 0, std::nullopt, 0},
        {"above 9 holds at 9", 9, 9, 10, std::nullopt, 0},
        {"far out of range is held", 5, 5, -7, 1, 1},
        {"one stored beyond the range comes into it", 12, 12, 11, 9, 1},
        {"the same count stores nothing", 6, 6, 6, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new home for each row, made before the first write, keeps a count from an earlier row
        // out of this one.
        TempHome home;
        if (c.stored)
            paneDefaults().setInteger(kCountKey, *c.stored);
        PaneModel model;
        EXPECT_EQ(model.previewSessionCount(), c.shown);
        // Starts after the stored value is prepared, so it counts only what the setter posts.
        AppearancePosts posts;
        model.setPreviewSessionCount(c.set);
        // Without a storedAfter the value from before must still be there. A rewrite of the same
        // number would look alike here, so the post count is checked as well.
        EXPECT_EQ(paneDefaults().integer(kCountKey), c.storedAfter ? c.storedAfter : c.stored);
        EXPECT_EQ(posts.count, c.posts);
    }
}
