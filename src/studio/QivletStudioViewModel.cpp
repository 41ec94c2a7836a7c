/*
 * Holds the state behind the studio's views and passes each action on to the helper that carries
 * it out. An edited draft goes through setStudioDraft(), which saves it through the shared draft
 * and shows what the save returned; changes saved by another copy arrive through the settings'
 * change signal and end in the same showDraft(). Writes to the keyboard go to the write flow, and
 * the hand-over claims the keyboard for editing and gives it back. The constructor makes the
 * helpers and most connections, while the first appear() attaches the handlers that let a
 * selection reach the keyboard. Status texts carry a condition for how long they hold, so signals
 * that may end such a condition lead to reconsiderStatusLine().
 */
#include "studio/QivletStudioViewModel.h"

#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "keyboard/LightEffectStyle.h"
#include "keyboard/MagneticModuleStateStore.h"
#include "keyboard/OceanLightConfigStore.h"
#include "keyboard/QivletBLEManager.h"
#include "keyboard/QivletCommand.h"
#include "keyboard/QivletLiveState.h"
#include "navigation/FeatureCoachTipController.h"
#include "navigation/NavigationNotifications.h"
#include "navigation/PendingStudioSelection.h"
#include "navigation/StudioNavigationRouter.h"
#include "navigation/StudioNavigationSection.h"
#include "navigation/UnifiedOnboardingStorage.h"
#include "platform/KeyboardToolKeyRecord.h"
#include "studio/InspectorHelpLines.h"
#include "studio/MagneticModuleInspectorViewModel.h"
#include "studio/QivletModeNameStore.h"
#include "studio/QivletModeNames.h"
#include "studio/QivletStudioStore.h"
#include "studio/StudioAgentControl.h"
#include "studio/StudioCanvasInputs.h"
#include "studio/StudioCommandList.h"
#include "studio/StudioDirtyRules.h"
#include "studio/StudioFactoryKeys.h"
#include "studio/StudioInspector.h"
#include "studio/StudioKeyInspector.h"
#include "studio/StudioKeyboardHandover.h"
#include "studio/StudioLeverInspector.h"
#include "studio/StudioPartTable.h"
#include "studio/StudioSharedDraft.h"
#include "studio/StudioSpeechService.h"
#include "studio/StudioStatusBar.h"
#include "studio/StudioTextCleanup.h"
#include "studio/StudioTopBar.h"
#include "studio/StudioVoiceRelay.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

// Serves twice: as the first text of the status line and as its resting text whenever the link is
// not ready.
const QString kInitialStatus = QStringLiteral("修改会先保存在本地，连接设备后再同步。");
// The wait between flipping the virtual switch and reading the state file again in
// toggleVirtualSwitch().
constexpr std::chrono::milliseconds kLeverReread{200};

// The names as stored with those set here that are not stored yet.
QMap<int, QString> withKeptNames(QMap<int, QString> names, const QMap<int, std::optional<QString>>& kept)
{
    // An entry without a value is a removal still to be stored, which differs from no entry at
    // all. With stored names {0: A, 1: B} and kept {1: none, 2: C}, the result is {0: A, 2: C}.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        if (it.value())
            names.insert(it.key(), *it.value());
        else
            names.remove(it.key());
    }
    return names;
}

}  // namespace

