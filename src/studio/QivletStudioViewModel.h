#pragma once

#include "foundation/Scheduler.h"
#include "keyboard/IDEState.h"
#include "keyboard/LabeledCommand.h"
#include "keyboard/LightEffectStyle.h"
#include "keyboard/MagneticModuleState.h"
#include "keyboard/OceanLightCompatibilityResult.h"
#include "keyboard/OceanLightConfig.h"
#include "studio/StudioStatusLine.h"
#include "studio/InspectorWriteBarRules.h"
#include "studio/QivletModeSlot.h"
#include "studio/QivletStudioDraft.h"
#include "studio/QivletStudioPart.h"
#include "studio/QivletStudioPresentation.h"
#include "studio/StudioDisplayInspector.h"
#include "studio/StudioKeyBinding.h"
#include "studio/StudioWriteFlow.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class Clipboard;
class FeatureCoachTipController;
class MagneticModuleInspectorViewModel;
class NotificationCenter;
class QivletBLEManager;
class StudioAgentControl;
class StudioCanvasInputs;
class StudioDirtyRules;
class StudioSharedDraft;
class StudioKeyboardHandover;
class StudioLeverInspector;
class StudioKeyInspector;
class StudioSpeechService;
class StudioStatusBar;
class StudioTopBar;
class StudioTextCleanup;
class StudioVoiceRelay;
class UserDefaults;

