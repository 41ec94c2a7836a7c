/*
 * Holds the navigation state of the settings workspace and changes it from two sides: calls from
 * the view, and navigation notifications observed from construction to destruction. A change is
 * completed before the changed signal goes out, so a view reading several properties sees a
 * matching set. The overlays are flags beside the selected tab, and detail() decides which of them
 * fills the detail area. Hardware parts travel further, through PendingStudioSelection and a
 * notification of their own. Appearance and locale are not kept here but read from the user
 * defaults at each call.
 */
#include "app/settings/QivletSettingsRootViewModel.h"

#include "foundation/QivletLocaleResolver.h"
#include "foundation/UserDefaults.h"
#include "navigation/NavigationNotifications.h"
#include "navigation/PendingStudioSelection.h"
#include "navigation/QivletAgentConfigSection.h"
#include "navigation/QivletDynamicIslandSettingsRoute.h"
#include "navigation/QivletPluginMarketSection.h"
#include "navigation/QivletSettingsTab.h"
#include "navigation/QivletUserCenterSection.h"
#include "navigation/StudioNavigationSection.h"

#include <QMetaObject>
#include <QPointer>

namespace {

const char* const kAppearanceKey = "Qivlet.AppearanceMode";

// The text under `key` when it is a text; else nothing.
std::optional<QString> text(const QVariantMap& info, const char* key)
{
    const auto it = info.constFind(QString::fromLatin1(key));
    // A value of another type counts as missing even where QVariant could convert it: the number 1
    // gives nothing, not "1".
    if (it == info.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

// The studio parts, as their raw values.
bool isStudioPart(const QString& part)
{
    static const QStringList parts{QStringLiteral("lightBar"), QStringLiteral("oledDisplay"), QStringLiteral("key1"),
                                   QStringLiteral("key2"),     QStringLiteral("key3"),        QStringLiteral("key4"),
                                   QStringLiteral("toggleSwitch"), QStringLiteral("magneticPort")};
    return parts.contains(part);
}

}  // namespace

QivletSettingsRootViewModel::QivletSettingsRootViewModel(QObject* parent)
    : QivletSettingsRootViewModel(UserDefaults::standard(), NotificationCenter::defaultCenter(), parent)
{
}

QivletSettingsRootViewModel::QivletSettingsRootViewModel(UserDefaults& defaults, NotificationCenter& center, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_center(center)
{
    // The colour scheme and the locale share one signal. Since no copy of either is kept, this
    // signal is what makes bound views read them again; changes to other keys are ignored.
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(kAppearanceKey) || QivletLocaleResolver::isStorageKey(key))
            emit appearanceChanged();
    });
    observe();
}

QivletSettingsRootViewModel::~QivletSettingsRootViewModel()
{
    // The registered handlers capture this object, so every token is given back before it goes.
    // The centre must therefore still exist at this point.
    for (auto token : m_tokens)
        m_center.unobserve(token);
}

void QivletSettingsRootViewModel::observe()
{
    namespace N = NavigationNotifications;
    // Each notification is paired with its handler here; a further one needs a row in this table
    // and a method with the same signature.
    const std::pair<const char*, void (QivletSettingsRootViewModel::*)(const QVariantMap&)> handlers[] = {
        {N::studioNavigate, &QivletSettingsRootViewModel::handleStudioNavigation},
        {N::settingsSelectTab, &QivletSettingsRootViewModel::handleSettingsSelectTab},
        {N::openUserCenter, &QivletSettingsRootViewModel::handleOpenUserCenter},
        {N::openPluginMarket, &QivletSettingsRootViewModel::handleOpenPluginMarket},
        {N::openMyDevices, &QivletSettingsRootViewModel::handleOpenMyDevices},
    };
    // The lambda copies the member pointer, because the table is gone once this method returns.
    for (const auto& [name, handler] : handlers)
        m_tokens.push_back(m_center.observe(QString::fromLatin1(name), this,
                                            [this, handler](const QVariantMap& info) { (this->*handler)(info); }));
}

