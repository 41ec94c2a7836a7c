/*
 * Replays a recording through a new recognition task and reports one outcome. run() starts the
 * task, feeds it the audio and arms a grace timer; a final result, an error or the timer then
 * leads to finish(), which clears the running state and calls `done`. Partial results gather in
 * m_transcript, so an error or a timeout can still give back the text heard so far.
 */
#include "voice/DictationRetry.h"

#include "foundation/Scheduler.h"
#include "voice/StreamingTranscriptMerge.h"

const QString DictationRetry::kNothingRecognisedCause = QStringLiteral("这段录音没有识别出内容");

DictationRetry::DictationRetry(Scheduler& scheduler, Start start) : m_scheduler(scheduler), m_start(std::move(start)) {}

DictationRetry::~DictationRetry()
{
    // The scheduler may be gone already (the application's end): its timer finds
    // nothing alive and does nothing.
    *m_alive = false;
    if (m_task)
        m_task->cancel();
}

bool DictationRetry::run(const QByteArray& pcm, Done done)
{
    if (isRunning())
        return false;
    m_done = std::move(done);
    m_transcript.clear();
    m_pendingStart = true;
    const std::weak_ptr<bool> alive = m_alive;
    SpeechRecognitionTask::Handlers handlers;
    handlers.result = [this, alive](const SpeechRecognitionTask::Result& result) {
        if (alive.expired())
            return;
        // A result is merged into the text so far, not put in its place; only a final one ends the
        // run.
        m_transcript = StreamingTranscriptMerge::merge(m_transcript, result.text);
        if (result.isFinal)
            finish({m_transcript.trimmed(), m_transcript.trimmed().isEmpty() ? kNothingRecognisedCause : QString()});
    };
    handlers.error = [this, alive](const QString& description) {
        if (alive.expired())
            return;
        // Text heard before the error is kept, as a live recording's would be.
        const QString heard = m_transcript.trimmed();
        finish({heard, heard.isEmpty() ? description : QString()});
    };
    QString why;
    Recognition recognition = m_start(std::move(handlers), why);
    m_pendingStart = false;
    if (!recognition.task) {
        // Told later, as every outcome is.
        m_scheduler.singleShot(std::chrono::milliseconds(0), [this, alive, why] {
            if (!alive.expired())
                finish({QString(), why});
        });
        // Keeps isRunning() true until the zero-delay call has reported the cause, so a second
        // run() cannot replace m_done in between.
        m_pendingStart = true;
        return true;
    }
    m_task = std::move(recognition.task);
    // 5000 bytes go out as chunks of 2048, 2048 and 904, as mid() stops at the end of the data.
    for (qsizetype at = 0; at < pcm.size(); at += 2048)
        m_task->appendAudio(pcm.mid(at, 2048));
    m_task->endAudio();
    m_graceTimer = m_scheduler.singleShot(recognition.grace, [this, alive, grace = recognition.grace] {
        if (alive.expired())
            return;
        // The timer has fired, so its id is cleared and finish() has nothing to cancel.
        m_graceTimer = 0;
        const QString heard = m_transcript.trimmed();
        finish({heard, heard.isEmpty() ? QStringLiteral("识别没有在 %1 秒内完成").arg(grace.count() / 1000) : QString()});
    });
    return true;
}

void DictationRetry::finish(const Outcome& outcome)
{
    if (m_graceTimer)
        m_scheduler.cancel(std::exchange(m_graceTimer, 0));
    m_pendingStart = false;
    if (const auto task = std::exchange(m_task, nullptr))
        task->cancel();
    // m_done is emptied before the call and the task is already gone, so `done` may itself call
    // run() with a new callback.
    if (const Done done = std::exchange(m_done, {}))
        done(outcome);
}
