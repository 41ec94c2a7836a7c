#pragma once

#include "keyboard/LabeledCommand.h"
#include "keyboard/OLEDUploadError.h"
#include "keyboard/OceanLightCompatibilityResult.h"
#include "keyboard/OceanLightConfig.h"
#include "studio/QivletModeSlot.h"
#include "studio/QivletStudioDraft.h"
#include "studio/StudioStatusLine.h"
#include "studio/StudioUploadedDisplays.h"

#include "foundation/Scheduler.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class KeyboardJob;
class QivletBLEManager;
class QivletStudioViewModel;
class Scheduler;
class UserDefaults;

// The studio's writes to the keyboard and what they left there: the whole
// configuration (changed display animations first, then the confirmed command list,
// then on the second generation the light preset), the light preset alone and its
// preview, the once-per-connection upload of the default animations into empty
// slots, and the once-per-connection write of the keys a keyboard shipped with that
// the defaults have left behind (StudioFactoryKeys). It keeps the configuration and the light preset last written and when,
// what each mode's picture slots hold since, each mode's latest upload outcome and
// the result alert. What the keyboard holds as far as the flow knows (the configuration
// and light preset last written, the displays uploaded since) is stored beside the
// configuration at every change of it, so that a restart still shows what is
// unwritten and the next write sends it. A write, and the default-animation upload, each run as one job
// on the link's queue, so no other keyboard job comes between their steps; a write
// asked for while either runs is refused.
//
// The studio owns it and publishes its state under the same names; the
// configuration being edited, the status line and the hand-back stay the studio's.
// GUI thread only; the long steps continue from the link's completions.
class StudioWriteFlow : public QObject {
    Q_OBJECT
public:
    static constexpr int kInterCommandDelayMs = 50;
    // How long a hand-over waits for the link the application is bringing up, so that
    // the shipped keys go first.
    static constexpr std::chrono::milliseconds kWaitForLinkBeforeHandOver{10000};

    // What the keyboard holds starts as stored in `defaults`; where nothing is stored
    // (before any write, or by an earlier version), the keyboard holds what it shipped
    // with (StudioSyncRecord::asShipped).
    StudioWriteFlow(QivletStudioViewModel& studio, Scheduler& scheduler, UserDefaults& defaults);

    bool isSyncing() const { return m_isSyncing; }
    bool isAutoSyncingDefaultOLEDs() const { return m_isAutoSyncing; }
    // The left-behind factory keys are being written (writeShippedKeysIfNeeded).
    bool isWritingShippedKeys() const { return m_isWritingShippedKeys; }
    bool oledAutoSyncDoneForConnection() const { return m_oledAutoSyncDone; }
    const QivletStudioDraft& lastSyncedDraft() const { return m_lastSyncedDraft; }
    const OceanLightConfig& lastSyncedOceanLightConfig() const { return m_lastSyncedOceanLightConfig; }
    // The stored record of what the keyboard holds could not be read: nothing counts
    // as written, the next write sends everything, and nothing is stored over the
    // damaged value until that write has gone through.
    bool syncRecordUnknown() const { return m_syncRecordUnknown; }
    std::optional<QDateTime> lastSyncDate() const { return m_lastSyncDate; }
    // Mode slot to that mode's latest upload outcome.
    const QMap<int, QString>& uploadStatusLines() const { return m_uploadStatusLines; }
    bool showsWriteResultAlert() const { return m_showsWriteResultAlert; }
    void setShowsWriteResultAlert(bool shows);
    QString writeResultAlertMessage() const { return m_writeResultAlertMessage; }

