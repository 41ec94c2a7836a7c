/*
 * Mirrors the island's behaviour settings in fields for a settings page and writes edits back
 * through NimboBarIslandAppearanceSettings. Two paths refresh the fields: the store's changed
 * signal covers the three switches from construction on, and the appearance notice covers
 * everything once appeared has been called. A reload also passes the width and the enabled modules
 * to the island state, if one is set.
 */
#include "app/island/QivletIslandBehaviorConfigPaneModel.h"

#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarIslandAppearanceSettings.h"
#include "island/NimboBarState.h"

#include <algorithm>
#include <cmath>

namespace S = NimboBarIslandAppearanceSettings;

// Delay and width are loaded here so that the page has real values before appeared is first
// called.
QivletIslandBehaviorConfigPaneModel::QivletIslandBehaviorConfigPaneModel(QObject* parent)
    : QObject(parent), m_hoverExpandDelayMs(double(S::hoverExpandDelayMs())), m_islandWidth(S::islandWidth())
{
    readSwitches();
    // The switches are their keys: a write from anywhere shows at once.
    connect(&UserDefaults::standard(), &UserDefaults::changed, this, &QivletIslandBehaviorConfigPaneModel::followDefault);
}

void QivletIslandBehaviorConfigPaneModel::setIslandState(NimboBarState* state)
{
    if (state == m_state)
        return;
    // The new state receives nothing yet; width and modules reach it at the next
    // reloadFromStorage.
    m_state = state;
    emit islandStateChanged();
}

void QivletIslandBehaviorConfigPaneModel::followDefault(const QString& key)
{
    // Delay and width are missing on purpose of this filter: outside writes to them arrive with
    // the appearance notice instead.
    if (key == QLatin1String(S::hoverExpandKey) || key == QLatin1String(S::autoCollapseOnLeaveKey)
        || key == QLatin1String(S::hapticFeedbackKey))
        readSwitches();
}

void QivletIslandBehaviorConfigPaneModel::readSwitches()
{
    // Takes the signal as a member pointer so that one routine serves all three switches. The
    // field is set before emitting, so a handler already reads the new value.
    const auto assign = [this](bool& field, bool value, void (QivletIslandBehaviorConfigPaneModel::*changed)()) {
        if (field == value)
            return;
        field = value;
        emit(this->*changed)();
    };
    assign(m_hoverExpandEnabled, S::hoverExpandEnabled(), &QivletIslandBehaviorConfigPaneModel::hoverExpandEnabledChanged);
    assign(m_autoCollapseOnLeave, S::autoCollapseOnLeave(), &QivletIslandBehaviorConfigPaneModel::autoCollapseOnLeaveChanged);
    assign(m_hapticFeedbackEnabled, S::hapticFeedbackEnabled(), &QivletIslandBehaviorConfigPaneModel::hapticFeedbackEnabledChanged);
}

// Each setter stores its key and posts the appearance change once; the store's change
// brings the field along.
void QivletIslandBehaviorConfigPaneModel::setHoverExpandEnabled(bool enabled)
{
    // The field is left alone here; it moves when the store's change reaches followDefault, so it
    // never runs ahead of the store.
    if (enabled != m_hoverExpandEnabled)
        S::setHoverExpandEnabled(enabled);
}

void QivletIslandBehaviorConfigPaneModel::setAutoCollapseOnLeave(bool enabled)
{
    if (enabled != m_autoCollapseOnLeave)
        S::setAutoCollapseOnLeave(enabled);
}

void QivletIslandBehaviorConfigPaneModel::setHapticFeedbackEnabled(bool enabled)
{
    if (enabled != m_hapticFeedbackEnabled)
        S::setHapticFeedbackEnabled(enabled);
}

void QivletIslandBehaviorConfigPaneModel::setHoverExpandDelayMs(double ms)
{
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(ms))
        return;
    // Clamped first, so the conversion gets a number within the limits. The fraction is then
    // dropped: if the limits allow 249.9, 249 is stored.
    S::setHoverExpandDelayMs(qint64(std::trunc(std::clamp(ms, delayMin, delayMax))));
    // The setter's notice reloaded the page if it is shown; otherwise the value is read
    // here. Either way the slider is told, so that it leaves a value read back otherwise.
    m_hoverExpandDelayMs = double(S::hoverExpandDelayMs());
    emit hoverExpandDelayMsChanged();
}

QString QivletIslandBehaviorConfigPaneModel::delayText() const
{
    // QString::number never localises.
    return QString::number(m_hoverExpandDelayMs / 1000, 'f', 1) + QStringLiteral(" s");
}

QString QivletIslandBehaviorConfigPaneModel::widthText() const
{
    // Drops the fraction instead of rounding, so a width of 219.9 shows as "219 pt".
    return QString::number(qint64(std::trunc(m_islandWidth))) + QStringLiteral(" pt");
}

void QivletIslandBehaviorConfigPaneModel::setShowMoreInteraction(bool open)
{
    if (open == m_showMoreInteraction)
        return;
    m_showMoreInteraction = open;
    emit showMoreInteractionChanged();
}

void QivletIslandBehaviorConfigPaneModel::appeared()
{
    if (!m_appeared) {
        // Guards the subscription: appeared can run at each showing, and a second observer would
        // reload the page twice per notice.
        m_appeared = true;
        NotificationCenter::defaultCenter().observe(QString::fromLatin1(S::appearanceDidChangeNotification), this,
                                                    [this](const QVariantMap&) { reloadFromStorage(); });
    }
    // Runs at every call, since appearance changes made before the first showing were not
    // observed.
    reloadFromStorage();
}

void QivletIslandBehaviorConfigPaneModel::reloadFromStorage()
{
    // Read once, so the page's field and the island state get the same width.
    const double width = S::islandWidth();
    assignWidth(width);
    assignDelay(double(S::hoverExpandDelayMs()));
    readSwitches();
    // Without an island state the page still works on the stored settings alone.
    if (m_state) {
        m_state->setIslandWidth(width);
        m_state->setEnabledExpandedModules(S::enabledExpandedModules());
    }
}

void QivletIslandBehaviorConfigPaneModel::assignWidth(double width)
{
    if (width == m_islandWidth)
        return;
    m_islandWidth = width;
    emit islandWidthChanged();
}

// Silent for an unchanged value, unlike setHoverExpandDelayMs, which signals every time. An edit
// on a page already shown may therefore signal twice, with the same value.
void QivletIslandBehaviorConfigPaneModel::assignDelay(double ms)
{
    if (ms == m_hoverExpandDelayMs)
        return;
    m_hoverExpandDelayMs = ms;
    emit hoverExpandDelayMsChanged();
}

// These links only ask for a route by name; showing it is up to whoever handles routeRequested.
void QivletIslandBehaviorConfigPaneModel::openComponentLibrary() { emit routeRequested(QString::fromLatin1(componentLibraryRoute)); }
void QivletIslandBehaviorConfigPaneModel::openDisplay() { emit routeRequested(QString::fromLatin1(displayRoute)); }
