#pragma once

#include "platform/SpeechRecognitionTask.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Scheduler;

// Sends a kept recording to the recogniser once more and gives back its text, or
// why there is none. One at a time. GUI thread; nothing runs after it is gone.
// It may outlive its scheduler.
class DictationRetry {
public:
    struct Recognition {
        std::shared_ptr<SpeechRecognitionTask> task;
        std::chrono::milliseconds grace{0};
    };
    // Starts a recognition with these handlers; no task when none can start (then
    // `why` says why, in the user's words).
    using Start = std::function<Recognition(SpeechRecognitionTask::Handlers handlers, QString& why)>;
    struct Outcome {
        QString text;   // trimmed; empty when the recording gave none
        QString cause;  // with no text: why
    };
    using Done = std::function<void(const Outcome& outcome)>;

    static const QString kNothingRecognisedCause;

    DictationRetry(Scheduler& scheduler, Start start);
    ~DictationRetry();
    DictationRetry(const DictationRetry&) = delete;
    DictationRetry& operator=(const DictationRetry&) = delete;

    // False (and nothing happens) while one runs. Else `done` runs later, once.
    bool run(const QByteArray& pcm, Done done);
    bool isRunning() const { return bool(m_task) || m_pendingStart; }

private:
    void finish(const Outcome& outcome);

    Scheduler& m_scheduler;
    Start m_start;
    std::shared_ptr<SpeechRecognitionTask> m_task;
    bool m_pendingStart = false;
    QString m_transcript;
    quint64 m_graceTimer = 0;
    Done m_done;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