// A null scheduler, defaults or notification service is replaced by the shared one. The other
// services may stay null, so code that uses them tests first. The status line is built before the
// write flow exists, which is why its second callback tests m_writeFlow before asking whether a
// write is running.
QivletStudioViewModel::QivletStudioViewModel(QivletBLEManager& link, QivletStudioPresentation presentation,
                                             Services services, QObject* parent)
    : QObject(parent)
    , m_link(link)
    , m_presentation(presentation)
    , m_services(std::move(services))
    , m_scheduler(m_services.scheduler ? *m_services.scheduler : Scheduler::standard())
    , m_defaults(m_services.defaults ? *m_services.defaults : UserDefaults::standard())
    , m_notifications(m_services.notifications ? *m_services.notifications : NotificationCenter::defaultCenter())
    , m_statusLine(m_scheduler, kInitialStatus,
                   {[this] { return restingStatusLine(); },
                    [this] { return m_writeFlow && (isSyncing() || isAutoSyncingDefaultOLEDs() || isWritingShippedKeys()); },
                    [this] { reconsiderStatusLine(); }})
    , m_handover(std::make_unique<StudioKeyboardHandover>(m_link, m_services.agent, m_scheduler))
    , m_speechRereadTimer(m_scheduler)
{
    // The load also reports through m_draftSetAside whether a stored configuration was put aside.
    // With nothing to load, the studio starts from the default draft.
    m_studioDraft = QivletStudioStore(m_defaults).load(&m_draftSetAside).value_or(QivletStudioDraft::defaultDraft());
    m_toolKeysFailure = StudioFactoryKeys::toolKeysFailure(m_defaults);
    // The line holds while the flag is set; the first real edit in setStudioDraft() clears it.
    if (m_draftSetAside)
        setSyncStatusMessage(StudioSharedDraft::setAsideText(), [this] { return m_draftSetAside; });
    m_sharedDraft = std::make_unique<StudioSharedDraft>(m_defaults, m_studioDraft);
    // The module and light-preset states are the link's; the studio's changes reach it.
    connect(&m_link, &QivletBLEManager::magneticModuleStateChanged, this, &QivletStudioViewModel::magneticModuleStateChanged);
    connect(&m_link, &QivletBLEManager::oceanLightConfigChanged, this, &QivletStudioViewModel::oceanLightConfigChanged);
    // Runs before the write flow is made, so taking in the stored preset does not store a sync
    // record the way a later change of the preset does.
    setOceanLightConfig(OceanLightConfigStore(m_defaults).load());
    // From here on statusLineChanged() also works out the standing text, and changes of the draft
    // or light preset have the sync record stored first. Both test this pointer, since they can
    // run earlier in construction.
    m_writeFlow = new StudioWriteFlow(*this, m_scheduler, m_defaults);
    // A work mode that matches no known slot selects mode0.
    m_selectedMode = QivletModeSlots::fromRaw(m_link.workMode()).value_or(QivletModeSlot::mode0);
    m_modeCustomNames = QivletModeNameStore(m_defaults).load();
    setMagneticModuleState(MagneticModuleStateStore(m_defaults).load());
    // Lets onPreviewGenerationChanged() tell a real change from a second notice of the same one.
    m_lastPreviewGeneration = previewGenerationRaw();
    m_displayInspector = new StudioDisplayInspector(*this);
    m_keyInspector = new StudioKeyInspector(*this);

    // Published values that derive from others follow them at once.
    connect(m_handover.get(), &StudioKeyboardHandover::isTransitioningChanged, this, [this] {
        // A hand-over under way counts as connected in isEffectivelyConnected(), so both signals
        // have to go out together.
        emit isTransitioningToKeyboardControlChanged();
        emit isEffectivelyConnectedChanged();
    });
    connect(m_handover.get(), &StudioKeyboardHandover::statusMessage, this, [this](const QString& text) {
        // A hand-back under way is said while it runs; why the keyboard is not to be
        // had, while it is not.
        // That the studio takes the keyboard says less than that the configuration was set
        // aside, or that its changes wait for another window's save.
        if ((m_draftSetAside || m_defaults.isWaitingForLock()) && text == StudioKeyboardHandover::editingText())
            return;
        if (text == StudioKeyboardHandover::handingBackText())
            setSyncStatusMessage(text, [this] { return m_handover->isTransitioning(); });
        else if (const QString problem = keyboardProblem(); !problem.isEmpty() && text == problem)
            setSyncStatusMessage(text, [this, problem] { return keyboardProblem() == problem; });
        else
            setSyncStatusMessage(text);
    });
    using Flow = StudioWriteFlow;
    using Studio = QivletStudioViewModel;
    // Each signal of the write flow is forwarded as the studio's own. The connections further down
    // that feed inspectorChanged and writeBarChanged rely on this, because they listen only to the
    // studio for syncing and for the last synced values.
    const std::pair<void (Flow::*)(), void (Studio::*)()> writeFlowSignals[] = {
        {&Flow::isSyncingChanged, &Studio::isSyncingChanged},
        {&Flow::isAutoSyncingDefaultOLEDsChanged, &Studio::isAutoSyncingDefaultOLEDsChanged},
        {&Flow::oledAutoSyncDoneForConnectionChanged, &Studio::oledAutoSyncDoneForConnectionChanged},
        {&Flow::lastSyncedDraftChanged, &Studio::lastSyncedDraftChanged},
        {&Flow::lastSyncedOceanLightConfigChanged, &Studio::lastSyncedOceanLightConfigChanged},
        {&Flow::lastSyncDateChanged, &Studio::lastSyncDateChanged},
        {&Flow::uploadStatusLinesChanged, &Studio::uploadStatusLinesChanged},
        {&Flow::showsWriteResultAlertChanged, &Studio::showsWriteResultAlertChanged},
        {&Flow::writeResultAlertMessageChanged, &Studio::writeResultAlertMessageChanged}};
    for (const auto& [flowSignal, studioSignal] : writeFlowSignals)
        connect(m_writeFlow, flowSignal, this, studioSignal);
    // These are the values that the dirty rules and the inspector's texts are worked out from.
    // Nothing of that is cached, so one signal is enough to have all of it read again.
    for (auto signal : {&QivletStudioViewModel::studioDraftChanged, &QivletStudioViewModel::lastSyncedDraftChanged,
                        &QivletStudioViewModel::selectedModeChanged, &QivletStudioViewModel::selectedPartChanged,
                        &QivletStudioViewModel::oceanLightConfigChanged,
                        &QivletStudioViewModel::lastSyncedOceanLightConfigChanged,
                        &QivletStudioViewModel::previewGenerationRawChanged})
        connect(this, signal, this, &QivletStudioViewModel::inspectorChanged);
    // Together with the two link signals below, the agent's problem signal and the handed-back
    // flag, these cover the inputs of writeBarRules().
    for (auto signal : {&QivletStudioViewModel::selectedPartChanged, &QivletStudioViewModel::isSyncingChanged,
                        &QivletStudioViewModel::isAutoSyncingDefaultOLEDsChanged})
        connect(this, signal, this, &QivletStudioViewModel::writeBarChanged);
    connect(&m_link, &QivletBLEManager::isConnectedChanged, this, &QivletStudioViewModel::writeBarChanged);
    connect(&m_link, &QivletBLEManager::commandCharReadyChanged, this, &QivletStudioViewModel::writeBarChanged);
    connect(&m_link, &QivletBLEManager::isConnectedChanged, this, &QivletStudioViewModel::isEffectivelyConnectedChanged);
    // Connected for the whole life of the studio, because writeShippedKeysBorrowingTheKeyboard()
    // may claim the keyboard before appear() has ever run. The slot does nothing unless such a
    // borrowing is pending.
    connect(&m_link, &QivletBLEManager::allCharacteristicsReady, this, &QivletStudioViewModel::onLinkReadyForBorrowedWrite);
    connect(&m_defaults, &UserDefaults::lockWaitEnded, this, &QivletStudioViewModel::saveWhatWasKept);
    connect(&m_defaults, &UserDefaults::waitingForLockChanged, this, &QivletStudioViewModel::sayWhetherAnotherWindowSaves);
    // The wait may have begun before the signal above was connected, for instance during the loads
    // at the top, so the present state is said once by hand.
    if (m_defaults.isWaitingForLock())
        sayWhetherAnotherWindowSaves();
    // Another copy's save can be seen by a read in the middle of a view's binding; it is
    // taken on the next turn, so that no getter announces a change of what it reads.
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        // The call is queued with this object as its receiver, so Qt drops it if the studio is
        // destroyed before the next turn.
        const auto later = [this](void (QivletStudioViewModel::*take)()) {
            QMetaObject::invokeMethod(this, take, Qt::QueuedConnection);
        };
        // The preview generation and the onboarding flag are announced at once. The draft and the
        // mode names replace state held here, so they take the queued way.
        if (key == QLatin1String(kPreviewGenerationKey))
            onPreviewGenerationChanged();
        else if (key == QivletStudioStore::kKey)
            later(&QivletStudioViewModel::takeStoredDraftChanges);
        else if (key == QivletModeNameStore::kKey)
            later(&QivletStudioViewModel::takeStoredModeNames);
        else if (key == QLatin1String(kUnifiedOnboardingCompletedKey))
            emit unifiedOnboardingCompletedChanged();
    });
    if (StudioAgentControl* agent = m_services.agent) {
        connect(agent, &StudioAgentControl::isAgentBLEConnectedChanged, this,
                &QivletStudioViewModel::isEffectivelyConnectedChanged);
        connect(agent, &StudioAgentControl::agentUserAlertChanged, this, &QivletStudioViewModel::agentUserAlertChanged);
        connect(agent, &StudioAgentControl::keyboardProblemChanged, this, [this] {
            // The status line says it too, in place of what the hand-over said before,
            // for as long as it is so.
            if (const QString problem = keyboardProblem(); !problem.isEmpty())
                setSyncStatusMessage(problem, [this, problem] { return keyboardProblem() == problem; });
            else
                reconsiderStatusLine();
            emit writeBarChanged();
        });
    }
    // A refused write of the tool keys (the daemon's or this studio's) stands on the
    // line until a write of them goes through; the record is taken in after the read
    // that came across it.
    connect(
        &m_defaults, &UserDefaults::changed, this,
        [this](const QString& key) {
            if (key == QLatin1String(KeyboardToolKeyRecord::kKey))
                takeToolKeysFailure();
        },
        Qt::QueuedConnection);
    // A line of a state leaves with its state; one a write's lines kept waiting, after it.
    for (auto signal : {&QivletBLEManager::isConnectedChanged, &QivletBLEManager::commandCharReadyChanged})
        connect(&m_link, signal, this, &QivletStudioViewModel::reconsiderStatusLine);
    for (auto signal : {&StudioWriteFlow::isSyncingChanged, &StudioWriteFlow::isAutoSyncingDefaultOLEDsChanged,
                        &StudioWriteFlow::isWritingShippedKeysChanged})
        connect(m_writeFlow, signal, this, &QivletStudioViewModel::reconsiderStatusLine);
    connect(this, &QivletStudioViewModel::inspectorChanged, this, &QivletStudioViewModel::reconsiderStatusLine);
    connect(m_handover.get(), &StudioKeyboardHandover::isTransitioningChanged, this,
            &QivletStudioViewModel::reconsiderStatusLine);
    // liveKeyboardSwitchState() and liveKeyboardWorkMode() go through m_canvas, so neither may be
    // called before this line. The helpers receive the studio itself and are therefore made after
    // the draft, the selection and the write flow are in place.
    m_canvas = new StudioCanvasInputs(*this);
    m_statusBar = new StudioStatusBar(*this);
    m_leverInspector = new StudioLeverInspector(*this);
    m_magneticModuleInspector = new MagneticModuleInspectorViewModel(*this, [this] { toggleVirtualSwitch(); });
    m_topBar = new StudioTopBar(*this);
    // No text has changed, hence false. The call is made for the standing text, which earlier
    // calls skipped while there was no write flow.
    statusLineChanged(false);
}

// Defined here, where the types behind the owning pointers are complete, as deleting them
// requires.
QivletStudioViewModel::~QivletStudioViewModel() = default;

// --- State -------------------------------------------------------------------------------

void QivletStudioViewModel::setFlag(bool& field, bool value, void (QivletStudioViewModel::*changed)())
{
    // Setting the value already held emits nothing, so callers may set a flag freely without
    // waking the slots behind it.
    if (field == value)
        return;
    // Stored before the signal, so that a slot reading the getter finds the new value.
    field = value;
    emit(this->*changed)();
}