// The hardware studio's state and behaviour, for its QML view: the configuration
// being edited, the selection, the status line and the alerts; the handlers that
// keep the studio in step with the keyboard link, the stored settings and the
// navigation; the hand-back of the keyboard to the agent daemon. The writes to the
// keyboard, what they wrote and the upload of the default animations are its write
// flow's (StudioWriteFlow), published here. Everything runs on the GUI thread; the
// long steps continue from the link's completions and the scheduler's timers.
//
// The studio's handlers start with its first appear(); nothing is undone when the
// view is hidden.
class QivletStudioViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The studio is created by the application.")
    Q_PROPERTY(bool isEmbedded READ isEmbedded CONSTANT)
    Q_PROPERTY(int selectedMode READ selectedModeValue WRITE setSelectedModeValue NOTIFY selectedModeChanged)
    Q_PROPERTY(QString selectedPart READ selectedPartText WRITE setSelectedPartText NOTIFY selectedPartChanged)
    Q_PROPERTY(int lightBarPreview READ lightBarPreviewValue WRITE setLightBarPreviewValue NOTIFY lightBarPreviewChanged)
    Q_PROPERTY(QVariantMap modeCustomNames READ modeCustomNamesMap NOTIFY modeCustomNamesChanged)
    Q_PROPERTY(QDateTime lastSyncDate READ lastSyncDateValue NOTIFY lastSyncDateChanged)
    Q_PROPERTY(QString syncStatusMessage READ syncStatusMessage WRITE setSyncStatusMessage NOTIFY syncStatusMessageChanged)
    // A fault said until mended, shown beside the line while another holds it.
    Q_PROPERTY(QString standingStatusMessage READ standingStatusMessage NOTIFY standingStatusMessageChanged)
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY isSyncingChanged)
    Q_PROPERTY(bool isAutoSyncingDefaultOLEDs READ isAutoSyncingDefaultOLEDs NOTIFY isAutoSyncingDefaultOLEDsChanged)
    Q_PROPERTY(bool isTransitioningToKeyboardControl READ isTransitioningToKeyboardControl NOTIFY isTransitioningToKeyboardControlChanged)
    Q_PROPERTY(bool isEffectivelyConnected READ isEffectivelyConnected NOTIFY isEffectivelyConnectedChanged)
    Q_PROPERTY(bool showsOLEDPlaybackPreview READ showsOLEDPlaybackPreview WRITE setShowsOLEDPlaybackPreview NOTIFY showsOLEDPlaybackPreviewChanged)
    Q_PROPERTY(QString oledPreviewModeTitle READ oledPreviewModeTitle NOTIFY selectedModeChanged)
    Q_PROPERTY(QString oledPreviewAssetPath READ oledPreviewAssetPath NOTIFY oledPreviewAssetPathChanged)
    // The display inspector of the selected mode.
    Q_PROPERTY(StudioDisplayInspector* displayInspector READ displayInspector CONSTANT)
    // The lever's and the magnetic port's inspectors.
    Q_MOC_INCLUDE("studio/StudioLeverInspector.h")
    Q_MOC_INCLUDE("studio/MagneticModuleInspectorViewModel.h")
    Q_PROPERTY(StudioLeverInspector* leverInspector READ leverInspector CONSTANT)
    Q_PROPERTY(MagneticModuleInspectorViewModel* magneticModuleInspector READ magneticModuleInspector CONSTANT)
    // The key inspector of the selected key.
    Q_MOC_INCLUDE("studio/StudioKeyInspector.h")
    Q_PROPERTY(StudioKeyInspector* keyInspector READ keyInspector CONSTANT)
    Q_PROPERTY(bool showsDeviceInfo READ showsDeviceInfo WRITE setShowsDeviceInfo NOTIFY showsDeviceInfoChanged)
    Q_PROPERTY(bool showsCloudAccount READ showsCloudAccount WRITE setShowsCloudAccount NOTIFY showsCloudAccountChanged)
    Q_PROPERTY(bool showsQivTypeLoginRequiredToast READ showsQivTypeLoginRequiredToast WRITE setShowsQivTypeLoginRequiredToast NOTIFY showsQivTypeLoginRequiredToastChanged)
    Q_PROPERTY(bool unifiedOnboardingCompleted READ unifiedOnboardingCompleted NOTIFY unifiedOnboardingCompletedChanged)
    Q_PROPERTY(bool showsDiagnostics READ showsDiagnostics WRITE setShowsDiagnostics NOTIFY showsDiagnosticsChanged)
    Q_PROPERTY(bool showMoreKeyOptions READ showMoreKeyOptions WRITE setShowMoreKeyOptions NOTIFY showMoreKeyOptionsChanged)
    Q_PROPERTY(bool showMoreLightBarOptions READ showMoreLightBarOptions WRITE setShowMoreLightBarOptions NOTIFY showMoreLightBarOptionsChanged)
    Q_PROPERTY(bool oledAutoSyncDoneForConnection READ oledAutoSyncDoneForConnection NOTIFY oledAutoSyncDoneForConnectionChanged)
    Q_PROPERTY(bool showsHelpCenter READ showsHelpCenter WRITE setShowsHelpCenter NOTIFY showsHelpCenterChanged)
    // -1 while no mode tab is being renamed.
    Q_PROPERTY(int editingModeSlot READ editingModeSlotValue WRITE setEditingModeSlotValue NOTIFY editingModeSlotChanged)
    Q_PROPERTY(QString editingModeName READ editingModeName WRITE setEditingModeName NOTIFY editingModeNameChanged)
    Q_PROPERTY(bool modeNameFieldFocused READ modeNameFieldFocused WRITE setModeNameFieldFocused NOTIFY modeNameFieldFocusedChanged)
    Q_PROPERTY(bool showsWriteResultAlert READ showsWriteResultAlert WRITE setShowsWriteResultAlert NOTIFY showsWriteResultAlertChanged)
    Q_PROPERTY(QString writeResultAlertMessage READ writeResultAlertMessage NOTIFY writeResultAlertMessageChanged)
    Q_PROPERTY(bool isEditingInspector READ isEditingInspector WRITE setEditingInspector NOTIFY isEditingInspectorChanged)
    Q_PROPERTY(QString previewGenerationRaw READ previewGenerationRaw WRITE setPreviewGenerationRaw NOTIFY previewGenerationRawChanged)
    Q_PROPERTY(bool isFirstGeneration READ isFirstGeneration NOTIFY previewGenerationRawChanged)
    Q_PROPERTY(bool hasAgentUserAlert READ hasAgentUserAlert NOTIFY agentUserAlertChanged)
    Q_PROPERTY(QString agentUserAlert READ agentUserAlertText NOTIFY agentUserAlertChanged)
    // Mode number ("0"-"3") to that mode's latest upload outcome (see uploadStatusLine()).
    Q_PROPERTY(QVariantMap uploadStatusLines READ uploadStatusLinesMap NOTIFY uploadStatusLinesChanged)

    // The inspector: the part tabs of the generation, the dirty marks, the header and
    // the inspector row for the selected part (see inspectorState()).
    Q_PROPERTY(QStringList visibleParts READ visiblePartsText NOTIFY inspectorChanged)
    Q_PROPERTY(QStringList dirtyParts READ dirtyPartsText NOTIFY inspectorChanged)
    Q_PROPERTY(int dirtyCount READ dirtyCount NOTIFY inspectorChanged)
    Q_PROPERTY(bool selectedPartIsDirty READ selectedPartIsDirty NOTIFY inspectorChanged)
    Q_PROPERTY(QString selectedPartName READ selectedPartName NOTIFY inspectorChanged)
    Q_PROPERTY(QString selectedPartSymbol READ selectedPartSymbol NOTIFY inspectorChanged)
    Q_PROPERTY(QString selectedPartSubtitle READ selectedPartSubtitle NOTIFY inspectorChanged)
    Q_PROPERTY(int inspectorHelpWidth READ inspectorHelpWidth NOTIFY inspectorChanged)
    Q_PROPERTY(QString inspectorHelpTitle READ inspectorHelpTitle NOTIFY inspectorChanged)
    Q_PROPERTY(QStringList inspectorHelpLines READ inspectorHelpLines NOTIFY inspectorChanged)
    // "lightBar", "oceanLight", "oled", "key", "lever" or "magneticModule".
    Q_PROPERTY(QString inspectorKind READ inspectorKind NOTIFY inspectorChanged)
    Q_PROPERTY(QString inspectorTitle READ inspectorTitle NOTIFY inspectorChanged)
    // "shortcut" or "macro", for the selected key; writing switches the key's binding.
    Q_PROPERTY(QString selectedKeyBindingMode READ selectedKeyBindingModeText WRITE setSelectedKeyBindingModeText NOTIFY inspectorChanged)

    // The write bar (and the coach tips, which follow the studio's own link).
    Q_PROPERTY(bool isLinkConnected READ isLinkConnected NOTIFY writeBarChanged)
    Q_PROPERTY(bool showsPreviewButton READ showsPreviewButton NOTIFY writeBarChanged)
    Q_PROPERTY(bool previewButtonEnabled READ previewButtonEnabled NOTIFY writeBarChanged)
    Q_PROPERTY(bool writeButtonEnabled READ writeButtonEnabled NOTIFY writeBarChanged)
    Q_PROPERTY(QString writeButtonTitle READ writeButtonTitle NOTIFY writeBarChanged)
    Q_PROPERTY(QString writeButtonSymbol READ writeButtonSymbol NOTIFY writeBarChanged)
    // Why the keyboard is not the studio's, with what to do (empty when it may be),
    // and whether asking again may help (retryKeyboard).
    Q_PROPERTY(QString keyboardProblem READ keyboardProblem NOTIFY writeBarChanged)
    // Beside the write bar's buttons: the keyboard problem, or how to edit again after 完成编辑.
    Q_PROPERTY(QString writeBarNote READ writeBarNote NOTIFY writeBarChanged)
    Q_PROPERTY(bool keyboardRetryOffered READ keyboardRetryOffered NOTIFY writeBarChanged)

    // The canvas pane (device header, drawn keyboard, live values, mode panel) and
    // the status bar.
    Q_MOC_INCLUDE("studio/StudioCanvasInputs.h")
    Q_MOC_INCLUDE("studio/StudioStatusBar.h")
    Q_PROPERTY(StudioCanvasInputs* canvas READ canvas CONSTANT)
    Q_PROPERTY(StudioStatusBar* statusBar READ statusBar CONSTANT)
    // The standalone presentation's top bar.
    Q_MOC_INCLUDE("studio/StudioTopBar.h")
    Q_PROPERTY(StudioTopBar* topBar READ topBar CONSTANT)
