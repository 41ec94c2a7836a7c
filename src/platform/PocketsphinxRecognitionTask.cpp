/*
 * Turns one recording into jobs for the shared decoding thread: one opens the utterance, one
 * decodes each chunk and one ends it, in posting order. Each job and delivery holds the shared
 * Session, so both may outlive the task. Handlers are called only from deliveries, which check the
 * cancelled flag first.
 */
#include "platform/PocketsphinxRecognitionTask.h"

#include "platform/PocketsphinxDecoder.h"
#include "platform/PocketsphinxDecodingThread.h"

#include <atomic>

struct PocketsphinxRecognitionTask::Session {
    Handlers handlers;
    // Written on the task's side; cancelled is also read by jobs on the decoding thread, hence
    // atomic.
    std::atomic<bool> ended = false;
    std::atomic<bool> cancelled = false;
    // The decoding thread's only.
    bool failed = false;
    // The last partial result sent, kept so that an unchanged one is not sent again.
    QString hypothesis;
};

PocketsphinxRecognitionTask::PocketsphinxRecognitionTask(std::shared_ptr<PocketsphinxDecodingThread> thread,
                                                         Handlers handlers)
    : m_thread(std::move(thread)), m_session(std::make_shared<Session>())
{
    m_session->handlers = std::move(handlers);
    m_thread->post([thread = m_thread.get(), session = m_session](PocketsphinxDecoder* decoder) {
        if (session->cancelled)
            return;
        if (decoder && decoder->beginUtterance())
            return;
        // Later jobs stop at this flag, so they never use a null decoder.
        session->failed = true;
        thread->deliver([session] {
            if (!session->cancelled && session->handlers.error)
                session->handlers.error(QStringLiteral("离线语音模型无法载入"));
        });
    });
}

PocketsphinxRecognitionTask::~PocketsphinxRecognitionTask() { cancel(); }

void PocketsphinxRecognitionTask::appendAudio(const QByteArray& pcm)
{
    if (m_session->ended || m_session->cancelled)
        return;
    m_thread->post([thread = m_thread.get(), session = m_session, pcm](PocketsphinxDecoder* decoder) {
        if (session->cancelled || session->failed)
            return;
        const QString hypothesis = decoder->process(pcm);
        if (hypothesis.isEmpty() || hypothesis == session->hypothesis)
            return;
        session->hypothesis = hypothesis;
        thread->deliver([session, hypothesis] {
            if (!session->cancelled && session->handlers.result)
                session->handlers.result(Result{hypothesis, false});
        });
    });
}

void PocketsphinxRecognitionTask::endAudio()
{
    // exchange() lets only the first call post the final job; a second endAudio() does nothing.
    if (m_session->cancelled || m_session->ended.exchange(true))
        return;
    m_thread->post([thread = m_thread.get(), session = m_session](PocketsphinxDecoder* decoder) {
        if (session->cancelled || session->failed)
            return;
        const QString text = decoder->endUtterance();
        thread->deliver([session, text] {
            if (!session->cancelled && session->handlers.result)
                session->handlers.result(Result{text, true});
        });
    });
}

// An utterance already begun stays open in the decoder; the next task's beginUtterance() ends it.
void PocketsphinxRecognitionTask::cancel()
{
    // Deliveries check this on this thread, so none runs after it.
    m_session->cancelled = true;
}