QString QivletSettingsRootViewModel::detail() const
{
    // Opening the market clears my devices and the other way round, so at most one of these two
    // flags is set. The user centre plays no part here: it leaves the content of the detail area
    // as it is.
    if (m_showsPluginMarket)
        return QStringLiteral("pluginMarket");
    if (m_showsMyDevices)
        return QStringLiteral("myDevices");
    return m_selectedTab;
}

QString QivletSettingsRootViewModel::colorScheme() const
{
    const QString mode = m_defaults.string(QString::fromLatin1(kAppearanceKey)).value_or(QStringLiteral("dark"));
    // The comparison is exact, so "Light" with a capital ends as "dark", just like a missing
    // entry.
    if (mode == QLatin1String("system") || mode == QLatin1String("light"))
        return mode;
    return QStringLiteral("dark");
}

QLocale QivletSettingsRootViewModel::resolvedLocale() const { return QivletLocaleResolver::stored(m_defaults); }

QString QivletSettingsRootViewModel::localeName() const
{
    return QivletLocaleResolver::identifier(QivletAppLanguages::stored(m_defaults), QivletAppRegions::stored(m_defaults));
}

// Emits nothing. Like setTab(), it is one step of a larger change, and the caller owes the changed
// signal once the state is complete.
void QivletSettingsRootViewModel::closeOverlays()
{
    m_showsPluginMarket = false;
    m_showsUserCenter = false;
    m_showsMyDevices = false;
    m_showsDeviceDetail = false;
}

void QivletSettingsRootViewModel::setTab(const QString& tab)
{
    // Every change of the tab, whoever makes it, closes the overlays.
    if (tab != m_selectedTab) {
        m_selectedTab = tab;
        closeOverlays();
    }
}

void QivletSettingsRootViewModel::selectTab(const QString& tab)
{
    if (!RawValues::parse<QivletSettingsTab>(tab))
        return;
    // The tab already selected under the plug-in market or my devices comes back to the front.
    if (tab == m_selectedTab) {
        // When just the user centre is open over the current tab, choosing that tab again returns
        // here and leaves it open. Under the market or my devices the same choice closes all the
        // overlays.
        if (!m_showsPluginMarket && !m_showsMyDevices)
            return;
        closeOverlays();
    } else {
        setTab(tab);
    }
    emit changed();
}

void QivletSettingsRootViewModel::setDynamicIslandRoute(const QString& route)
{
    // The section setters below test the same way: an unknown or unchanged text leaves without a
    // signal, which also keeps a two-way binding from echoing back and forth.
    if (!RawValues::parse<QivletDynamicIslandSettingsRoute>(route) || route == m_dynamicIslandRoute)
        return;
    m_dynamicIslandRoute = route;
    emit changed();
}

void QivletSettingsRootViewModel::setAgentSection(const QString& section)
{
    if (!RawValues::parse<QivletAgentConfigSection>(section) || section == m_agentSection)
        return;
    m_agentSection = section;
    emit changed();
}

void QivletSettingsRootViewModel::setPluginMarketSection(const QString& section)
{
    if (!RawValues::parse<QivletPluginMarketSection>(section) || section == m_pluginMarketSection)
        return;
    m_pluginMarketSection = section;
    emit changed();
}

void QivletSettingsRootViewModel::setShowsUserCenter(bool shows)
{
    if (shows == m_showsUserCenter)
        return;
    m_showsUserCenter = shows;
    emit changed();
}

void QivletSettingsRootViewModel::setUserCenterSection(const QString& section)
{
    if (section == m_userCenterSection || !RawValues::parse<QivletUserCenterSection>(section))
        return;
    m_userCenterSection = section;
    emit changed();
}

void QivletSettingsRootViewModel::setShowsDeviceDetail(bool shows)
{
    if (shows == m_showsDeviceDetail)
        return;
    m_showsDeviceDetail = shows;
    emit changed();
}