public:
    static constexpr const char* kPreviewGenerationKey = "Qivlet.Dev.PreviewGeneration";
    static constexpr const char* kUnifiedOnboardingCompletedKey = "Qivlet.UnifiedOnboarding.v2.completed";

    // The startup permission re-read of the speech service.
    static constexpr std::chrono::milliseconds kSpeechRereadFirst{450};
    static constexpr std::chrono::milliseconds kSpeechRereadSecond{800};

    // The services the studio talks to. Null ones are not there in this build:
    // what the studio would do with them is skipped.
    struct Services {
        Scheduler* scheduler = nullptr;              // null: Scheduler::standard()
        UserDefaults* defaults = nullptr;            // null: UserDefaults::standard()
        NotificationCenter* notifications = nullptr;  // null: NotificationCenter::defaultCenter()
        StudioAgentControl* agent = nullptr;
        StudioVoiceRelay* voiceRelay = nullptr;
        StudioSpeechService* speech = nullptr;
        StudioTextCleanup* textCleanup = nullptr;
        FeatureCoachTipController* coachTips = nullptr;  // null: FeatureCoachTipController::shared()
        // Binds the lever notifications to the link (binding the same link again does nothing).
        std::function<void(QivletBLEManager&)> bindLeverNotifications;
        Clipboard* clipboard = nullptr;  // null: Clipboard::system()
        // The cloud account's sign-in (null: signed out) and the application's two-phase quit.
        std::function<bool()> isLoggedIn;
        std::function<void()> terminate;
    };

    // Loads the stored configuration (the default one when nothing usable is
    // stored), the light preset, the mode names and the magnetic module; sends
    // nothing to the keyboard.
    QivletStudioViewModel(QivletBLEManager& link, QivletStudioPresentation presentation, Services services,
                          QObject* parent = nullptr);
    ~QivletStudioViewModel() override;

    QivletBLEManager& bleManager() const { return m_link; }
    StudioDisplayInspector* displayInspector() const { return m_displayInspector; }
    StudioLeverInspector* leverInspector() const { return m_leverInspector; }
    MagneticModuleInspectorViewModel* magneticModuleInspector() const { return m_magneticModuleInspector; }
    StudioKeyInspector* keyInspector() const { return m_keyInspector; }
    QivletStudioPresentation presentation() const { return m_presentation; }
    const Services& services() const { return m_services; }
    StudioCanvasInputs* canvas() const { return m_canvas; }
    StudioStatusBar* statusBar() const { return m_statusBar; }
    StudioTopBar* topBar() const { return m_topBar; }
    bool isEmbedded() const { return m_presentation == QivletStudioPresentation::embeddedClient; }

    // --- The configuration ------------------------------------------------------------
    const QivletStudioDraft& studioDraft() const { return m_studioDraft; }
    // Every change is saved and rebuilds the voice routes. The save brings in what
    // another copy of the application saved meanwhile (StudioSharedDraft), and the
    // status line says what it took.
    void setStudioDraft(const QivletStudioDraft& draft);
    // What another copy saved since this one last read or saved the store comes in
    // now (it does by itself when the store changes); done before every write.
    void takeStoredDraftChanges();
    StudioSharedDraft& sharedDraft() { return *m_sharedDraft; }
    // The mode names another copy saved show here too.
    void takeStoredModeNames();
    // What could not be stored while another process held the store's lock is saved
    // now that it is free; meanwhile the status line says that another window saves.
    void saveWhatWasKept();
    void sayWhetherAnotherWindowSaves();
    const QivletStudioDraft& lastSyncedDraft() const { return m_writeFlow->lastSyncedDraft(); }

    QivletModeSlot selectedMode() const { return m_selectedMode; }
    void setSelectedMode(QivletModeSlot mode);
    QivletStudioPart selectedPart() const { return m_selectedPart; }
    void setSelectedPart(QivletStudioPart part);
    IDEState lightBarPreview() const { return m_lightBarPreview; }
    void setLightBarPreview(IDEState state);
    const QMap<int, QString>& modeCustomNames() const { return m_modeCustomNames; }

    // The keyboard link holds the one value of each; the studio edits it there.
    // A change is saved first, then published on the link.
    const MagneticModuleState& magneticModuleState() const;
    void setMagneticModuleState(const MagneticModuleState& state);
    const OceanLightConfig& oceanLightConfig() const;
    void setOceanLightConfig(const OceanLightConfig& config);
    const OceanLightConfig& lastSyncedOceanLightConfig() const { return m_writeFlow->lastSyncedOceanLightConfig(); }
    // What the keyboard holds is unknown (its stored record could not be read): every part counts as unwritten.
    bool syncRecordUnknown() const { return m_writeFlow->syncRecordUnknown(); }

    std::optional<QDateTime> lastSyncDate() const { return m_writeFlow->lastSyncDate(); }

    // The latest upload outcome per mode slot ("正在上传动图到 Mode 1…", "已上传 …"):
    // view state shown beside the display, never written into the configuration.
    Q_INVOKABLE QString uploadStatusLine(int mode) const { return m_writeFlow->uploadStatusLines().value(mode); }

    // --- Status and flags -------------------------------------------------------------
    QString syncStatusMessage() const { return m_statusLine.text(); }
    QString standingStatusMessage() const { return m_standingStatus; }
    // A line of what happened; it stays until the next one.
    void setSyncStatusMessage(const QString& message);
    // A line of a state: it leaves once `holds` no longer does (StudioStatusLine).
    void setSyncStatusMessage(const QString& message, StudioStatusLine::Holds holds);
    // The line shown with its state, and the same put back (it leaves at once when its
    // state has ended meanwhile).
    StudioStatusLine::Line statusLine() const { return m_statusLine.line(); }
    void restoreStatusLine(const StudioStatusLine::Line& line);
    // The parts (and the light preset) not yet written, as the status line and the
    // quit question name them.
    QStringList unwrittenLabels() const;
    bool isSyncing() const { return m_writeFlow->isSyncing(); }
    bool isAutoSyncingDefaultOLEDs() const { return m_writeFlow->isAutoSyncingDefaultOLEDs(); }
    bool isWritingShippedKeys() const { return m_writeFlow->isWritingShippedKeys(); }
    bool isTransitioningToKeyboardControl() const;
    // The application's link is up, else the daemon holds the keyboard, else the
    // keyboard is being handed to the daemon.
    bool isEffectivelyConnected() const;
    bool showsWriteResultAlert() const { return m_writeFlow->showsWriteResultAlert(); }
    void setShowsWriteResultAlert(bool shows) { m_writeFlow->setShowsWriteResultAlert(shows); }
    QString writeResultAlertMessage() const { return m_writeFlow->writeResultAlertMessage(); }
    bool oledAutoSyncDoneForConnection() const { return m_writeFlow->oledAutoSyncDoneForConnection(); }
    bool isEditingInspector() const { return m_isEditingInspector; }
    void setEditingInspector(bool editing);

    // "Qivlet.Dev.PreviewGeneration" ("zv2" when unset): exactly "zv1" is the first generation.
    QString previewGenerationRaw() const;
    void setPreviewGenerationRaw(const QString& raw);
    bool isFirstGeneration() const { return previewGenerationRaw() == QLatin1String("zv1"); }
    bool unifiedOnboardingCompleted() const;

    bool hasAgentUserAlert() const;
    QString agentUserAlertText() const;

    // --- Lifecycle ----------------------------------------------------------------------
    // Every time the studio is shown; it ends with the inspector pane's claim of the keyboard.
    Q_INVOKABLE void appear();
    // Edit mode begins: the application holds the keyboard, a running hand-back ends.
    Q_INVOKABLE void claimKeyboardForEditing();
    // Drops the macro left on the Cursor mode's reject key while its shortcut is the
    // factory one; at every showing and before every write.
    void applyCursorRejectMacroSelfHealIfNeeded();

    // --- The inspector ------------------------------------------------------------------
    QList<QivletStudioPart> visibleParts() const;
    bool partIsDirty(QivletStudioPart part) const;
    QList<QivletStudioPart> dirtyPartsForCurrentMode() const;
    int dirtyCount() const;
    QString inspectorHelpTitle() const;
    QStringList inspectorHelpLines() const;
    QivletKeyDraft currentSelectedKey() const;
    StudioKeyBinding::Mode selectedKeyBindingMode() const;
    void setSelectedKeyBindingMode(StudioKeyBinding::Mode mode);
    ShortcutBinding selectedKeyShortcutBinding() const { return currentSelectedKey().shortcut; }
    void setSelectedKeyShortcutBinding(const ShortcutBinding& shortcut);

    // The write bar's preview: the mapped effect of the previewed light state on the
    // first generation, else the light preset.
    Q_INVOKABLE void previewToKeyboard();
    // The effect the selected mode maps to a light state.
    void previewLightEffectFor(IDEState state);
    Q_INVOKABLE void previewLightEffectForState(int state);
    // Sends the effect at once without awaiting a reply, when the keyboard can take it.
    void previewLightEffect(LightEffectStyle effect);
    // Sends the brightness (within 1-100) at once without awaiting a reply, when the
    // keyboard can take it; the status line names the value as given.
    void previewBrightness(int brightness);

    // --- Writing to the keyboard ------------------------------------------------------
    // The write control: the light preset alone on a second-generation keyboard with
    // the light bar selected, else the whole configuration.
    Q_INVOKABLE void writeToKeyboard();
    Q_INVOKABLE void performUnifiedDeviceWrite(bool returnToKeyboardControlWhenDone, bool showResultAlert);
    Q_INVOKABLE void writeOceanLightCompatibility(bool showResultAlert, bool returnToKeyboardControlWhenDone);
    Q_INVOKABLE void previewOceanLightCompatibility();
    // The write flow's once-per-connection write of the keys the keyboard shipped with,
    // and the same before the keyboard is handed on (StudioWriteFlow).
    void writeShippedKeysIfNeeded();
    void writeShippedKeysBefore(std::function<void()> then);
    // The same asked for where the studio is not shown (the linkage's one click): on a
    // link the application holds, at once; otherwise the keyboard is borrowed as for
    // an edit and handed back once the keys' write ends. A studio shown meanwhile keeps
    // the keyboard for its edit.
    void writeShippedKeysBorrowingTheKeyboard();
    // Hands the keyboard to the agent daemon and watches until the daemon holds it.
    Q_INVOKABLE void returnToKeyboardControl();
    // Asks the daemon for the keyboard again after a request it did not answer in time.
    Q_INVOKABLE void retryKeyboard();
    // The result alert's action: finishes editing and hands the keyboard back,
    // after a failed write too (its changes stay marked as not synced); while a
    // write still runs the alert comes back and says why the keyboard stays.
    Q_INVOKABLE void completeEditingFromWriteResult();
    // Uploads the default animation into every empty slot of a mode that still uses it.
    void autoSyncDefaultOLEDsIfNeeded();

    // The whole command list of a write: the four modes, then the save-all entry.
    QList<LabeledCommand> unifiedWriteCommands() const;
    // Takes over the effect and brightness the keyboard reported for the light bars
    // of all four modes, in the configuration and in the one last written.
    void recordOceanCompatibilityAsSynced(const OceanLightCompatibilityResult& result);

    // --- Alerts and navigation actions --------------------------------------------------
    Q_INVOKABLE void dismissAgentUserAlert();
    // The device information: the device management page with its detail when
    // embedded, else the studio's own sheet.
    Q_INVOKABLE void showDeviceInfo();
    // The "注册登录" action of the clean-up login alert.
    Q_INVOKABLE void openCloudAccountFromLoginAlert();
    // --- The canvas pane and the status bar -------------------------------------------
    // The lever shown (see StudioCanvasInputs) and the keyboard's live work mode.
    int liveKeyboardSwitchState() const;
    std::optional<int> liveKeyboardWorkMode() const;
    // The canvas's mode key: the next mode, mode3 wrapping to mode0.
    Q_INVOKABLE void cycleModeForward();
    // The virtual lever: shows the other position at once, tells the daemon, and
    // re-reads the live state 200 ms later.
    Q_INVOKABLE void toggleVirtualSwitch();
    // A key pressed on the canvas (QivletKeyRole raw value): the voice key starts or
    // stops dictation; the others do nothing beyond their selection.
    Q_INVOKABLE void simulateKey(const QString& role);
    // A mode tab's single click, and its double click that opens the rename field.
    Q_INVOKABLE void selectModeTab(int mode);
    Q_INVOKABLE void beginModeNameEdit(int mode);
    // Ends a pending rename: the first 30 characters as typed, none when empty or the
    // built-in name; the names are saved and the typed text kept.
    Q_INVOKABLE void commitModeNameEdit();
    // The status bar's "新手引导": the onboarding and every feature tip once more.
    Q_INVOKABLE void replayOnboarding();

    // Plain view flags.
    bool showsOLEDPlaybackPreview() const { return m_showsOLEDPlaybackPreview; }
    void setShowsOLEDPlaybackPreview(bool v) { setFlag(m_showsOLEDPlaybackPreview, v, &QivletStudioViewModel::showsOLEDPlaybackPreviewChanged); }
    bool showsDeviceInfo() const { return m_showsDeviceInfo; }
    void setShowsDeviceInfo(bool v) { setFlag(m_showsDeviceInfo, v, &QivletStudioViewModel::showsDeviceInfoChanged); }
    bool showsCloudAccount() const { return m_showsCloudAccount; }
    void setShowsCloudAccount(bool v) { setFlag(m_showsCloudAccount, v, &QivletStudioViewModel::showsCloudAccountChanged); }
    bool showsQivTypeLoginRequiredToast() const { return m_showsQivTypeLoginRequiredToast; }
    void setShowsQivTypeLoginRequiredToast(bool v) { setFlag(m_showsQivTypeLoginRequiredToast, v, &QivletStudioViewModel::showsQivTypeLoginRequiredToastChanged); }
    bool showsDiagnostics() const { return m_showsDiagnostics; }
    void setShowsDiagnostics(bool v) { setFlag(m_showsDiagnostics, v, &QivletStudioViewModel::showsDiagnosticsChanged); }
    bool showMoreKeyOptions() const { return m_showMoreKeyOptions; }
    void setShowMoreKeyOptions(bool v) { setFlag(m_showMoreKeyOptions, v, &QivletStudioViewModel::showMoreKeyOptionsChanged); }
    bool showMoreLightBarOptions() const { return m_showMoreLightBarOptions; }
    void setShowMoreLightBarOptions(bool v) { setFlag(m_showMoreLightBarOptions, v, &QivletStudioViewModel::showMoreLightBarOptionsChanged); }
    bool showsHelpCenter() const { return m_showsHelpCenter; }
    void setShowsHelpCenter(bool v) { setFlag(m_showsHelpCenter, v, &QivletStudioViewModel::showsHelpCenterChanged); }
    std::optional<QivletModeSlot> editingModeSlot() const { return m_editingModeSlot; }
    QString editingModeName() const { return m_editingModeName; }
    void setEditingModeName(const QString& name);
    bool modeNameFieldFocused() const { return m_modeNameFieldFocused; }
    void setModeNameFieldFocused(bool v) { setFlag(m_modeNameFieldFocused, v, &QivletStudioViewModel::modeNameFieldFocusedChanged); }

    // QML forms of the typed members.
    int selectedModeValue() const { return QivletModeSlots::rawValue(m_selectedMode); }
    void setSelectedModeValue(int mode);
    QString selectedPartText() const { return QivletStudioParts::rawValue(m_selectedPart); }
    void setSelectedPartText(const QString& part);
    int lightBarPreviewValue() const { return IDEStates::rawValue(m_lightBarPreview); }
    void setLightBarPreviewValue(int state);
    QVariantMap modeCustomNamesMap() const;
    QVariantMap uploadStatusLinesMap() const;
    QDateTime lastSyncDateValue() const { return lastSyncDate().value_or(QDateTime()); }
    QString oledPreviewModeTitle() const;
    QString oledPreviewAssetPath() const;
    QStringList visiblePartsText() const;
    QStringList dirtyPartsText() const;
    bool lightPresetUnwritten() const;
    StudioDirtyRules dirtyRules() const;
    bool selectedPartIsDirty() const { return partIsDirty(m_selectedPart); }
    QString selectedPartName() const;
    QString selectedPartSymbol() const;
    QString selectedPartSubtitle() const;
    int inspectorHelpWidth() const;
    QString inspectorKind() const;
    QString inspectorTitle() const;
    QString selectedKeyBindingModeText() const;
    void setSelectedKeyBindingModeText(const QString& mode);
    bool isLinkConnected() const;
    QString keyboardProblem() const;
    QString writeBarNote() const { return writeBarRules().note(); }
    bool keyboardRetryOffered() const;
    bool showsPreviewButton() const;
    bool previewButtonEnabled() const;
    // Why the preview or the write to the keyboard cannot act now (empty when both can).
    QString keyboardActionsUnavailableReason() const;
    bool writeButtonEnabled() const;
    QString writeButtonTitle() const;
    QString writeButtonSymbol() const;
    int editingModeSlotValue() const { return m_editingModeSlot ? int(QivletModeSlots::rawValue(*m_editingModeSlot)) : -1; }
    void setEditingModeSlotValue(int mode);

