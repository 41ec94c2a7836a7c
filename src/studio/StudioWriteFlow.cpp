/*
 * Carries the edited configuration to the keyboard and keeps the record of what the keyboard
 * holds. A whole write uploads the changed animations, sends the commands of all modes and, past
 * the first generation, applies the ocean preset; its successful end moves the last synced state
 * and stores the record. The preset alone, a preview, the update of shipped keys and the filling
 * of empty picture slots are flows of their own over the same link. Flags turn a new write away
 * while another write, a preview or a filling runs, and the end of each of those tries the shipped
 * keys again.
 */
#include "studio/StudioWriteFlow.h"

#include "foundation/Scheduler.h"
#include "foundation/UserDefaults.h"
#include "keyboard/DefaultOLEDAssets.h"
#include "keyboard/KeyboardJob.h"
#include "keyboard/LightEffectStyle.h"
#include "keyboard/QivletBLEManager.h"
#include "platform/KeyboardToolKeyRecord.h"
#include "studio/QivletStudioStore.h"
#include "studio/QivletStudioViewModel.h"
#include "studio/StudioAnimationUpload.h"
#include "studio/StudioCommandList.h"
#include "studio/StudioFactoryKeys.h"
#include "studio/StudioSharedDraft.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

// The messages of this flow. Those that start with a space or a line break are appended to other
// text and do not stand alone.
const QString kNotConnected = QStringLiteral("设备未连接，请先连接键盘后重试。");
const QString kNotConnectedDraftOnly = QStringLiteral("设备未连接或命令通道未就绪，当前只保存本地草稿。");
const QString kOceanNotConnected = QStringLiteral("设备未连接或命令通道未就绪，海洋灯效尚未写入键盘。");
const QString kPreviewNotConnected = QStringLiteral("设备未连接或命令通道未就绪，当前只显示本机画布预览。");
const QString kWriteFailed = QStringLiteral("写入键盘失败：");
const QString kBusyWriting = QStringLiteral("上一次写入还在进行，请等它结束后再写入。");
const QString kBusyAutoSyncing = QStringLiteral("正在自动同步默认动图，请等它结束后再写入。");
// Below the alert of a write that did not go through: what its two buttons do.
const QString kUnwrittenNote =
    QStringLiteral("\n\n未写入的更改仍标为未同步。点「继续编辑」可再次写入；点「完成编辑」结束编辑并交还键盘。");
// Takes the place of the link's own error text once the connection has dropped during a write; see
// failureText.
const QString kLinkDropped =
    QStringLiteral("键盘在写入途中断开了连接，没收到的命令没有生效。请等键盘重新连上后再写入一次。");
const QString kKeptWhileWriting = QStringLiteral("写入还在进行，键盘暂不交还 Agent；请等写入结束后再点「完成编辑」。");
// Follows a number: with 3 changes left the line reads "其余 3 项更改未写入…".
const QString kLeftByThePreset =
    QStringLiteral(" 项更改未写入：选中灯条时只写入海洋预设；选中其他部件后点「写入键盘」写入全部。");
// Follows the titles of the modes whose display stayed behind, joined by "、".
const QString kUnsentDisplays = QStringLiteral(" 没有动图，显示屏的更改未写入；选好动图后随写入发送。");

QString effectText(const OceanLightCompatibilityResult& result)
{
    return result.effectName + QStringLiteral("（#") + QString::number(result.effectIndex) + QStringLiteral("）");
}

// The whole command list of a write of `draft`: the four modes, then the save-all entry.
QList<LabeledCommand> writeCommands(const QivletStudioDraft& draft)
{
    // The save entry comes last, after the commands of the modes whose settings it is to save.
    QList<LabeledCommand> commands = StudioCommandList::commandsForModes(
        draft, QList<QivletModeSlot>(QivletModeSlots::allCases.begin(), QivletModeSlots::allCases.end()));
    commands.append(StudioCommandList::saveAllEntry());
    return commands;
}

// The configuration with the effect and brightness the keyboard reported on the light
// bars of all four modes; none when the effect is none of ours.
std::optional<QivletStudioDraft> withOceanTaken(QivletStudioDraft draft, const OceanLightCompatibilityResult& result)
{
    // The reported byte is looked up among our styles, and the first that maps to it is taken.
    const auto style = std::find_if(LightEffectStyles::allCases.begin(), LightEffectStyles::allCases.end(),
                                    [&](LightEffectStyle s) { return LightEffectStyles::firmwareEffectByte(s) == result.effectIndex; });
    if (style == LightEffectStyles::allCases.end())
        return std::nullopt;
    // Each state of a light bar gets the same effect, so effects that differed from state to state
    // are replaced. The draft came by value: the caller's own stays as it was.
    for (QivletModeSlot slot : QivletModeSlots::allCases) {
        QivletModeDraft mode = draft.draft(slot);
        for (QivletLightStateDraft& mapping : mode.lightBar.stateMappings)
            mapping.effect = *style;
        mode.lightBar.brightness = result.brightness;
        draft.updateMode(mode);
    }
    return draft;
}

}  // namespace

// What the steps of one whole write hand to each other. The callbacks share it by pointer, so it
// lives until the last of them is gone.
struct StudioWriteFlow::WriteJob {
    // The configuration as the write started: what it sends and, once it succeeds,
    // what counts as written. Edits made meanwhile wait for the next write.
    QivletStudioDraft draft;
    // Followed after a success only: a failed write leaves control where it is.
    bool returnToKeyboardControlWhenDone = false;
    bool showResultAlert = false;
    // The parts of `draft` that another copy of the application saved.
    QList<StudioDraftPart> fromOtherCopy;
    // Animations sent by this write; it chooses the status line shown while the commands go out.
    int uploaded = 0;
    std::optional<QString> failure;  // a step that failed with no keyboard error (the encoder)
    std::optional<OceanLightConfig> oceanConfig;
    std::optional<OceanLightCompatibilityResult> ocean;
};

