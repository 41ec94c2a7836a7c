#include "studio/QivletStudioViewModel.h"

#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "keyboard/DefaultOLEDAssets.h"
#include "keyboard/KeyboardJob.h"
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
#include "studio/InspectorHelpLines.h"
#include "studio/MagneticModuleInspectorViewModel.h"
#include "studio/QivletModeNameStore.h"
#include "studio/QivletModeNames.h"
#include "studio/QivletStudioStore.h"
#include "studio/StudioAgentControl.h"
#include "studio/StudioAnimationUpload.h"
#include "studio/StudioCanvasInputs.h"
#include "studio/StudioCommandList.h"
#include "studio/StudioDirtyRules.h"
#include "studio/StudioInspector.h"
#include "studio/StudioKeyInspector.h"
#include "studio/StudioKeyboardHandover.h"
#include "studio/StudioLeverInspector.h"
#include "studio/StudioPartTable.h"
#include "studio/StudioSpeechService.h"
#include "studio/StudioStatusBar.h"
#include "studio/StudioTextCleanup.h"
#include "studio/StudioTopBar.h"
#include "studio/StudioVoiceRelay.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

const QString kInitialStatus = QStringLiteral("修改会先保存在本地，连接设备后再同步。");
const QString kNotConnected = QStringLiteral("设备未连接，请先连接键盘后重试。");
const QString kNotConnectedDraftOnly = QStringLiteral("设备未连接或命令通道未就绪，当前只保存本地草稿。");
const QString kOceanNotConnected = QStringLiteral("设备未连接或命令通道未就绪，海洋灯效尚未写入键盘。");
const QString kPreviewNotConnected = QStringLiteral("设备未连接或命令通道未就绪，当前只显示本机画布预览。");
const QString kWriteFailed = QStringLiteral("写入键盘失败：");
const QString kBusyWriting = QStringLiteral("上一次写入还在进行，请等它结束后再写入。");
const QString kBusyAutoSyncing = QStringLiteral("正在自动同步默认动图，请等它结束后再写入。");
constexpr std::chrono::milliseconds kLeverReread{200};

QString effectText(const OceanLightCompatibilityResult& result)
{
    return result.effectName + QStringLiteral("（#") + QString::number(result.effectIndex) + QStringLiteral("）");
}

}  // namespace

struct QivletStudioViewModel::WriteJob {
    bool returnToKeyboardControlWhenDone = false;
    bool showResultAlert = false;
    int uploaded = 0;
    std::optional<QString> failure;  // a step that failed with no keyboard error (the encoder)
    std::optional<OceanLightConfig> oceanConfig;
    std::optional<OceanLightCompatibilityResult> ocean;
};

QivletStudioViewModel::QivletStudioViewModel(QivletBLEManager& link, QivletStudioPresentation presentation,
                                             Services services, QObject* parent)
    : QObject(parent)
    , m_link(link)
    , m_presentation(presentation)
    , m_services(std::move(services))
    , m_scheduler(m_services.scheduler ? *m_services.scheduler : Scheduler::standard())
    , m_defaults(m_services.defaults ? *m_services.defaults : UserDefaults::standard())
    , m_notifications(m_services.notifications ? *m_services.notifications : NotificationCenter::defaultCenter())
    , m_syncStatusMessage(kInitialStatus)
    , m_handover(std::make_unique<StudioKeyboardHandover>(m_link, m_services.agent, m_scheduler))
    , m_speechRereadTimer(m_scheduler)
{
    m_studioDraft = QivletStudioStore(m_defaults).load().value_or(QivletStudioDraft::defaultDraft());
    m_lastSyncedDraft = m_studioDraft;
    // The module and light-preset states are the link's; the studio's changes reach it.
    connect(&m_link, &QivletBLEManager::magneticModuleStateChanged, this, &QivletStudioViewModel::magneticModuleStateChanged);
    connect(&m_link, &QivletBLEManager::oceanLightConfigChanged, this, &QivletStudioViewModel::oceanLightConfigChanged);
    setOceanLightConfig(OceanLightConfigStore(m_defaults).load());
    m_lastSyncedOceanLightConfig = oceanLightConfig();
    m_selectedMode = QivletModeSlots::fromRaw(m_link.workMode()).value_or(QivletModeSlot::mode0);
    m_modeCustomNames = QivletModeNameStore(m_defaults).load();
    setMagneticModuleState(MagneticModuleStateStore(m_defaults).load());
    m_lastPreviewGeneration = previewGenerationRaw();
    m_displayInspector = new StudioDisplayInspector(*this);
    m_keyInspector = new StudioKeyInspector(*this);

    // Published values that derive from others follow them at once.
    connect(m_handover.get(), &StudioKeyboardHandover::isTransitioningChanged, this, [this] {
        emit isTransitioningToKeyboardControlChanged();
        emit isEffectivelyConnectedChanged();
    });
    connect(m_handover.get(), &StudioKeyboardHandover::statusMessage, this, &QivletStudioViewModel::setSyncStatusMessage);
    for (auto signal : {&QivletStudioViewModel::studioDraftChanged, &QivletStudioViewModel::lastSyncedDraftChanged,
                        &QivletStudioViewModel::selectedModeChanged, &QivletStudioViewModel::selectedPartChanged,
                        &QivletStudioViewModel::oceanLightConfigChanged,
                        &QivletStudioViewModel::lastSyncedOceanLightConfigChanged,
                        &QivletStudioViewModel::previewGenerationRawChanged})
        connect(this, signal, this, &QivletStudioViewModel::inspectorChanged);
    for (auto signal : {&QivletStudioViewModel::selectedPartChanged, &QivletStudioViewModel::isSyncingChanged,
                        &QivletStudioViewModel::isAutoSyncingDefaultOLEDsChanged})
        connect(this, signal, this, &QivletStudioViewModel::writeBarChanged);
    connect(&m_link, &QivletBLEManager::isConnectedChanged, this, &QivletStudioViewModel::writeBarChanged);
    connect(&m_link, &QivletBLEManager::commandCharReadyChanged, this, &QivletStudioViewModel::writeBarChanged);
    connect(&m_link, &QivletBLEManager::isConnectedChanged, this, &QivletStudioViewModel::isEffectivelyConnectedChanged);
    connect(&m_link, &QivletBLEManager::oledUploadProgressChanged, this, &QivletStudioViewModel::onUploadProgressChanged);
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(kPreviewGenerationKey))
            onPreviewGenerationChanged();
        else if (key == QLatin1String(kUnifiedOnboardingCompletedKey))
            emit unifiedOnboardingCompletedChanged();
    });
    if (StudioAgentControl* agent = m_services.agent) {
        connect(agent, &StudioAgentControl::isAgentBLEConnectedChanged, this,
                &QivletStudioViewModel::isEffectivelyConnectedChanged);
        connect(agent, &StudioAgentControl::agentUserAlertChanged, this, &QivletStudioViewModel::agentUserAlertChanged);
    }
    m_canvas = new StudioCanvasInputs(*this);
    m_statusBar = new StudioStatusBar(*this);
    m_leverInspector = new StudioLeverInspector(*this);
    m_magneticModuleInspector = new MagneticModuleInspectorViewModel(*this, [this] { toggleVirtualSwitch(); });
    m_topBar = new StudioTopBar(*this);
}