signals:
    void studioDraftChanged();
    void lastSyncedDraftChanged();
    void selectedModeChanged();
    void selectedPartChanged();
    void lightBarPreviewChanged();
    void modeCustomNamesChanged();
    void magneticModuleStateChanged();
    void oceanLightConfigChanged();
    void lastSyncedOceanLightConfigChanged();
    void lastSyncDateChanged();
    void uploadStatusLinesChanged();
    void syncStatusMessageChanged();
    void standingStatusMessageChanged();
    void isSyncingChanged();
    void isAutoSyncingDefaultOLEDsChanged();
    void isTransitioningToKeyboardControlChanged();
    void isEffectivelyConnectedChanged();
    void showsOLEDPlaybackPreviewChanged();
    void oledPreviewAssetPathChanged();
    void showsDeviceInfoChanged();
    void showsCloudAccountChanged();
    void showsQivTypeLoginRequiredToastChanged();
    void unifiedOnboardingCompletedChanged();
    void showsDiagnosticsChanged();
    void showMoreKeyOptionsChanged();
    void showMoreLightBarOptionsChanged();
    void oledAutoSyncDoneForConnectionChanged();
    void showsHelpCenterChanged();
    void editingModeSlotChanged();
    void editingModeNameChanged();
    void modeNameFieldFocusedChanged();
    void showsWriteResultAlertChanged();
    void writeResultAlertMessageChanged();
    void isEditingInspectorChanged();
    void previewGenerationRawChanged();
    void agentUserAlertChanged();
    void inspectorChanged();
    void writeBarChanged();

