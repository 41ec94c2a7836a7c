/*
 * Each function packs its arguments into a string-keyed map and posts it through the local helper,
 * which asks center() afresh for every post. Enum arguments travel as their raw values, so an
 * observer reads plain strings. Settings tabs, agent sections and voice sections share one
 * notification and differ only in the keys they carry.
 */
#include "navigation/StudioNavigationRouter.h"

#include "foundation/NotificationCenter.h"
#include "navigation/NavigationNotifications.h"
#include "navigation/PendingStudioSelection.h"

namespace {

// Not owned. Null stands for the default centre, so whoever sets a centre puts null back before
// destroying it.
NotificationCenter* g_center = nullptr;

void post(const char* name, const QVariantMap& userInfo)
{
    StudioNavigationRouter::center().post(QString::fromLatin1(name), userInfo);
}

}  // namespace

namespace StudioNavigationRouter {

void navigate(StudioNavigationSection section, const QString& part)
{
    QVariantMap info{{QStringLiteral("section"), RawValues::rawValue(section)}};
    // Without a part the key is left out, not sent empty:
    // navigate(StudioNavigationSection::device) posts only section = "device".
    if (!part.isEmpty())
        info.insert(QStringLiteral("part"), part);
    post(NavigationNotifications::studioNavigate, info);
}

void openDeviceManagement(bool showDetail)
{
    post(NavigationNotifications::openMyDevices, {{QStringLiteral("openDeviceDetail"), showDetail}});
}

void selectSettingsTab(QivletSettingsTab tab)
{
    post(NavigationNotifications::settingsSelectTab, {{QStringLiteral("tab"), RawValues::rawValue(tab)}});
}

void selectAgentSection(QivletAgentConfigSection section)
{
    // Tab and section go out in one post. The tab is a literal here, so the compiler does not tie
    // it to the raw value selectSettingsTab sends under the same key.
    post(NavigationNotifications::settingsSelectTab,
         {{QStringLiteral("tab"), QStringLiteral("agent")}, {QStringLiteral("agentSection"), RawValues::rawValue(section)}});
}

void openHardwarePart(const QString& part)
{
    selectSettingsTab(QivletSettingsTab::hardware);
    // Stored before the next post, so it is in place when that post's observers run.
    PendingStudioSelection::set(part);
    post(NavigationNotifications::studioSelectPart, {{QStringLiteral("part"), part}});
}

void selectVoiceSection(QivletVoiceInputConfigSection section)
{
    post(NavigationNotifications::settingsSelectTab,
         {{QStringLiteral("tab"), QStringLiteral("voiceInput")}, {QStringLiteral("voiceSection"), RawValues::rawValue(section)}});
}

void openUserCenter(QivletUserCenterSection section)
{
    post(NavigationNotifications::openUserCenter, {{QStringLiteral("userCenterSection"), RawValues::rawValue(section)}});
}

void openPluginMarket(QivletPluginMarketSection section)
{
    post(NavigationNotifications::openPluginMarket, {{QStringLiteral("pluginMarketSection"), RawValues::rawValue(section)}});
}

void setCenter(NotificationCenter* center) { g_center = center; }

NotificationCenter& center() { return g_center ? *g_center : NotificationCenter::defaultCenter(); }

}  // namespace StudioNavigationRouter
