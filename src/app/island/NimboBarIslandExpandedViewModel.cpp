/*
 * Works out what the expanded island shows and what its keys do. Status, title, progress and keys
 * are derived from the island state, the key pad settings and a preview status; refresh()
 * recomputes them and emits a signal just for the parts that differ. A key press runs the state's
 * callback for that role, or a fallback where none is set. The view should call appear() when it
 * is shown, as this decides whether the preview applies and reloads the settings. Quitting takes
 * two steps, a request and a confirmation on a later scheduler turn.
 */
#include "app/island/NimboBarIslandExpandedViewModel.h"

#include "app/island/NimboBarIslandSoundSettings.h"
#include "app/island/NimboBarKeyPadBinding.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Scheduler.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarKeyPadSettings.h"
#include "island/NimboBarPetAppearanceSettings.h"
#include "keyboard/IDEState.h"
#include "keyboard/QivletBLEManager.h"
#include "navigation/StudioNavigationRouter.h"
#include "studio/QivletStudioDraft.h"
#include "studio/QivletStudioStore.h"
#include "voice/NativeSpeechTranscriptionService.h"
#include "voice/VoiceRelayService.h"

#include <QDebug>

#include <algorithm>
#include <array>

namespace {

using Status = NimboBarAgentStatus;

// The order is the one cyclePreviewStatus() steps through, since m_previewStatusIndex is an index
// into this array.
constexpr std::array kAllStatuses{Status::idle,   Status::listening, Status::thinking,  Status::searching,
                                  Status::coding, Status::approval,  Status::completed, Status::error};
constexpr int kStatusCount = int(kAllStatuses.size());

const QColor kRecordingTint = QColor::fromRgbF(1.0f, 0.35f, 0.35f, 1.0f);

}  // namespace

// Recording outranks the light state, and a known light state outranks the running flag: a running
// agent whose light says stop is idle, not thinking. No value means that nothing is live, which
// lets displayStatus() turn to the preview or the state's own status.
std::optional<NimboBarAgentStatus> NimboBarIslandExpandedViewModel::liveDerivedStatus(
    bool voiceRecording, std::optional<qint64> liveIDEStateValue, bool agentRunning)
{
    if (voiceRecording)
        return Status::listening;
    const std::optional<Status> withoutLightState = agentRunning ? std::optional(Status::thinking) : std::nullopt;
    if (!liveIDEStateValue)
        return withoutLightState;
    // Clamped before the narrowing to int, which could otherwise wrap a large number into a valid
    // state: 4294967297 would turn into 1, but is read as 255 here.
    const std::optional<IDEState> state = IDEStates::fromRaw(int(std::clamp<qint64>(*liveIDEStateValue, 0, 255)));
    if (!state)
        return withoutLightState;
    switch (*state) {
    case IDEState::notification:
    case IDEState::postToolUse:
    case IDEState::userPromptSubmit: return Status::thinking;
    case IDEState::permissionRequest: return Status::approval;
    case IDEState::preToolUse: return Status::coding;
    case IDEState::sessionStart: return Status::searching;
    case IDEState::stop:
    case IDEState::sessionEnd: return Status::idle;
    case IDEState::taskCompleted: return Status::completed;
    }
    return withoutLightState;
}

QString NimboBarIslandExpandedViewModel::defaultTaskTitle(NimboBarAgentStatus status)
{
    switch (status) {
    case Status::idle: return QStringLiteral("Ready for next task");
    case Status::listening: return QStringLiteral("Voice input active");
    case Status::thinking: return QStringLiteral("Analyzing context");
    case Status::searching: return QStringLiteral("Scanning project");
    case Status::coding: return QStringLiteral("Generating changes");
    case Status::approval: return QStringLiteral("Waiting for your confirm");
    case Status::completed: return QStringLiteral("Task finished");
    case Status::error: return QStringLiteral("Something went wrong");
    }
    return {};
}

QString NimboBarIslandExpandedViewModel::taskTitle(const QString& stateTitle, NimboBarAgentStatus status)
{
    return stateTitle.isEmpty() ? defaultTaskTitle(status) : stateTitle;
}