// Takes a whole edited copy of the draft. What is shown afterwards is the draft returned by the
// save, which can differ from the argument when another copy's changes were merged in. While the
// save runs, m_savingDraft keeps takeStoredDraftChanges() from starting a second pass on the same
// data.
void QivletStudioViewModel::setStudioDraft(const QivletStudioDraft& draft)
{
    // A draft equal to the one shown is no edit: it is not saved, does not raise the edit count
    // and leaves a set-aside notice standing.
    if (draft == m_studioDraft)
        return;
    // The first edit ends the set-aside notice. Its condition is false once the flag is cleared,
    // so the line is looked at again at once.
    if (std::exchange(m_draftSetAside, false))
        reconsiderStatusLine();
    // `draft` was made from the configuration shown: what another copy saved comes in
    // with this save, not before it.
    m_savingDraft = true;
    // Notices from a save hold only while this count stays the same. One said when the count is 7
    // stops holding as soon as the next edit makes it 8.
    ++m_ownEdits;
    if (m_writeFlow)
        m_writeFlow->storeSyncRecordBeforeAChange();
    // The sync record has to be stored ahead of this save. takeStoredDraftChanges(),
    // saveWhatWasKept() and setOceanLightConfig() keep the same order.
    const StudioSharedDraft::Outcome saved = m_sharedDraft->save(draft);
    m_savingDraft = false;
    showDraft(saved.draft, saved.notice);
    // A change kept for later is told why, whatever the line said meanwhile.
    if (m_sharedDraft->owesSave())
        sayWhetherAnotherWindowSaves();
    // Another copy may have saved since, told while this save ran.
    takeStoredDraftChanges();
}

// The common end of the ways a draft comes in: an edit, a kept save and another copy's changes. It
// neither saves nor counts an edit, so it can show a foreign change without ending a notice that
// waits for the user's next edit.
void QivletStudioViewModel::showDraft(const QivletStudioDraft& draft, const QString& notice)
{
    if (draft != m_studioDraft) {
        // The old path is taken before the draft is replaced, so that the preview's signal goes
        // out only if the picture of the selected mode really changed.
        const QString previewPath = oledPreviewAssetPath();
        m_studioDraft = draft;
        if (m_services.voiceRelay)
            m_services.voiceRelay->updateRoutes(m_studioDraft);
        // The voice relay has its new routes by now, so slots of this signal find both in step.
        emit studioDraftChanged();
        if (previewPath != oledPreviewAssetPath())
            emit oledPreviewAssetPathChanged();
    }
    // Said after the change signals, whose slots reconsider the status line, so that they do not
    // act on the notice before it is set. The edit count is captured by value.
    if (!notice.isEmpty())
        setSyncStatusMessage(notice, [this, edits = m_ownEdits] { return m_ownEdits == edits; });
}

// Rereads the names after another copy changed them. Names set here whose store is still owed are
// laid over the stored ones, so a foreign change does not undo them on screen.
void QivletStudioViewModel::takeStoredModeNames()
{
    QMap<int, QString> names = withKeptNames(QivletModeNameStore(m_defaults).load(), m_modeNamesKept);
    if (names == m_modeCustomNames)
        return;
    m_modeCustomNames = std::move(names);
    emit modeCustomNamesChanged();
}

void QivletStudioViewModel::takeStoredDraftChanges()
{
    // A change noticed in the middle of a save is skipped here; setStudioDraft() asks again once
    // its own save has ended.
    if (!m_sharedDraft || m_savingDraft)
        return;
    m_savingDraft = true;
    if (m_writeFlow)
        m_writeFlow->storeSyncRecordBeforeAChange();
    // An empty result means there is nothing to take in, and the draft shown stays as it is.
    const std::optional<StudioSharedDraft::Outcome> taken = m_sharedDraft->takeStored(m_studioDraft);
    m_savingDraft = false;
    if (taken)
        showDraft(taken->draft, taken->notice);
}

// Works in both directions: it says the wait when one is on, and afterwards clears only its own
// text. If another message has replaced it meanwhile, that message is left alone.
void QivletStudioViewModel::sayWhetherAnotherWindowSaves()
{
    if (m_defaults.isWaitingForLock())
        setSyncStatusMessage(StudioSharedDraft::savingElsewhereText(), [this] { return m_defaults.isWaitingForLock(); });
    else if (m_statusLine.text() == StudioSharedDraft::savingElsewhereText())
        reconsiderStatusLine();
}

// Runs when a wait for the settings' lock has ended. It first saves the draft that is still owed,
// then the mode names one at a time, each of which may find the lock taken again.
void QivletStudioViewModel::saveWhatWasKept()
{
    if (m_sharedDraft && m_sharedDraft->owesSave() && !m_savingDraft) {
        m_savingDraft = true;
        if (m_writeFlow)
            m_writeFlow->storeSyncRecordBeforeAChange();
        const StudioSharedDraft::Outcome saved = m_sharedDraft->save(m_studioDraft);
        m_savingDraft = false;
        showDraft(saved.draft, saved.notice);
    }
    // Entries leave the map only once stored, so an interrupted run loses nothing. With names for
    // modes 0 and 2 kept and the lock taken again after the first, mode 0 is erased and mode 2
    // waits for the next run.
    for (auto it = m_modeNamesKept.begin(); it != m_modeNamesKept.end();) {
        bool stored = false;
        QMap<int, QString> names = QivletModeNameStore(m_defaults).saveName(it.key(), it.value(), &stored);
        if (!stored)
            return;  // the lock is held again: the next end of the wait goes on
        // erase() returns the next entry; the loop header therefore does not advance the iterator.
        it = m_modeNamesKept.erase(it);
        // The names are shown only after the last kept one is stored. An earlier result still
        // lacks the names waiting behind it, and showing it would make those vanish for a moment.
        if (m_modeNamesKept.isEmpty() && names != m_modeCustomNames) {
            m_modeCustomNames = std::move(names);
            emit modeCustomNamesChanged();
        }
    }
}

// Used for a choice made in the studio and for a mode change reported by the keyboard alike, so
// what follows has to be right for both.
void QivletStudioViewModel::setSelectedMode(QivletModeSlot mode)
{
    if (mode == m_selectedMode)
        return;
    // A rename of another mode's tab is taken before the studio moves on.
    if (m_editingModeSlot && *m_editingModeSlot != mode)
        commitModeNameEdit();
    m_selectedMode = mode;
    emit selectedModeChanged();
    emit oledPreviewAssetPathChanged();
    // The keyboard follows a mode chosen here while the studio's own link can carry it.
    const quint8 raw = QivletModeSlots::rawValue(mode);
    // Before the first appear() nothing is sent. The comparison with the link's own mode also
    // stops an echo: when the keyboard reported the change, its mode already equals the new one
    // and no command goes back.
    if (m_handlersAttached && linkReady() && m_link.workMode() != raw) {
        m_link.setWorkMode(raw);
        setSyncStatusMessage(QStringLiteral("已通知键盘切换到 ") + StudioCommandList::modeTitle(mode) + QStringLiteral("。"));
    }
}

void QivletStudioViewModel::setSelectedModeValue(int mode)
{
    // A number that names no slot is ignored and the selection stays.
    if (const auto slot = QivletModeSlots::fromRaw(mode))
        setSelectedMode(*slot);
}

void QivletStudioViewModel::setSelectedPart(QivletStudioPart part)
{
    if (part == m_selectedPart)
        return;
    // An open rename is stored before the selection moves to another part, instead of being left
    // open behind a different inspector.
    commitModeNameEdit();
    // The inspector shown until now folds its further options.
    const StudioInspector shown = StudioInspectors::forPart(m_selectedPart, isFirstGeneration());
    // Decided from the old part, so it has to come before m_selectedPart is replaced below.
    if (shown == StudioInspector::key)
        setShowMoreKeyOptions(false);
    else if (shown == StudioInspector::lightBar)
        setShowMoreLightBarOptions(false);
    m_selectedPart = part;
    emit selectedPartChanged();
    // Choosing a part counts as editing: it claims the keyboard again even after a hand-back.
    // Before the handlers are attached the selection changes without touching the keyboard.
    if (m_handlersAttached)
        claimKeyboardForEditing();
}

