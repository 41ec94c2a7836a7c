#pragma once

#include "platform/SystemSettingsOpener.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class NativeSpeechTranscriptionService;
class QivTypeTextOptimizer;
class QivletStudioViewModel;
class Scheduler;
class VoiceRelayService;

// The permission diagnostics sheet of the studio: the state of the voice relay,
// the speech service and the text clean-up in four groups (the relay to outside
// voice apps only while the selected mode's voice key uses that preset), and the
// actions that re-check or repair them. It keeps nothing of its own: every value
// is read from the studio and the services when asked, and `changed` follows
// theirs.
class QivletDiagnosticsSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The studio's model (QivletStudioViewModel).
    Q_PROPERTY(QObject* studio READ studioObject WRITE setStudioObject NOTIFY studioChanged)

    Q_PROPERTY(QString relayGroupTitle READ relayGroupTitle CONSTANT)
    Q_PROPERTY(QString nativeGroupTitle READ nativeGroupTitle CONSTANT)
    Q_PROPERTY(QString fnGroupTitle READ fnGroupTitle CONSTANT)
    Q_PROPERTY(QString fnGroupTrigger READ fnGroupTrigger CONSTANT)
    Q_PROPERTY(QString fnGroupLogHint READ fnGroupLogHint CONSTANT)
    Q_PROPERTY(QString openSettingsTitle READ openSettingsTitle CONSTANT)
    Q_PROPERTY(QString relaunchTitle READ relaunchTitle CONSTANT)
    // The button that reads every permission again and opens the settings of the first
    // one still missing: the desktop has none to ask for.
    Q_PROPERTY(QString requestAgainTitle READ requestAgainTitle CONSTANT)

    // The relay group.
    // "green" while the relay listens, else "orange".
    Q_PROPERTY(QString relayDot READ relayDot NOTIFY changed)
    Q_PROPERTY(QString relayStateText READ relayStateText NOTIFY changed)
    // Each {title, granted}, in the badge row's order.
    Q_PROPERTY(QVariantList relayBadges READ relayBadges NOTIFY changed)
    Q_PROPERTY(QString relayStatusMessage READ relayStatusMessage NOTIFY changed)
    Q_PROPERTY(QString relayPermissionSummary READ relayPermissionSummary NOTIFY changed)
    Q_PROPERTY(QString relayRouteSummary READ relayRouteSummary NOTIFY changed)
    // What to open by hand once its button opened no settings; empty before and after.
    Q_PROPERTY(QString relaySettingsNote READ relaySettingsNote NOTIFY changed)

    // The native transcription group.
    // "red" while recording, else "green" with microphone and speech recognition, else "orange".
    Q_PROPERTY(QString speechDot READ speechDot NOTIFY changed)
    Q_PROPERTY(QString speechStateText READ speechStateText NOTIFY changed)
    Q_PROPERTY(QVariantList speechBadges READ speechBadges NOTIFY changed)
    Q_PROPERTY(QString speechStatusMessage READ speechStatusMessage NOTIFY changed)
    Q_PROPERTY(QString speechPermissionSummary READ speechPermissionSummary NOTIFY changed)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY changed)
    Q_PROPERTY(QString testRecordingTitle READ testRecordingTitle NOTIFY changed)
    // The live transcript, else "最近写入：" and the last written text, else empty.
    Q_PROPERTY(QString testRecordingLine READ testRecordingLine NOTIFY changed)
    Q_PROPERTY(QString recordButtonTitle READ recordButtonTitle NOTIFY changed)
    Q_PROPERTY(bool nativeSpeechPermissionsReady READ nativeSpeechPermissionsReady NOTIFY changed)
    Q_PROPERTY(QString nativeSettingsNote READ nativeSettingsNote NOTIFY changed)

    // The relay to outside voice apps.
    Q_PROPERTY(bool showsFnGroup READ showsFnGroup NOTIFY changed)
    Q_PROPERTY(bool hasSimulateHint READ hasSimulateHint NOTIFY changed)
    Q_PROPERTY(QString simulateHint READ simulateHint NOTIFY changed)

    // The clean-up group.
    Q_PROPERTY(bool cleanupEnabled READ cleanupEnabled NOTIFY changed)
    Q_PROPERTY(QString cleanupStatusMessage READ cleanupStatusMessage NOTIFY changed)
    Q_PROPERTY(QString cleanupQuotaSummary READ cleanupQuotaSummary NOTIFY changed)