// The openers and closers emit without comparing, so a repeated call signals again even when the
// state stays the same. The selected tab is left alone and shows again after closing.
void QivletSettingsRootViewModel::openMyDevices(bool showDetail)
{
    m_showsPluginMarket = false;
    m_showsUserCenter = false;
    m_showsMyDevices = true;
    m_showsDeviceDetail = showDetail;
    emit changed();
}

void QivletSettingsRootViewModel::openPluginMarket(const QString& section)
{
    // Opening needs a definite section, so any text but "store" becomes "mine", whereas
    // setPluginMarketSection() ignores a text it does not know.
    m_pluginMarketSection = section == QLatin1String("store") ? section : QStringLiteral("mine");
    m_showsUserCenter = false;
    m_showsMyDevices = false;
    m_showsDeviceDetail = false;
    m_showsPluginMarket = true;
    emit changed();
}

void QivletSettingsRootViewModel::closePluginMarket()
{
    m_showsPluginMarket = false;
    emit changed();
}

void QivletSettingsRootViewModel::closeMyDevices()
{
    // The detail flag belongs to my devices and is cleared with it, so it does not stay set behind
    // a closed page.
    m_showsMyDevices = false;
    m_showsDeviceDetail = false;
    emit changed();
}

void QivletSettingsRootViewModel::openUserCenterFromSidebar()
{
    // The sidebar starts at the account section each time; the section of the last visit is not
    // kept.
    m_userCenterSection = QStringLiteral("account");
    m_showsUserCenter = true;
    emit changed();
}

void QivletSettingsRootViewModel::openHardware(const QString& part)
{
    // setTab() closes overlays only when the tab really changes. With "hardware" already selected
    // it would do nothing, so my devices is cleared here first.
    m_showsMyDevices = false;
    m_showsDeviceDetail = false;
    setTab(QStringLiteral("hardware"));
    // Emitted before the announcement, so that views bound to the tab can switch to the hardware
    // page before the part is posted.
    emit changed();
    announcePart(part, false);
}

// Announces the part to the studio. The studio may not exist yet (the tab switch
// creates it): the part waits for it until it appears. Inside a studio-navigate
// delivery the announcement waits until every observer of that notification has
// run, so the root's part is the last word (the studio maps "approve" itself).
void QivletSettingsRootViewModel::announcePart(const QString& part, bool afterCurrentDelivery)
{
    PendingStudioSelection::set(part);
    // Takes the centre's address and a copy of the part, because in the queued case this runs
    // after the method has returned.
    auto post = [center = &m_center, part] {
        center->post(QString::fromLatin1(NavigationNotifications::studioSelectPart), {{QStringLiteral("part"), part}});
    };
    if (!afterCurrentDelivery) {
        post();
        return;
    }
    QPointer<QivletSettingsRootViewModel> self(this);
    // A queued call runs from the event loop, once the current delivery has returned. Queued calls
    // for one object keep their order, so parts announced one after another are posted in that
    // order.
    QMetaObject::invokeMethod(
        this, [self, post] { if (self) post(); }, Qt::QueuedConnection);
}

