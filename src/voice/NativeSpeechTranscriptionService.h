#pragma once

#include "platform/Clipboard.h"
#include "platform/SpeechRecognitionTask.h"
#include "platform/SystemSettingsPanes.h"
#include "studio/StudioSpeechService.h"
#include "voice/FocusedWindowTyping.h"
#include "voice/SyntheticEventMarker.h"
#include "voice/VoiceKeyHandler.h"
#include "voice/VoiceStatusHUDState.h"

#include <QLocale>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AudioSource;
class Clipboard;
class DictationRecording;
class DictationRetry;
class FocusedWindow;
class InputAccess;
class KeyPoster;
class MicrophoneAccess;
class MicrophonePermissionReset;
class PasteKeystroke;
class PasteOffer;
class QivTypeTextOptimizer;
class QJSEngine;
class QQmlEngine;
class Scheduler;
class SpeechPermissionReset;
class SpeechRecognizer;
class SpeechRecognizerCatalog;
class SpeechSwitches;
class SystemSettingsOpener;
class TextLog;
class UserDefaults;
class VoiceInputStore;
class VoiceRelayService;
class VoiceStatusHUDController;

// Dictation with the application's own speech recognition: the published state
// of the voice key's recordings, the press-type settings, the four permissions
// dictation needs (microphone, speech recognition, Siri and Dictation) with their
// reset flows, and the log "native-speech.log"; the voice key's recordings
// streamed into the chosen recogniser and merged into one transcript, which is
// finalised once: cleaned up, run through the dictionary, typed into the focused
// window and kept in the history. GUI thread only.
class NativeSpeechTranscriptionService : public StudioSpeechService, public VoiceKeyHandler {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool microphoneGranted READ microphoneGranted NOTIFY microphoneGrantedChanged)
    Q_PROPERTY(bool speechRecognitionGranted READ speechRecognitionGranted NOTIFY speechRecognitionGrantedChanged)
    Q_PROPERTY(bool siriEnabled READ siriEnabled NOTIFY siriEnabledChanged)
    Q_PROPERTY(bool dictationEnabled READ dictationEnabled NOTIFY dictationEnabledChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(QString transcriptPreview READ transcriptPreview NOTIFY transcriptPreviewChanged)
    Q_PROPERTY(QString lastCommittedText READ lastCommittedText NOTIFY lastCommittedTextChanged)
    // When the window the last committed text was meant for never took it, the text is
    // on the clipboard and this is what pastes it ("Ctrl+V", "Shift+Insert"); empty
    // when it arrived. Set before lastCommittedText.
    Q_PROPERTY(QString lastCommitShortcut READ lastCommitShortcut NOTIFY lastCommittedTextChanged)
    Q_PROPERTY(QString lastPermissionCheckSummary READ lastPermissionCheckSummary NOTIFY
                   lastPermissionCheckSummaryChanged)
    Q_PROPERTY(bool shortPressQivTypeEnabled READ shortPressQivTypeEnabled WRITE setShortPressQivTypeEnabled NOTIFY
                   shortPressQivTypeEnabledChanged)
    Q_PROPERTY(bool longPressEnabled READ longPressEnabled CONSTANT)
    Q_PROPERTY(bool longPressQivTypeEnabled READ longPressQivTypeEnabled WRITE setLongPressQivTypeEnabled NOTIFY
                   longPressQivTypeEnabledChanged)
    Q_PROPERTY(int longPressThresholdMs READ longPressThresholdMs WRITE setLongPressThresholdMs NOTIFY
                   longPressThresholdMsChanged)
    Q_PROPERTY(bool isLongPressRecording READ isLongPressRecording NOTIFY isLongPressRecordingChanged)
    // The history entry whose kept recording is being sent again; empty when none is.
    Q_PROPERTY(QString retryingEntryId READ retryingEntryId NOTIFY retryingEntryIdChanged)
public:
    // The system's numbering of the speech-recognition permission. Here it is
    // authorised while the chosen recognition backend is ready, else denied.
    enum class SpeechStatus { NotDetermined = 0, Denied = 1, Restricted = 2, Authorized = 3 };

    // A modal alert with the given buttons; returns the index of the chosen one
    // (any other value: none was chosen).
    using AlertPresenter =
        std::function<int(const QString& message, const QString& informativeText, const QStringList& buttons)>;

    struct Services {
        Scheduler& scheduler;
        UserDefaults& defaults;
        MicrophoneAccess& microphone;
        SpeechSwitches& switches;
        SpeechRecognizerCatalog& recognizers;
        AudioSource& audio;
        MicrophonePermissionReset& microphoneReset;
        SpeechPermissionReset& speechReset;
        // Typing the text: the paste through the clipboard, else key by key.
        InputAccess& inputAccess;
        Clipboard& clipboard;
        PasteOffer& pasteOffer;
        PasteKeystroke& pasteKeystroke;
        KeyPoster& keyPoster;
        FocusedWindow& focusedWindow;
        QString logPath;
        QString applicationId;
        // One line of standard output (the line feed is added).
        std::function<void(const QString&)> printLine;
        // The application's: the standard defaults, the Linux layers, the real log.
        static Services standard();
    };

    static constexpr const char* kShortPressQivTypeKey = "nativeSpeech.shortPressQivType";
    static constexpr const char* kLongPressQivTypeKey = "nativeSpeech.longPressQivType";
    static constexpr const char* kLongPressThresholdMsKey = "nativeSpeech.longPressThresholdMs";
    static constexpr const char* kMicrophonePane = SystemSettingsPanes::microphone;
    static constexpr const char* kSpeechRecognitionPane = SystemSettingsPanes::speechRecognition;
    static constexpr qint64 syntheticEventUserData = kSyntheticEventUserData;

    explicit NativeSpeechTranscriptionService(Services services, QObject* parent = nullptr);
    ~NativeSpeechTranscriptionService() override;

    // The one instance, created on first use; tests put their own in place (not
    // owned); nullptr restores the default.
    static NativeSpeechTranscriptionService& shared();
    static void setShared(NativeSpeechTranscriptionService* service);
    static NativeSpeechTranscriptionService* create(QQmlEngine*, QJSEngine*);

    // What the application hands in: the alerts of the reset flows (without one
    // every alert counts as cancelled), the opener of the settings panes (without
    // one nothing opens) and the quit after a speech reset.
    void setAlertPresenter(AlertPresenter presenter) { m_presentAlert = std::move(presenter); }
    void setSettingsOpener(SystemSettingsOpener* opener) { m_settingsOpener = opener; }
    void setTerminationHandler(std::function<void()> terminate) { m_terminate = std::move(terminate); }
    // The relay whose permission onboarding a blocked start raises, and what
    // brings the application to the front then; without them nothing happens.
    void setVoiceRelay(VoiceRelayService* relay) { m_voiceRelay = relay; }
    void setActivationHandler(std::function<void()> activate) { m_activate = std::move(activate); }
    // Where finished dictations are recorded and the status panel; null: the shared ones.
    void setVoiceStore(VoiceInputStore* store) { m_voiceStore = store; }
    void setStatusHUD(VoiceStatusHUDController* hud) { m_statusHUD = hud; }
    // The cloud clean-up; null: the shared one.
    void setTextOptimizer(QivTypeTextOptimizer* optimizer) { m_textOptimizer = optimizer; }

    bool microphoneGranted() const override { return m_microphoneGranted; }
    bool speechRecognitionGranted() const override { return m_speechRecognitionGranted; }
    bool siriEnabled() const override { return m_siriEnabled; }
    bool dictationEnabled() const override { return m_dictationEnabled; }
    bool isRecording() const override { return m_isRecording; }
    QString statusMessage() const { return m_statusMessage; }
    QString transcriptPreview() const { return m_transcriptPreview; }
    QString lastCommittedText() const { return m_lastCommittedText; }
    QString lastCommitShortcut() const { return m_lastCommitShortcut; }
    QString lastPermissionCheckSummary() const { return m_lastPermissionCheckSummary; }
    bool shortPressQivTypeEnabled() const override { return m_shortPressQivTypeEnabled; }
    bool longPressEnabled() const { return true; }
    bool longPressQivTypeEnabled() const override { return m_longPressQivTypeEnabled; }
    int longPressThresholdMs() const override { return m_longPressThresholdMs; }
    bool isLongPressRecording() const override { return m_isLongPressRecording; }

    // The settings publish the new value, then store it.
    void setShortPressQivTypeEnabled(bool enabled) override;
    void setLongPressQivTypeEnabled(bool enabled) override;
    void setLongPressThresholdMs(int milliseconds) override;

    // The recording and the finalisation drive these.
    void setRecording(bool recording);
    void setStatusMessage(const QString& message);
    void setTranscriptPreview(const QString& text);
    void setLastCommittedText(const QString& text);
    void setLongPressRecording(bool longPress);
    void setLastPermissionCheckSummary(const QString& summary) override;

    // Reads the permissions; with `deferredTCCRequery` the read comes 0.45 s later
    // (and once more 0.8 s after that unless microphone and speech are granted).
    Q_INVOKABLE void refreshPermissions(bool requestIfNeeded, bool deferredTCCRequery);
    // Reads, optionally asks for an undecided microphone, and publishes the four
    // permissions, the summary and the status. A microphone whose layers are not
    // loaded is read only once its state is needed (needMicrophoneState(), a request,
    // a recording); until then the read leaves it unread.
    void performPermissionRead(bool requestIfNeeded) override;
    // What shows the microphone's state, or uses it, calls this first: the first call
    // reads the permissions with the microphone (its audio layers load then), and
    // every read after it includes it. So the launch and the activations, which only
    // refresh, cost the audio layers nothing until something needs them.
    void needMicrophoneState();
    // A read left the microphone out and none has read it since: microphoneGranted()
    // says nothing yet.
    bool isMicrophoneLeftUnread() const { return m_microphoneLeftOut; }
    // Asks for an undecided microphone; offers to reset a refused permission where
    // the system keeps one. Where it keeps none (Linux), a microphone that cannot
    // be used is one the audio server does not offer: the read says so plainly.
    Q_INVOKABLE void requestMicrophonePermission();
    Q_INVOKABLE void requestSpeechRecognitionPermission();

    // The chosen recognition backend, if this build has it.
    SpeechRecognizer* speechRecognizer() const;
    SpeechStatus speechRecognitionStatus() const;

    // A status line of the finalising phase: it speaks of tidying the text ("整理")
    // and is not the success line of a tidied text ("QivType 已整理并写入：…").
    static bool isFinalizingStatus(const QString& statusMessage);
    bool isFinalizing() const { return isFinalizingStatus(m_statusMessage); }

    // The voice key of a dictation route: a press shorter than the threshold
    // toggles, a longer one records while held.
    void handleVoiceKeyDown() override;
    void handleVoiceKeyUp() override;
    // Ends the running recording (none: nothing happens); `bypassQivType` skips the
    // cloud clean-up of its text. Its text is finalised when the recogniser's final
    // result comes, or at the latest after the recogniser's grace.
    Q_INVOKABLE void stopRecording(bool bypassQivType);
    // Starts a recording when none runs, else stops it as a short press would.
    Q_INVOKABLE void toggleRecordingFromVoiceKey() override;
    // Sends the kept recording of a failed history entry to the recogniser again.
    // Its text, cleaned up as a short press would have it and run through the
    // dictionary, becomes the entry's and goes on the clipboard (the user is in
    // the history then, not in the window it was meant for); a failure becomes the
    // entry's new cause. False when the entry keeps no recording or a recording or
    // another retry runs.
    Q_INVOKABLE bool retryDictation(const QString& entryId);
    QString retryingEntryId() const { return m_retryingEntryId; }
    // The quit: a recording still running, or waiting for its text, is written to
    // the voice store before this returns (the next start lists it for a retry).
    void keepUnfinishedRecording();

    bool hasPendingLongPress() const { return m_longPressTimer != 0; }
    bool hasPendingFinalize() const { return m_finalizeTimer != 0; }
    QString currentTranscript() const { return m_currentTranscript; }
    bool hasCommittedThisRecording() const { return m_hasCommittedThisRecording; }

    // The language to recognise: the first of the user's languages, then the
    // system's, that `recognizer` supports (the C locale counts as English).
    static std::optional<QLocale> recognitionLocale(const SpeechRecognizer& recognizer,
                                                    const QStringList& uiLanguages, const QLocale& system);

    // The message shown when a recording cannot start for want of permissions. It
    // names the microphone and speech recognition; Linux has no Siri or Dictation
    // switch that could be missing.
    static QString missingPermissionMessage(int micStatus, int speechStatus);
    // One line in "native-speech.log"; written off the GUI thread.
    void appendDiagnostic(const QString& message);

signals:
    void retryingEntryIdChanged();
    void statusMessageChanged();
    void transcriptPreviewChanged();
    void lastCommittedTextChanged();
    void lastPermissionCheckSummaryChanged();

private:
    struct RecognizerChoice {
        SpeechRecognizer* recognizer;
        QLocale locale;
    };

    void armLongPressTimer();
    void longPressThresholdReached();
    // Begins a dictation; the caller has checked that none runs.
    void startRecording();
    void cancelRecognitionPipeline();
    void handleRecognition(quint64 generation, const SpeechRecognitionTask::Result* result, const QString* error);
    void applyStreamingTranscriptionPartial(const QString& text);
    std::optional<RecognizerChoice> makeSpeechRecognizer() const;
    // Finalises the current recording's text once: drops the pipeline and reports
    // an empty transcript, or hands a non-empty one to commitTranscript().
    void finalizeCurrentTranscriptIfNeeded(const QString& reason, bool bypassQivType);
    // What becomes of a recording's text once it is final: clean-up, dictionary,
    // typing into the focused window and the history.
    void commitTranscript(const QString& rawText, const QString& reason, bool bypassQivType);
    // Steps after the clean-up; `focus` is the window that had the focus at the stop.
    void deliverTranscript(const QString& rawText, const QString& reason, quint64 focus, const QString& cleaned);
    void reportInjection(const FocusedWindowTyping::Result& typed, const QString& rawText, const QString& reason,
                         const QString& text);
    // The recording's audio goes to the voice store, kept until its text is in;
    // once per recording, after its capture stopped.
    void keepRecording();
    // The recording's text came, or there is none to come: its audio goes.
    void dropRecording();
    // The recording gave no text: a failed history entry with the cause and its audio.
    void recordFailure(const QString& cause);
    // The capture ran into DictationBounds' length: the recording ends as if stopped.
    void recordingFilled(quint64 generation);

    VoiceInputStore& voiceStore() const;
    QivTypeTextOptimizer& textOptimizer() const;
    void showStatusHUD(VoiceStatusHUDState::Kind kind, const QString& title, const QString& subtitle,
                       std::optional<double> autoHideAfterSeconds = std::nullopt);

    void readSettings();
    std::optional<bool> readBooleanPreference(const QString& domain, const QString& key) const;
    void requestMicrophoneAccess(std::function<void(bool granted)> completion);
    bool isMicrophoneDenied() const;
    void readPermissions(bool requestIfNeeded);
    void attemptResetAndRequestMicrophonePermission();
    void attemptResetAndRequestSpeechRecognitionPermission();
    int presentAlert(const QString& message, const QString& informativeText, const QStringList& buttons);
    void openSettingsPane(const char* address);
    // Runs `work` on the GUI thread: at once when called there, else queued.
    void onGuiThread(std::function<void()> work);

    Services m_services;
    std::shared_ptr<TextLog> m_log;
    // Typing the finished text into the window it was dictated for.
    std::unique_ptr<FocusedWindowTyping> m_typing;
    AlertPresenter m_presentAlert;
    SystemSettingsOpener* m_settingsOpener = nullptr;
    std::function<void()> m_terminate;
    VoiceRelayService* m_voiceRelay = nullptr;
    VoiceInputStore* m_voiceStore = nullptr;
    VoiceStatusHUDController* m_statusHUD = nullptr;
    QivTypeTextOptimizer* m_textOptimizer = nullptr;
    std::function<void()> m_activate;

    bool m_microphoneGranted = false;
    bool m_microphoneSeen = false;
    bool m_microphoneLeftOut = false;
    bool m_microphoneNeeded = false;
    bool m_readingPermissions = false;
    bool m_readAgain = false;
    bool m_speechRecognitionGranted = false;
    bool m_siriEnabled = false;
    bool m_dictationEnabled = false;
    bool m_isRecording = false;
    QString m_statusMessage;
    QString m_transcriptPreview;
    QString m_lastCommittedText;
    QString m_lastCommitShortcut;
    QString m_lastPermissionCheckSummary;
    bool m_shortPressQivTypeEnabled = true;
    bool m_longPressQivTypeEnabled = false;
    int m_longPressThresholdMs = 500;
    bool m_isLongPressRecording = false;

    // The recording pipeline. Each start opens a new generation; callbacks and
    // time-outs of older ones are ignored.
    quint64 m_generation = 0;
    quint64 m_longPressTimer = 0;
    quint64 m_finalizeTimer = 0;
    std::chrono::milliseconds m_finalizeGrace{1000};
    std::shared_ptr<SpeechRecognitionTask> m_recognitionTask;
    QString m_currentTranscript;
    bool m_hasCommittedThisRecording = false;
    bool m_pendingFinalizeBypassQivType = false;
    // The window that had the focus when the recording stopped; the text goes
    // there or nowhere.
    std::optional<quint64> m_focusAtStop;
    // The running recording's audio, and the name under which the store keeps it
    // once it has stopped.
    std::shared_ptr<DictationRecording> m_recording;
    QString m_keptRecording;
    // Whether this recording's recogniser is the transcription server (its failures
    // are the server's, not the machine's).
    bool m_recognizerIsServer = false;
    std::unique_ptr<DictationRetry> m_retry;
    QString m_retryingEntryId;
};
