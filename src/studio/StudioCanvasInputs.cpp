/*
 * Derives the values bound by the studio's canvas from the view model, the keyboard link and the
 * voice services. Apart from the studio reference nothing is stored: a getter computes its value
 * when asked, and the constructor forwards source signals into liveChanged or configurationChanged
 * so that QML asks again. Live values prefer the keyboard's own report while the link is up and
 * otherwise use the agent's, and some are then hidden unless the keyboard is in the mode being
 * edited. A getter that starts to depend on a new source needs that source's signal connected to
 * the notifier its property names.
 */
#include "studio/StudioCanvasInputs.h"

#include "foundation/LinuxWording.h"
#include "keyboard/QivletBLEManager.h"
#include "keyboard/QivletLiveState.h"
#include "studio/KeyboardCanvasCaptions.h"
#include "studio/QivletModeNames.h"
#include "studio/QivletStudioViewModel.h"
#include "studio/StudioFactoryKeys.h"
#include "studio/StudioSpeechService.h"
#include "studio/StudioVoiceRelay.h"

// The studio becomes the QObject parent and so deletes this object; the getters reach back through
// m_studio.
StudioCanvasInputs::StudioCanvasInputs(QivletStudioViewModel& studio) : QObject(&studio), m_studio(studio)
{
    QivletBLEManager& link = studio.bleManager();
    using Link = QivletBLEManager;
    for (auto signal : {&Link::isConnectedChanged, &Link::deviceNameChanged, &Link::batteryLevelChanged,
                        &Link::workModeChanged, &Link::lightModeChanged, &Link::switchStateChanged,
                        &Link::keyboardPictureStatesChanged})
        connect(&link, signal, this, &StudioCanvasInputs::liveChanged);
    using Live = QivletLiveState;
    // The agent's values stand in for the link's while it is down, so their changes must refresh
    // the same properties.
    for (auto signal : {&Live::liveIDEStateValueChanged, &Live::agentLightModeChanged, &Live::agentWorkModeChanged,
                        &Live::liveKeyboardSwitchStateChanged})
        connect(link.liveState(), signal, this, &StudioCanvasInputs::liveChanged);
    using Studio = QivletStudioViewModel;
    // selectedModeChanged is connected to both notifiers: inSelectedMode() and the picture frame
    // count depend on the selection just as the captions and display settings do. Without this
    // connection, the live light values would stay those of the mode selected before.
    for (auto signal : {&Studio::selectedModeChanged, &Studio::isEffectivelyConnectedChanged})
        connect(&studio, signal, this, &StudioCanvasInputs::liveChanged);
    // lastSyncedDraftChanged belongs here because modeGuidanceText() compares the draft with the
    // synced one, so its text can change without an edit.
    for (auto signal : {&Studio::studioDraftChanged, &Studio::lastSyncedDraftChanged, &Studio::selectedModeChanged,
                        &Studio::lightBarPreviewChanged,
                        &Studio::magneticModuleStateChanged, &Studio::oceanLightConfigChanged,
                        &Studio::previewGenerationRawChanged, &Studio::modeCustomNamesChanged})
        connect(&studio, signal, this, &StudioCanvasInputs::configurationChanged);
    // The services are optional and are connected once, here. One supplied after construction
    // would be read by the getters but would not notify QML.
    if (StudioSpeechService* speech = studio.services().speech)
        connect(speech, &StudioSpeechService::isRecordingChanged, this, &StudioCanvasInputs::liveChanged);
    if (StudioVoiceRelay* relay = studio.services().voiceRelay)
        connect(relay, &StudioVoiceRelay::isListeningChanged, this, &StudioCanvasInputs::liveChanged);
}

QString StudioCanvasInputs::deviceName() const
{
    return m_studio.bleManager().knownDeviceName().value_or(QStringLiteral("—"));
}

bool StudioCanvasInputs::keyboardConnected() const { return m_studio.isEffectivelyConnected(); }
int StudioCanvasInputs::batteryLevel() const { return m_studio.bleManager().batteryLevel(); }

bool StudioCanvasInputs::voiceRecording() const
{
    // Without a speech service this reads as not recording.
    const StudioSpeechService* speech = m_studio.services().speech;
    return speech && speech->isRecording();
}