void QivletStudioViewModel::setSelectedPartText(const QString& part)
{
    if (const auto p = QivletStudioParts::fromRawValue(part))
        setSelectedPart(*p);
}

void QivletStudioViewModel::setLightBarPreview(IDEState state)
{
    if (state == m_lightBarPreview)
        return;
    m_lightBarPreview = state;
    emit lightBarPreviewChanged();
}

void QivletStudioViewModel::setLightBarPreviewValue(int state)
{
    if (const auto s = IDEStates::fromRaw(state))
        setLightBarPreview(*s);
}

namespace {

// A QVariantMap has string keys, so the mode numbers become text: {0: A, 2: B} turns into {"0": A,
// "2": B}, and readers have to look up by the number's text.
QVariantMap byModeNumber(const QMap<int, QString>& values)
{
    QVariantMap map;
    for (auto it = values.begin(); it != values.end(); ++it)
        map.insert(QString::number(it.key()), it.value());
    return map;
}

}  // namespace

QVariantMap QivletStudioViewModel::modeCustomNamesMap() const { return byModeNumber(m_modeCustomNames); }

QVariantMap QivletStudioViewModel::uploadStatusLinesMap() const { return byModeNumber(m_writeFlow->uploadStatusLines()); }

const MagneticModuleState& QivletStudioViewModel::magneticModuleState() const { return m_link.magneticModuleState(); }

const OceanLightConfig& QivletStudioViewModel::oceanLightConfig() const { return m_link.oceanLightConfig(); }

void QivletStudioViewModel::setMagneticModuleState(const MagneticModuleState& state)
{
    // The link holds the current state, so the comparison is with it and not with a copy kept
    // here.
    if (state == magneticModuleState())
        return;
    // Stored before the link is told, so that a slot of the link's change signal that rereads the
    // store finds the new state.
    MagneticModuleStateStore(m_defaults).save(state);
    m_link.setMagneticModuleState(state);
}

void QivletStudioViewModel::setOceanLightConfig(const OceanLightConfig& config)
{
    if (config == oceanLightConfig())
        return;
    // A change of the light preset is an edit like one of the draft, so it too ends the notice of
    // an earlier save.
    ++m_ownEdits;
    if (m_writeFlow)
        m_writeFlow->storeSyncRecordBeforeAChange();
    OceanLightConfigStore(m_defaults).save(config);
    m_link.setOceanLightConfig(config);
}

void QivletStudioViewModel::setSyncStatusMessage(const QString& message)
{
    statusLineChanged(m_statusLine.set(message));
}

// For a text that is true only during some state. The condition is asked again whenever
// reconsiderStatusLine() runs, so a signal that can end the state has to lead there, or the text
// stays too long.
void QivletStudioViewModel::setSyncStatusMessage(const QString& message, StudioStatusLine::Holds holds)
{
    statusLineChanged(m_statusLine.set(message, std::move(holds)));
}

void QivletStudioViewModel::statusLineChanged(bool textChanged)
{
    if (textChanged)
        emit syncStatusMessageChanged();
    // The resting line reads the write flow, made after the first line.
    if (!m_writeFlow)
        return;
    // Many signals lead here, most of them without effect on the standing text. Comparing first
    // keeps its signal for real changes.
    if (QString beside = m_statusLine.beside(); beside != m_standingStatus) {
        m_standingStatus = std::move(beside);
        emit standingStatusMessageChanged();
    }
}

// The line may have stopped being true while another text stood in its place, so its condition is
// checked right after it is put back.
void QivletStudioViewModel::restoreStatusLine(const StudioStatusLine::Line& line)
{
    setSyncStatusMessage(line.text, line.holds);
    reconsiderStatusLine();
}

void QivletStudioViewModel::reconsiderStatusLine()
{
    statusLineChanged(m_statusLine.reconsider());
}

// The last argument tells whether the record of the last sync could be read; without it the
// comparison with the last synced draft would say nothing reliable about the keyboard.
QStringList QivletStudioViewModel::unwrittenLabels() const
{
    return StudioDraftPart::unwrittenLabels(m_studioDraft, lastSyncedDraft(), lightPresetUnwritten(),
                                            !m_writeFlow->syncRecordUnknown());
}

// The failure text is read anew from the settings and kept, since the conditions in
// restingStatusLine() compare against the kept copy.
void QivletStudioViewModel::takeToolKeysFailure()
{
    QString failure = StudioFactoryKeys::toolKeysFailure(m_defaults);
    if (failure == m_toolKeysFailure)
        return;
    m_toolKeysFailure = std::move(failure);
    reconsiderStatusLine();
}

// Works out what the line says when no passing message is due. The order of the tests is the order
// of importance: a keyboard problem, a save waiting for the lock, a refused write of the tool
// keys, a link that is not ready, and then whether changes are unwritten. Each text comes with the
// condition under which it stays right.
StudioStatusLine::Line QivletStudioViewModel::restingStatusLine() const
{
    if (const QString problem = keyboardProblem(); !problem.isEmpty())
        return {problem, [this, problem] { return keyboardProblem() == problem; }};
    // Changes kept unsaved stand until they are saved.
    if (m_defaults.isWaitingForLock())
        return {StudioSharedDraft::savingElsewhereText(), [this] { return m_defaults.isWaitingForLock(); }, true};
    // The text is captured by value, so a different failure ends this line just as the end of the
    // failure does.
    if (!m_toolKeysFailure.isEmpty())
        return {m_toolKeysFailure, [this, failure = m_toolKeysFailure] { return m_toolKeysFailure == failure; }, true};
    // The lines below give way to a refused write of the tool keys at once.
    const auto nothingStands = [this] { return m_toolKeysFailure.isEmpty(); };
    // The condition also asks for the absence of a keyboard problem, because a problem that
    // appears later ranks above this text.
    if (!linkReady())
        return {kInitialStatus, [this, nothingStands] { return !linkReady() && keyboardProblem().isEmpty() && nothingStands(); }};
    const QStringList unwritten = unwrittenLabels();
    if (unwritten.isEmpty())
        return {QStringLiteral("所有更改都已写入键盘。"),
                [this, nothingStands] { return linkReady() && dirtyCount() == 0 && nothingStands(); }};
    // The condition compares the labels and not their number. If one of two changes is written and
    // a third part is edited, the count is still 2, yet the line is made again because it names
    // the parts.
    return {QStringLiteral("还有 %1 项更改没有写入键盘：%2。").arg(unwritten.size()).arg(StudioDraftPart::joined(unwritten)),
            [this, unwritten, nothingStands] { return linkReady() && unwrittenLabels() == unwritten && nothingStands(); }};
}

bool QivletStudioViewModel::isEffectivelyConnected() const
{
    if (m_link.isConnected())
        return true;
    if (m_services.agent && m_services.agent->isAgentBLEConnected())
        return true;
    // While the keyboard passes between the studio and the agent neither may hold a connection, so
    // the transition itself counts as connected.
    return isTransitioningToKeyboardControl();
}

bool QivletStudioViewModel::isTransitioningToKeyboardControl() const { return m_handover->isTransitioning(); }

void QivletStudioViewModel::setEditingInspector(bool editing)
{
    setFlag(m_isEditingInspector, editing, &QivletStudioViewModel::isEditingInspectorChanged);
}

QString QivletStudioViewModel::previewGenerationRaw() const
{
    // With nothing stored, the second generation is assumed.
    return m_defaults.string(QString::fromLatin1(kPreviewGenerationKey)).value_or(QStringLiteral("zv2"));
}

