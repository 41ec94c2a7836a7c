/*
 * Backs the island settings pane by joining page navigation with a few stored settings. Navigation
 * is a round trip: back and open only emit routeRequested, and the page changes once the owner
 * calls setRoute. The stored settings have no fields here: getters read the store, setters write
 * to it, and the store's changed signal is turned into the property signals. A setter therefore
 * emits no property signal itself.
 */
#include "app/island/QivletDynamicIslandSettingsPaneModel.h"

#include "app/island/NimboBarIslandSoundSettings.h"
#include "app/island/QivletDynamicIslandPreviewPages.h"
#include "app/settings/SectionSegments.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarIslandAppearanceSettings.h"

#include <algorithm>
#include <climits>

namespace S = NimboBarIslandAppearanceSettings;
using Route = QivletDynamicIslandSettingsRoute;

namespace {

// Sets `field` to the case that `text` names; false, and nothing set, when it names
// none or the one set already.
template <typename E>
bool assignNamed(E& field, const QString& text)
{
    // Unknown text and an unchanged value both give false, so the callers emit their signal only
    // after a real change.
    const std::optional<E> parsed = RawValues::parse<E>(text);
    if (!parsed || *parsed == field)
        return false;
    field = *parsed;
    return true;
}

}  // namespace

QivletDynamicIslandSettingsPaneModel::QivletDynamicIslandSettingsPaneModel(QObject* parent) : QObject(parent)
{
    // Every writer of these keys, this pane, the island's menu bar and the other
    // island pages alike, shows here at once.
    connect(&UserDefaults::standard(), &UserDefaults::changed, this, [this](const QString& key) {
        // The signals carry no value; a listener reads the getter again, which goes to the store.
        // A new stored property needs its key in this chain, or its view stays stale.
        if (key == QLatin1String(NimboBarIslandSoundSettings::soundMutedKey))
            emit soundOnChanged();
        else if (key == QLatin1String(S::hoverExpandKey))
            emit hoverExpandEnabledChanged();
        else if (key == QLatin1String(S::previewSessionCountKey))
            emit previewSessionCountChanged();
    });
}

std::optional<Route> QivletDynamicIslandSettingsPaneModel::backTarget(Route route)
{
    // With no default label, a compiler can warn when a new route has no case. The return after
    // the switch covers a value outside the enum.
    switch (route) {
    case Route::root: return std::nullopt;
    // The key pad and the pet are reached from the component library.
    case Route::keyPadSettings:
    case Route::oledPetSettings: return Route::componentLibrary;
    case Route::componentLibrary:
    case Route::agentSessions:
    case Route::display:
    case Route::sound: return Route::root;
    }
    return std::nullopt;
}

QString QivletDynamicIslandSettingsPaneModel::route() const { return RawValues::rawValue(m_route); }

void QivletDynamicIslandSettingsPaneModel::setRoute(const QString& route)
{
    if (assignNamed(m_route, route))
        emit routeChanged();
}

QString QivletDynamicIslandSettingsPaneModel::backTarget() const
{
    // The root page has no target, and that becomes an empty string for the view.
    const std::optional<Route> target = backTarget(m_route);
    return target ? RawValues::rawValue(*target) : QString();
}

QString QivletDynamicIslandSettingsPaneModel::previewTitle() const { return QivletDynamicIslandPreviewPages::title(m_route); }

QVariantList QivletDynamicIslandSettingsPaneModel::previewCards() const
{
    // Built anew on each read from the current route, so routeChanged is enough to refresh title
    // and cards together.
    return QivletDynamicIslandPreviewPages::cards(m_route);
}

QString QivletDynamicIslandSettingsPaneModel::configSection() const { return RawValues::rawValue(m_configSection); }

void QivletDynamicIslandSettingsPaneModel::setConfigSection(const QString& section)
{
    if (assignNamed(m_configSection, section))
        emit configSectionChanged();
}

QVariantList QivletDynamicIslandSettingsPaneModel::segments()
{
    return sectionSegments(&QivletDynamicIslandConfigSections::info);
}

bool QivletDynamicIslandSettingsPaneModel::soundOn() const { return !NimboBarIslandSoundSettings::isSoundMuted(); }

void QivletDynamicIslandSettingsPaneModel::setSoundOn(bool on)
{
    // Compares with the stored state, so a view writing back the value it shows neither stores
    // again nor replays the sound.
    if (on == soundOn())
        return;
    // The new mute state has to be stored before playing, since the play call depends on the
    // setting and would stay silent while still muted.
    NimboBarIslandSoundSettings::storeSoundMuted(!on);
    // So the user hears at once what was switched on.
    if (on)
        NimboBarIslandSoundSettings::playInteractionIfEnabled();
}

bool QivletDynamicIslandSettingsPaneModel::hoverExpandEnabled() const { return S::hoverExpandEnabled(); }

void QivletDynamicIslandSettingsPaneModel::setHoverExpandEnabled(bool enabled)
{
    if (enabled != hoverExpandEnabled())
        S::setHoverExpandEnabled(enabled);
}

int QivletDynamicIslandSettingsPaneModel::previewSessionCount() const
{
    // The stored count is 64 bits wide. Capping it before the cast makes 3000000000 read as
    // INT_MAX instead of a wrapped number.
    return int(std::min<qint64>(S::previewSessionCount(), INT_MAX));
}

void QivletDynamicIslandSettingsPaneModel::setPreviewSessionCount(int count)
{
    // A request for 12 becomes 9 and one for 0 becomes 1. The held value is what gets compared, so
    // asking for 12 while 9 is stored writes nothing and emits no signal.
    const qint64 held = std::clamp(count, sessionCountMin, sessionCountMax);
    if (held != S::previewSessionCount())
        S::setPreviewSessionCount(held);
}

void QivletDynamicIslandSettingsPaneModel::back()
{
    // m_route stays as it is here, so a second call before the owner answers asks for the same
    // target again.
    if (const std::optional<Route> target = backTarget(m_route))
        emit routeRequested(RawValues::rawValue(*target));
}

void QivletDynamicIslandSettingsPaneModel::open(const QString& route)
{
    // The parse serves only as a check; the text itself is passed on. Asking for the route already
    // shown still emits.
    if (RawValues::parse<Route>(route))
        emit routeRequested(route);
}
