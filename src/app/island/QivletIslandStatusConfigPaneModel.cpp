/*
 * Keeps the page's fields in step with the stored appearance settings in both directions. A change
 * comes in through a setter, a card action, a user-default change or a reload, passes an equality
 * guard, updates its field, emits signals and ends in an apply request. Setters and card actions
 * assign the field before they store it, because storing can call back into this object; the guard
 * then sees equal values and the round trip ends. A reload takes the kind first, since the slots
 * are stored per kind.
 */
#include "app/island/QivletIslandStatusConfigPaneModel.h"

#include "app/island/NimboBarBridge.h"
#include "keyboard/QivletBLEManager.h"  // the bridge's header leaves it incomplete
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarIslandAppearanceSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace S = NimboBarIslandAppearanceSettings;

namespace {

UserDefaults& defaults() { return UserDefaults::standard(); }
QString key(const char* name) { return QString::fromLatin1(name); }

template <typename E>
QStringList rawValuesOf()
{
    QStringList values;
    for (const E value : RawValues::allCases<E>())
        values << RawValues::rawValue(value);
    return values;
}

}  // namespace

// The values go straight into the fields, so no signal or apply request goes out here. Until the
// first reload the slots are only the in-class defaults, statusLine on the left and hidden on the
// right.
QivletIslandStatusConfigPaneModel::QivletIslandStatusConfigPaneModel(QObject* parent)
    : QObject(parent),
      m_stateKind(S::editingStateKind()),
      m_previewSessionCount(storedSessionCount()),
      m_lightStripEnabled(storedLightStrip()),
      m_islandWidth(S::islandWidth()),
      m_fallbackState(std::make_unique<NimboBarState>())
{
    // The two fields over user defaults follow their keys, whoever writes them.
    connect(&defaults(), &UserDefaults::changed, this, &QivletIslandStatusConfigPaneModel::followDefault);
}

QivletIslandStatusConfigPaneModel::~QivletIslandStatusConfigPaneModel() = default;

void QivletIslandStatusConfigPaneModel::setIslandState(NimboBarState* state)
{
    if (state == m_state)
        return;
    // The replaced state must stop driving the preview before the handle is reused. After a null
    // state nothing is connected, as the fallback's changes are not forwarded; the two signals
    // below make the views read again.
    disconnect(m_stateConnection);
    m_state = state;
    if (state)
        m_stateConnection = connect(state, &NimboBarState::changed, this, &QivletIslandStatusConfigPaneModel::previewModelChanged);
    emit islandStateChanged();
    emit previewModelChanged();
}

// The pointer turns null when the application's state is destroyed, so the fallback takes over by
// itself. Fetch the reference for each use and don't keep it.
NimboBarState& QivletIslandStatusConfigPaneModel::deviceState() const { return m_state ? *m_state : *m_fallbackState; }

QString QivletIslandStatusConfigPaneModel::stateKind() const { return RawValues::rawValue(m_stateKind); }

void QivletIslandStatusConfigPaneModel::setStateKind(const QString& kind)
{
    if (const auto parsed = RawValues::parse<NimboBarRestingStateKind>(kind))
        setStateKindValue(*parsed);
}

void QivletIslandStatusConfigPaneModel::setStateKindValue(NimboBarRestingStateKind kind)
{
    if (kind == m_stateKind)
        return;
    // The field takes the new kind before the store does: a reload started by the store then reads
    // the same kind and stops at the guard above instead of running this handler again.
    m_stateKind = kind;
    emit stateKindChanged();
    emit previewModelChanged();
    S::setEditingStateKind(kind);
    // Fetches the new kind's own slots. The direct call is needed because the appearance notice is
    // observed only after appear().
    reloadFromStorage();
    postApplyRequest();
}

QString QivletIslandStatusConfigPaneModel::leftSlot() const { return RawValues::rawValue(m_leftSlot); }
QString QivletIslandStatusConfigPaneModel::rightSlot() const { return RawValues::rawValue(m_rightSlot); }

// Changes the field and tells the views, but neither stores nor posts. The result tells the caller
// whether the apply request for a real change is due.
bool QivletIslandStatusConfigPaneModel::assignLeftSlot(NimboBarLeftSlotDisplay display)
{
    if (display == m_leftSlot)
        return false;
    m_leftSlot = display;
    emit leftSlotChanged();
    emit previewModelChanged();
    return true;
}

