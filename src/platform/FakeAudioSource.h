#pragma once

#include "platform/AudioSource.h"

#include <utility>

// Stand-in microphone for tests: start() fails with `startError` when set; feed()
// hands audio to the sink of a running capture, in chunks of 1,024 frames (the
// last one shorter), on the calling thread.
class FakeAudioSource final : public AudioSource {
public:
    QString startError;
    int starts = 0;
    int stops = 0;

    QString start(Sink sink) override
    {
        ++starts;
        m_sink = {};
        if (!startError.isEmpty())
            return startError;
        m_sink = std::move(sink);
        return {};
    }
    void stop() override
    {
        if (m_sink)
            ++stops;
        m_sink = {};
    }
    bool isRunning() const override { return bool(m_sink); }

    void feed(const QByteArray& pcm)
    {
        for (qsizetype at = 0; at < pcm.size() && m_sink; at += kBytesPerChunk)
            m_sink(pcm.mid(at, kBytesPerChunk));
    }

private:
    Sink m_sink;
};