void QivletStudioViewModel::setPreviewGenerationRaw(const QString& raw)
{
    // The value alone is not enough to return: with nothing stored the getter already answers
    // "zv2", and choosing "zv2" explicitly still has to be stored once.
    if (raw == previewGenerationRaw() && m_defaults.contains(QString::fromLatin1(kPreviewGenerationKey)))
        return;
    m_defaults.setString(QString::fromLatin1(kPreviewGenerationKey), raw);
    onPreviewGenerationChanged();  // the store's own notice finds the value unchanged by then
}

bool QivletStudioViewModel::unifiedOnboardingCompleted() const
{
    return m_defaults.boolValue(QString::fromLatin1(kUnifiedOnboardingCompletedKey)).value_or(false);
}

// Asks whether an alert exists and not whether it has text, because agentUserAlertText() gives an
// empty string both for no alert and for an empty one.
bool QivletStudioViewModel::hasAgentUserAlert() const
{
    return m_services.agent && m_services.agent->agentUserAlert().has_value();
}

QString QivletStudioViewModel::agentUserAlertText() const
{
    return m_services.agent ? m_services.agent->agentUserAlert().value_or(QString()) : QString();
}

void QivletStudioViewModel::dismissAgentUserAlert()
{
    if (m_services.agent)
        m_services.agent->clearAgentUserAlert();
}

void QivletStudioViewModel::openCloudAccountFromLoginAlert()
{
    // Embedded in a larger window, the account page belongs to that window's navigation; otherwise
    // the studio shows it itself.
    if (isEmbedded())
        StudioNavigationRouter::openUserCenter(QivletUserCenterSection::account);
    else
        setShowsCloudAccount(true);
}

void QivletStudioViewModel::setEditingModeSlotValue(int mode)
{
    // A number that names no slot gives an empty value, which closes the edit.
    // commitModeNameEdit() uses -1 for this.
    const auto slot = QivletModeSlots::fromRaw(mode);
    if (slot == m_editingModeSlot)
        return;
    m_editingModeSlot = slot;
    emit editingModeSlotChanged();
}

void QivletStudioViewModel::setEditingModeName(const QString& name)
{
    if (name == m_editingModeName)
        return;
    m_editingModeName = name;
    emit editingModeNameChanged();
}

// Stores the name being edited and closes the edit. With no edit open it does nothing, so the
// selection methods can call it without asking first.
void QivletStudioViewModel::commitModeNameEdit()
{
    if (!m_editingModeSlot)
        return;
    const QivletModeSlot slot = *m_editingModeSlot;
    // The one name changed here goes into the names as stored: another copy's stay.
    const int raw = QivletModeSlots::rawValue(slot);
    // An empty result means the slot goes without a custom name, and storing it removes the entry.
    const std::optional<QString> name = QivletModeNames::storedName(slot, m_editingModeName);
    bool stored = false;
    m_modeCustomNames = QivletModeNameStore(m_defaults).saveName(raw, name, &stored);
    // An earlier name still owed for this slot is superseded either way: dropped when the store
    // worked, replaced when it did not.
    if (stored)
        m_modeNamesKept.remove(raw);
    else
        m_modeNamesKept.insert(raw, name);
    if (!stored)
        sayWhetherAnotherWindowSaves();
    // The store returned the names as they are stored. Those still owed, perhaps including the one
    // just typed, are laid over them so that the tab shows what the user entered.
    m_modeCustomNames = withKeptNames(std::move(m_modeCustomNames), m_modeNamesKept);
    emit modeCustomNamesChanged();
    // The edit is closed before the field gives up its focus, so a commit brought on by the lost
    // focus would find no edit and return.
    setEditingModeSlotValue(-1);
    setModeNameFieldFocused(false);
}

void QivletStudioViewModel::selectModeTab(int mode)
{
    // setSelectedMode() leaves an edit of the same mode open, so a click on the tab being renamed
    // needs this commit of its own.
    commitModeNameEdit();
    setSelectedModeValue(mode);
}

void QivletStudioViewModel::beginModeNameEdit(int mode)
{
    const auto slot = QivletModeSlots::fromRaw(mode);
    if (!slot)
        return;
    // The previous edit is committed first, because the next line overwrites the text it would be
    // stored from. It also brings m_modeCustomNames up to date for the name shown.
    commitModeNameEdit();
    setEditingModeName(QivletModeNames::displayName(*slot, m_modeCustomNames));
    setEditingModeSlotValue(mode);
    // The slot being edited now equals the mode selected here, so setSelectedMode() does not
    // commit the rename that has just begun.
    setSelectedMode(*slot);
}

// --- Canvas pane and status bar ----------------------------------------------------------

int QivletStudioViewModel::liveKeyboardSwitchState() const { return m_canvas->liveKeyboardSwitchState(); }

std::optional<int> QivletStudioViewModel::liveKeyboardWorkMode() const { return m_canvas->liveKeyboardWorkMode(); }

void QivletStudioViewModel::cycleModeForward()
{
    // Past the last mode the choice wraps to the first. The selected mode has to be among
    // allCases, since stepping on from the end iterator is undefined.
    const auto& modes = QivletModeSlots::allCases;
    const auto at = std::find(modes.begin(), modes.end(), m_selectedMode);
    setSelectedMode(std::next(at) == modes.end() ? modes.front() : *std::next(at));
}

void QivletStudioViewModel::toggleVirtualSwitch()
{
    // State 0 becomes 1, manual approval; any other state becomes 0, automatic approval. The value
    // is set in the live state first, so the lever is shown flipped before the keyboard or the
    // agent has answered.
    const quint8 value = liveKeyboardSwitchState() == 0 ? 1 : 0;
    m_link.liveState()->setOptimisticSwitchOverride(value);
    if (m_link.isConnected())
        m_link.setSwitchStateViaBLE(value);
    if (m_services.agent)
        m_services.agent->sendSwitchOverride(value);
    // The timer can fire after the link is gone, so the callback holds a guarded pointer to it and
    // does not use the studio at all.
    m_scheduler.singleShot(kLeverReread, [link = QPointer<QivletBLEManager>(&m_link)] {
        if (link)
            link->liveState()->pollIDEStateFile();
    });
    setSyncStatusMessage(value == 1 ? QStringLiteral("虚拟拨杆 → 手动批准（hook 交回终端确认）")
                                    : QStringLiteral("虚拟拨杆 → 自动批准（hook 自动放行；灯效若不变需先刷支持 0x91 的固件）"));
}

void QivletStudioViewModel::simulateKey(const QString& role)
{
    // Only the voice key is simulated, and only with a speech service present; other roles do
    // nothing.
    if (role == QLatin1String("voice") && m_services.speech)
        m_services.speech->toggleRecordingFromVoiceKey();
}

void QivletStudioViewModel::replayOnboarding()
{
    if (m_services.voiceRelay)
        m_services.voiceRelay->setShowsPermissionOnboarding(false);
    // Without a coach-tip controller among the services, the shared one is reset.
    UnifiedOnboardingStorage::resetForReplay(
        m_defaults, m_services.coachTips ? *m_services.coachTips : FeatureCoachTipController::shared());
}

QString QivletStudioViewModel::oledPreviewModeTitle() const { return StudioCommandList::modeTitle(m_selectedMode); }

QString QivletStudioViewModel::oledPreviewAssetPath() const
{
    return m_studioDraft.draft(m_selectedMode).oled.localAssetPath.value_or(QString());
}

// --- Inspector ---------------------------------------------------------------------------

QList<QivletStudioPart> QivletStudioViewModel::visibleParts() const
{
    return QivletStudioParts::visibleParts(isFirstGeneration() ? DeviceGeneration::zv1 : DeviceGeneration::zv2);
}