// The last synced state starts as a copy of the edited one and is then replaced by the stored
// record or, where there is none, by the shipped configuration. With an unreadable record the copy
// stays, so m_syncRecordUnknown has to be looked at before a match of the two is read as
// "written".
StudioWriteFlow::StudioWriteFlow(QivletStudioViewModel& studio, Scheduler& scheduler, UserDefaults& defaults)
    : QObject(&studio)
    , m_studio(studio)
    , m_link(studio.bleManager())
    , m_scheduler(scheduler)
    , m_defaults(defaults)
    , m_lastSyncedDraft(studio.studioDraft())
    , m_lastSyncedOceanLightConfig(studio.oceanLightConfig())
    , m_waitForLink(scheduler)
{
    bool unreadable = false;
    if (std::optional<StudioSyncRecord> record = QivletStudioStore(m_defaults).loadSyncRecord(&unreadable)) {
        m_lastSyncedDraft = std::move(record->draft);
        m_lastSyncedOceanLightConfig = record->oceanLightConfig;
        m_uploadedSinceSync = std::move(record->uploadedSinceSync);
        m_syncRecordStored = true;
    } else if (unreadable) {
        m_syncRecordUnknown = true;
        m_syncRecordStored = true;  // what is there stays until a write replaces it
        // With its contents unknown, a mode that has an animation file gets it uploaded again by
        // the next whole write, even where the display equals the last synced one.
        for (QivletModeSlot slot : QivletModeSlots::allCases)
            m_uploadedSinceSync.recordUnknownContents(slot);
    } else {
        // Nothing written by the studio yet: the keyboard holds what it shipped with.
        const StudioSyncRecord shipped = StudioSyncRecord::asShipped();
        // Differences from the shipped configuration show up as unwritten from the first start on.
        m_lastSyncedDraft = shipped.draft;
        m_lastSyncedOceanLightConfig = shipped.oceanLightConfig;
    }
    connect(&m_link, &QivletBLEManager::oledUploadProgressChanged, this, &StudioWriteFlow::onUploadProgressChanged);
    // Another copy may store a newer record while this one runs; its state is then taken over
    // here.
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QivletStudioStore::kSyncRecordKey)
            takeStoredSyncRecord();
    });
    // The daemon's write is seen when a read comes across it, maybe within a binding's
    // evaluation: taken in after it.
    connect(
        &m_defaults, &UserDefaults::changed, this,
        [this](const QString& key) {
            if (key == QLatin1String(KeyboardToolKeyRecord::kKey))
                takeStoredSyncRecord();
        },
        Qt::QueuedConnection);
    // The left-behind keys are put right whenever the link comes up, studio shown or not.
    connect(&m_link, &QivletBLEManager::isConnectedChanged, this, &StudioWriteFlow::onLinkReadyChanged);
    // Being connected is not enough: the write of the shipped keys also needs the command and
    // notify characteristics, so it is looked at again when they are ready.
    connect(&m_link, &QivletBLEManager::allCharacteristicsReady, this, &StudioWriteFlow::onLinkReadyChanged);
    // A link that is up already is looked at once the studio is made.
    QMetaObject::invokeMethod(this, &StudioWriteFlow::writeShippedKeysIfNeeded, Qt::QueuedConnection);
}

// --- State -------------------------------------------------------------------------------

void StudioWriteFlow::setFlag(bool& field, bool value, void (StudioWriteFlow::*changed)())
{
    // An unchanged value emits nothing. A changed one is stored before the signal, so a slot that
    // reads the flag sees the new value.
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
}

void StudioWriteFlow::setShowsWriteResultAlert(bool shows)
{
    setFlag(m_showsWriteResultAlert, shows, &StudioWriteFlow::showsWriteResultAlertChanged);
}

void StudioWriteFlow::showWriteResult(const QString& message)
{
    // The text is set before the alert is shown, so the alert opens with its own message. If it is
    // open already, just the text changes.
    if (message != m_writeResultAlertMessage) {
        m_writeResultAlertMessage = message;
        emit writeResultAlertMessageChanged();
    }
    setShowsWriteResultAlert(true);
}

void StudioWriteFlow::setLastSyncedDraft(const QivletStudioDraft& draft)
{
    // No signal for an equal draft. Callers that also end the unknown state therefore emit it
    // themselves.
    if (draft == m_lastSyncedDraft)
        return;
    m_lastSyncedDraft = draft;
    emit lastSyncedDraftChanged();
}

void StudioWriteFlow::setLastSyncDate(const QDateTime& date)
{
    m_lastSyncDate = date;
    emit lastSyncDateChanged();
}

// `config` is the preset that was asked for, `applied` what the keyboard made of it. This changes
// the state in memory; the callers store the record afterwards, together with whatever else they
// changed.
void StudioWriteFlow::recordOceanWritten(const OceanLightConfig& config, const OceanLightCompatibilityResult& applied)
{
    takeOceanCompatibility(applied);
    m_lastSyncedOceanLightConfig = config;
    emit lastSyncedOceanLightConfigChanged();
}

void StudioWriteFlow::storeSyncRecord()
{
    if (m_syncRecordUnknown)
        return;  // a record now would claim what nobody knows
    // Draft, preset and uploads are saved as one record because they explain each other: the
    // uploads count from the write that the draft describes.
    QivletStudioStore(m_defaults).saveSyncRecord({m_lastSyncedDraft, m_lastSyncedOceanLightConfig, m_uploadedSinceSync});
    m_syncRecordStored = true;
}

void StudioWriteFlow::takeStoredSyncRecord()
{
    // A running job compares with the last synced state and updates it at its end, so the state
    // must not be swapped underneath it.
    if (m_isSyncing || m_isAutoSyncing || m_isWritingShippedKeys)
        return;
    // A record that is missing or cannot be read leaves the present state alone.
    std::optional<StudioSyncRecord> record = QivletStudioStore(m_defaults).loadSyncRecord();
    if (!record)
        return;
    m_syncRecordStored = true;
    m_uploadedSinceSync = std::move(record->uploadedSinceSync);
    // A record that can be read ends the unknown state without a write from here. The mark is
    // cleared before the signals below, so that their slots already find the state known.
    const bool wasUnknown = std::exchange(m_syncRecordUnknown, false);
    if (record->oceanLightConfig != m_lastSyncedOceanLightConfig) {
        m_lastSyncedOceanLightConfig = record->oceanLightConfig;
        emit lastSyncedOceanLightConfigChanged();
    }
    setLastSyncedDraft(record->draft);
    // Listeners have to look again even if the draft is equal, since it now counts as known. Where
    // the draft changed too, the signal goes out twice.
    if (wasUnknown)
        emit lastSyncedDraftChanged();
}