private:
    void onLinkReadyForBorrowedWrite();
    void setFlag(bool& field, bool value, void (QivletStudioViewModel::*changed)());

    // Handlers, attached on the first appearance.
    void attachHandlers();
    void onLinkWorkModeChanged();
    void onPermissionChanged();
    void onPreviewGenerationChanged();
    void handleSelectPart(const QVariantMap& userInfo);
    void handleStudioNavigation(const QVariantMap& userInfo);
    void scheduleStartupPermissionOnboarding();
    void rereadSpeechPermissions(int remaining);

    // The keyboard takes a command now: the link is up and its command channel ready.
    bool linkReady() const;
    // Keeps the selection among the generation's parts.
    void keepSelectionVisible();
    // Shows what a save or a look at the store gave, and what it says (empty: nothing):
    // a line about another copy's save, which holds until this copy's next edit.
    void showDraft(const QivletStudioDraft& draft, const QString& notice);
    // The line of the state now, for when the line shown no longer holds.
    StudioStatusLine::Line restingStatusLine() const;
    void reconsiderStatusLine();
    // The status line's text changed (or what it said holds may have): tells the views.
    void statusLineChanged(bool textChanged);
    // Reads again why the last write of the tool keys failed (KeyboardToolKeyRecord).
    void takeToolKeysFailure();
    InspectorWriteBarRules writeBarRules() const;

    QivletBLEManager& m_link;
    const QivletStudioPresentation m_presentation;
    Services m_services;
    Scheduler& m_scheduler;
    UserDefaults& m_defaults;
    NotificationCenter& m_notifications;

    QivletStudioDraft m_studioDraft;
    QivletModeSlot m_selectedMode = QivletModeSlot::mode0;
    QivletStudioPart m_selectedPart = QivletStudioPart::key1;
    IDEState m_lightBarPreview = IDEState::preToolUse;
    QMap<int, QString> m_modeCustomNames;
    // Names set here that could not be stored yet (saveWhatWasKept), by slot.
    QMap<int, std::optional<QString>> m_modeNamesKept;
    StudioStatusLine m_statusLine;
    QString m_standingStatus;
    bool m_showsOLEDPlaybackPreview = false;
    bool m_showsDeviceInfo = false;
    bool m_showsCloudAccount = false;
    bool m_showsQivTypeLoginRequiredToast = false;
    bool m_showsDiagnostics = false;
    bool m_showMoreKeyOptions = false;
    bool m_showMoreLightBarOptions = false;
    bool m_showsHelpCenter = false;
    std::optional<QivletModeSlot> m_editingModeSlot;
    QString m_editingModeName;
    bool m_modeNameFieldFocused = false;
    bool m_isEditingInspector = false;
    bool m_keyboardHandedBack = false;  // since the last hand-back, until a claim
    bool m_borrowingForShippedKeys = false;
    QString m_lastPreviewGeneration;
    bool m_handlersAttached = false;
    std::unique_ptr<StudioKeyboardHandover> m_handover;
    std::unique_ptr<StudioSharedDraft> m_sharedDraft;
    bool m_savingDraft = false;
    // The stored configuration could not be read and was set aside: said on the status
    // line until the first edit.
    bool m_draftSetAside = false;
    // Why the last write of the tool keys failed, as said on the line; empty while none did.
    QString m_toolKeysFailure;
    // This copy's own edits of the configuration so far.
    quint64 m_ownEdits = 0;
    StudioWriteFlow* m_writeFlow = nullptr;                // a child
    StudioDisplayInspector* m_displayInspector = nullptr;  // a child
    StudioLeverInspector* m_leverInspector = nullptr;      // a child
    MagneticModuleInspectorViewModel* m_magneticModuleInspector = nullptr;  // a child
    StudioKeyInspector* m_keyInspector = nullptr;          // a child
    ScopedTimer m_speechRereadTimer;
    StudioCanvasInputs* m_canvas = nullptr;
    StudioStatusBar* m_statusBar = nullptr;
    StudioTopBar* m_topBar = nullptr;
};