StudioDirtyRules QivletStudioViewModel::dirtyRules() const
{
    // Built anew from the current state at every question, so there is no cached result that an
    // edit or a finished write would have to invalidate.
    return StudioDirtyRules(m_studioDraft, lastSyncedDraft(), lightPresetUnwritten(), !m_writeFlow->syncRecordUnknown());
}

bool QivletStudioViewModel::lightPresetUnwritten() const
{
    // Nothing known of the keyboard: the second generation's light preset is unwritten too.
    const bool unknown = m_writeFlow->syncRecordUnknown();
    // With an unknown record the second generation is counted as unwritten even if both presets
    // are equal. For the first generation the result rests on lightPresetDiffers() alone, which is
    // told the generation.
    return (unknown && !isFirstGeneration())
           || StudioDirtyRules::lightPresetDiffers(isFirstGeneration(), oceanLightConfig(), lastSyncedOceanLightConfig());
}

bool QivletStudioViewModel::partIsDirty(QivletStudioPart part) const
{
    return dirtyRules().partIsDirty(m_selectedMode, part);
}

QList<QivletStudioPart> QivletStudioViewModel::dirtyPartsForCurrentMode() const
{
    return dirtyRules().dirtyParts(m_selectedMode);
}

int QivletStudioViewModel::dirtyCount() const { return dirtyRules().dirtyCount(); }

namespace {

QStringList partNames(const QList<QivletStudioPart>& parts)
{
    QStringList names;
    for (QivletStudioPart part : parts)
        names << QivletStudioParts::rawValue(part);
    return names;
}

}  // namespace

QStringList QivletStudioViewModel::visiblePartsText() const { return partNames(visibleParts()); }
QStringList QivletStudioViewModel::dirtyPartsText() const { return partNames(dirtyPartsForCurrentMode()); }
QString QivletStudioViewModel::selectedPartName() const { return StudioPartTable::info(m_selectedPart).name; }
QString QivletStudioViewModel::selectedPartSymbol() const { return StudioPartTable::info(m_selectedPart).symbol; }
QString QivletStudioViewModel::selectedPartSubtitle() const { return StudioPartTable::info(m_selectedPart).subtitle; }
int QivletStudioViewModel::inspectorHelpWidth() const { return StudioPartTable::info(m_selectedPart).helpWidth; }
QString QivletStudioViewModel::inspectorHelpTitle() const { return InspectorHelpLines::title(m_selectedPart); }

QStringList QivletStudioViewModel::inspectorHelpLines() const
{
    return InspectorHelpLines::lines(m_selectedPart, isFirstGeneration(), m_selectedMode, currentSelectedKey());
}

QString QivletStudioViewModel::inspectorKind() const
{
    return StudioInspectors::rawValue(StudioInspectors::forPart(m_selectedPart, isFirstGeneration()));
}

QString QivletStudioViewModel::inspectorTitle() const
{
    return StudioInspectors::title(StudioInspectors::forPart(m_selectedPart, isFirstGeneration()));
}

QivletKeyDraft QivletStudioViewModel::currentSelectedKey() const
{
    // The binding object is a short-lived view of one key, picked by the draft, the mode and the
    // part. It keeps no state between calls.
    return StudioKeyBinding(m_studioDraft, m_selectedMode, m_selectedPart).currentKey();
}

StudioKeyBinding::Mode QivletStudioViewModel::selectedKeyBindingMode() const
{
    return StudioKeyBinding(m_studioDraft, m_selectedMode, m_selectedPart).bindingMode();
}

void QivletStudioViewModel::setSelectedKeyBindingMode(StudioKeyBinding::Mode mode)
{
    // An edit yields a complete new draft, or nothing when there is none to make. Going through
    // setStudioDraft() gives it the same saving, merging and signals as other edits.
    if (const auto draft = StudioKeyBinding(m_studioDraft, m_selectedMode, m_selectedPart).withBindingMode(mode))
        setStudioDraft(*draft);
}

void QivletStudioViewModel::setSelectedKeyShortcutBinding(const ShortcutBinding& shortcut)
{
    if (const auto draft = StudioKeyBinding(m_studioDraft, m_selectedMode, m_selectedPart).withShortcut(shortcut))
        setStudioDraft(*draft);
}

QString QivletStudioViewModel::selectedKeyBindingModeText() const
{
    return selectedKeyBindingMode() == StudioKeyBinding::Mode::macro ? QStringLiteral("macro") : QStringLiteral("shortcut");
}

void QivletStudioViewModel::setSelectedKeyBindingModeText(const QString& mode)
{
    // Other texts are ignored, so an unexpected value from a view leaves the binding as it is.
    if (mode == QLatin1String("macro"))
        setSelectedKeyBindingMode(StudioKeyBinding::Mode::macro);
    else if (mode == QLatin1String("shortcut"))
        setSelectedKeyBindingMode(StudioKeyBinding::Mode::shortcut);
}

// Gathers what the titles and enabled states of the write bar depend on. An input added here also
// needs a signal that leads to writeBarChanged, or the buttons keep their old state.
InspectorWriteBarRules QivletStudioViewModel::writeBarRules() const
{
    return {m_selectedPart, isSyncing(), isAutoSyncingDefaultOLEDs(), m_link.isConnected(), m_link.commandCharReady(),
            keyboardProblem(), m_keyboardHandedBack};
}

bool QivletStudioViewModel::isLinkConnected() const { return m_link.isConnected(); }
QString QivletStudioViewModel::keyboardProblem() const
{
    // The agent's problem counts only while the studio has no link of its own; with one, the
    // result is empty whatever the agent reports.
    return m_services.agent && !m_link.isConnected() ? m_services.agent->keyboardProblem() : QString();
}
bool QivletStudioViewModel::keyboardRetryOffered() const
{
    return m_services.agent && !m_link.isConnected() && m_services.agent->keyboardRetryOffered();
}
void QivletStudioViewModel::retryKeyboard()
{
    if (m_services.agent)
        m_services.agent->retryKeyboardRequest();
}
bool QivletStudioViewModel::showsPreviewButton() const { return writeBarRules().showsPreview(); }
bool QivletStudioViewModel::previewButtonEnabled() const { return writeBarRules().previewEnabled(); }
QString QivletStudioViewModel::keyboardActionsUnavailableReason() const { return writeBarRules().unavailableReason(); }
bool QivletStudioViewModel::writeButtonEnabled() const { return writeBarRules().writeEnabled(); }
QString QivletStudioViewModel::writeButtonTitle() const { return writeBarRules().writeTitle(); }
QString QivletStudioViewModel::writeButtonSymbol() const { return writeBarRules().writeSymbol(); }

void QivletStudioViewModel::previewToKeyboard()
{
    // The first generation previews the effect that the selected mode gives to the chosen state;
    // the second has a light preset instead, which the write flow previews.
    if (isFirstGeneration())
        previewLightEffectFor(m_lightBarPreview);
    else
        previewOceanLightCompatibility();
}

void QivletStudioViewModel::previewLightEffectFor(IDEState state)
{
    previewLightEffect(m_studioDraft.draft(m_selectedMode).lightBar.effect(state));
}

void QivletStudioViewModel::previewLightEffectForState(int state)
{
    if (const auto s = IDEStates::fromRaw(state))
        previewLightEffectFor(*s);
}

void QivletStudioViewModel::previewLightEffect(LightEffectStyle effect)
{
    // Without a ready link only the message is shown. The preview is not remembered, so it does
    // not start by itself after connecting.
    if (!linkReady()) {
        setSyncStatusMessage(QStringLiteral("已更新虚拟灯效预览；连接键盘后可预览到设备。"));
        return;
    }
    m_link.previewLightEffect(LightEffectStyles::firmwareEffectByte(effect));
    setSyncStatusMessage(QStringLiteral("正在预览灯效：") + LightEffectStyles::title(effect) + QStringLiteral("。"));
}

