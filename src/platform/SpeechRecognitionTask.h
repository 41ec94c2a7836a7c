#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// One running recognition. Audio goes in as 16 kHz mono signed 16-bit
// little-endian PCM; results and errors come back through the handlers, always
// on the thread that started the task (the GUI thread). Destroying the task
// cancels it.
class SpeechRecognitionTask {
public:
    static constexpr int kSampleRate = 16000;
    static constexpr int kChannels = 1;
    static constexpr int kBytesPerSample = 2;

    struct Result {
        QString text;  // the whole transcription so far, not only what is new
        bool isFinal = false;
        bool operator==(const Result&) const = default;
    };
    struct Handlers {
        std::function<void(const Result&)> result;
        std::function<void(const QString& description)> error;
    };

    virtual ~SpeechRecognitionTask() = default;

    // Any thread, cheap (the capture thread calls it). Ignored once the audio
    // ended or the task was cancelled.
    virtual void appendAudio(const QByteArray& pcm) = 0;
    // No more audio: what is left is recognised and the task ends with a final
    // result or an error, within the recogniser's final-result grace.
    virtual void endAudio() = 0;
    // Stops at once; no handler runs after this returns.
    virtual void cancel() = 0;
};
