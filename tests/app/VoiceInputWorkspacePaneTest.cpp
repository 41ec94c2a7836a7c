/*
 * Posts tab-selection notifications and checks which section the voice settings pane model ends up
 * with. The model is built on the center that is posted to, and takes over a section when the
 * request names the voice tab and a section it knows. The other requests tried here leave the
 * section as it was, which is history at first.
 */
#include "app/settings/VoiceInputWorkspacePaneModel.h"
#include "foundation/NotificationCenter.h"

#include <gtest/gtest.h>

TEST(VoiceInputWorkspacePane, FollowsOnlyRequestsForAVoiceSectionOfTheVoiceTab)
{
    struct Case {
        const char* what;
        QVariantMap info;
        QString section;
    };
    const Case cases[] = {
        {"voice tab with dictionary", {{"tab", "voiceInput"}, {"voiceSection", "dictionary"}}, "dictionary"},
        {"unknown section", {{"tab", "voiceInput"}, {"voiceSection", "unknown"}}, "history"},
        {"section in another letter case", {{"tab", "voiceInput"}, {"voiceSection", "Dictionary"}}, "history"},
        {"no section", {{"tab", "voiceInput"}}, "history"},
        {"another tab", {{"tab", "agent"}, {"voiceSection", "dictionary"}}, "history"},
        {"section not a text", {{"tab", "voiceInput"}, {"voiceSection", 1}}, "history"},
    };
    for (const Case& c : cases) {
        // A fresh center and pane for each row keep an accepted section from leaking into the
        // next, where history is the starting value.
        NotificationCenter center;
        VoiceInputWorkspacePaneModel pane(center);
        center.post("lab.morvu.qivletconfig.settingsSelectTab", c.info);
        EXPECT_EQ(pane.configSection(), c.section) << c.what;
    }
}

TEST(VoiceInputWorkspacePane, KeepsItsSectionWhenTheTabIsSelectedWithoutOne)
{
    NotificationCenter center;
    VoiceInputWorkspacePaneModel pane(center);
    center.post("lab.morvu.qivletconfig.settingsSelectTab", {{"tab", "voiceInput"}, {"voiceSection", "general"}});
    center.post("lab.morvu.qivletconfig.settingsSelectTab", {{"tab", "voiceInput"}});
    EXPECT_EQ(pane.configSection(), "general");
}