bool StudioCanvasInputs::voiceListening() const
{
    const StudioVoiceRelay* relay = m_studio.services().voiceRelay;
    return relay && relay->isListening();
}

// Reads the link's own lever value, whereas switchTitle() uses the live state's. While
// leverKnown() is false this value does not come from a connected keyboard.
bool StudioCanvasInputs::leverIsAuto() const { return m_studio.bleManager().switchState() == 0; }
bool StudioCanvasInputs::leverKnown() const { return m_studio.bleManager().isConnected(); }

QStringList StudioCanvasInputs::keyCaptions() const
{
    return KeyboardCanvasCaptions::keys(m_studio.studioDraft().draft(m_studio.selectedMode()));
}

LightBarPreviewState StudioCanvasInputs::previewStateFor(IDEState state)
{
    // There is no default label, so a compiler can warn when a new IDEState is left out. For
    // example, preToolUse and postToolUse both show aiRunning, while stop and sessionEnd share
    // stopped.
    switch (state) {
    case IDEState::permissionRequest: return LightBarPreviewState::waitingApproval;
    case IDEState::stop:
    case IDEState::sessionEnd: return LightBarPreviewState::stopped;
    case IDEState::taskCompleted: return LightBarPreviewState::taskCompleted;
    case IDEState::notification:
    case IDEState::postToolUse:
    case IDEState::preToolUse:
    case IDEState::sessionStart:
    case IDEState::userPromptSubmit: return LightBarPreviewState::aiRunning;
    }
    // Reached for a value outside the enumerators, which falls back to the running look.
    return LightBarPreviewState::aiRunning;
}

LightBarPreviewState StudioCanvasInputs::lightBarPreview() const { return previewStateFor(m_studio.lightBarPreview()); }

QString StudioCanvasInputs::switchTitle() const
{
    return liveKeyboardSwitchState() == 0 ? QStringLiteral("自动批准") : QStringLiteral("手动批准");
}

QString StudioCanvasInputs::deviceGenerationText() const
{
    return m_studio.isFirstGeneration() ? QStringLiteral("zv1") : QStringLiteral("zv2");
}

int StudioCanvasInputs::magneticAttachedType() const
{
    return int(m_studio.magneticModuleState().attachedType);
}

QVariantMap StudioCanvasInputs::oceanLightConfig() const { return m_studio.oceanLightConfig().toVariantMap(); }

QString StudioCanvasInputs::appearance() const
{
    // The property is CONSTANT, as is modePanelTitle, so QML does not expect a change:
    // isEmbedded() has to be settled before the canvas is bound.
    return m_studio.isEmbedded() ? QStringLiteral("nimboBarEmbedded") : QStringLiteral("studioLight");
}

int StudioCanvasInputs::liveKeyboardSwitchState() const
{
    return m_studio.bleManager().liveState()->liveKeyboardSwitchState();
}

std::optional<int> StudioCanvasInputs::liveKeyboardWorkMode() const
{
    const QivletBLEManager& link = m_studio.bleManager();
    // The explicit optional gives both branches one type. A connected link always yields a value
    // here; when it is down, the result may be empty.
    return link.isConnected() ? std::optional<int>(link.workMode()) : link.liveState()->agentWorkMode();
}

std::optional<int> StudioCanvasInputs::liveKeyboardLightMode() const
{
    const QivletBLEManager& link = m_studio.bleManager();
    return link.isConnected() ? std::optional<int>(link.lightMode()) : link.liveState()->agentLightMode();
}

// With the link down and the agent reporting 2, this is 2; with no agent value either, it is
// whatever the link still holds. The drawn keyboard therefore always has a mode, unlike
// liveKeyboardWorkMode().
int StudioCanvasInputs::workMode() const { return liveKeyboardWorkMode().value_or(m_studio.bleManager().workMode()); }

std::optional<int> StudioCanvasInputs::inSelectedMode(std::optional<int> value) const
{
    const std::optional<int> mode = liveKeyboardWorkMode();
    // An unknown work mode counts as a mismatch. With the keyboard in mode 2 and mode 1 selected,
    // a light value of 5 becomes empty, so one mode's lights are not drawn on another's canvas.
    if (!mode || *mode != QivletModeSlots::rawValue(m_studio.selectedMode()))
        return std::nullopt;
    return value;
}