QivletStudioViewModel::~QivletStudioViewModel() = default;

// --- State -------------------------------------------------------------------------------

void QivletStudioViewModel::setFlag(bool& field, bool value, void (QivletStudioViewModel::*changed)())
{
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
}

void QivletStudioViewModel::setStudioDraft(const QivletStudioDraft& draft)
{
    if (draft == m_studioDraft)
        return;
    const QString previewPath = oledPreviewAssetPath();
    m_studioDraft = draft;
    QivletStudioStore(m_defaults).save(m_studioDraft);
    if (m_services.voiceRelay)
        m_services.voiceRelay->updateRoutes(m_studioDraft);
    emit studioDraftChanged();
    if (previewPath != oledPreviewAssetPath())
        emit oledPreviewAssetPathChanged();
}

void QivletStudioViewModel::setLastSyncedDraft(const QivletStudioDraft& draft)
{
    if (draft == m_lastSyncedDraft)
        return;
    m_lastSyncedDraft = draft;
    emit lastSyncedDraftChanged();
}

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
    if (m_handlersAttached && linkReady() && m_link.workMode() != raw) {
        m_link.setWorkMode(raw);
        setSyncStatusMessage(QStringLiteral("已通知键盘切换到 ") + StudioCommandList::modeTitle(mode) + QStringLiteral("。"));
    }
}

void QivletStudioViewModel::setSelectedModeValue(int mode)
{
    if (const auto slot = QivletModeSlots::fromRaw(mode))
        setSelectedMode(*slot);
}

void QivletStudioViewModel::setSelectedPart(QivletStudioPart part)
{
    if (part == m_selectedPart)
        return;
    commitModeNameEdit();
    // The inspector shown until now folds its further options.
    const StudioInspector shown = StudioInspectors::forPart(m_selectedPart, isFirstGeneration());
    if (shown == StudioInspector::key)
        setShowMoreKeyOptions(false);
    else if (shown == StudioInspector::lightBar)
        setShowMoreLightBarOptions(false);
    m_selectedPart = part;
    emit selectedPartChanged();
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

QVariantMap byModeNumber(const QMap<int, QString>& values)
{
    QVariantMap map;
    for (auto it = values.begin(); it != values.end(); ++it)
        map.insert(QString::number(it.key()), it.value());
    return map;
}

}  // namespace

QVariantMap QivletStudioViewModel::modeCustomNamesMap() const { return byModeNumber(m_modeCustomNames); }

QVariantMap QivletStudioViewModel::uploadStatusLinesMap() const { return byModeNumber(m_uploadStatusLines); }

const MagneticModuleState& QivletStudioViewModel::magneticModuleState() const { return m_link.magneticModuleState(); }

const OceanLightConfig& QivletStudioViewModel::oceanLightConfig() const { return m_link.oceanLightConfig(); }

void QivletStudioViewModel::setMagneticModuleState(const MagneticModuleState& state)
{
    if (state == magneticModuleState())
        return;
    MagneticModuleStateStore(m_defaults).save(state);
    m_link.setMagneticModuleState(state);
}

