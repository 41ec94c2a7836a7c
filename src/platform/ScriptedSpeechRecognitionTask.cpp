/*
 * Collects audio under a mutex and replays a scripted list of results and errors through the
 * handlers. endAudio() starts the replay, and each timer delivers one step and then schedules the
 * next. Cancelling stops both the collecting and the replay.
 */
#include "platform/ScriptedSpeechRecognitionTask.h"

#include "foundation/Scheduler.h"

#include <chrono>

ScriptedSpeechRecognitionTask::ScriptedSpeechRecognitionTask(Scheduler& scheduler, QLocale locale, Handlers handlers,
                                                             QList<Step> script)
    : m_scheduler(scheduler), m_locale(std::move(locale)), m_handlers(std::move(handlers)), m_script(std::move(script))
{
}

// The pending timer's callback holds a bare `this`, so it has to be cancelled before the object
// goes.
ScriptedSpeechRecognitionTask::~ScriptedSpeechRecognitionTask() { cancel(); }

void ScriptedSpeechRecognitionTask::appendAudio(const QByteArray& pcm)
{
    std::lock_guard lock(m_audioMutex);
    if (!m_ended && !m_cancelled)
        m_audio.append(pcm);
}

QByteArray ScriptedSpeechRecognitionTask::audio() const
{
    std::lock_guard lock(m_audioMutex);
    return m_audio;
}

void ScriptedSpeechRecognitionTask::endAudio()
{
    {
        std::lock_guard lock(m_audioMutex);
        // A second end returns here, so the script is not started twice.
        if (m_ended || m_cancelled)
            return;
        m_ended = true;
    }
    playNext();
}

void ScriptedSpeechRecognitionTask::cancel()
{
    {
        std::lock_guard lock(m_audioMutex);
        m_cancelled = true;
    }
    // Zero means no timer is pending; the exchange also makes a repeated cancel harmless.
    if (m_timer)
        m_scheduler.cancel(std::exchange(m_timer, 0));
}

void ScriptedSpeechRecognitionTask::playNext()
{
    if (m_script.isEmpty() || m_cancelled)
        return;
    m_timer = m_scheduler.singleShot(std::chrono::milliseconds(0), [this] {
        // This timer has fired, so its id is dropped before a handler can call cancel().
        m_timer = 0;
        const Step step = m_script.takeFirst();
        if (const auto* result = std::get_if<Result>(&step))
            deliver(*result);
        else
            fail(std::get<QString>(step));
        // An error step does not end the script. A handler that cancelled does, because playNext()
        // then returns at once.
        playNext();
    });
}

void ScriptedSpeechRecognitionTask::deliver(const Result& result)
{
    if (!m_cancelled && m_handlers.result)
        m_handlers.result(result);
}

void ScriptedSpeechRecognitionTask::fail(const QString& description)
{
    if (!m_cancelled && m_handlers.error)
        m_handlers.error(description);
}
