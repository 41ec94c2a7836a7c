#pragma once

#include <QObject>
#include <QString>

// What the studio and the island need of the speech transcription service: its
// permissions and settings, read without prompting, the summary line of the last
// check, the dictation the canvas's voice key starts and stops (and whether the
// running one is a long press, held down), and the press settings (the clean-up of
// short and long presses, the long-press threshold), which the service stores on
// each change.
class StudioSpeechService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool microphoneGranted() const = 0;
    virtual bool speechRecognitionGranted() const = 0;
    virtual bool siriEnabled() const = 0;
    virtual bool dictationEnabled() const = 0;
    virtual void setLastPermissionCheckSummary(const QString& summary) = 0;
    virtual void performPermissionRead(bool requestIfNeeded) = 0;
    virtual bool isRecording() const = 0;
    virtual bool isLongPressRecording() const = 0;
    // Starts a dictation when none runs, else stops the running one.
    virtual void toggleRecordingFromVoiceKey() = 0;
    virtual bool shortPressQivTypeEnabled() const = 0;
    virtual void setShortPressQivTypeEnabled(bool enabled) = 0;
    virtual bool longPressQivTypeEnabled() const = 0;
    virtual void setLongPressQivTypeEnabled(bool enabled) = 0;
    virtual int longPressThresholdMs() const = 0;
    virtual void setLongPressThresholdMs(int milliseconds) = 0;

signals:
    void microphoneGrantedChanged();
    void speechRecognitionGrantedChanged();
    void siriEnabledChanged();
    void dictationEnabledChanged();
    void isRecordingChanged();
    void isLongPressRecordingChanged();
    void shortPressQivTypeEnabledChanged();
    void longPressQivTypeEnabledChanged();
    void longPressThresholdMsChanged();
};