public:
    static constexpr double kRequestAgainDelaySeconds = 0.45;

    // Over the process's relay, speech service, clean-up, settings opener and scheduler.
    explicit QivletDiagnosticsSheetModel(QObject* parent = nullptr);
    QivletDiagnosticsSheetModel(VoiceRelayService& voiceRelay, NativeSpeechTranscriptionService& nativeSpeech,
                                QivTypeTextOptimizer& qivType, SystemSettingsOpener& opener, Scheduler& scheduler,
                                QObject* parent = nullptr);

    QivletStudioViewModel* studio() const { return m_studio; }
    void setStudio(QivletStudioViewModel* studio);
    QObject* studioObject() const;
    void setStudioObject(QObject* studio);

    static QString relayGroupTitle();
    static QString nativeGroupTitle();
    static QString fnGroupTitle();
    static QString fnGroupTrigger();
    static QString fnGroupLogHint();
    static QString openSettingsTitle();
    static QString relaunchTitle();
    static QString requestAgainTitle();

    QString relayDot() const;
    QString relayStateText() const;
    QVariantList relayBadges() const;
    QString relayStatusMessage() const;
    QString relayPermissionSummary() const;
    QString relayRouteSummary() const;
    QString relaySettingsNote() const { return m_settingsNoteGroup == Group::relay ? m_settingsNote : QString(); }

    QString speechDot() const;
    QString speechStateText() const;
    QVariantList speechBadges() const;
    QString speechStatusMessage() const;
    QString speechPermissionSummary() const;
    bool isRecording() const;
    QString testRecordingTitle() const;
    QString testRecordingLine() const;
    QString recordButtonTitle() const;
    // Microphone, speech recognition, Siri and dictation, all on.
    bool nativeSpeechPermissionsReady() const;
    QString nativeSettingsNote() const { return m_settingsNoteGroup == Group::native ? m_settingsNote : QString(); }

    // The selected mode's voice key has the typeless preset itself (not one of its family).
    bool showsFnGroup() const;
    bool hasSimulateHint() const;
    QString simulateHint() const;

    bool cleanupEnabled() const;
    QString cleanupStatusMessage() const;
    QString cleanupQuotaSummary() const;

    // Clears the studio's showsDiagnostics.
    Q_INVOKABLE void close();
    // Asks for every permission again, then opens the pane of the first still missing;
    // when nothing opens, the relay group says what to open by hand.
    Q_INVOKABLE void requestPermissionsAgain();
    Q_INVOKABLE void recheckRelayPermissions();
    Q_INVOKABLE void toggleRecording();
    Q_INVOKABLE void recheckSpeechPermissions();
    // The first pane of the general list that opens; when none does, the native group
    // says what to open by hand for its microphone and recogniser.
    Q_INVOKABLE void openSystemSettings();
    // One press of the selected mode's voice key.
    Q_INVOKABLE void simulateVoiceKeyTap();
    Q_INVOKABLE void setCleanupEnabled(bool enabled);
    Q_INVOKABLE void reload();

signals:
    void studioChanged();
    void changed();

private:
    enum class Group { none, relay, native };
    void clearSettingsNote();
    // An attempt of a group's button: the note is cleared as it starts, and the
    // completion returned sets the group's note for `panes` when nothing opened.
    SystemSettingsOpener::Completion settingsAttemptDone(Group group, std::function<QStringList()> panes);

    VoiceRelayService& m_relay;
    NativeSpeechTranscriptionService& m_speech;
    QivTypeTextOptimizer& m_qivType;
    SystemSettingsOpener& m_opener;
    Scheduler& m_scheduler;
    QPointer<QivletStudioViewModel> m_studio;
    QMetaObject::Connection m_draftConnection;
    QMetaObject::Connection m_modeConnection;
    QMetaObject::Connection m_shownConnection;
    Group m_settingsNoteGroup = Group::none;
    QString m_settingsNote;
};
