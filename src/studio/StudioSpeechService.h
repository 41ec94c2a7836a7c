#pragma once

#include <QObject>
#include <QString>

// What the studio needs of the speech transcription service: its permissions and
// settings, read without prompting, and the summary line of the last check.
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

signals:
    void microphoneGrantedChanged();
    void speechRecognitionGrantedChanged();
    void siriEnabledChanged();
    void dictationEnabledChanged();
};