double NimboBarIslandExpandedViewModel::progress(double stateProgress, NimboBarAgentStatus status)
{
    // Zero or less counts as not reported and gets a fixed value by status, 0.72 for coding. A
    // reported value is capped, so 1.4 gives 1.
    if (stateProgress > 0)
        return std::min(stateProgress, 1.0);
    switch (status) {
    case Status::thinking: return 0.35;
    case Status::searching: return 0.55;
    case Status::coding: return 0.72;
    default: return 0;
    }
}

QList<NimboBarKeyPadSlot> NimboBarIslandExpandedViewModel::keySlots(const QList<NimboBarKeyPadSlot>& caps)
{
    QList<NimboBarKeyPadSlot> enabled;
    std::copy_if(caps.begin(), caps.end(), std::back_inserter(enabled),
                 [](const NimboBarKeyPadSlot& slot) { return slot.isEnabled; });
    // With every cap disabled the first one is shown all the same, so the pad is empty only when
    // there are no caps at all. The caps otherwise keep their order.
    if (enabled.isEmpty() && !caps.isEmpty())
        enabled.append(caps.first());
    return enabled;
}

// The steps build on each other: the slot's own values, then the binding, then the live state.
// Coming last, the recording look and the lever's "Auto" or "Ask" replace whatever the binding put
// in those fields.
NimboBarIslandExpandedViewModel::Key NimboBarIslandExpandedViewModel::makeCommandKey(const NimboBarKeyPadSlot& slot,
                                                                                     bool voiceRecording, bool leverKnown,
                                                                                     bool leverIsAuto,
                                                                                     const NimboBarBoundKeyList& bound)
{
    // The key's id is the role, while the slot's id becomes the subtitle in capitals. Two slots
    // with the same role therefore share an id.
    NimboBarCommandKey key{RawValues::rawValue(slot.role), slot.title, slot.id.toUpper(), slot.systemImage, slot.tintColor()};
    NimboBarKeyPadBinding::bind(key, slot, bound);
    switch (slot.role) {
    case NimboBarKeyPadRole::voice:
        if (voiceRecording) {
            key.systemName = QStringLiteral("mic.fill");
            key.tint = kRecordingTint;
        }
        break;
    case NimboBarKeyPadRole::approve:
        if (leverKnown)
            key.subtitle = leverIsAuto ? QStringLiteral("Auto") : QStringLiteral("Ask");
        break;
    case NimboBarKeyPadRole::reject:
    case NimboBarKeyPadRole::submit: break;
    }
    // The role travels with the key, so pressKey() need not work it out from the id text.
    return {key, slot.role};
}

// The null services stand for the shared ones, which voiceRelay() and nativeSpeech() look up on
// use.
NimboBarIslandExpandedViewModel::NimboBarIslandExpandedViewModel(QObject* parent)
    : NimboBarIslandExpandedViewModel(Scheduler::standard(), nullptr, nullptr, parent)
{
}

NimboBarIslandExpandedViewModel::NimboBarIslandExpandedViewModel(Scheduler& scheduler, StudioVoiceRelay* voiceRelay,
                                                                 StudioSpeechService* nativeSpeech, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_voiceRelay(voiceRelay), m_nativeSpeech(nativeSpeech)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.observe(QString::fromLatin1(NimboBarKeyPadSettings::didChangeNotification), this,
                   [this](const QVariantMap&) { reloadKeyPadSlots(); });
    center.observe(QString::fromLatin1(NimboBarPetAppearanceSettings::didChangeNotification), this,
                   [this](const QVariantMap&) { reloadPetAppearance(); });
    // The signal fires for any stored key, hence the filter. setIslandSoundMuted() emits nothing
    // itself; the property's change is announced from here.
    connect(&UserDefaults::standard(), &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(NimboBarIslandSoundSettings::soundMutedKey))
            emit isIslandSoundMutedChanged();
    });
    // The slots must be loaded before refresh(), which builds the keys from them.
    m_keyPadSlots = NimboBarKeyPadSettings::keyPadSlots();
    m_petAppearance = NimboBarPetAppearanceSettings::appearance().toJson().toVariantMap();
    refresh();
}

