#pragma once

#include "platform/AudioSource.h"

#include <QString>

#include <atomic>
#include <thread>
#include <utility>

// A recorded voice in place of the microphone: each capture hands out the samples
// of a WAVE file of 16 kHz mono 16-bit PCM (read again at every start) on a thread
// of its own, then nothing more until it is stopped. For machines without an
// audio input, and for tests of the whole application.
class WavFileAudioSource final : public AudioSource {
public:
    explicit WavFileAudioSource(QString path) : m_path(std::move(path)) {}
    ~WavFileAudioSource() override { stop(); }

    // Whether the file holds audio of that form.
    static bool isUsable(const QString& path);

    QString start(Sink sink) override;
    void stop() override;
    bool isRunning() const override { return m_thread.joinable(); }

private:
    const QString m_path;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
};
