#pragma once

#include <QObject>
#include <QString>

// What the studio needs of the speech transcription service: its permissions and
// settings, read without prompting, the summary line of the last check, and the
// dictation the canvas's voice key starts and stops.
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
    // Starts a dictation when none runs, else stops the running one.
    virtual void toggleRecordingFromVoiceKey() = 0;

signals:
    void microphoneGrantedChanged();
    void speechRecognitionGrantedChanged();
    void siriEnabledChanged();
    void dictationEnabledChanged();
    void isRecordingChanged();
};