void QivletStudioViewModel::previewBrightness(int brightness)
{
    if (!linkReady()) {
        setSyncStatusMessage(QStringLiteral("已更新亮度为 ") + QString::number(brightness)
                             + QStringLiteral("%；连接键盘后可预览到设备。"));
        return;
    }
    // The command carries one byte, and the value is held to 1 to 100 before the cast: 0 goes out
    // as 1, 130 as 100.
    if (m_link.hasCommandChannel()) {
        const int clamped = std::clamp(brightness, 1, 100);
        m_link.writeCommand(QivletCommand::setBrightness(quint8(clamped)));
        m_link.appendLog(QStringLiteral("→ 亮度 ") + QString::number(clamped));
    }
    setSyncStatusMessage(QStringLiteral("正在预览灯光强度：") + QString::number(brightness) + QStringLiteral("% 。"));
}

// --- Lifecycle ---------------------------------------------------------------------------

void QivletStudioViewModel::appear()
{
    // The user edits now: the keyboard stays for that.
    m_borrowingForShippedKeys = false;
    // Comes ahead of the steps below so that changes they cause already reach the slots, and so
    // that selecting a part claims the keyboard.
    attachHandlers();
    // The stored Bluetooth owner is applied once per agent and not at each showing. The mark is
    // set before the call, so a nested appearance would not apply it again.
    if (StudioAgentControl* agent = m_services.agent; agent && !agent->didApplyLaunchBluetoothPreference()) {
        agent->setDidApplyLaunchBluetoothPreference();
        agent->applyStoredBluetoothOwnerAtLaunch(m_link);
    }
    if (m_services.voiceRelay)
        m_services.voiceRelay->performPermissionRead(false, false);
    if (m_services.textCleanup)
        m_services.textCleanup->applyStoredSwitch();
    if (m_services.speech)
        m_services.speech->performPermissionRead(false);
    m_link.refreshBluetoothAuthorization();
    // Done before the routes are handed over below, so that the relay gets them from the healed
    // draft.
    applyCursorRejectMacroSelfHealIfNeeded();
    // showDraft() passes on routes only when the draft changes, so the draft loaded in the
    // constructor has to be given to the relay here.
    if (m_services.voiceRelay)
        m_services.voiceRelay->updateRoutes(m_studioDraft);
    if (m_services.bindLeverNotifications)
        m_services.bindLeverNotifications(m_link);
    // Both stored states are read again because they may have changed since construction;
    // unchanged ones return early in the setters.
    setMagneticModuleState(MagneticModuleStateStore(m_defaults).load());
    setOceanLightConfig(OceanLightConfigStore(m_defaults).load());
    // Posted although the mode need not have changed, so that observers learn the current one when
    // the studio appears.
    m_notifications.post(QString::fromLatin1(QivletBLEManager::keyboardWorkModeChangedNotification),
                         {{QStringLiteral("workMode"), m_link.workMode()}});
    scheduleStartupPermissionOnboarding();
    // A part announced while no studio was shown.
    if (const auto part = QivletStudioParts::fromRawValue(PendingStudioSelection::take()))
        setSelectedPart(*part);
    // Needed even after a pending part was selected: with no such part, or with the one already
    // selected, setSelectedPart() claims nothing.
    claimKeyboardForEditing();
    // The keyboard may have reported its pictures before the studio first showed.
    m_writeFlow->onPictureStatesChanged();
}

void QivletStudioViewModel::claimKeyboardForEditing()
{
    // Ends the handed-back state of the write bar; returnToKeyboardControl() sets it.
    setFlag(m_keyboardHandedBack, false, &QivletStudioViewModel::writeBarChanged);
    m_handover->claimForEditing();
}

void QivletStudioViewModel::attachHandlers()
{
    // appear() runs at each showing. Connecting again would make every slot and observer below run
    // twice for one event.
    if (m_handlersAttached)
        return;
    m_handlersAttached = true;
    connect(&m_link, &QivletBLEManager::workModeChanged, this, &QivletStudioViewModel::onLinkWorkModeChanged);
    connect(&m_link, &QivletBLEManager::isConnectedChanged, m_writeFlow, &StudioWriteFlow::onLinkConnectedChanged);
    connect(&m_link, &QivletBLEManager::keyboardPictureStatesChanged, m_writeFlow,
            &StudioWriteFlow::onPictureStatesChanged);
    connect(&m_link, &QivletBLEManager::bluetoothPermissionGrantedChanged, this,
            &QivletStudioViewModel::onPermissionChanged);
    connect(&m_link, &QivletBLEManager::bluetoothPoweredOnChanged, this, &QivletStudioViewModel::onPermissionChanged);
    if (StudioVoiceRelay* relay = m_services.voiceRelay) {
        connect(relay, &StudioVoiceRelay::inputMonitoringGrantedChanged, this, &QivletStudioViewModel::onPermissionChanged);
        connect(relay, &StudioVoiceRelay::accessibilityGrantedChanged, this, &QivletStudioViewModel::onPermissionChanged);
    }
    if (StudioSpeechService* speech = m_services.speech) {
        for (auto signal : {&StudioSpeechService::microphoneGrantedChanged, &StudioSpeechService::speechRecognitionGrantedChanged,
                            &StudioSpeechService::siriEnabledChanged, &StudioSpeechService::dictationEnabledChanged})
            connect(speech, signal, this, &QivletStudioViewModel::onPermissionChanged);
    }
    m_notifications.observe(QString::fromLatin1(NavigationNotifications::studioSelectPart), this,
                            [this](const QVariantMap& info) { handleSelectPart(info); });
    m_notifications.observe(QString::fromLatin1(NavigationNotifications::studioShowDeviceInfo), this,
                            [this](const QVariantMap&) { showDeviceInfo(); });
    m_notifications.observe(QString::fromLatin1(NavigationNotifications::studioNavigate), this,
                            [this](const QVariantMap& info) { handleStudioNavigation(info); });
}

void QivletStudioViewModel::onLinkWorkModeChanged()
{
    // A mode outside the known slots is ignored, so the studio keeps showing its last valid one.
    if (const auto slot = QivletModeSlots::fromRaw(m_link.workMode()); slot && *slot != m_selectedMode)
        setSelectedMode(*slot);
}

void QivletStudioViewModel::onPermissionChanged()
{
    // The slot is not told which way a permission changed, so one withdrawn closes the onboarding
    // just as one granted does.
    if (m_services.voiceRelay)
        m_services.voiceRelay->setShowsPermissionOnboarding(false);
}

void QivletStudioViewModel::onPreviewGenerationChanged()
{
    const QString now = previewGenerationRaw();
    if (now == m_lastPreviewGeneration)
        return;
    // Taken over before the signal, so a notice arriving while its slots run finds no change and
    // returns.
    m_lastPreviewGeneration = now;
    emit previewGenerationRawChanged();
    if (!m_handlersAttached)
        return;
    // The first generation has no magnetic port; then the selection stays among the
    // generation's tabs (so the magnetic port moves to key1, the lever to the light bar).
    if (now == QLatin1String("zv1") && m_selectedPart == QivletStudioPart::magneticPort)
        setSelectedPart(QivletStudioPart::key1);
    keepSelectionVisible();
}

void QivletStudioViewModel::keepSelectionVisible()
{
    const QList<QivletStudioPart> parts = visibleParts();
    // Falls back to the first visible part. The list must not be empty, since first() has no
    // element to return then.
    if (!parts.contains(m_selectedPart))
        setSelectedPart(parts.first());
}

void QivletStudioViewModel::handleSelectPart(const QVariantMap& userInfo)
{
    // The announcement reached a studio: a later appear must not select it again.
    PendingStudioSelection::clear();
    const QVariant part = userInfo.value(QStringLiteral("part"));
    // A part that is not text, or names no known part, leaves the selection alone; the pending
    // announcement has been cleared all the same.
    if (part.typeId() != QMetaType::QString)
        return;
    if (const auto p = QivletStudioParts::fromRawValue(part.toString()))
        setSelectedPart(*p);
}

