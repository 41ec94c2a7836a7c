/*
 * Derives what a miniature of the expanded island shows from the live island state, the stored key
 * pad slots and the stored pet appearance. Static functions hold the rules, and member overloads
 * feed them the current state or resting values when there is none. Each source has its own
 * refresh method, which computes a fresh value, compares it with the last one kept and signals
 * only on a difference. The constructor fills those kept values, so they must be set before any
 * comparison makes sense.
 */
#include "app/island/QivletIslandExpandedPreviewModel.h"

#include "app/island/NimboBarIslandExpandedViewModel.h"
#include "foundation/NotificationCenter.h"
#include "island/NimboBarKeyPadSettings.h"
#include "island/NimboBarPetAppearanceSettings.h"

#include <algorithm>
#include <cmath>

namespace {
using Status = NimboBarAgentStatus;
}  // namespace

// The order of the checks is the priority: recording while an agent runs gives listening, whatever
// the status says.
NimboBarAgentStatus QivletIslandExpandedPreviewModel::previewStatus(bool voiceRecording, bool agentRunning,
                                                                    NimboBarAgentStatus status)
{
    if (voiceRecording)
        return Status::listening;
    if (agentRunning)
        return Status::thinking;
    return status == Status::idle ? Status::coding : status;
}

// Tests recording and the running agent in the same order as previewStatus(), so that the title
// and the status shown agree.
QString QivletIslandExpandedPreviewModel::previewTaskTitle(bool voiceRecording, bool agentRunning,
                                                           NimboBarAgentStatus status, const QString& stateTitle)
{
    if (voiceRecording)
        return QStringLiteral("Voice input active");
    if (agentRunning)
        return QStringLiteral("Analyzing context");
    switch (status) {
    // An idle state shares the coding title because previewStatus() presents idle as coding.
    case Status::idle:
    case Status::coding: return QStringLiteral("Generating changes");
    case Status::listening: return QStringLiteral("Voice input active");
    case Status::thinking: return QStringLiteral("Analyzing context");
    case Status::approval: return QStringLiteral("Waiting for your confirm");
    // Only these three statuses use the state's own title; if it is empty, the general text after
    // the switch is used.
    case Status::searching:
    case Status::completed:
    case Status::error:
        if (!stateTitle.isEmpty())
            return stateTitle;
        break;
    }
    return QStringLiteral("Ready for next task");
}

// Expects the status as shown, not the state's own: an idle island is shown coding and so gets
// 0.55, while passing idle itself would give 0.
double QivletIslandExpandedPreviewModel::previewProgress(NimboBarAgentStatus shown)
{
    return shown == Status::coding || shown == Status::thinking ? workingProgress : 0;
}

QList<NimboBarCommandKey> QivletIslandExpandedPreviewModel::previewKeys(const QList<NimboBarKeyPadSlot>& caps,
                                                                       const NimboBarBoundKeyList& bound)
{
    QList<NimboBarCommandKey> keys;
    // Not recording, no lever known: the key as its slot stores it, bound as the keyboard binds it.
    for (const NimboBarKeyPadSlot& slot : NimboBarIslandExpandedViewModel::keySlots(caps))
        keys.append(NimboBarIslandExpandedViewModel::makeCommandKey(slot, false, false, false, bound).key);
    return keys;
}

QivletIslandExpandedPreviewModel::QivletIslandExpandedPreviewModel(QObject* parent) : QObject(parent)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.observe(QString::fromLatin1(NimboBarPetAppearanceSettings::didChangeNotification), this,
                   [this](const QVariantMap&) { reloadPetAppearance(); });
    center.observe(QString::fromLatin1(NimboBarKeyPadSettings::didChangeNotification), this,
                   [this](const QVariantMap&) { reloadKeyPadSlots(); });
    // The members are filled directly, without signals, since nothing can be connected to this
    // object yet.
    m_petAppearance = NimboBarPetAppearanceSettings::appearance().toJson().toVariantMap();
    m_keys = previewKeys(NimboBarKeyPadSettings::keyPadSlots());
    // Seeds the comparison in refreshDisplay() with the no-state values, coding and "Generating
    // changes". Left at its defaults, it would make the first refresh announce a change that
    // nobody could see.
    m_shown = {previewStatus(), previewTaskTitle()};
}