void NimboBarIslandExpandedViewModel::setState(NimboBarState* state)
{
    if (state == m_state)
        return;
    // Without this the former state would go on triggering refreshes of a model that no longer
    // reads it.
    for (const QMetaObject::Connection& connection : std::as_const(m_stateConnections))
        disconnect(connection);
    m_stateConnections.clear();
    m_state = state;
    if (state) {
        // These three are the inputs of liveDerivedStatus(), so they take the path that can end
        // the preview; the general changed signal just refreshes.
        for (const auto signal : {&NimboBarState::voiceRecordingChanged, &NimboBarState::agentRunningChanged,
                                  &NimboBarState::liveIDEStateValueChanged})
            m_stateConnections << connect(state, signal, this, &NimboBarIslandExpandedViewModel::liveInputChanged);
        m_stateConnections << connect(state, &NimboBarState::changed, this, &NimboBarIslandExpandedViewModel::refresh);
        // Gone, it reads as no state.
        m_stateConnections << connect(state, &QObject::destroyed, this, &NimboBarIslandExpandedViewModel::refresh);
    }
    emit stateChanged();
    refresh();
}

QivletBLEManager* NimboBarIslandExpandedViewModel::bleManager() const
{
    return qobject_cast<QivletBLEManager*>(m_bleManager.data());
}

void NimboBarIslandExpandedViewModel::setBleManager(QivletBLEManager* bleManager) { setBleManagerObject(bleManager); }

QObject* NimboBarIslandExpandedViewModel::bleManagerObject() const { return m_bleManager; }

void NimboBarIslandExpandedViewModel::setBleManagerObject(QObject* object)
{
    if (object == m_bleManager)
        return;
    // An object of another type is reported but still stored: bleManagerObject() returns it, while
    // bleManager() gives null.
    if (object && !qobject_cast<QivletBLEManager*>(object))
        qWarning() << "NimboBarIslandExpandedViewModel: the keyboard link" << object << "is no QivletBLEManager";
    m_bleManager = object;
    emit bleManagerChanged();
}

double NimboBarIslandExpandedViewModel::islandWidth() const { return m_state ? m_state->islandWidth() : 450; }

std::optional<NimboBarAgentStatus> NimboBarIslandExpandedViewModel::liveDerivedStatus() const
{
    if (!m_state)
        return std::nullopt;
    return liveDerivedStatus(m_state->voiceRecording(), m_state->liveIDEStateValue(), m_state->agentRunning());
}

// The live status comes first, even while the preview flag is set, then the preview, then the
// state's own status, and idle without a state.
NimboBarAgentStatus NimboBarIslandExpandedViewModel::displayStatus() const
{
    if (const std::optional<Status> live = liveDerivedStatus())
        return *live;
    if (m_usingPreviewOverride)
        return kAllStatuses[std::size_t(m_previewStatusIndex % kStatusCount)];
    return m_state ? m_state->agentStatus() : Status::idle;
}

QString NimboBarIslandExpandedViewModel::taskTitle() const
{
    return taskTitle(m_state ? m_state->agentTaskTitle() : QString(), displayStatus());
}

double NimboBarIslandExpandedViewModel::progress() const
{
    return progress(m_state ? m_state->agentProgress() : 0, displayStatus());
}

bool NimboBarIslandExpandedViewModel::isIslandSoundMuted() const { return NimboBarIslandSoundSettings::isSoundMuted(); }

void NimboBarIslandExpandedViewModel::setIslandSoundMuted(bool muted) { NimboBarIslandSoundSettings::storeSoundMuted(muted); }