// Stores the present last synced state as the record while there is none yet. A missing record
// reads as the shipped configuration, which would be the wrong base if the keyboard is known to
// hold something else.
void StudioWriteFlow::storeSyncRecordBeforeAChange()
{
    if (m_syncRecordStored || m_syncRecordUnknown)
        return;
    // Another copy may have written the keyboard meanwhile, its record not yet seen
    // here: that one holds for this copy too.
    using Kept = QivletStudioStore::RecordKept;
    // Set ahead of the save, so that a call arriving here during it returns at the top.
    m_syncRecordStored = true;
    switch (QivletStudioStore(m_defaults).saveSyncRecordUnlessStored(
        {m_lastSyncedDraft, m_lastSyncedOceanLightConfig, m_uploadedSinceSync})) {
    case Kept::ours:
        break;
    case Kept::theirs:
        // The other copy's record replaces the state here, and the flag stays set since a record
        // does exist.
        takeStoredSyncRecord();
        break;
    case Kept::none:
        m_syncRecordStored = false;  // tried again before the next change
        break;
    }
}

void StudioWriteFlow::recordUpload(QivletModeSlot slot, const QivletOLEDDraft& display)
{
    // Stored after each animation, not at the end of the write: if a later step fails, the next
    // write still knows that this mode's slots are up to date. While the record is unknown, just
    // the copy in memory changes.
    m_uploadedSinceSync.recordUpload(slot, display);
    storeSyncRecord();
}

void StudioWriteFlow::recordUnknownContents(QivletModeSlot slot)
{
    // Stored at once too, so that a restart does not bring back the belief that the slots hold the
    // old display.
    m_uploadedSinceSync.recordUnknownContents(slot);
    storeSyncRecord();
}

// Returns what a write of `sent` may count as written. A display without an animation file cannot
// be sent, so if it was changed, the last synced one is put back and the slot is appended to
// `unsent`. Example: mode 2 has no file and a new frame rate; the result keeps its old display,
// and mode 2 still shows as unwritten. Has to run before the last synced draft is replaced.
QivletStudioDraft StudioWriteFlow::writtenBy(const QivletStudioDraft& sent, QList<QivletModeSlot>* unsent) const
{
    QivletStudioDraft written = sent;
    for (QivletModeSlot slot : QivletModeSlots::allCases) {
        QivletModeDraft mode = sent.draft(slot);
        const QivletOLEDDraft before = m_lastSyncedDraft.draft(slot).oled;
        // Displays with a file were uploaded or found to need no upload; unchanged ones have
        // nothing to lose.
        if (mode.oled.localAssetPath || mode.oled == before)
            continue;
        mode.oled = before;
        written.updateMode(mode);
        unsent->append(slot);
    }
    return written;
}

void StudioWriteFlow::setUploadStatusLine(QivletModeSlot slot, const QString& line)
{
    // One line per mode: a new one replaces the last.
    m_uploadStatusLines.insert(QivletModeSlots::rawValue(slot), line);
    emit uploadStatusLinesChanged();
}

// --- Writing -----------------------------------------------------------------------------

bool StudioWriteFlow::linkReady() const { return m_link.isConnected() && m_link.commandCharReady(); }

// True means that the user has been told and the caller must return. When nothing is running,
// neither the status line nor the alert is touched.
bool StudioWriteFlow::refuseWhileBusy(bool showResultAlert)
{
    // The link carries one job at a time: a second write, or a write during the
    // default-animation upload, would queue behind it with stale expectations. The
    // few commands of the shipped keys' write are waited for: what they leave is
    // recorded before the write's turn comes.
    if (!m_isSyncing && !m_isAutoSyncing)
        return false;
    // If both are running, the write is the one named.
    const QString text = m_isSyncing ? kBusyWriting : kBusyAutoSyncing;
    // The default-animation upload holds the line from here on, and gives back the
    // one it replaced when it ends, not this refusal.
    if (!m_isSyncing && !m_autoSyncLineBefore)
        m_autoSyncLineBefore = m_studio.statusLine();
    m_studio.setSyncStatusMessage(text);
    if (showResultAlert)
        showWriteResult(text);
    return true;
}

QList<LabeledCommand> StudioWriteFlow::unifiedWriteCommands() const { return writeCommands(m_studio.studioDraft()); }

void StudioWriteFlow::writeToKeyboard()
{
    // Past the first generation, a selected light bar means that the preset goes alone; in all
    // other cases the whole configuration is written. Both calls ask for an alert and leave
    // control where it is: the two methods take these flags in opposite order.
    if (m_studio.isFirstGeneration() || m_studio.selectedPart() != QivletStudioPart::lightBar)
        performUnifiedDeviceWrite(false, true);
    else
        writeOceanLightCompatibility(true, false);
}

// Checks and takes its copy of the configuration right away; uploads and commands run later, when
// the link gets to the job. The result comes in endUnifiedWrite.
void StudioWriteFlow::performUnifiedDeviceWrite(bool returnToKeyboardControlWhenDone, bool showResultAlert)
{
    if (refuseWhileBusy(showResultAlert))
        return;
    if (!linkReady()) {
        if (showResultAlert) {
            // The condition passed along holds the line while the link is not ready, so it does
            // not outlast its cause.
            m_studio.setSyncStatusMessage(kNotConnected, [this] { return !linkReady(); });
            showWriteResult(kNotConnected + kUnwrittenNote);
        } else {
            m_studio.setSyncStatusMessage(kNotConnectedDraftOnly, [this] { return !linkReady(); });
        }
        return;
    }
    // What another copy saved goes too: it is in the store, and would be lost to the
    // keyboard otherwise.
    m_studio.takeStoredDraftChanges();
    // Has to come before the configuration is copied into the job, so that what it changes is sent
    // and recorded with the rest.
    m_studio.applyCursorRejectMacroSelfHealIfNeeded();
    // Set before the job is queued: a second write is refused while this one still waits for its
    // turn.
    setSyncing(true);
    m_studio.setSyncStatusMessage(QStringLiteral("正在准备写入设备…"));
    auto job = std::make_shared<WriteJob>();
    job->draft = m_studio.studioDraft();
    // Noted now, so that parts another copy saves during the write are not marked as written at
    // its end.
    job->fromOtherCopy = m_studio.sharedDraft().takenUnwritten();
    job->returnToKeyboardControlWhenDone = returnToKeyboardControlWhenDone;
    job->showResultAlert = showResultAlert;
    // The link may call back after this object is gone, hence the guarded pointer.
    QPointer<StudioWriteFlow> self(this);
    m_link.enqueueKeyboardJob(
        [self, job](const JobPtr& keyboard) {
            if (self)
                self->uploadChangedOLEDs(keyboard, job, 0);
        },
        [self, job](const std::optional<OLEDUploadError>& error) {
            if (!self)
                return;
            // The order matters: the first call clears the syncing flag, and the second does
            // nothing while that is set.
            self->endUnifiedWrite(job, error);
            self->writeShippedKeysIfNeeded();
        });
}