bool QivletIslandStatusConfigPaneModel::assignRightSlot(NimboBarRightSlotDisplay display)
{
    if (display == m_rightSlot)
        return false;
    m_rightSlot = display;
    emit rightSlotChanged();
    emit previewModelChanged();
    return true;
}

int QivletIslandStatusConfigPaneModel::previewSessionCount() const
{
    // The stored count has 64 bits and the property an int, so 3000000000 reads as 2147483647
    // here. The preview model gets the full value.
    return int(std::clamp<qint64>(m_previewSessionCount, INT_MIN, INT_MAX));
}

qint64 QivletIslandStatusConfigPaneModel::storedSessionCount()
{
    // Only an absent key gives 3 here; a stored 0 stays 0 until a reload replaces it.
    return defaults().integer(key(S::previewSessionCountKey)).value_or(3);
}

bool QivletIslandStatusConfigPaneModel::storedLightStrip()
{
    return defaults().boolValue(key(S::compactLightStripEnabledKey)).value_or(true);
}

void QivletIslandStatusConfigPaneModel::followDefault(const QString& changedKey)
{
    // Other keys are ignored. The kind, the slots and the width come in through the appearance
    // notice instead.
    if (changedKey == QLatin1String(S::previewSessionCountKey))
        assignSessionCount(storedSessionCount());
    else if (changedKey == QLatin1String(S::compactLightStripEnabledKey))
        assignLightStrip(storedLightStrip());
}

void QivletIslandStatusConfigPaneModel::assignSessionCount(qint64 count)
{
    if (count == m_previewSessionCount)
        return;
    // Both callers take the count from the defaults, so nothing is written back here.
    m_previewSessionCount = count;
    emit previewSessionCountChanged();
    emit previewModelChanged();
    postApplyRequest();
}

void QivletIslandStatusConfigPaneModel::setLightStripEnabled(bool enabled)
{
    // The field is its user default: a set stores it, and the store's change reaches
    // the field through followDefault like anyone else's.
    if (enabled == m_lightStripEnabled)
        return;
    assignLightStrip(enabled);
}

void QivletIslandStatusConfigPaneModel::assignLightStrip(bool enabled)
{
    if (enabled == m_lightStripEnabled)
        return;
    // Assigned before the store, so that followDefault, called for the store's change, reads the
    // same value and stops at the guard.
    m_lightStripEnabled = enabled;
    emit lightStripEnabledChanged();
    emit previewModelChanged();
    S::setCompactLightStripEnabled(enabled);
    postApplyRequest();
}

// NaN has to be kept out: std::clamp would pass it through, and since it equals nothing, the guard
// in assignIslandWidth could never stop a repeat. Infinities end at the limits.
void QivletIslandStatusConfigPaneModel::setIslandWidth(double width)
{
    // The slider's range; held here too, so that the live island gets the width stored.
    if (!std::isnan(width))
        assignIslandWidth(std::clamp(width, S::islandWidthMin, S::islandWidthMax));
}

void QivletIslandStatusConfigPaneModel::assignIslandWidth(double width)
{
    if (width == m_islandWidth)
        return;
    m_islandWidth = width;
    emit islandWidthChanged();
    // The library clamps what it stores; its change notice reloads the clamped width.
    S::setIslandWidth(width);
    // With no application state attached, this sets the fallback's width.
    deviceState().setIslandWidth(width);
    postApplyRequest();
}

QString QivletIslandStatusConfigPaneModel::islandWidthText() const
{
    // Truncated, not rounded: 299.9 shows as "299 pt".
    return QString::number(qint64(std::trunc(m_islandWidth))) + QStringLiteral(" pt");
}

double QivletIslandStatusConfigPaneModel::islandWidthMinimum() { return S::islandWidthMin; }
double QivletIslandStatusConfigPaneModel::islandWidthMaximum() { return S::islandWidthMax; }

QString QivletIslandStatusConfigPaneModel::islandWidthCaption()
{
    return QStringLiteral("可调范围 ") + QString::number(int(S::islandWidthMin)) + QStringLiteral("–")
           + QString::number(int(S::islandWidthMax)) + QStringLiteral(" pt；常驻岛与展开岛共用。");
}

void QivletIslandStatusConfigPaneModel::setShowMoreAppearance(bool open)
{
    if (open == m_showMoreAppearance)
        return;
    m_showMoreAppearance = open;
    emit showMoreAppearanceChanged();
}