    // The light preset alone on a second-generation keyboard with the light bar
    // selected, else the whole configuration, each with its result alert.
    void writeToKeyboard();
    void performUnifiedDeviceWrite(bool returnToKeyboardControlWhenDone, bool showResultAlert);
    void writeOceanLightCompatibility(bool showResultAlert, bool returnToKeyboardControlWhenDone);
    void previewOceanLightCompatibility();
    // The result alert's action: finishes editing and hands the keyboard back,
    // after a failed write too (its changes stay marked as not synced); while a
    // write still runs the alert comes back and says why the keyboard stays.
    void completeEditingFromWriteResult();
    // Uploads the default animation into every empty slot of a mode that still uses it.
    void autoSyncDefaultOLEDsIfNeeded();
    // Writes the tool modes' keys that the keyboard may still hold as it shipped where
    // the configuration holds the current default (StudioFactoryKeys::toBringUpToDate),
    // then save-all: once per connection, once the link carries commands and their
    // replies, never while another write or upload runs (it is tried again when that
    // ends) nor over what nobody knows the keyboard holds. The keys are taken as they
    // are when the write's turn on the link comes; what it sent counts as written; the
    // result goes to the status line and the link log, a failure leaving the keys
    // marked. A write the user asks for meanwhile waits behind it on the link.
    void writeShippedKeysIfNeeded();
    // Before the keyboard the application holds is handed on: the shipped keys still to
    // be written go first (tried again, though this connection tried them), and `then`
    // runs once that write ends, written or not. While the application's link is still
    // coming up it waits for it (kWaitForLinkBeforeHandOver at most); with nothing to
    // write, or no link on its way, `then` runs at once.
    void writeShippedKeysBefore(std::function<void()> then);

    // Before the configuration or the light preset changes: where nothing is stored of
    // what the keyboard holds (no write yet, or an earlier version's file), what counts
    // as written now is stored, so that the change stays unwritten across a restart.
    void storeSyncRecordBeforeAChange();

    // The whole command list of a write: the four modes, then the save-all entry.
    QList<LabeledCommand> unifiedWriteCommands() const;
    // Takes over the effect and brightness the keyboard reported for the light bars
    // of all four modes, in the configuration and in the one last written, and stores it.
    void recordOceanCompatibilityAsSynced(const OceanLightCompatibilityResult& result);

    // The link's handlers, attached with the studio's: a lost connection lets the
    // next one upload the defaults again; the first report of all four modes'
    // pictures on a connection starts that upload.
    void onLinkConnectedChanged();
    void onPictureStatesChanged();

signals:
    void isSyncingChanged();
    void isAutoSyncingDefaultOLEDsChanged();
    void isWritingShippedKeysChanged();
    void oledAutoSyncDoneForConnectionChanged();
    void lastSyncedDraftChanged();
    void lastSyncedOceanLightConfigChanged();
    void lastSyncDateChanged();
    void uploadStatusLinesChanged();
    void showsWriteResultAlertChanged();
    void writeResultAlertMessageChanged();

private:
    struct WriteJob;
    using JobPtr = std::shared_ptr<KeyboardJob>;
    using Failure = std::function<void(const QString& description)>;

    void setFlag(bool& field, bool value, void (StudioWriteFlow::*changed)());
    void setSyncing(bool syncing)
    {
        if (syncing)
            m_linkDroppedWhileSyncing = false;
        setFlag(m_isSyncing, syncing, &StudioWriteFlow::isSyncingChanged);
    }
    // A failure of a write as the user reads it: a keyboard that dropped the link
    // meanwhile is said to have done so, whatever the waiting step reported.
    QString failureText(const QString& lead, const QString& description) const;
    void setAutoSyncing(bool syncing) { setFlag(m_isAutoSyncing, syncing, &StudioWriteFlow::isAutoSyncingDefaultOLEDsChanged); }
    void setLastSyncedDraft(const QivletStudioDraft& draft);
    void setLastSyncDate(const QDateTime& date);
    // Stores what the keyboard holds now (StudioSyncRecord).
    void storeSyncRecord();
    // Another copy's write changed what the keyboard holds: its record is this copy's
    // too, unless this copy writes itself or the record can't be read.
    void takeStoredSyncRecord();
    void recordUpload(QivletModeSlot slot, const QivletOLEDDraft& display);
    void recordUnknownContents(QivletModeSlot slot);
    // What a successful write of `sent` leaves on the keyboard: `sent`, but for the
    // display of each mode without an animation, which nothing carries to the keyboard
    // and so stays as last written; `unsent` gets those modes.
    QivletStudioDraft writtenBy(const QivletStudioDraft& sent, QList<QivletModeSlot>* unsent) const;
    // The light preset the keyboard took, and the effect and brightness it reported;
    // neither stores the record.
    void recordOceanWritten(const OceanLightConfig& config, const OceanLightCompatibilityResult& applied);
    void takeOceanCompatibility(const OceanLightCompatibilityResult& result);
    void showWriteResult(const QString& message);
    void setUploadStatusLine(QivletModeSlot slot, const QString& line);