// A loop over the modes spread across callbacks. Each call starts one upload at most and returns;
// when that is done, the method is called again with the next mode. With modes 0 and 2 to send,
// the first call uploads 0, the second starts at 1, skips it and uploads 2, the third starts at 3,
// finds nothing and sends the commands.
void StudioWriteFlow::uploadChangedOLEDs(const JobPtr& keyboard, const std::shared_ptr<WriteJob>& job, int mode)
{
    for (; mode < 4; ++mode) {
        const QivletModeSlot slot = QivletModeSlots::allCases[std::size_t(mode)];
        const QivletOLEDDraft display = job->draft.draft(slot).oled;
        // Nothing to send without a file; writtenBy later keeps such a change marked as unwritten.
        if (!display.localAssetPath)
            continue;
        const QMap<int, int> frames = pictureFrameCounts();
        // "Not read" is kept apart from a count of 0 here, though needsUpload asks for an upload
        // in both cases.
        const std::optional<int> frameCount = frames.contains(mode) ? std::optional(frames.value(mode)) : std::nullopt;
        if (!m_uploadedSinceSync.needsUpload(slot, display, m_lastSyncedDraft.draft(slot).oled, frameCount))
            continue;
        uploadAnimation(
            keyboard, slot, *display.localAssetPath, display.framesPerSecond,
            [this, slot](int) {
                const QString title = StudioCommandList::modeTitle(slot);
                setUploadStatusLine(slot, QStringLiteral("正在上传动图到 ") + title + QStringLiteral("…"));
                m_studio.setSyncStatusMessage(QStringLiteral("正在上传 ") + title + QStringLiteral(" 的 LCD 动图…"));
            },
            [this, keyboard, job, slot, mode, display](int count, int start) {
                setUploadStatusLine(slot, QStringLiteral("已上传 ") + QString::number(count)
                                              + QStringLiteral(" 帧到设备，槽位起点 ") + QString::number(start)
                                              + QStringLiteral("；切换模式时会先显示描述，再回到当前模式动图。"));
                // Recorded before the next mode starts, so a failure there does not cost this
                // upload.
                recordUpload(slot, display);
                ++job->uploaded;
                uploadChangedOLEDs(keyboard, job, mode + 1);
            },
            [keyboard, job](const QString& description) {
                // The job is finished without an error because the link reported none;
                // endUnifiedWrite finds the reason in the job instead.
                job->failure = description;
                keyboard->finish();
            });
        // The upload runs on from here, and its callbacks decide what comes next.
        return;
    }
    // Reached when no mode is left to upload, so the commands go out after the last animation.
    sendWriteCommands(keyboard, job);
}

// Used by the write and by the filling of empty slots. Each gives its own three steps; the one
// that marks the contents of the slots as unknown is added here, so it is the same for both.
void StudioWriteFlow::uploadAnimation(const JobPtr& keyboard, QivletModeSlot slot, const QString& path, int fps,
                                      std::function<void(int)> started, std::function<void(int, int)> done,
                                      Failure failed)
{
    StudioAnimationUpload::Steps steps{std::move(started), std::move(done), std::move(failed),
                                       [self = QPointer(this), slot] {
                                           if (self)
                                               self->recordUnknownContents(slot);
                                       }};
    StudioAnimationUpload::run(keyboard, slot, path, fps, this, std::move(steps));
}

void StudioWriteFlow::sendWriteCommands(const JobPtr& keyboard, const std::shared_ptr<WriteJob>& job)
{
    // Built from the job's copy: edits made during the uploads are not sent.
    const QList<LabeledCommand> commands = writeCommands(job->draft);
    const QString n = QString::number(commands.size());
    if (job->uploaded == 0)
        m_studio.setSyncStatusMessage(QStringLiteral("正在写入灯效与键位配置（约 ") + n + QStringLiteral(" 条）…"));
    else
        m_studio.setSyncStatusMessage(QStringLiteral("已上传 ") + QString::number(job->uploaded)
                                      + QStringLiteral(" 个 LCD 动图，正在写入灯效与键位配置（约 ") + n + QStringLiteral(" 条）…"));
    keyboard->writeCommandsConfirmingResponses(
        commands, std::chrono::milliseconds(kInterCommandDelayMs),
        [this, keyboard, job](const std::optional<OLEDUploadError>& error) {
            // The first generation has no preset step, so the job ends here with or without an
            // error. Past it, the preset follows once the commands have gone through.
            if (error || m_studio.isFirstGeneration())
                keyboard->finish(error);
            else
                applyOceanStep(keyboard, job);
        });
}

void StudioWriteFlow::applyOceanStep(const JobPtr& keyboard, const std::shared_ptr<WriteJob>& job)
{
    m_studio.setSyncStatusMessage(QStringLiteral("基础配置已写入，正在应用海洋预设兼容效果…"));
    // The preset is read when its step begins, not when the write began. It is kept in the job so
    // that the one recorded is the one sent, even if the user changes it before the reply.
    job->oceanConfig = m_studio.oceanLightConfig();
    keyboard->applyOceanLightConfig(job->oceanConfig->compatibilityResult(),
                                    [keyboard, job](const KeyboardResult<OceanLightCompatibilityResult>& result) {
                                        // Set on success alone, so an `ocean` in the job always
                                        // comes with an `oceanConfig`. A failure here fails the
                                        // whole write, although its commands have gone out.
                                        if (result.ok())
                                            job->ocean = result.value();
                                        keyboard->finish(result.failure());
                                    });
}

