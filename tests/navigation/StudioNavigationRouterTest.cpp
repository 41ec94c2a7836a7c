/*
 * Checks the studio navigation calls by what they post: a NotificationCenter is installed as the
 * router's centre, a call is made, and the names and info captured from the posted signal are
 * compared with the expected ones. The installed centre is shared state, so it has to be set
 * before the call and reset to null before the local centre is destroyed. Opening a hardware part
 * also leaves its name in PendingStudioSelection, which outlives a call and is therefore cleared
 * first. The last test covers the raw strings that sections and tabs parse from.
 */
#include "foundation/NotificationCenter.h"
#include "navigation/PendingStudioSelection.h"
#include "navigation/StudioNavigationRouter.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <vector>

namespace {

// Holds copies of the signal's arguments, so a recorded list can be read after the centre that
// sent it is gone.
struct Posted {
    QString name;
    QVariantMap info;
};

// Runs the call against a fresh centre and returns its posts in order. Posts must arrive before
// call returns, as the centre is taken away right after it.
std::vector<Posted> record(const std::function<void()>& call)
{
    NotificationCenter center;
    std::vector<Posted> posted;
    QObject::connect(&center, &NotificationCenter::posted,
                     [&](const QString& name, const QVariantMap& info) { posted.push_back({name, info}); });
    StudioNavigationRouter::setCenter(&center);
    call();
    // Without this the router would keep the address of a centre that is destroyed when this
    // function returns.
    StudioNavigationRouter::setCenter(nullptr);
    return posted;
}

}  // namespace

TEST(StudioNavigationRouter, EachCallPostsOneNotificationWithExactUserInfo)
{
    using namespace StudioNavigationRouter;
    struct Case {
        std::function<void()> call;
        QString name;
        QVariantMap info;
    };
    const Case cases[] = {
        {[] { navigate(StudioNavigationSection::approve); }, "lab.morvu.qivletconfig.studioNavigate", {{"section", "approve"}}},
        {[] { navigate(StudioNavigationSection::oled, "toggleSwitch"); }, "lab.morvu.qivletconfig.studioNavigate",
         {{"section", "oled"}, {"part", "toggleSwitch"}}},
        {[] { openDeviceManagement(false); }, "lab.morvu.qivletconfig.openMyDevices", {{"openDeviceDetail", false}}},
        {[] { selectSettingsTab(QivletSettingsTab::dynamicIsland); }, "lab.morvu.qivletconfig.settingsSelectTab",
         {{"tab", "dynamicIsland"}}},
        {[] { selectAgentSection(QivletAgentConfigSection::general); }, "lab.morvu.qivletconfig.settingsSelectTab",
         {{"tab", "agent"}, {"agentSection", "general"}}},
        {[] { selectVoiceSection(QivletVoiceInputConfigSection::dictionary); }, "lab.morvu.qivletconfig.settingsSelectTab",
         {{"tab", "voiceInput"}, {"voiceSection", "dictionary"}}},
        {[] { openUserCenter(QivletUserCenterSection::releaseNotes); }, "lab.morvu.qivletconfig.openUserCenter",
         {{"userCenterSection", "releaseNotes"}}},
        {[] { openPluginMarket(QivletPluginMarketSection::store); }, "lab.morvu.qivletconfig.openPluginMarket",
         {{"pluginMarketSection", "store"}}},
    };
    for (const Case& c : cases) {
        const auto posted = record(c.call);
        // Stops the test on any other count, because the checks below index posted[0].
        ASSERT_EQ(posted.size(), 1u) << c.name.toStdString();
        EXPECT_EQ(posted[0].name, c.name);
        EXPECT_EQ(posted[0].info, c.info) << c.name.toStdString();
        // QVariant compares numbers across types, so an int 0 would equal false in the map
        // comparison above; the type is checked on its own. A missing key gives an invalid
        // variant, whose type is UnknownType.
        EXPECT_EQ(posted[0].info.value("openDeviceDetail").typeId(),
                  c.info.contains("openDeviceDetail") ? QMetaType::Bool : QMetaType::UnknownType);
    }
}

TEST(StudioNavigationRouter, HardwarePartSwitchesTheTabThenAnnouncesThePartLeftPending)
{
    PendingStudioSelection::clear();
    QStringList pendingAtPost;
    NotificationCenter center;
    std::vector<Posted> posted;
    QObject::connect(&center, &NotificationCenter::posted, [&](const QString& name, const QVariantMap& info) {
        posted.push_back({name, info});
        // What a studio created by the tab switch would take when it appears.
        pendingAtPost << PendingStudioSelection::take();
        // take() empties the store, so a part it found is put back for the check after the call.
        if (!pendingAtPost.last().isEmpty())
            PendingStudioSelection::set(pendingAtPost.last());
    });
    StudioNavigationRouter::setCenter(&center);
    StudioNavigationRouter::openHardwarePart(QStringLiteral("key2"));
    StudioNavigationRouter::setCenter(nullptr);

    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].name, "lab.morvu.qivletconfig.settingsSelectTab");
    EXPECT_EQ(posted[0].info, (QVariantMap{{"tab", "hardware"}}));
    EXPECT_EQ(posted[1].name, "lab.morvu.qivletconfig.studioSelectPart");
    EXPECT_EQ(posted[1].info, (QVariantMap{{"part", "key2"}}));
    // Nothing is pending at the first post and key2 is at the second, so the part is stored after
    // the tab switch and before its own announcement.
    EXPECT_EQ(pendingAtPost, (QStringList{"", "key2"}));
    // No studio observed the part: it waits for the next one to appear.
    EXPECT_EQ(PendingStudioSelection::take(), "key2");
}

TEST(StudioNavigationRouter, SectionsParseOnlyTheirExactRawValues)
{
    EXPECT_EQ(RawValues::parse<StudioNavigationSection>("voiceAgent"), StudioNavigationSection::voiceAgent);
    EXPECT_FALSE(RawValues::parse<StudioNavigationSection>("VoiceAgent").has_value());
    EXPECT_FALSE(RawValues::parse<QivletSettingsTab>("").has_value());
    EXPECT_EQ(RawValues::allCases<QivletSettingsTab>().size(), 4u);
    EXPECT_STREQ(QivletSettingsTabs::info(QivletSettingsTab::agent).detail, "brain.head.profile");
    EXPECT_TRUE(QivletUserCenterSections::showsExternalLinkHint(QivletUserCenterSection::help));
    EXPECT_FALSE(QivletUserCenterSections::showsExternalLinkHint(QivletUserCenterSection::about));
}