void NimboBarIslandExpandedViewModel::appear()
{
    // Called before the live status is read below, so whatever the callback changes in the state
    // already counts.
    if (m_state && m_state->onIslandAppear)
        m_state->onIslandAppear();
    // The voice routes come from the stored draft, or from the default draft when loading gives
    // none.
    voiceRelay().updateRoutes(QivletStudioStore().load().value_or(QivletStudioDraft::defaultDraft()));
    // The preview starts exactly when nothing is live. Until a live input or a later appear() ends
    // it, the state's own agentStatus is not shown.
    m_usingPreviewOverride = !liveDerivedStatus();
    reloadKeyPadSlots();
    reloadPetAppearance();
    refresh();
}

void NimboBarIslandExpandedViewModel::setHovered(bool hovered)
{
    if (m_state && m_state->onIslandHoverChanged)
        m_state->onIslandHoverChanged(hovered);
}

void NimboBarIslandExpandedViewModel::pressKey(int index)
{
    // The index counts in m_keys, the keys on display, and not in the settings' slots, where
    // disabled ones take up places too.
    if (index < 0 || index >= m_keys.size()) {
        qWarning() << "NimboBarIslandExpandedViewModel: no key at" << index;
        return;
    }
    performRole(m_keys[index].role);
}

void NimboBarIslandExpandedViewModel::performRole(NimboBarKeyPadRole role)
{
    // Without a state every callback counts as absent.
    const auto callback = [this](std::function<void()> NimboBarState::*field) {
        // Returns a copy of the callback, so the call stays valid even if it replaces that field
        // or destroys the state.
        return m_state ? (*m_state).*field : std::function<void()>();
    };
    switch (role) {
    case NimboBarKeyPadRole::voice:
        // The fallbacks differ by role: voice toggles native speech recording, approve tries
        // onOpenApprove and otherwise does nothing, reject opens the main window at the approve
        // section, and submit steps the preview.
        if (const auto record = callback(&NimboBarState::onKeyRecord))
            record();
        else
            nativeSpeech().toggleRecordingFromVoiceKey();
        break;
    case NimboBarKeyPadRole::approve:
        if (const auto approve = callback(&NimboBarState::onKeyApprove))
            approve();
        else if (const auto open = callback(&NimboBarState::onOpenApprove))
            open();
        break;
    case NimboBarKeyPadRole::reject:
        if (const auto reject = callback(&NimboBarState::onKeyReject)) {
            reject();
        } else {
            openMainWindow();
            StudioNavigationRouter::navigate(StudioNavigationSection::approve);
        }
        break;
    case NimboBarKeyPadRole::submit:
        if (const auto lever = callback(&NimboBarState::onKeySwitch))
            lever();
        else
            cyclePreviewStatus();
        break;
    }
}

void NimboBarIslandExpandedViewModel::openMainWindow()
{
    if (m_state && m_state->onOpenMainWindow)
        m_state->onOpenMainWindow();
    // The state is tested again because the callback above may have replaced or destroyed it.
    if (m_state && m_state->onIslandCompact)
        m_state->onIslandCompact();
    // Runs also when the view has gone by then: it only posts the tab.
    m_scheduler.singleShot(kSettingsTabDelay, [] { StudioNavigationRouter::selectSettingsTab(QivletSettingsTab::hardware); });
}

void NimboBarIslandExpandedViewModel::cyclePreviewStatus()
{
    m_usingPreviewOverride = true;
    // Wraps from the last status to the first, 7 to 0. While a live status exists the step is
    // counted but the shown status stays the live one.
    m_previewStatusIndex = (m_previewStatusIndex + 1) % kStatusCount;
    NimboBarIslandSoundSettings::playInteractionIfEnabled();
    refresh();
}

void NimboBarIslandExpandedViewModel::requestQuit()
{
    // Checked before the pending flag is set; otherwise a request without a handler would block
    // the later ones.
    if (!m_quit.present) {
        qWarning() << "NimboBarIslandExpandedViewModel: no quit confirmation is set; the quit is ignored";
        return;
    }
    // Further requests are dropped until the alert has been answered, so no second alert is
    // stacked on the first.
    if (m_quitPending)
        return;
    m_quitPending = true;
    // Put off to a later scheduler turn so that the alert's event loop does not run inside the
    // caller, such as a click handler. The model may be gone by then, hence the QPointer.
    m_scheduler.singleShot(std::chrono::milliseconds(0), [self = QPointer(this)] {
        if (self)
            self->confirmQuit();
    });
}