void StudioWriteFlow::endUnifiedWrite(const std::shared_ptr<WriteJob>& job, const std::optional<OLEDUploadError>& error)
{
    // Cleared on success and failure alike; left set, it would turn away each later write.
    setSyncing(false);
    if (error || job->failure) {
        // What was sent stays on the keyboard; nothing counts as written.
        const QString text = failureText(kWriteFailed, error ? error->description() : *job->failure);
        m_studio.setSyncStatusMessage(text);
        if (job->showResultAlert)
            showWriteResult(text + kUnwrittenNote);
        return;
    }
    // What counts as written is the configuration the write started with, but for the
    // displays it could not carry; its light bars, like the edited ones, take the
    // effect the keyboard reported.
    QList<QivletModeSlot> unsent;
    QivletStudioDraft written = writtenBy(job->draft, &unsent);
    if (job->ocean) {
        // An effect that is none of our styles leaves the light bars as they were sent.
        written = withOceanTaken(written, *job->ocean).value_or(written);
        // Also puts the reported light bars into the edited draft, so the two sides agree and the
        // bars do not show as changed right after the write.
        recordOceanWritten(*job->oceanConfig, *job->ocean);
    }
    // Has to be cleared before storeSyncRecord, which saves nothing while the state is unknown.
    const bool wasUnknown = std::exchange(m_syncRecordUnknown, false);
    setLastSyncedDraft(written);
    if (wasUnknown)
        emit lastSyncedDraftChanged();
    // The last synced draft now speaks for the slots. Entries left from earlier uploads would be
    // asked first and could contradict it.
    m_uploadedSinceSync.clear();
    storeSyncRecord();
    // Without an identifier there is no keyboard to file the tool keys under.
    if (const QString keyboard = m_link.connectedKeyboardIdentifier(); !keyboard.isEmpty())
        KeyboardToolKeyRecord::recordWritten(m_defaults, keyboard, StudioFactoryKeys::toolKeysOf(written));
    setLastSyncDate(m_scheduler.clock().now());
    // Takes the parts noted at the start, not those that arrived since.
    m_studio.sharedDraft().markWritten(job->fromOtherCopy);
    const QString fromOtherCopy = StudioSharedDraft::writtenFromOtherCopy(job->fromOtherCopy);
    // The shared tail of both status lines: it follows "已全部" when everything went and "其余更改已" when
    // a display stayed behind.
    const QString done = (job->ocean
                                ? QStringLiteral("写入；海洋预设使用 ") + effectText(*job->ocean) + QStringLiteral("兼容保存。")
                                : QStringLiteral("写入设备并保存（所有命令已确认）。"))
                         + fromOtherCopy;
    // A line that holds while nothing else is to be written, or the same things are.
    const auto untilAChange = [this, left = m_studio.unwrittenLabels()] { return m_studio.unwrittenLabels() == left; };
    if (unsent.isEmpty()) {
        m_studio.setSyncStatusMessage(QStringLiteral("已全部") + done, untilAChange);
        if (job->showResultAlert)
            showWriteResult(QStringLiteral("配置已成功写入键盘，并收到固件确认。")
                            + (fromOtherCopy.isEmpty() ? QString() : QStringLiteral("\n\n") + fromOtherCopy));
    } else {
        // Not everything went: the alert says what stayed behind and why, as the
        // status line does.
        QStringList titles;
        // The modes are named in slot order, the order in which writtenBy collected them.
        for (QivletModeSlot slot : unsent)
            titles << StudioCommandList::modeTitle(slot);
        const QString status = titles.join(QStringLiteral("、")) + kUnsentDisplays + QStringLiteral("其余更改已") + done;
        m_studio.setSyncStatusMessage(status, untilAChange);
        if (job->showResultAlert)
            showWriteResult(status + kUnwrittenNote);
    }
    // Comes last, once the state is recorded and the result shown.
    if (job->returnToKeyboardControlWhenDone)
        m_studio.returnToKeyboardControl();
}

// Takes the effect over on both sides and stores it. The last synced preset itself is not touched,
// unlike in recordOceanWritten.
void StudioWriteFlow::recordOceanCompatibilityAsSynced(const OceanLightCompatibilityResult& result)
{
    takeOceanCompatibility(result);
    storeSyncRecord();
}

// Brings the light bars to what the keyboard reported, in the edited and in the last synced draft,
// so that they do not count as changes. Everything else in the last synced draft stays: a key
// edited but not written is still unwritten afterwards.
void StudioWriteFlow::takeOceanCompatibility(const OceanLightCompatibilityResult& result)
{
    // An effect that is none of our styles changes neither draft.
    const std::optional<QivletStudioDraft> edited = withOceanTaken(m_studio.studioDraft(), result);
    if (!edited)
        return;
    QivletStudioDraft synced = m_lastSyncedDraft;
    for (QivletModeSlot slot : QivletModeSlots::allCases) {
        QivletModeDraft syncedMode = synced.draft(slot);
        // The whole light bar is copied, not just effect and brightness, so no other setting of it
        // can still differ.
        syncedMode.lightBar = edited->draft(slot).lightBar;
        synced.updateMode(syncedMode);
    }
    m_studio.setStudioDraft(*edited);
    setLastSyncedDraft(synced);
}

// Writes the preset alone, without animations or key commands. The edited keys and displays stay
// unwritten, and the status line says how many changes are left.
void StudioWriteFlow::writeOceanLightCompatibility(bool showResultAlert, bool returnToKeyboardControlWhenDone)
{
    if (refuseWhileBusy(showResultAlert))
        return;
    if (!linkReady()) {
        m_studio.setSyncStatusMessage(kOceanNotConnected, [this] { return !linkReady(); });
        if (showResultAlert)
            showWriteResult(kOceanNotConnected + kUnwrittenNote);
        return;
    }
    setSyncing(true);
    m_studio.setSyncStatusMessage(QStringLiteral("正在写入海洋预设的实体键盘兼容效果…"));
    // The copy taken here is both sent and recorded; a preset edited while the write runs still
    // counts as a change.
    const OceanLightConfig config = m_studio.oceanLightConfig();
    QPointer<StudioWriteFlow> self(this);
    m_link.applyOceanLightConfig(config, [self, config, showResultAlert, returnToKeyboardControlWhenDone](
                                             const KeyboardResult<OceanLightCompatibilityResult>& result) {
        if (!self)
            return;
        // Before anything else, since the calls to writeShippedKeysIfNeeded below do nothing while
        // it is set.
        self->setSyncing(false);
        if (!result.ok()) {
            const QString text = self->failureText(QStringLiteral("海洋灯效写入失败："), result.error().description());
            self->m_studio.setSyncStatusMessage(text);
            if (showResultAlert)
                self->showWriteResult(text + kUnwrittenNote);
            self->writeShippedKeysIfNeeded();
            return;
        }
        const OceanLightCompatibilityResult& applied = result.value();
        // Comes before the changes are counted further down, so that the preset just written is
        // not among them.
        self->recordOceanWritten(config, applied);
        self->storeSyncRecord();
        self->setLastSyncDate(self->m_scheduler.clock().now());
        QString status = applied.presetName + QStringLiteral(" 已写入为 ") + effectText(applied)
                       + QStringLiteral("，亮度 ") + QString::number(applied.brightness) + QStringLiteral("%，并已保存到键盘。");
        // The preset goes alone: what else was changed is still to be written.
        if (const int left = self->m_studio.dirtyCount(); left > 0)
            status += QStringLiteral("其余 ") + QString::number(left) + kLeftByThePreset;
        // The line holds while the list of unwritten changes is the one of this moment; the next
        // edit or write ends it.
        self->m_studio.setSyncStatusMessage(status, [studio = &self->m_studio, left = self->m_studio.unwrittenLabels()] {
            return studio->unwrittenLabels() == left;
        });
        if (showResultAlert)
            self->showWriteResult(QStringLiteral("兼容灯效已成功写入键盘。\n\n") + status);
        if (returnToKeyboardControlWhenDone)
            self->m_studio.returnToKeyboardControl();
        self->writeShippedKeysIfNeeded();
    });
}

