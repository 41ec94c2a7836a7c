#pragma once

#include "platform/SpeechRecognitionTask.h"

#include <memory>

class PocketsphinxDecodingThread;

// One recording decoded by the offline model. Each chunk of audio is decoded as
// it comes, and a changed hypothesis is reported as a partial result; the end of
// the audio closes the utterance with one final result.
class PocketsphinxRecognitionTask final : public SpeechRecognitionTask {
public:
    PocketsphinxRecognitionTask(std::shared_ptr<PocketsphinxDecodingThread> thread, Handlers handlers);
    ~PocketsphinxRecognitionTask() override;

    void appendAudio(const QByteArray& pcm) override;
    void endAudio() override;
    void cancel() override;

private:
    struct Session;

    std::shared_ptr<PocketsphinxDecodingThread> m_thread;
    std::shared_ptr<Session> m_session;
};
