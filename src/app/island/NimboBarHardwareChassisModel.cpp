/*
 * Derives what the keyboard miniature shows from two sources, the island state and a focus timer.
 * Their connections are kept so that a replaced source no longer drives this model. The module
 * list is cached and compared on each change, while the focus values are read from the timer
 * whenever they are asked for, with focusChanged as the cue to read again.
 */
#include "app/island/NimboBarHardwareChassisModel.h"

#include "ui/QivletSystemFont.h"

QList<NimboBarExpandedModule> NimboBarHardwareChassisModel::effectiveModules(const QList<NimboBarExpandedModule>& enabled)
{
    return enabled.isEmpty() ? NimboBarExpandedModules::defaultEnabledOrder() : enabled;
}

double NimboBarHardwareChassisModel::chromeBottomPadding(const QList<NimboBarExpandedModule>& effective)
{
    return effective.contains(NimboBarExpandedModule::lightStrip) || effective.contains(NimboBarExpandedModule::focusChip)
               ? 6
               : 10;
}

NimboBarHardwareChassisModel::FocusChip NimboBarHardwareChassisModel::focusChip(bool running)
{
    if (running)
        return {QStringLiteral("pause.fill"), QColor::fromRgbF(1, 0.78f, 0.28f), 0.12, QStringLiteral("暂停专注")};
    return {QStringLiteral("play.fill"), QColor::fromRgbF(1, 1, 1, 0.7f), 0.06, QStringLiteral("开始专注")};
}

QFont NimboBarHardwareChassisModel::titleFont()
{
    QFont font = QivletSystemFont::font(11, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return font;
}

// Passing null connects the shared timer at once, so the chip follows it before a timer is
// assigned.
NimboBarHardwareChassisModel::NimboBarHardwareChassisModel(QObject* parent) : QObject(parent) { setFocusTimer(nullptr); }

void NimboBarHardwareChassisModel::setState(NimboBarState* state)
{
    if (state == m_state)
        return;
    disconnect(m_stateConnection);
    m_state = state;
    // A null state has nothing to connect; readModules() below then falls back to the default
    // order.
    if (state)
        m_stateConnection = connect(state, &NimboBarState::enabledExpandedModulesChanged, this,
                                    &NimboBarHardwareChassisModel::readModules);
    emit stateChanged();
    readModules();
}

NimboBarFocusTimerStore* NimboBarHardwareChassisModel::focusTimer() const
{
    return m_focusTimer ? m_focusTimer.data() : &NimboBarFocusTimerStore::shared();
}

void NimboBarHardwareChassisModel::setFocusTimer(NimboBarFocusTimerStore* timer)
{
    // Null is resolved before the comparison, so passing null while the shared timer is in use
    // changes nothing.
    NimboBarFocusTimerStore* chosen = timer ? timer : &NimboBarFocusTimerStore::shared();
    if (chosen == m_focusTimer)
        return;
    for (const QMetaObject::Connection& connection : std::as_const(m_timerConnections))
        disconnect(connection);
    m_focusTimer = chosen;
    // The remaining seconds count too because focusText shows them, so a tick announces all the
    // focus properties.
    m_timerConnections = {
        connect(chosen, &NimboBarFocusTimerStore::isRunningChanged, this, &NimboBarHardwareChassisModel::focusChanged),
        connect(chosen, &NimboBarFocusTimerStore::remainingSecondsChanged, this,
                &NimboBarHardwareChassisModel::focusChanged)};
    emit focusChanged();
}

void NimboBarHardwareChassisModel::toggleFocus() { focusTimer()->toggle(); }

QVariantList NimboBarHardwareChassisModel::modulesValue() const
{
    QVariantList list;
    for (const NimboBarExpandedModule module : m_modules)
        list.append(int(module));
    return list;
}

void NimboBarHardwareChassisModel::readModules()
{
    const QList<NimboBarExpandedModule> modules =
        effectiveModules(m_state ? m_state->enabledExpandedModules() : QList<NimboBarExpandedModule>());
    // The effective lists are compared: going from an empty list to one that spells out the
    // default order emits nothing.
    if (modules == m_modules)
        return;
    m_modules = modules;
    emit modulesChanged();
}