// Sends the preset to be looked at. Nothing is recorded, so the last synced state and the
// unwritten changes stay as they are.
void StudioWriteFlow::previewOceanLightCompatibility()
{
    if (refuseWhileBusy(false))
        return;
    if (!linkReady()) {
        m_studio.setSyncStatusMessage(kPreviewNotConnected, [this] { return !linkReady(); });
        return;
    }
    // A preview occupies the link like a write, so writes are refused until it ends.
    setSyncing(true);
    m_studio.setSyncStatusMessage(QStringLiteral("正在预览实体键盘兼容效果…"));
    QPointer<StudioWriteFlow> self(this);
    m_link.previewOceanLightCompatibility(
        m_studio.oceanLightConfig(), [self](const KeyboardResult<OceanLightCompatibilityResult>& result) {
            if (!self)
                return;
            self->setSyncing(false);
            if (result.ok())
                self->m_studio.setSyncStatusMessage(QStringLiteral("正在预览：") + result.value().presetName
                                                    + QStringLiteral(" → ") + effectText(result.value()) + QStringLiteral("。"));
            else
                self->m_studio.setSyncStatusMessage(QStringLiteral("灯效预览失败：") + result.error().description());
            self->writeShippedKeysIfNeeded();
        });
}

void StudioWriteFlow::completeEditingFromWriteResult()
{
    // Closed first, so that showing it again below is a change that is signalled: setFlag says
    // nothing about an equal value.
    setShowsWriteResultAlert(false);
    if (m_isSyncing || m_isAutoSyncing) {
        // Handing the link over now would cut the write off: the alert comes back
        // and says so.
        showWriteResult(kKeptWhileWriting);
        return;
    }
    // Written or not, the edit ends and the keyboard goes back; what was not written
    // stays marked as not synced.
    m_studio.commitModeNameEdit();
    // Editing is ended before the keyboard is handed back.
    m_studio.setEditingInspector(false);
    m_studio.returnToKeyboardControl();
}

// --- The keys a keyboard shipped with -----------------------------------------------------

void StudioWriteFlow::onLinkReadyChanged()
{
    // A new connection looks again; what a dropped one was writing fails by itself.
    if (!m_link.isConnected())
        m_shippedKeysTried = false;
    // Several signals of one connection lead here; m_shippedKeysTried keeps them to one attempt.
    // After a drop the call returns early, as the link is not ready.
    writeShippedKeysIfNeeded();
}

// Brings shipped keys up to date without the user asking, once per connection. Each reason not to
// start leaves without marking the attempt as made, so a later signal or the end of the running
// job can try again.
void StudioWriteFlow::writeShippedKeysIfNeeded()
{
    // Nothing known of the keyboard: the whole configuration waits for the user's write.
    // The replies come on the notifying characteristic, ready last.
    if (m_shippedKeysTried || !linkReady() || !m_link.notifyCharReady() || m_syncRecordUnknown)
        return;
    if (m_isSyncing || m_isAutoSyncing || m_isWritingShippedKeys)
        return;  // tried again when that ends
    // Set after the checks above, so that an attempt put off is not lost.
    m_shippedKeysTried = true;
    if (StudioFactoryKeys::toBringUpToDate(m_studio.studioDraft(), m_lastSyncedDraft).isEmpty()) {
        // Nothing to write, so whoever waits for the keys can go on.
        runAfterShippedKeys();
        return;
    }
    // Set while the job still waits in the queue, so that writeShippedKeysBefore sees it coming
    // and no stored record is taken in meanwhile.
    setFlag(m_isWritingShippedKeys, true, &StudioWriteFlow::isWritingShippedKeysChanged);
    using Sent = QList<QPair<QivletModeSlot, QivletKeyDraft>>;
    // Filled when the job runs and read when it ends, hence shared between the two callbacks.
    const auto sent = std::make_shared<Sent>();
    QPointer<StudioWriteFlow> self(this);
    m_link.enqueueKeyboardJob(
        [self, sent](const JobPtr& keyboard) {
            if (!self)
                return;
            // The keys as they are when the link gets to them: one the user changed
            // meanwhile is left to the user's write.
            const QivletStudioDraft draft = self->m_studio.studioDraft();
            QList<LabeledCommand> commands;
            QStringList changes;
            // Worked out anew: a write ahead in the queue may have settled some keys, or all.
            for (const StudioFactoryKeys::Key& key : StudioFactoryKeys::toBringUpToDate(draft, self->m_lastSyncedDraft)) {
                const QivletKeyDraft value = draft.draft(key.mode).key(key.role);
                // The value itself is kept, so that what is recorded later is what was sent and
                // not what the key has become.
                sent->append({key.mode, value});
                commands += StudioCommandList::commandsForKey(key.mode, value);
                changes << StudioFactoryKeys::writtenChange(key, value);
            }
            if (commands.isEmpty()) {
                // `sent` is empty then, and recordShippedKeys leaves the record and the status
                // line alone.
                keyboard->finish();
                return;
            }
            commands.append(StudioCommandList::saveAllEntry());
            self->m_studio.setSyncStatusMessage(QStringLiteral("正在写入键盘：") + changes.join(QStringLiteral("；")) + QStringLiteral("…"));
            keyboard->writeCommandsConfirmingResponses(commands, std::chrono::milliseconds(kInterCommandDelayMs),
                                                       [keyboard](const std::optional<OLEDUploadError>& error) {
                                                           keyboard->finish(error);
                                                       });
        },
        [self, sent](const std::optional<OLEDUploadError>& error) {
            if (self)
                self->endShippedKeys(*sent, error);
        });
}

