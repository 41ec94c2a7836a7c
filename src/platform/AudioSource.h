#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The microphone as 16 kHz mono signed 16-bit little-endian PCM, handed out in
// chunks of 1,024 frames on a capture thread of its own. Started and stopped on
// the GUI thread.
class AudioSource {
public:
    static constexpr int kSampleRate = 16000;
    static constexpr int kFramesPerChunk = 1024;
    static constexpr int kBytesPerChunk = kFramesPerChunk * 2;

    // Runs on the capture thread; it should only hand the chunk on.
    using Sink = std::function<void(const QByteArray& chunk)>;

    virtual ~AudioSource() = default;

    // Starts capturing into `sink`, stopping a capture that runs. Empty when it
    // runs, else the description of what failed (then nothing reaches the sink).
    virtual QString start(Sink sink) = 0;
    // Stops; the audio captured so far has reached the sink when this returns,
    // and nothing after. Nothing happens when nothing runs.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};