    bool refuseWhileBusy(bool showResultAlert);
    bool linkReady() const;
    void uploadChangedOLEDs(const JobPtr& keyboard, const std::shared_ptr<WriteJob>& job, int mode);
    void sendWriteCommands(const JobPtr& keyboard, const std::shared_ptr<WriteJob>& job);
    void applyOceanStep(const JobPtr& keyboard, const std::shared_ptr<WriteJob>& job);
    void endUnifiedWrite(const std::shared_ptr<WriteJob>& job, const std::optional<OLEDUploadError>& error);
    // Uploads one mode's animation file (StudioAnimationUpload): `started` gets the
    // frame count once the file is encoded, `done` the frame count and first slot,
    // `failed` the error's text. An upload that fails midway leaves the mode's slots unknown.
    void uploadAnimation(const JobPtr& keyboard, QivletModeSlot slot, const QString& path, int fps,
                         std::function<void(int frames)> started, std::function<void(int frames, int start)> done,
                         Failure failed);
    void autoSyncMode(const JobPtr& keyboard, int mode);
    void endAutoSync();
    // The mode's own installed default animation to upload into `mode` (0-3): only into
    // a slot the keyboard reports empty, of a mode whose display shows a default (its
    // own or another mode's).
    std::optional<QString> defaultAnimationToFill(int mode) const;
    void onLinkReadyChanged();
    void endShippedKeys(const QList<QPair<QivletModeSlot, QivletKeyDraft>>& sent,
                        const std::optional<OLEDUploadError>& error);
    // What waited for the shipped keys goes on.
    void runAfterShippedKeys();
    // What the keyboard holds after that write, with its line in the status and the log.
    void recordShippedKeys(const QList<QPair<QivletModeSlot, QivletKeyDraft>>& sent,
                           const std::optional<OLEDUploadError>& error);
    // While a default animation uploads, the status line follows its frames.
    void onUploadProgressChanged();
    // Frame count per mode slot as the keyboard reported them for this connection.
    QMap<int, int> pictureFrameCounts() const;

    QivletStudioViewModel& m_studio;
    QivletBLEManager& m_link;
    Scheduler& m_scheduler;
    UserDefaults& m_defaults;

    QivletStudioDraft m_lastSyncedDraft;
    OceanLightConfig m_lastSyncedOceanLightConfig;
    bool m_syncRecordStored = false;
    bool m_syncRecordUnknown = false;
    std::optional<QDateTime> m_lastSyncDate;
    bool m_isSyncing = false;
    bool m_linkDroppedWhileSyncing = false;
    bool m_isAutoSyncing = false;
    bool m_oledAutoSyncDone = false;
    bool m_isWritingShippedKeys = false;
    bool m_shippedKeysTried = false;  // for the current connection
    QList<std::function<void()>> m_afterShippedKeys;
    ScopedTimer m_waitForLink;
    bool m_showsWriteResultAlert = false;
    QString m_writeResultAlertMessage;
    QMap<int, QString> m_uploadStatusLines;
    // The displays uploaded since the last whole successful write.
    StudioUploadedDisplays m_uploadedSinceSync;
    // The default-animation upload's hold on the status line: the line it replaced
    // when it first needed the line, at its first upload or at a write it refused
    // (none: it took none), its last failure, and the mode whose frames go out now.
    std::optional<StudioStatusLine::Line> m_autoSyncLineBefore;
    std::optional<QString> m_autoSyncFailure;
    std::optional<QivletModeSlot> m_autoSyncUploading;
};