void QivletSettingsRootViewModel::handleStudioNavigation(const QVariantMap& info)
{
    const auto sectionText = text(info, "section");
    // A missing section, one that is not a text and an unknown one all end here, before any state
    // has been touched.
    const auto section = sectionText ? RawValues::parse<StudioNavigationSection>(*sectionText) : std::nullopt;
    if (!section)
        return;
    // These are closed for every section, since setTab() would leave them open when the target tab
    // is already selected.
    m_showsPluginMarket = false;
    m_showsUserCenter = false;
    QStringList parts;
    switch (*section) {
    case StudioNavigationSection::voiceAgent:
        m_showsMyDevices = false;
        m_showsDeviceDetail = false;
        setTab(QStringLiteral("agent"));
        m_agentSection = QStringLiteral("assistant");
        break;
    case StudioNavigationSection::device:
        // The selected tab stays as it was, so closing my devices later leads back to it.
        m_showsMyDevices = true;
        m_showsDeviceDetail = true;
        break;
    case StudioNavigationSection::approve:
    case StudioNavigationSection::oled:
    case StudioNavigationSection::voice:
        m_showsMyDevices = false;
        m_showsDeviceDetail = false;
        setTab(QStringLiteral("hardware"));
        parts << (*section == StudioNavigationSection::approve ? QStringLiteral("key2")
                  : *section == StudioNavigationSection::oled  ? QStringLiteral("oledDisplay")
                                                               : QStringLiteral("key1"));
        break;
    }
    emit changed();
    const auto part = text(info, "part");
    // The sender's part follows the section's own: "approve" with "key3" announces "key2", then
    // "key3". The tab test drops the part for the voice agent section, which selects "agent"; for
    // the device section it depends on the tab that was selected before.
    if (part && isStudioPart(*part) && m_selectedTab == QLatin1String("hardware"))
        parts << *part;
    for (const QString& p : parts)
        announcePart(p, true);
}

void QivletSettingsRootViewModel::handleSettingsSelectTab(const QVariantMap& info)
{
    const auto tabText = text(info, "tab");
    const auto tab = tabText ? RawValues::parse<QivletSettingsTab>(*tabText) : std::nullopt;
    if (!tab)
        return;
    // Assigned directly instead of through setTab(), so the overlays close even if this tab was
    // already selected. The user centre closes too, which selectTab() does not do in that case
    // when it is the only one open.
    m_selectedTab = *tabText;
    closeOverlays();
    if (*tab == QivletSettingsTab::dynamicIsland) {
        const auto route = text(info, "dynamicIslandRoute");
        // A missing or unknown route does not stop the tab switch; the former route simply stays.
        // The agent section below is treated the same way.
        if (route && RawValues::parse<QivletDynamicIslandSettingsRoute>(*route))
            m_dynamicIslandRoute = *route;
    }
    if (*tab == QivletSettingsTab::agent) {
        const auto section = text(info, "agentSection");
        if (section && RawValues::parse<QivletAgentConfigSection>(*section))
            m_agentSection = *section;
    }
    emit changed();
}

void QivletSettingsRootViewModel::handleOpenUserCenter(const QVariantMap& info)
{
    const auto section = text(info, "userCenterSection");
    // An unknown section still opens the user centre, at "account". The other overlay flags are
    // untouched, so the page beneath is still there after closing.
    m_userCenterSection = section && RawValues::parse<QivletUserCenterSection>(*section) ? *section : QStringLiteral("account");
    m_showsUserCenter = true;
    emit changed();
}

void QivletSettingsRootViewModel::handleOpenPluginMarket(const QVariantMap& info)
{
    const auto section = text(info, "pluginMarketSection");
    openPluginMarket(section && *section == QLatin1String("store") ? *section : QStringLiteral("mine"));
}

void QivletSettingsRootViewModel::handleOpenMyDevices(const QVariantMap& info)
{
    const auto it = info.constFind(QStringLiteral("openDeviceDetail"));
    // The detail opens unless a real bool says false; the text "false" has the wrong type, counts
    // as missing and opens it.
    const bool showDetail = it != info.constEnd() && it->typeId() == QMetaType::Bool ? it->toBool() : true;
    openMyDevices(showDetail);
}

QVariantList QivletSettingsRootViewModel::tabs()
{
    QVariantList rows;
    // The rows follow the order of allCases(). The property built on them is CONSTANT, so bindings
    // do not read them again during the run.
    for (const QivletSettingsTab tab : RawValues::allCases<QivletSettingsTab>()) {
        const SectionInfo info = QivletSettingsTabs::info(tab);
        rows << QVariantMap{{QStringLiteral("tab"), RawValues::rawValue(tab)},
                            {QStringLiteral("title"), QString::fromUtf8(info.title)},
                            {QStringLiteral("symbol"), QString::fromUtf8(info.detail)}};
    }
    return rows;
}