// Runs `then` once the shipped keys are out of the way: at once if there is nothing to wait for,
// after their write if one runs, or when the link comes up or the wait runs out.
void StudioWriteFlow::writeShippedKeysBefore(std::function<void()> then)
{
    if (!m_isWritingShippedKeys) {
        // Allows one more attempt on this connection, even after one that failed.
        m_shippedKeysTried = false;
        writeShippedKeysIfNeeded();
    }
    // Asked again because the call above may just have started the write.
    if (m_isWritingShippedKeys) {
        m_afterShippedKeys.append(std::move(then));
        return;
    }
    // The application is taking the keyboard: the keys go first once its link is up.
    const bool linkComing = !m_link.suppressAutomaticConnection() && !m_link.heldByAnotherCopy()
                            && !(linkReady() && m_link.notifyCharReady())
                            && !m_syncRecordUnknown
                            && !StudioFactoryKeys::toBringUpToDate(m_studio.studioDraft(), m_lastSyncedDraft).isEmpty();
    // Waiting pays only if this copy may connect, the link is not fully up yet and there are known
    // keys to write. If one of these is missing, `then` runs now.
    if (!linkComing) {
        then();
        return;
    }
    m_afterShippedKeys.append(std::move(then));
    // One timer serves all who wait. A later caller does not prolong it, so the first one waits no
    // longer than the limit; then they go on without the keys.
    if (!m_waitForLink.isActive())
        m_waitForLink.startSingleShot(kWaitForLinkBeforeHandOver, [this] { runAfterShippedKeys(); });
}

void StudioWriteFlow::runAfterShippedKeys()
{
    // Otherwise a timer started for this group could cut short the wait of the next.
    m_waitForLink.cancel();
    // The list is emptied before the calls: a callback that starts waiting again joins a new list
    // and does not change the one being walked.
    for (const std::function<void()>& then : std::exchange(m_afterShippedKeys, {}))
        then();
}

void StudioWriteFlow::endShippedKeys(const QList<QPair<QivletModeSlot, QivletKeyDraft>>& sent,
                                     const std::optional<OLEDUploadError>& error)
{
    // Cleared first, so that a waiting callback that comes back to writeShippedKeysBefore does not
    // find a write that is over.
    setFlag(m_isWritingShippedKeys, false, &StudioWriteFlow::isWritingShippedKeysChanged);
    recordShippedKeys(sent, error);
    // Runs after the record is updated, and after a failure as well: a key that could not be
    // written must not hold up the hand-over.
    runAfterShippedKeys();
}

void StudioWriteFlow::recordShippedKeys(const QList<QPair<QivletModeSlot, QivletKeyDraft>>& sent,
                                        const std::optional<OLEDUploadError>& error)
{
    // No key was sent, either because none was left to write or because the job ended before its
    // turn. Even an error is not reported then.
    if (sent.isEmpty())
        return;
    QStringList names;
    QStringList changes;
    // Starts from the last synced draft and replaces just the keys that were sent, so the user's
    // other edits stay marked as unwritten.
    QivletStudioDraft written = m_lastSyncedDraft;
    for (const auto& [slot, key] : sent) {
        const StudioFactoryKeys::Key which{slot, key.role};
        names << StudioFactoryKeys::keyName(which);
        changes << StudioFactoryKeys::writtenChange(which, key);
        QivletModeDraft mode = written.draft(slot);
        mode.updateKey(key);
        written.updateMode(mode);
    }
    const QString keyboard = m_link.connectedKeyboardIdentifier();
    if (error) {
        // What the keyboard holds is not known to have changed: the keys stay marked.
        const QString text = QStringLiteral("自动改写 ") + names.join(QStringLiteral("、")) + QStringLiteral(" 失败：")
                           + error->description() + QStringLiteral("。它仍标为未写入，请点「写入键盘」再写一次。");
        m_link.appendLog(text, true);
        m_studio.setSyncStatusMessage(text);
        // Filed under the keyboard, so that the failure is kept beyond the status line.
        if (!keyboard.isEmpty())
            KeyboardToolKeyRecord::recordFailure(m_defaults, keyboard, error->description());
        return;
    }
    // The record is stored after the draft is set, since it saves the draft in m_lastSyncedDraft.
    setLastSyncedDraft(written);
    storeSyncRecord();
    if (!keyboard.isEmpty())
        KeyboardToolKeyRecord::recordWritten(m_defaults, keyboard, StudioFactoryKeys::toolKeysOf(written));
    setLastSyncDate(m_scheduler.clock().now());
    const QString text = QStringLiteral("已自动写入键盘：") + changes.join(QStringLiteral("；")) + QStringLiteral("。");
    m_link.appendLog(text);
    m_studio.setSyncStatusMessage(text);
}

// --- Default animations ------------------------------------------------------------------

void StudioWriteFlow::onLinkConnectedChanged()
{
    // Only a lost connection matters here.
    if (m_link.isConnected())
        return;
    // Remembered for failureText: the error that ends the job does not tell the user to wait for
    // the keyboard and write again.
    if (m_isSyncing)
        m_linkDroppedWhileSyncing = true;
    // The next connection checks the picture slots afresh.
    setFlag(m_oledAutoSyncDone, false, &StudioWriteFlow::oledAutoSyncDoneForConnectionChanged);
}

QString StudioWriteFlow::failureText(const QString& lead, const QString& description) const
{
    // A drop explains the failure better than the error of the command that happened to be
    // waiting.
    return lead + (m_linkDroppedWhileSyncing ? kLinkDropped : description);
}

void StudioWriteFlow::onPictureStatesChanged()
{
    // Waits until the counts of all four modes are in: with three read, the fourth could not be
    // told from an empty one.
    if (m_oledAutoSyncDone || pictureFrameCounts().size() != 4)
        return;
    // Set before the filling starts, so that new picture states arriving during the uploads do not
    // start it again.
    setFlag(m_oledAutoSyncDone, true, &StudioWriteFlow::oledAutoSyncDoneForConnectionChanged);
    autoSyncDefaultOLEDsIfNeeded();
}

