#pragma once

#include "platform/SpeechRecognitionTask.h"

#include <QList>
#include <QLocale>

#include <mutex>
#include <variant>

class Scheduler;

// The task of ScriptedSpeechRecognizer: keeps the audio it gets and answers what
// the test says, either at once (deliver, fail) or, once the audio ends, the
// recogniser's script, step by step as zero-delay timers of the scheduler.
class ScriptedSpeechRecognitionTask final : public SpeechRecognitionTask {
public:
    using Step = std::variant<Result, QString>;  // a result, or an error description

    ScriptedSpeechRecognitionTask(Scheduler& scheduler, QLocale locale, Handlers handlers, QList<Step> script);
    ~ScriptedSpeechRecognitionTask() override;

    void appendAudio(const QByteArray& pcm) override;
    void endAudio() override;
    void cancel() override;

    QLocale locale() const { return m_locale; }
    QByteArray audio() const;
    bool audioEnded() const { return m_ended; }
    bool isCancelled() const { return m_cancelled; }

    // Runs the handler now, unless the task was cancelled.
    void deliver(const Result& result);
    void fail(const QString& description);

private:
    void playNext();

    Scheduler& m_scheduler;
    QLocale m_locale;
    Handlers m_handlers;
    QList<Step> m_script;
    mutable std::mutex m_audioMutex;
    QByteArray m_audio;
    bool m_ended = false;
    bool m_cancelled = false;
    quint64 m_timer = 0;
};