void QivletStudioViewModel::setOceanLightConfig(const OceanLightConfig& config)
{
    if (config == oceanLightConfig())
        return;
    OceanLightConfigStore(m_defaults).save(config);
    m_link.setOceanLightConfig(config);
}

void QivletStudioViewModel::setSyncStatusMessage(const QString& message)
{
    if (message == m_syncStatusMessage)
        return;
    m_syncStatusMessage = message;
    emit syncStatusMessageChanged();
}

void QivletStudioViewModel::setSyncing(bool syncing) { setFlag(m_isSyncing, syncing, &QivletStudioViewModel::isSyncingChanged); }

void QivletStudioViewModel::setAutoSyncing(bool syncing)
{
    setFlag(m_isAutoSyncing, syncing, &QivletStudioViewModel::isAutoSyncingDefaultOLEDsChanged);
}

void QivletStudioViewModel::setOledAutoSyncDone(bool done)
{
    setFlag(m_oledAutoSyncDone, done, &QivletStudioViewModel::oledAutoSyncDoneForConnectionChanged);
}

void QivletStudioViewModel::setLastSyncDate(const QDateTime& date)
{
    m_lastSyncDate = date;
    emit lastSyncDateChanged();
}

bool QivletStudioViewModel::isEffectivelyConnected() const
{
    if (m_link.isConnected())
        return true;
    if (m_services.agent && m_services.agent->isAgentBLEConnected())
        return true;
    return isTransitioningToKeyboardControl();
}

bool QivletStudioViewModel::isTransitioningToKeyboardControl() const { return m_handover->isTransitioning(); }

void QivletStudioViewModel::setShowsWriteResultAlert(bool shows)
{
    setFlag(m_showsWriteResultAlert, shows, &QivletStudioViewModel::showsWriteResultAlertChanged);
}

void QivletStudioViewModel::setWriteResultAlertMessage(const QString& message)
{
    if (message == m_writeResultAlertMessage)
        return;
    m_writeResultAlertMessage = message;
    emit writeResultAlertMessageChanged();
}

void QivletStudioViewModel::showWriteResult(const QString& message)
{
    setWriteResultAlertMessage(message);
    setShowsWriteResultAlert(true);
}

void QivletStudioViewModel::setEditingInspector(bool editing)
{
    setFlag(m_isEditingInspector, editing, &QivletStudioViewModel::isEditingInspectorChanged);
}

void QivletStudioViewModel::setUploadStatusLine(QivletModeSlot slot, const QString& line)
{
    m_uploadStatusLines.insert(QivletModeSlots::rawValue(slot), line);
    emit uploadStatusLinesChanged();
}

QString QivletStudioViewModel::previewGenerationRaw() const
{
    return m_defaults.string(QString::fromLatin1(kPreviewGenerationKey)).value_or(QStringLiteral("zv2"));
}

void QivletStudioViewModel::setPreviewGenerationRaw(const QString& raw)
{
    if (raw == previewGenerationRaw() && m_defaults.contains(QString::fromLatin1(kPreviewGenerationKey)))
        return;
    m_defaults.setString(QString::fromLatin1(kPreviewGenerationKey), raw);
    onPreviewGenerationChanged();  // the store's own notice finds the value unchanged by then
}

bool QivletStudioViewModel::unifiedOnboardingCompleted() const
{
    return m_defaults.boolValue(QString::fromLatin1(kUnifiedOnboardingCompletedKey)).value_or(false);
}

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
    if (isEmbedded())
        StudioNavigationRouter::openUserCenter(QivletUserCenterSection::account);
    else
        setShowsCloudAccount(true);
}