void QivletIslandExpandedPreviewModel::setState(NimboBarState* state)
{
    if (state == m_state)
        return;
    // The previous state may live on, so its connections are cut one by one; otherwise its changes
    // would go on triggering refreshes here.
    for (const QMetaObject::Connection& connection : std::as_const(m_stateConnections))
        disconnect(connection);
    m_stateConnections.clear();
    m_state = state;
    // Qt clears a QPointer before it emits destroyed, so the refresh on that signal already finds
    // no state and falls back to the resting values.
    if (state) {
        m_stateConnections << connect(state, &NimboBarState::changed, this,
                                      &QivletIslandExpandedPreviewModel::refreshDisplay);
        m_stateConnections << connect(state, &NimboBarState::keyPadBoundKeysChanged, this,
                                      &QivletIslandExpandedPreviewModel::reloadKeyPadSlots);
        // Gone, it reads as no state.
        m_stateConnections << connect(state, &QObject::destroyed, this,
                                      &QivletIslandExpandedPreviewModel::refreshDisplay);
    }
    emit stateChanged();
    // These two compare before they signal, so switching to a state that shows the same things
    // announces only the state itself.
    refreshDisplay();
    reloadKeyPadSlots();
}

void QivletIslandExpandedPreviewModel::setIslandWidth(double width)
{
    // NaN is unequal even to itself, so without its own test it would pass the equality check each
    // time, be stored and be announced again.
    if (std::isnan(width) || width == m_islandWidth)
        return;
    m_islandWidth = width;
    emit islandWidthChanged();
}

// Caps the width without scaling or a lower limit: 600 becomes 450, while 300 stays 300.
double QivletIslandExpandedPreviewModel::chassisWidth() const { return std::min(m_islandWidth, maximumChassisWidth); }

NimboBarAgentStatus QivletIslandExpandedPreviewModel::previewStatus() const
{
    // No state is treated as idle with nothing running, which the rules turn into coding.
    if (!m_state)
        return previewStatus(false, false, Status::idle);
    return previewStatus(m_state->voiceRecording(), m_state->agentRunning(), m_state->agentStatus());
}

QString QivletIslandExpandedPreviewModel::previewTaskTitle() const
{
    if (!m_state)
        return previewTaskTitle(false, false, Status::idle, {});
    return previewTaskTitle(m_state->voiceRecording(), m_state->agentRunning(), m_state->agentStatus(),
                            m_state->agentTaskTitle());
}

double QivletIslandExpandedPreviewModel::previewProgress() const { return previewProgress(previewStatus()); }

void QivletIslandExpandedPreviewModel::setSoundMuted(bool muted)
{
    if (muted == m_soundMuted)
        return;
    m_soundMuted = muted;
    emit isSoundMutedChanged();
}

void QivletIslandExpandedPreviewModel::appear()
{
    reloadPetAppearance();
    reloadKeyPadSlots();
}

void QivletIslandExpandedPreviewModel::reloadPetAppearance()
{
    const QVariantMap appearance = NimboBarPetAppearanceSettings::appearance().toJson().toVariantMap();
    if (appearance == m_petAppearance)
        return;
    m_petAppearance = appearance;
    emit petAppearanceChanged();
}

void QivletIslandExpandedPreviewModel::reloadKeyPadSlots()
{
    // The result depends on both the stored slots and the state's bound keys, so changes to either
    // lead here. Without a state the bound list is empty.
    QList<NimboBarCommandKey> keys =
        previewKeys(NimboBarKeyPadSettings::keyPadSlots(), m_state ? m_state->keyPadBoundKeys() : NimboBarBoundKeyList());
    if (keys == m_keys)
        return;
    m_keys = std::move(keys);
    emit previewKeysChanged();
}

void QivletIslandExpandedPreviewModel::refreshDisplay()
{
    // Status and title are compared as a pair, so a change of both gives one signal. Progress
    // needs no place in the pair because it follows from the status alone.
    const Display display{previewStatus(), previewTaskTitle()};
    if (display == m_shown)
        return;
    m_shown = display;
    emit displayChanged();
}

// Wraps each key in a QVariant so that QML can read the list.
QVariantList QivletIslandExpandedPreviewModel::previewKeyValues() const
{
    QVariantList list;
    for (const NimboBarCommandKey& key : m_keys)
        list.append(QVariant::fromValue(key));
    return list;
}