std::optional<int> StudioCanvasInputs::liveLightMode() const { return inSelectedMode(liveKeyboardLightMode()); }

std::optional<int> StudioCanvasInputs::liveCanvasIDEStateValue() const
{
    return inSelectedMode(m_studio.bleManager().liveState()->liveIDEStateValue());
}

std::optional<int> StudioCanvasInputs::keyboardPictureFrameCount() const
{
    // The local copy keeps the iterator and cend() on the same container.
    const auto states = m_studio.bleManager().keyboardPictureStates();
    const auto found = states.constFind(QivletModeSlots::rawValue(m_studio.selectedMode()));
    // A mode without a report stays empty, which differs from a reported count of 0.
    if (found == states.cend())
        return std::nullopt;
    return found->frameCount;
}

std::optional<QString> StudioCanvasInputs::displayAssetPath() const
{
    return m_studio.studioDraft().draft(m_studio.selectedMode()).oled.localAssetPath;
}

QVariant StudioCanvasInputs::displayAssetPathVariant() const
{
    const std::optional<QString> path = displayAssetPath();
    // An invalid QVariant reaches QML as undefined, while an empty path would still be a string.
    return path ? QVariant(*path) : QVariant();
}

int StudioCanvasInputs::displayFramesPerSecond() const
{
    return m_studio.studioDraft().draft(m_studio.selectedMode()).oled.framesPerSecond;
}

QString StudioCanvasInputs::modePanelTitle() const
{
    return m_studio.isEmbedded() ? QStringLiteral("Agent 模式") : QStringLiteral("Keyboard Mode");
}

QStringList StudioCanvasInputs::modeDisplayNames() const
{
    QStringList names;
    // The names follow the order of allCases, so a name's index is its slot's place in that list.
    for (QivletModeSlot slot : QivletModeSlots::allCases)
        names << QivletModeNames::displayName(slot, m_studio.modeCustomNames());
    return names;
}

QString StudioCanvasInputs::modeGuidanceText() const
{
    // While the keyboard may still play a key it shipped with, the guidance says so.
    const QivletStudioDraft& draft = m_studio.studioDraft();
    // The first key listed for the selected mode decides the text; keys of other modes are
    // skipped. This comes before the switch so that the warning replaces the mode's ordinary
    // guidance.
    for (const StudioFactoryKeys::Key& key : StudioFactoryKeys::stillShipped(draft, m_studio.lastSyncedDraft()))
        if (key.mode == m_studio.selectedMode())
            return StudioFactoryKeys::whyUnwritten(key, draft.draft(key.mode).key(key.role));
    switch (m_studio.selectedMode()) {
    case QivletModeSlot::mode0:
        return QStringLiteral("针对 Claude Code 权限对话框：Key2 发送 ↵ 确认当前选项（同意），Key3 发送 Esc 拒绝（新旧对话框都适用）。");
    case QivletModeSlot::mode1:
        return QStringLiteral("针对 Cursor Composer / Agent：Key2 发 ↵、Key3 发 ⌫（与裸键一致）。");
    case QivletModeSlot::mode2:
        return QStringLiteral("针对 Codex 终端审批：Key2 发送 ↵ 确认，Key3 发送 Esc 取消。");
    case QivletModeSlot::mode3:
        return QStringLiteral("自定义模式：可自由配置所有按键和灯效。");
    }
    return {};
}

bool StudioCanvasInputs::showsModeHelp() const { return m_studio.selectedMode() == QivletModeSlot::mode1; }

QString StudioCanvasInputs::modeHelpTitle() const { return QStringLiteral("Mode 说明"); }

QStringList StudioCanvasInputs::modeHelpLines() const
{
    return {QStringLiteral("若需与「") + LinuxWording::text(LinuxWording::Text::cursorAcceptReject)
            + QStringLiteral("」等组合键一致，请在编辑器里为对应键加修饰，并在 Cursor 设置 → Keyboard Shortcuts 中绑成相同组合。")};
}