void QivletStudioViewModel::setEditingModeSlotValue(int mode)
{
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

void QivletStudioViewModel::commitModeNameEdit()
{
    if (!m_editingModeSlot)
        return;
    const QivletModeSlot slot = *m_editingModeSlot;
    if (const std::optional<QString> name = QivletModeNames::storedName(slot, m_editingModeName))
        m_modeCustomNames.insert(QivletModeSlots::rawValue(slot), *name);
    else
        m_modeCustomNames.remove(QivletModeSlots::rawValue(slot));
    QivletModeNameStore(m_defaults).save(m_modeCustomNames);
    emit modeCustomNamesChanged();
    setEditingModeSlotValue(-1);
    setModeNameFieldFocused(false);
}

void QivletStudioViewModel::selectModeTab(int mode)
{
    commitModeNameEdit();
    setSelectedModeValue(mode);
}

void QivletStudioViewModel::beginModeNameEdit(int mode)
{
    const auto slot = QivletModeSlots::fromRaw(mode);
    if (!slot)
        return;
    commitModeNameEdit();
    setEditingModeName(QivletModeNames::displayName(*slot, m_modeCustomNames));
    setEditingModeSlotValue(mode);
    setSelectedMode(*slot);
}

// --- Canvas pane and status bar ----------------------------------------------------------

int QivletStudioViewModel::liveKeyboardSwitchState() const { return m_canvas->liveKeyboardSwitchState(); }

std::optional<int> QivletStudioViewModel::liveKeyboardWorkMode() const { return m_canvas->liveKeyboardWorkMode(); }

void QivletStudioViewModel::cycleModeForward()
{
    const auto& modes = QivletModeSlots::allCases;
    const auto at = std::find(modes.begin(), modes.end(), m_selectedMode);
    setSelectedMode(std::next(at) == modes.end() ? modes.front() : *std::next(at));
}

void QivletStudioViewModel::toggleVirtualSwitch()
{
    const quint8 value = liveKeyboardSwitchState() == 0 ? 1 : 0;
    m_link.liveState()->setOptimisticSwitchOverride(value);
    if (m_link.isConnected())
        m_link.setSwitchStateViaBLE(value);
    if (m_services.agent)
        m_services.agent->sendSwitchOverride(value);
    m_scheduler.singleShot(kLeverReread, [link = QPointer<QivletBLEManager>(&m_link)] {
        if (link)
            link->liveState()->pollIDEStateFile();
    });
    setSyncStatusMessage(value == 1 ? QStringLiteral("虚拟拨杆 → 手动批准（hook 交回终端确认）")
                                    : QStringLiteral("虚拟拨杆 → 自动批准（hook 自动放行；灯效若不变需先刷支持 0x91 的固件）"));
}

void QivletStudioViewModel::simulateKey(const QString& role)
{
    if (role == QLatin1String("voice") && m_services.speech)
        m_services.speech->toggleRecordingFromVoiceKey();
}

void QivletStudioViewModel::replayOnboarding()
{
    if (m_services.voiceRelay)
        m_services.voiceRelay->setShowsPermissionOnboarding(false);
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

bool QivletStudioViewModel::partIsDirty(QivletStudioPart part) const
{
    return StudioDirtyRules(m_studioDraft, m_lastSyncedDraft).partIsDirty(m_selectedMode, part);
}

QList<QivletStudioPart> QivletStudioViewModel::dirtyPartsForCurrentMode() const
{
    return StudioDirtyRules(m_studioDraft, m_lastSyncedDraft).dirtyParts(m_selectedMode);
}

int QivletStudioViewModel::dirtyCount() const
{
    return StudioDirtyRules(m_studioDraft, m_lastSyncedDraft)
        .dirtyCount(isFirstGeneration(), oceanLightConfig(), m_lastSyncedOceanLightConfig);
}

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
    return StudioKeyBinding(m_studioDraft, m_selectedMode, m_selectedPart).currentKey();
}

StudioKeyBinding::Mode QivletStudioViewModel::selectedKeyBindingMode() const
{
    return StudioKeyBinding(m_studioDraft, m_selectedMode, m_selectedPart).bindingMode();
}

void QivletStudioViewModel::setSelectedKeyBindingMode(StudioKeyBinding::Mode mode)
{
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
    if (mode == QLatin1String("macro"))
        setSelectedKeyBindingMode(StudioKeyBinding::Mode::macro);
    else if (mode == QLatin1String("shortcut"))
        setSelectedKeyBindingMode(StudioKeyBinding::Mode::shortcut);
}

InspectorWriteBarRules QivletStudioViewModel::writeBarRules() const
{
    return {m_selectedPart, m_isSyncing, m_isAutoSyncing, m_link.isConnected(), m_link.commandCharReady()};
}

bool QivletStudioViewModel::isLinkConnected() const { return m_link.isConnected(); }
bool QivletStudioViewModel::showsPreviewButton() const { return writeBarRules().showsPreview(); }
bool QivletStudioViewModel::previewButtonEnabled() const { return writeBarRules().previewEnabled(); }
QString QivletStudioViewModel::keyboardActionsUnavailableReason() const { return writeBarRules().unavailableReason(); }
bool QivletStudioViewModel::writeButtonEnabled() const { return writeBarRules().writeEnabled(); }
QString QivletStudioViewModel::writeButtonTitle() const { return writeBarRules().writeTitle(); }
QString QivletStudioViewModel::writeButtonSymbol() const { return writeBarRules().writeSymbol(); }

void QivletStudioViewModel::previewToKeyboard()
{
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
    attachHandlers();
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
    applyCursorRejectMacroSelfHealIfNeeded();
    if (m_services.voiceRelay)
        m_services.voiceRelay->updateRoutes(m_studioDraft);
    if (m_services.bindLeverNotifications)
        m_services.bindLeverNotifications(m_link);
    setMagneticModuleState(MagneticModuleStateStore(m_defaults).load());
    setOceanLightConfig(OceanLightConfigStore(m_defaults).load());
    m_notifications.post(QString::fromLatin1(QivletBLEManager::keyboardWorkModeChangedNotification),
                         {{QStringLiteral("workMode"), m_link.workMode()}});
    scheduleStartupPermissionOnboarding();
    // A part announced while no studio was shown.
    if (const auto part = QivletStudioParts::fromRawValue(PendingStudioSelection::take()))
        setSelectedPart(*part);
    claimKeyboardForEditing();
    // The keyboard may have reported its pictures before the studio first showed.
    onPictureStatesChanged();
}

void QivletStudioViewModel::claimKeyboardForEditing() { m_handover->claimForEditing(); }

void QivletStudioViewModel::attachHandlers()
{
    if (m_handlersAttached)
        return;
    m_handlersAttached = true;
    connect(&m_link, &QivletBLEManager::workModeChanged, this, &QivletStudioViewModel::onLinkWorkModeChanged);
    connect(&m_link, &QivletBLEManager::isConnectedChanged, this, &QivletStudioViewModel::onLinkConnectedChanged);
    connect(&m_link, &QivletBLEManager::keyboardPictureStatesChanged, this,
            &QivletStudioViewModel::onPictureStatesChanged);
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
    if (const auto slot = QivletModeSlots::fromRaw(m_link.workMode()); slot && *slot != m_selectedMode)
        setSelectedMode(*slot);
}

void QivletStudioViewModel::onLinkConnectedChanged()
{
    if (!m_link.isConnected())
        setOledAutoSyncDone(false);
}

void QivletStudioViewModel::onPictureStatesChanged()
{
    if (m_oledAutoSyncDone || pictureFrameCounts().size() != 4)
        return;
    setOledAutoSyncDone(true);
    autoSyncDefaultOLEDsIfNeeded();
}

void QivletStudioViewModel::onPermissionChanged()
{
    if (m_services.voiceRelay)
        m_services.voiceRelay->setShowsPermissionOnboarding(false);
}

void QivletStudioViewModel::onPreviewGenerationChanged()
{
    const QString now = previewGenerationRaw();
    if (now == m_lastPreviewGeneration)
        return;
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
    if (!parts.contains(m_selectedPart))
        setSelectedPart(parts.first());
}

void QivletStudioViewModel::handleSelectPart(const QVariantMap& userInfo)
{
    // The announcement reached a studio: a later appear must not select it again.
    PendingStudioSelection::clear();
    const QVariant part = userInfo.value(QStringLiteral("part"));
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
    const QVariant part = userInfo.value(QStringLiteral("part"));
    if (part.typeId() == QMetaType::QString) {
        if (const auto p = QivletStudioParts::fromRawValue(part.toString())) {
            setSelectedPart(*p);
            return;
        }
    }
    const QVariant sectionValue = userInfo.value(QStringLiteral("section"));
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

void QivletStudioViewModel::applyCursorRejectMacroSelfHealIfNeeded()
{
    QivletModeDraft cursor = m_studioDraft.draft(QivletModeSlot::mode1);
    QivletKeyDraft reject = cursor.key(QivletKeyRole::reject);
    const QivletKeyDraft factory = QivletModeDraft::defaultFor(QivletModeSlot::mode1).key(QivletKeyRole::reject);
    if (reject.macro.isEmpty())
        return;
    if (reject.shortcut.modifiers != factory.shortcut.modifiers || reject.shortcut.keyCode != factory.shortcut.keyCode)
        return;
    reject.macro.clear();
    cursor.updateKey(reject);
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
    if (!m_services.speech)
        return;
    m_services.speech->setLastPermissionCheckSummary(QStringLiteral("正在检查麦克风与语音转写权限…"));
    m_speechRereadTimer.startSingleShot(kSpeechRereadFirst, [this] { rereadSpeechPermissions(1); });
}

void QivletStudioViewModel::rereadSpeechPermissions(int remaining)
{
    StudioSpeechService* speech = m_services.speech;
    speech->performPermissionRead(false);
    if (remaining == 0 || (speech->microphoneGranted() && speech->speechRecognitionGranted()))
        return;
    m_speechRereadTimer.startSingleShot(kSpeechRereadSecond, [this, remaining] { rereadSpeechPermissions(remaining - 1); });
}

// --- Writing -----------------------------------------------------------------------------

bool QivletStudioViewModel::linkReady() const { return m_link.isConnected() && m_link.commandCharReady(); }

bool QivletStudioViewModel::refuseWhileBusy(bool showResultAlert)
{
    // The link carries one job at a time: a second write, or a write during the
    // default-animation upload, would queue behind it with stale expectations.
    if (!m_isSyncing && !m_isAutoSyncing)
        return false;
    const QString text = m_isSyncing ? kBusyWriting : kBusyAutoSyncing;
    // The default-animation upload holds the line from here on, and gives back the
    // one it replaced when it ends, not this refusal.
    if (!m_isSyncing && !m_autoSyncLineBefore)
        m_autoSyncLineBefore = m_syncStatusMessage;
    setSyncStatusMessage(text);
    if (showResultAlert)
        showWriteResult(text);
    return true;
}

QList<LabeledCommand> QivletStudioViewModel::unifiedWriteCommands() const
{
    QList<LabeledCommand> commands = StudioCommandList::commandsForModes(
        m_studioDraft, QList<QivletModeSlot>(QivletModeSlots::allCases.begin(), QivletModeSlots::allCases.end()));
    commands.append(StudioCommandList::saveAllEntry());
    return commands;
}

void QivletStudioViewModel::writeToKeyboard()
{
    if (isFirstGeneration() || m_selectedPart != QivletStudioPart::lightBar)
        performUnifiedDeviceWrite(false, true);
    else
        writeOceanLightCompatibility(true, false);
}

void QivletStudioViewModel::performUnifiedDeviceWrite(bool returnToKeyboardControlWhenDone, bool showResultAlert)
{
    if (refuseWhileBusy(showResultAlert))
        return;
    if (!linkReady()) {
        if (showResultAlert) {
            setSyncStatusMessage(kNotConnected);
            showWriteResult(kNotConnected);
        } else {
            setSyncStatusMessage(kNotConnectedDraftOnly);
        }
        return;
    }
    applyCursorRejectMacroSelfHealIfNeeded();
    setSyncing(true);
    setSyncStatusMessage(QStringLiteral("正在准备写入设备…"));
    auto job = std::make_shared<WriteJob>();
    job->returnToKeyboardControlWhenDone = returnToKeyboardControlWhenDone;
    job->showResultAlert = showResultAlert;
    QPointer<QivletStudioViewModel> self(this);
    m_link.enqueueKeyboardJob(
        [self, job](const JobPtr& keyboard) {
            if (self)
                self->uploadChangedOLEDs(keyboard, job, 0);
        },
        [self, job](const std::optional<OLEDUploadError>& error) {
            if (self)
                self->endUnifiedWrite(job, error);
        });
}

void QivletStudioViewModel::uploadChangedOLEDs(const JobPtr& keyboard, const std::shared_ptr<WriteJob>& job, int mode)
{
    for (; mode < 4; ++mode) {
        const QivletModeSlot slot = QivletModeSlots::allCases[std::size_t(mode)];
        const QivletOLEDDraft display = m_studioDraft.draft(slot).oled;
        if (!display.localAssetPath)
            continue;
        const QMap<int, int> frames = pictureFrameCounts();
        const std::optional<int> frameCount = frames.contains(mode) ? std::optional(frames.value(mode)) : std::nullopt;
        if (!m_uploadedSinceSync.needsUpload(slot, display, m_lastSyncedDraft.draft(slot).oled, frameCount))
            continue;
        uploadAnimation(
            keyboard, slot, *display.localAssetPath, display.framesPerSecond,
            [this, slot](int) {
                const QString title = StudioCommandList::modeTitle(slot);
                setUploadStatusLine(slot, QStringLiteral("正在上传动图到 ") + title + QStringLiteral("…"));
                setSyncStatusMessage(QStringLiteral("正在上传 ") + title + QStringLiteral(" 的 LCD 动图…"));
            },
            [this, keyboard, job, slot, mode, display](int count, int start) {
                setUploadStatusLine(slot, QStringLiteral("已上传 ") + QString::number(count)
                                              + QStringLiteral(" 帧到设备，槽位起点 ") + QString::number(start)
                                              + QStringLiteral("；切换模式时会先显示描述，再回到当前模式动图。"));
                m_uploadedSinceSync.recordUpload(slot, display);
                ++job->uploaded;
                uploadChangedOLEDs(keyboard, job, mode + 1);
            },
            [keyboard, job](const QString& description) {
                job->failure = description;
                keyboard->finish();
            });
        return;
    }
    sendWriteCommands(keyboard, job);
}

void QivletStudioViewModel::uploadAnimation(const JobPtr& keyboard, QivletModeSlot slot, const QString& path, int fps,
                                            std::function<void(int)> started, std::function<void(int, int)> done,
                                            Failure failed)
{
    StudioAnimationUpload::Steps steps{std::move(started), std::move(done), std::move(failed),
                                       [self = QPointer(this), slot] {
                                           if (self)
                                               self->m_uploadedSinceSync.recordFailedUpload(slot);
                                       }};
    StudioAnimationUpload::run(keyboard, slot, path, fps, this, std::move(steps));
}

void QivletStudioViewModel::sendWriteCommands(const JobPtr& keyboard, const std::shared_ptr<WriteJob>& job)
{
    const QList<LabeledCommand> commands = unifiedWriteCommands();
    const QString n = QString::number(commands.size());
    if (job->uploaded == 0)
        setSyncStatusMessage(QStringLiteral("正在写入灯效与键位配置（约 ") + n + QStringLiteral(" 条）…"));
    else
        setSyncStatusMessage(QStringLiteral("已上传 ") + QString::number(job->uploaded)
                             + QStringLiteral(" 个 LCD 动图，正在写入灯效与键位配置（约 ") + n + QStringLiteral(" 条）…"));
    keyboard->writeCommandsConfirmingResponses(
        commands, std::chrono::milliseconds(kInterCommandDelayMs),
        [this, keyboard, job](const std::optional<OLEDUploadError>& error) {
            if (error || isFirstGeneration())
                keyboard->finish(error);
            else
                applyOceanStep(keyboard, job);
        });
}

void QivletStudioViewModel::applyOceanStep(const JobPtr& keyboard, const std::shared_ptr<WriteJob>& job)
{
    setSyncStatusMessage(QStringLiteral("基础配置已写入，正在应用海洋预设兼容效果…"));
    job->oceanConfig = oceanLightConfig();
    keyboard->applyOceanLightConfig(job->oceanConfig->compatibilityResult(),
                                    [keyboard, job](const KeyboardResult<OceanLightCompatibilityResult>& result) {
                                        if (result.ok())
                                            job->ocean = result.value();
                                        keyboard->finish(result.failure());
                                    });
}

void QivletStudioViewModel::endUnifiedWrite(const std::shared_ptr<WriteJob>& job, const std::optional<OLEDUploadError>& error)
{
    setSyncing(false);
    if (error || job->failure) {
        // What was sent stays on the keyboard; nothing counts as written.
        const QString text = kWriteFailed + (error ? error->description() : *job->failure);
        setSyncStatusMessage(text);
        if (job->showResultAlert)
            showWriteResult(text);
        return;
    }
    if (job->ocean) {
        recordOceanCompatibilityAsSynced(*job->ocean);
        m_lastSyncedOceanLightConfig = *job->oceanConfig;
        emit lastSyncedOceanLightConfigChanged();
    }
    setLastSyncedDraft(m_studioDraft);
    m_uploadedSinceSync.clear();
    setLastSyncDate(m_scheduler.clock().now());
    if (job->ocean)
        setSyncStatusMessage(QStringLiteral("已全部写入；海洋预设使用 ") + effectText(*job->ocean) + QStringLiteral("兼容保存。"));
    else
        setSyncStatusMessage(QStringLiteral("已全部写入设备并保存（所有命令已确认）。"));
    if (job->showResultAlert)
        showWriteResult(QStringLiteral("配置已成功写入键盘，并收到固件确认。"));
    if (job->returnToKeyboardControlWhenDone)
        returnToKeyboardControl();
}

void QivletStudioViewModel::recordOceanCompatibilityAsSynced(const OceanLightCompatibilityResult& result)
{
    const auto style = std::find_if(LightEffectStyles::allCases.begin(), LightEffectStyles::allCases.end(),
                                    [&](LightEffectStyle s) { return LightEffectStyles::firmwareEffectByte(s) == result.effectIndex; });
    if (style == LightEffectStyles::allCases.end())
        return;
    QivletStudioDraft draft = m_studioDraft;
    QivletStudioDraft synced = m_lastSyncedDraft;
    for (QivletModeSlot slot : QivletModeSlots::allCases) {
        QivletModeDraft mode = draft.draft(slot);
        for (QivletLightStateDraft& mapping : mode.lightBar.stateMappings)
            mapping.effect = *style;
        mode.lightBar.brightness = result.brightness;
        draft.updateMode(mode);
        QivletModeDraft syncedMode = synced.draft(slot);
        syncedMode.lightBar = mode.lightBar;
        synced.updateMode(syncedMode);
    }
    setStudioDraft(draft);
    setLastSyncedDraft(synced);
}

void QivletStudioViewModel::writeOceanLightCompatibility(bool showResultAlert, bool returnToKeyboardControlWhenDone)
{
    if (refuseWhileBusy(showResultAlert))
        return;
    if (!linkReady()) {
        setSyncStatusMessage(kOceanNotConnected);
        if (showResultAlert)
            showWriteResult(kOceanNotConnected);
        return;
    }
    setSyncing(true);
    setSyncStatusMessage(QStringLiteral("正在写入海洋预设的实体键盘兼容效果…"));
    const OceanLightConfig config = oceanLightConfig();
    QPointer<QivletStudioViewModel> self(this);
    m_link.applyOceanLightConfig(config, [self, config, showResultAlert, returnToKeyboardControlWhenDone](
                                             const KeyboardResult<OceanLightCompatibilityResult>& result) {
        if (!self)
            return;
        self->setSyncing(false);
        if (!result.ok()) {
            const QString text = QStringLiteral("海洋灯效写入失败：") + result.error().description();
            self->setSyncStatusMessage(text);
            if (showResultAlert)
                self->showWriteResult(text);
            return;
        }
        const OceanLightCompatibilityResult& applied = result.value();
        self->recordOceanCompatibilityAsSynced(applied);
        self->m_lastSyncedOceanLightConfig = config;
        emit self->lastSyncedOceanLightConfigChanged();
        self->setLastSyncDate(self->m_scheduler.clock().now());
        const QString status = applied.presetName + QStringLiteral(" 已写入为 ") + effectText(applied)
                             + QStringLiteral("，亮度 ") + QString::number(applied.brightness) + QStringLiteral("%，并已保存到键盘。");
        self->setSyncStatusMessage(status);
        if (showResultAlert)
            self->showWriteResult(QStringLiteral("兼容灯效已成功写入键盘。\n\n") + status);
        if (returnToKeyboardControlWhenDone)
            self->returnToKeyboardControl();
    });
}

void QivletStudioViewModel::previewOceanLightCompatibility()
{
    if (refuseWhileBusy(false))
        return;
    if (!linkReady()) {
        setSyncStatusMessage(kPreviewNotConnected);
        return;
    }
    setSyncing(true);
    setSyncStatusMessage(QStringLiteral("正在预览实体键盘兼容效果…"));
    QPointer<QivletStudioViewModel> self(this);
    m_link.previewOceanLightCompatibility(
        oceanLightConfig(), [self](const KeyboardResult<OceanLightCompatibilityResult>& result) {
            if (!self)
                return;
            self->setSyncing(false);
            if (result.ok())
                self->setSyncStatusMessage(QStringLiteral("正在预览：") + result.value().presetName + QStringLiteral(" → ")
                                           + effectText(result.value()) + QStringLiteral("。"));
            else
                self->setSyncStatusMessage(QStringLiteral("灯效预览失败：") + result.error().description());
        });
}

void QivletStudioViewModel::completeEditingFromWriteResult()
{
    setShowsWriteResultAlert(false);
    if (!m_writeResultAlertMessage.contains(QStringLiteral("成功")))
        return;
    commitModeNameEdit();
    setEditingInspector(false);
    returnToKeyboardControl();
}

// --- Hand-back ---------------------------------------------------------------------------

void QivletStudioViewModel::returnToKeyboardControl() { m_handover->handBack(); }

// --- Default animations ------------------------------------------------------------------

void QivletStudioViewModel::autoSyncDefaultOLEDsIfNeeded()
{
    if (!m_link.isConnected() || pictureFrameCounts().size() != 4 || m_isAutoSyncing)
        return;
    // Nothing to fill queues no job, so nothing waits behind one.
    bool anyToFill = false;
    for (int mode = 0; mode < 4 && !anyToFill; ++mode)
        anyToFill = defaultAnimationToFill(mode).has_value();
    if (!anyToFill)
        return;
    setAutoSyncing(true);
    QPointer<QivletStudioViewModel> self(this);
    m_link.enqueueKeyboardJob(
        [self](const JobPtr& keyboard) {
            if (self)
                self->autoSyncMode(keyboard, 0);
        },
        [self](const std::optional<OLEDUploadError>&) {
            if (self)
                self->endAutoSync();
        });
}

std::optional<QString> QivletStudioViewModel::defaultAnimationToFill(int mode) const
{
    const QMap<int, int> frames = pictureFrameCounts();
    if (!frames.contains(mode) || frames.value(mode) != 0)
        return std::nullopt;
    const auto name = DefaultOLEDAssets::assetName(mode);
    const auto file = name ? DefaultOLEDAssets::bundledAssetPath(*name) : std::nullopt;
    if (!file)
        return std::nullopt;
    // A mode the user gave an own animation keeps it.
    const QivletOLEDDraft display = m_studioDraft.draft(QivletModeSlots::allCases[std::size_t(mode)]).oled;
    if (!display.localAssetPath || !DefaultOLEDAssets::isBundledPath(*display.localAssetPath))
        return std::nullopt;
    return file;
}

namespace {

QString autoSyncProgressLine(QivletModeSlot slot, int sentFrames, int frames)
{
    return QStringLiteral("正在自动同步 ") + StudioCommandList::modeTitle(slot) + QStringLiteral(" 的默认动图（")
         + QString::number(sentFrames) + QLatin1Char('/') + QString::number(frames)
         + QStringLiteral(" 帧），完成后即可写入键盘。");
}

}  // namespace

void QivletStudioViewModel::autoSyncMode(const JobPtr& keyboard, int mode)
{
    for (; mode < 4; ++mode) {
        const std::optional<QString> file = defaultAnimationToFill(mode);
        if (!file)
            continue;
        const QivletModeSlot slot = QivletModeSlots::allCases[std::size_t(mode)];
        const QivletOLEDDraft display = m_studioDraft.draft(slot).oled;
        uploadAnimation(
            keyboard, slot, *file, display.framesPerSecond,
            [this, slot](int frames) {
                // The line says why writing waits, until the uploads end.
                if (!m_autoSyncLineBefore)
                    m_autoSyncLineBefore = m_syncStatusMessage;
                m_autoSyncUploading = slot;
                setSyncStatusMessage(autoSyncProgressLine(slot, 0, frames));
            },
            [this, keyboard, slot, mode, display](int count, int) {
                m_autoSyncUploading.reset();
                setUploadStatusLine(slot, QStringLiteral("已自动同步默认动图（") + QString::number(count) + QStringLiteral(" 帧）。"));
                m_uploadedSinceSync.recordUpload(slot, display);
                autoSyncMode(keyboard, mode + 1);
            },
            [this, keyboard, slot, mode](const QString& description) {
                m_autoSyncUploading.reset();
                m_autoSyncFailure = StudioCommandList::modeTitle(slot) + QStringLiteral(" 默认动图自动同步失败: ") + description;
                setSyncStatusMessage(*m_autoSyncFailure);
                autoSyncMode(keyboard, mode + 1);
            });
        return;
    }
    keyboard->finish();
}

void QivletStudioViewModel::endAutoSync()
{
    setAutoSyncing(false);
    m_autoSyncUploading.reset();
    const std::optional<QString> before = std::exchange(m_autoSyncLineBefore, std::nullopt);
    const std::optional<QString> failure = std::exchange(m_autoSyncFailure, std::nullopt);
    // The line goes back only if the uploads took it.
    if (failure)
        setSyncStatusMessage(*failure);
    else if (before)
        setSyncStatusMessage(*before);
}

void QivletStudioViewModel::onUploadProgressChanged()
{
    const std::optional<OLEDUploadProgress> progress = m_link.oledUploadProgress();
    if (m_autoSyncUploading && progress)
        setSyncStatusMessage(autoSyncProgressLine(*m_autoSyncUploading, progress->completedFrames, progress->totalFrames));
}

QMap<int, int> QivletStudioViewModel::pictureFrameCounts() const
{
    QMap<int, int> counts;
    const auto states = m_link.keyboardPictureStates();
    for (auto it = states.begin(); it != states.end(); ++it)
        counts.insert(it.key(), it.value().frameCount);
    return counts;
}