NimboBarCompactNotchModel QivletIslandStatusConfigPaneModel::previewModel() const
{
    // Built anew on each read from the current fields, so a field must be assigned before
    // previewModelChanged is emitted.
    return S::previewModel(m_stateKind, m_rightSlot, m_leftSlot, m_previewSessionCount, deviceState(), m_lightStripEnabled);
}

int QivletIslandStatusConfigPaneModel::agentStatus() const { return int(deviceState().agentStatus()); }

QStringList QivletIslandStatusConfigPaneModel::leftOptions() { return rawValuesOf<NimboBarLeftSlotDisplay>(); }
QStringList QivletIslandStatusConfigPaneModel::rightOptions() { return rawValuesOf<NimboBarRightSlotDisplay>(); }

void QivletIslandStatusConfigPaneModel::appear()
{
    // The page may appear many times, but a second observer would reload twice for each notice.
    // The reload below still runs on every call.
    if (!m_appeared) {
        m_appeared = true;
        NotificationCenter::defaultCenter().observe(key(S::appearanceDidChangeNotification), this,
                                                    [this](const QVariantMap&) { reloadFromStorage(); });
    }
    reloadFromStorage();
}

void QivletIslandStatusConfigPaneModel::reloadFromStorage()
{
    // Each step after the first reads the kind the first one set; a step that
    // changes its field runs the field's handler before the next step.
    setStateKindValue(S::editingStateKind());
    // A slot read from storage needs no write back, only the apply request when it differs from
    // the field.
    if (assignRightSlot(S::rightSlot(m_stateKind)))
        postApplyRequest();
    if (assignLeftSlot(S::leftSlot(m_stateKind)))
        postApplyRequest();
    // The count's field is its user default: what the library reads is written back
    // (a stored 0 becomes 3), and the store's change runs the field's handler.
    const qint64 count = S::previewSessionCount();
    // An absent key differs from every count, so it is filled in too. Once both agree nothing is
    // written, which keeps the reload from setting itself off again.
    if (defaults().integer(key(S::previewSessionCountKey)) != count)
        defaults().setInteger(key(S::previewSessionCountKey), count);
    assignSessionCount(count);
    assignIslandWidth(S::islandWidth());
    const bool strip = S::compactLightStripEnabled();
    // The same rule for the switch: an absent key compares unequal to both true and false and gets
    // stored.
    if (defaults().boolValue(key(S::compactLightStripEnabledKey)) != strip)
        defaults().setBool(key(S::compactLightStripEnabledKey), strip);
    assignLightStrip(strip);
}

void QivletIslandStatusConfigPaneModel::chooseLeftSlot(const QString& display)
{
    if (const auto parsed = RawValues::parse<NimboBarLeftSlotDisplay>(display))
        chooseLeftSlot(*parsed);
}

void QivletIslandStatusConfigPaneModel::chooseRightSlot(const QString& display)
{
    if (const auto parsed = RawValues::parse<NimboBarRightSlotDisplay>(display))
        chooseRightSlot(*parsed);
}

void QivletIslandStatusConfigPaneModel::chooseLeftSlot(NimboBarLeftSlotDisplay display)
{
    // Assigned before the store, so a reload during the store finds this slot unchanged. Picking
    // the current option again gives false here but is still stored.
    const bool changed = assignLeftSlot(display);
    S::setLeftSlot(display, m_stateKind);
    postApplyRequest();
    // The slot's own change handler.
    if (changed)
        postApplyRequest();
}

void QivletIslandStatusConfigPaneModel::chooseRightSlot(NimboBarRightSlotDisplay display)
{
    const bool changed = assignRightSlot(display);
    // The slot is written under the kind being edited, so the other kinds keep their own choices.
    S::setRightSlot(display, m_stateKind);
    postApplyRequest();
    if (changed)
        postApplyRequest();
}

void QivletIslandStatusConfigPaneModel::openAgentSessions() { emit routeRequested(QString::fromLatin1(agentSessionsRoute)); }

void QivletIslandStatusConfigPaneModel::postApplyRequest()
{
    // The notice carries no values, so callers that store must do so first; a receiver that reads
    // the settings then finds the new ones.
    NotificationCenter::defaultCenter().post(QString::fromLatin1(NimboBarBridge::appearanceApplyRequestedNotification));
}