void StudioWriteFlow::autoSyncDefaultOLEDsIfNeeded()
{
    if (!m_link.isConnected() || pictureFrameCounts().size() != 4 || m_isAutoSyncing)
        return;
    // Nothing to fill queues no job, so nothing waits behind one.
    bool anyToFill = false;
    // Stops at the first mode that needs filling; the job itself goes through them all.
    for (int mode = 0; mode < 4 && !anyToFill; ++mode)
        anyToFill = defaultAnimationToFill(mode).has_value();
    if (!anyToFill)
        return;
    // Set before queueing, so that a write asked for while the job waits is refused.
    setAutoSyncing(true);
    QPointer<StudioWriteFlow> self(this);
    m_link.enqueueKeyboardJob(
        [self](const JobPtr& keyboard) {
            if (self)
                self->autoSyncMode(keyboard, 0);
        },
        [self](const std::optional<OLEDUploadError>&) {
            if (!self)
                return;
            // The flag has to be down before the shipped keys are tried, or they would be put off
            // again.
            self->endAutoSync();
            self->writeShippedKeysIfNeeded();
        });
}

// The bundled file to put into a mode's slots, or none. Three things must hold: the keyboard
// reported exactly 0 frames, a default file exists for the mode, and its display shows a bundled
// animation. The file is the mode's own default even where the display shows the default of
// another mode.
std::optional<QString> StudioWriteFlow::defaultAnimationToFill(int mode) const
{
    const QMap<int, int> frames = pictureFrameCounts();
    // A mode that was not reported is not taken for empty.
    if (!frames.contains(mode) || frames.value(mode) != 0)
        return std::nullopt;
    const auto name = DefaultOLEDAssets::assetName(mode);
    const auto file = name ? DefaultOLEDAssets::bundledAssetPath(*name) : std::nullopt;
    if (!file)
        return std::nullopt;
    // A mode the user gave an own animation keeps it.
    const QivletOLEDDraft display = m_studio.studioDraft().draft(QivletModeSlots::allCases[std::size_t(mode)]).oled;
    if (!display.localAssetPath || !DefaultOLEDAssets::isBundledPath(*display.localAssetPath))
        return std::nullopt;
    return file;
}

namespace {

QString autoSyncProgressLine(QivletModeSlot slot, int sentFrames, int frames)
{
    // With 12 of 40 frames sent, the bracket reads "（12/40 帧）".
    return QStringLiteral("正在自动同步 ") + StudioCommandList::modeTitle(slot) + QStringLiteral(" 的默认动图（")
         + QString::number(sentFrames) + QLatin1Char('/') + QString::number(frames)
         + QStringLiteral(" 帧），完成后即可写入键盘。");
}

}  // namespace

// Steps through the modes by callback, as uploadChangedOLEDs does, but a mode that fails does not
// end the job: the next one is tried.
void StudioWriteFlow::autoSyncMode(const JobPtr& keyboard, int mode)
{
    for (; mode < 4; ++mode) {
        // Asked again for each mode, since a write that was queued ahead may have filled the slots
        // or the user may have chosen another animation.
        const std::optional<QString> file = defaultAnimationToFill(mode);
        if (!file)
            continue;
        const QivletModeSlot slot = QivletModeSlots::allCases[std::size_t(mode)];
        const QivletOLEDDraft display = m_studio.studioDraft().draft(slot).oled;
        uploadAnimation(
            keyboard, slot, *file, display.framesPerSecond,
            [this, slot](int frames) {
                // The line says why writing waits, until the uploads end.
                if (!m_autoSyncLineBefore)
                    m_autoSyncLineBefore = m_studio.statusLine();
                // Lets onUploadProgressChanged know whose frames are being counted. Both ways out
                // of the upload reset it.
                m_autoSyncUploading = slot;
                m_studio.setSyncStatusMessage(autoSyncProgressLine(slot, 0, frames));
            },
            [this, keyboard, slot, mode, display, file](int count, int) {
                m_autoSyncUploading.reset();
                setUploadStatusLine(slot, QStringLiteral("已自动同步默认动图（") + QString::number(count) + QStringLiteral(" 帧）。"));
                // The display may show another mode's default, which the slots do not
                // hold; a default of another copy of the programs is the same file.
                if (display.localAssetPath && QFileInfo(*display.localAssetPath).fileName() == QFileInfo(*file).fileName())
                    recordUpload(slot, display);
                else
                    recordUnknownContents(slot);
                // Called after the upload is recorded, so a failure in the next mode cannot lose
                // it.
                autoSyncMode(keyboard, mode + 1);
            },
            [this, keyboard, slot, mode](const QString& description) {
                m_autoSyncUploading.reset();
                // Kept as well as shown, because the progress of the next mode overwrites the
                // line. If several modes fail, the last one is kept.
                m_autoSyncFailure = StudioCommandList::modeTitle(slot) + QStringLiteral(" 默认动图自动同步失败: ") + description;
                m_studio.setSyncStatusMessage(*m_autoSyncFailure);
                autoSyncMode(keyboard, mode + 1);
            });
        return;
    }
    // Reached when no mode is left, also after failures; endAutoSync reports those.
    keyboard->finish();
}

void StudioWriteFlow::endAutoSync()
{
    setAutoSyncing(false);
    m_autoSyncUploading.reset();
    // Both are emptied whichever is used, so that a later run does not bring back a line or a
    // failure of this one.
    const std::optional<StudioStatusLine::Line> before = std::exchange(m_autoSyncLineBefore, std::nullopt);
    const std::optional<QString> failure = std::exchange(m_autoSyncFailure, std::nullopt);
    // The line goes back only if the uploads took it.
    if (failure)
        m_studio.setSyncStatusMessage(*failure);
    else if (before)
        m_studio.restoreStatusLine(*before);
}

void StudioWriteFlow::onUploadProgressChanged()
{
    const std::optional<OLEDUploadProgress> progress = m_link.oledUploadProgress();
    // The progress signal comes for uploads of a write too. The mode is set during the filling
    // alone, so a write's own status line is left in place.
    if (m_autoSyncUploading && progress)
        m_studio.setSyncStatusMessage(autoSyncProgressLine(*m_autoSyncUploading, progress->completedFrames, progress->totalFrames));
}

QMap<int, int> StudioWriteFlow::pictureFrameCounts() const
{
    // Frame counts by mode. A mode the keyboard has not reported has no entry, which is not the
    // same as 0, an empty slot; a size of 4 tells callers that all were read.
    QMap<int, int> counts;
    const auto states = m_link.keyboardPictureStates();
    for (auto it = states.begin(); it != states.end(); ++it)
        counts.insert(it.key(), it.value().frameCount);
    return counts;
}