void QivletStudioViewModel::showDeviceInfo()
{
    if (isEmbedded())
        StudioNavigationRouter::openDeviceManagement(true);
    else
        setShowsDeviceInfo(true);
}

void QivletStudioViewModel::handleStudioNavigation(const QVariantMap& userInfo)
{
    // A valid part wins over a section. One that cannot be read falls through, so an unknown part
    // together with the section oled still opens the display part.
    const QVariant part = userInfo.value(QStringLiteral("part"));
    if (part.typeId() == QMetaType::QString) {
        if (const auto p = QivletStudioParts::fromRawValue(part.toString())) {
            setSelectedPart(*p);
            return;
        }
    }
    const QVariant sectionValue = userInfo.value(QStringLiteral("section"));
    // Requests without a readable section end here and change nothing.
    if (sectionValue.typeId() != QMetaType::QString)
        return;
    const auto section = RawValues::parse<StudioNavigationSection>(sectionValue.toString());
    if (!section)
        return;
    switch (*section) {
    case StudioNavigationSection::voiceAgent:
    case StudioNavigationSection::voice:
        setSelectedPart(QivletStudioPart::key1);
        break;
    case StudioNavigationSection::device:
        showDeviceInfo();
        break;
    case StudioNavigationSection::approve:
        setSelectedPart(QivletStudioPart::toggleSwitch);
        break;
    case StudioNavigationSection::oled:
        setSelectedPart(QivletStudioPart::oledDisplay);
        break;
    }
}

// Removes a macro from the reject key of mode1 when the key's shortcut is still the factory one.
// After that the macro is empty and later calls return at the first test, so running it at each
// appearance is harmless.
void QivletStudioViewModel::applyCursorRejectMacroSelfHealIfNeeded()
{
    QivletModeDraft cursor = m_studioDraft.draft(QivletModeSlot::mode1);
    QivletKeyDraft reject = cursor.key(QivletKeyRole::reject);
    const QivletKeyDraft factory = QivletModeDraft::defaultFor(QivletModeSlot::mode1).key(QivletKeyRole::reject);
    if (reject.macro.isEmpty())
        return;
    // Modifiers or a key code other than the factory's mean the key was set on purpose, and its
    // macro stays.
    if (reject.shortcut.modifiers != factory.shortcut.modifiers || reject.shortcut.keyCode != factory.shortcut.keyCode)
        return;
    reject.macro.clear();
    cursor.updateKey(reject);
    // The change is made on a copy and goes through setStudioDraft(), which compares with the
    // draft shown; altering m_studioDraft directly would skip both the save and the signals.
    QivletStudioDraft healed = m_studioDraft;
    healed.updateMode(cursor);
    setStudioDraft(healed);
}

void QivletStudioViewModel::scheduleStartupPermissionOnboarding()
{
    if (m_services.voiceRelay)
        m_services.voiceRelay->setShowsPermissionOnboarding(false);
    m_link.refreshBluetoothAuthorization();
    if (m_services.voiceRelay)
        m_services.voiceRelay->refreshPermissions(false, true);
    // rereadSpeechPermissions() uses the service without testing it, so its timer must not be
    // started without one.
    if (!m_services.speech)
        return;
    m_services.speech->setLastPermissionCheckSummary(QStringLiteral("正在检查麦克风与语音转写权限…"));
    // The argument is the number of further reads allowed after the first.
    m_speechRereadTimer.startSingleShot(kSpeechRereadFirst, [this] { rereadSpeechPermissions(1); });
}

void QivletStudioViewModel::rereadSpeechPermissions(int remaining)
{
    StudioSpeechService* speech = m_services.speech;
    speech->performPermissionRead(false);
    // Stops once both permissions are granted or the reads are used up. Started with 1, it reads
    // once, waits, reads again with 0 and ends: two reads at most.
    if (remaining == 0 || (speech->microphoneGranted() && speech->speechRecognitionGranted()))
        return;
    m_speechRereadTimer.startSingleShot(kSpeechRereadSecond, [this, remaining] { rereadSpeechPermissions(remaining - 1); });
}

// --- Writing -----------------------------------------------------------------------------

bool QivletStudioViewModel::linkReady() const { return m_link.isConnected() && m_link.commandCharReady(); }

QList<LabeledCommand> QivletStudioViewModel::unifiedWriteCommands() const { return m_writeFlow->unifiedWriteCommands(); }
void QivletStudioViewModel::writeToKeyboard() { m_writeFlow->writeToKeyboard(); }

void QivletStudioViewModel::performUnifiedDeviceWrite(bool returnToKeyboardControlWhenDone, bool showResultAlert)
{
    m_writeFlow->performUnifiedDeviceWrite(returnToKeyboardControlWhenDone, showResultAlert);
}

void QivletStudioViewModel::writeOceanLightCompatibility(bool showResultAlert, bool returnToKeyboardControlWhenDone)
{
    m_writeFlow->writeOceanLightCompatibility(showResultAlert, returnToKeyboardControlWhenDone);
}

void QivletStudioViewModel::previewOceanLightCompatibility() { m_writeFlow->previewOceanLightCompatibility(); }
void QivletStudioViewModel::completeEditingFromWriteResult() { m_writeFlow->completeEditingFromWriteResult(); }
void QivletStudioViewModel::autoSyncDefaultOLEDsIfNeeded() { m_writeFlow->autoSyncDefaultOLEDsIfNeeded(); }
void QivletStudioViewModel::writeShippedKeysIfNeeded() { m_writeFlow->writeShippedKeysIfNeeded(); }
void QivletStudioViewModel::writeShippedKeysBefore(std::function<void()> then)
{
    m_writeFlow->writeShippedKeysBefore(std::move(then));
}

void QivletStudioViewModel::writeShippedKeysBorrowingTheKeyboard()
{
    // Only for keys the studio writes by itself: a key the user set otherwise, or a
    // record nobody can read, waits for the user's own write, and the keyboard stays.
    if (m_writeFlow->syncRecordUnknown() || StudioFactoryKeys::toBringUpToDate(m_studioDraft, lastSyncedDraft()).isEmpty())
        return;
    // The link is already the studio's, so nothing is borrowed: the keys are written at once, and
    // the empty continuation means no hand-back follows. The notify characteristic is asked for as
    // well, which linkReady() does not cover.
    if (linkReady() && m_link.notifyCharReady()) {
        m_writeFlow->writeShippedKeysBefore([] {});
        return;
    }
    // Asked again at each press: a claim that never brought the link up does not hold later ones back.
    m_borrowingForShippedKeys = true;
    // The flag is raised before the claim, so that a link that becomes ready during it is already
    // recognised as borrowed.
    claimKeyboardForEditing();
}

void QivletStudioViewModel::onLinkReadyForBorrowedWrite()
{
    // Read and cleared in one step, so one borrowing leads to one write and one hand-back. A link
    // that became ready for ordinary editing finds the flag unset, and appear() clears it when the
    // user starts editing during a borrowing.
    if (!std::exchange(m_borrowingForShippedKeys, false))
        return;
    // The keyboard goes back only from the continuation, after the write flow is done with the
    // keys. The guarded pointer covers a studio destroyed in the meantime.
    m_writeFlow->writeShippedKeysBefore([self = QPointer<QivletStudioViewModel>(this)] {
        if (self)
            self->returnToKeyboardControl();
    });
}

void QivletStudioViewModel::recordOceanCompatibilityAsSynced(const OceanLightCompatibilityResult& result)
{
    m_writeFlow->recordOceanCompatibilityAsSynced(result);
}

// --- Hand-back ---------------------------------------------------------------------------

void QivletStudioViewModel::returnToKeyboardControl()
{
    // Set before the hand-over starts, so the write bar already shows the handed-back state while
    // the transition runs. It lasts until the next claimKeyboardForEditing().
    setFlag(m_keyboardHandedBack, true, &QivletStudioViewModel::writeBarChanged);
    m_handover->handBack();
}