void NimboBarIslandExpandedViewModel::confirmQuit()
{
    // The alert runs an event loop of its own, in which this model may go: the
    // handlers are copied first.
    const QuitConfirmation quit = m_quit;
    const QPointer<NimboBarIslandExpandedViewModel> self(this);
    // The result is an index into the button list: 0 is the quit button, and any other value
    // leaves the application running.
    const int chosen = quit.present(kQuitTitle, kQuitMessage, {kQuitButton, kCancelButton});
    // Only the member needs the model to be alive; terminate() is called on the local copy either
    // way.
    if (self)
        m_quitPending = false;
    if (chosen == 0 && quit.terminate)
        quit.terminate();
}

void NimboBarIslandExpandedViewModel::liveInputChanged()
{
    // Clears the flag for good, not just while the live status lasts: once that ends, the state's
    // own status shows until appear() or a submit fallback turns the preview on again.
    if (liveDerivedStatus())
        m_usingPreviewOverride = false;
    refresh();
}

void NimboBarIslandExpandedViewModel::reloadKeyPadSlots()
{
    m_keyPadSlots = NimboBarKeyPadSettings::keyPadSlots();
    refresh();
}

void NimboBarIslandExpandedViewModel::reloadPetAppearance()
{
    const QVariantMap appearance = NimboBarPetAppearanceSettings::appearance().toJson().toVariantMap();
    // A notification that brings the same appearance ends here, so QML bindings are not evaluated
    // for nothing.
    if (appearance == m_petAppearance)
        return;
    m_petAppearance = appearance;
    emit petAppearanceChanged();
}

NimboBarIslandExpandedViewModel::Display NimboBarIslandExpandedViewModel::currentDisplay() const
{
    // The preview flag and index are part of the comparison, so a step of the preview is announced
    // even when the status on show stays the same.
    return {displayStatus(), taskTitle(), progress(), m_usingPreviewOverride, m_previewStatusIndex};
}

void NimboBarIslandExpandedViewModel::refresh()
{
    const Display display = currentDisplay();
    if (display != m_shown) {
        // Each cached value is stored before its signal goes out. A handler then reads the new
        // value, and one that leads back into refresh() finds no difference and does not loop.
        m_shown = display;
        emit displayChanged();
    }
    QList<Key> keys;
    // Without a state the live flags are false and no bound keys are passed, so the keys come from
    // the settings' slots alone.
    for (const NimboBarKeyPadSlot& slot : keySlots(m_keyPadSlots))
        keys.append(makeCommandKey(slot, m_state && m_state->voiceRecording(), m_state && m_state->leverKnown(),
                                   m_state && m_state->leverIsAuto(),
                                   m_state ? m_state->keyPadBoundKeys() : NimboBarBoundKeyList()));
    if (keys != m_keys) {
        m_keys = keys;
        emit commandKeysChanged();
    }
    if (islandWidth() != m_shownIslandWidth) {
        m_shownIslandWidth = islandWidth();
        emit islandWidthChanged();
    }
}

QVariantList NimboBarIslandExpandedViewModel::commandKeysValue() const
{
    QVariantList list;
    // QML gets the key gadget alone; the role stays here, and a press comes back as an index.
    for (const Key& key : m_keys)
        list.append(QVariant::fromValue(key.key));
    return list;
}

StudioVoiceRelay& NimboBarIslandExpandedViewModel::voiceRelay() const
{
    // The shared service is looked up at the time of use, so constructing the model does not touch
    // it.
    return m_voiceRelay ? *m_voiceRelay : VoiceRelayService::shared();
}

StudioSpeechService& NimboBarIslandExpandedViewModel::nativeSpeech() const
{
    return m_nativeSpeech ? *m_nativeSpeech : NativeSpeechTranscriptionService::shared();
}
