/*
 * Writes small WAVE files into a temporary home and checks what the file-backed audio source and
 * microphone access make of them. The helpers build the files byte by byte, so a test knows
 * exactly which samples must come out. Chunks arrive on a capture thread; the sink and handedOut()
 * share one mutex, and a test calls stop() before it reads the chunks without that lock.
 */
#include "platform/WavFileAudioSource.h"
#include "platform/WavFileMicrophoneAccess.h"

#include "support/TempHome.h"


#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

// Lowest byte first: le(16000, 2) takes 0x3E80 and gives 80 3E. Ask for at most 4 bytes, since
// shifting a quint32 by 32 or more is undefined.
QByteArray le(quint32 value, int bytes)
{
    QByteArray out(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        out[i] = char((value >> (8 * i)) & 0xFF);
    return out;
}

// A WAVE file of PCM samples with the given form, a chunk of its own before the format.
QByteArray wave(const QByteArray& samples, quint32 rate = 16000, quint16 channels = 1)
{
    const QByteArray format = le(1, 2) + le(channels, 2) + le(rate, 4) + le(rate * channels * 2, 4) + le(channels * 2, 2) + le(16, 2);
    // The LIST chunk declares 3 bytes but takes up 4, as RIFF pads odd chunks to an even length
    // without counting the pad. A reader that skips just 3 would miss the format chunk.
    const QByteArray body = "WAVE" "LIST" + le(3, 4) + "abc" + '\0' + "fmt " + le(quint32(format.size()), 4) + format + "data"
                            + le(quint32(samples.size()), 4) + samples;
    return "RIFF" + le(quint32(body.size()), 4) + body;
}

QByteArray samples(int frames)
{
    QByteArray out;
    for (int i = 0; i < frames; ++i)
        out += le(quint32(i * 7) & 0xFFFF, 2);
    return out;
}

// Waits (a few seconds at most) until the capture thread has handed out `bytes`.
bool handedOut(std::mutex& lock, const QList<QByteArray>& chunks, qsizetype bytes)
{
    for (int i = 0; i < 500; ++i) {
        {
            // Held only for the look and released before the sleep, so the sink can append
            // meanwhile.
            const std::lock_guard<std::mutex> held(lock);
            if (chunks.join().size() >= bytes)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(WavFileAudioSource, EachCaptureHandsOutTheFilesSamplesInChunks)
{
    TempHome home;
    const QString path = home.file("voice.wav");
    WavFileAudioSource source(path);
    WavFileMicrophoneAccess microphone(path);

    const QByteArray first = samples(2500);
    // Written only after both objects exist, so the file has to be looked at on use, not at
    // construction.
    home.write("voice.wav", wave(first));
    EXPECT_EQ(microphone.status(), MicrophoneAccess::Status::Authorized);
    std::mutex lock;
    QList<QByteArray> chunks;
    const auto sink = [&](const QByteArray& chunk) {
        const std::lock_guard<std::mutex> held(lock);
        chunks << chunk;
    };
    ASSERT_EQ(source.start(sink), QString());
    EXPECT_TRUE(source.isRunning());
    ASSERT_TRUE(handedOut(lock, chunks, first.size()));
    source.stop();
    EXPECT_FALSE(source.isRunning());
    // 2500 frames of 2 bytes make 5000 bytes, which must come as three chunks, the first one full.
    ASSERT_EQ(chunks.size(), 3);
    EXPECT_EQ(chunks.at(0).size(), AudioSource::kBytesPerChunk);
    EXPECT_EQ(chunks.join(), first);

    // The file is read again at the next start.
    const QByteArray second = samples(100);
    home.write("voice.wav", wave(second));
    chunks.clear();
    ASSERT_EQ(source.start(sink), QString());
    ASSERT_TRUE(handedOut(lock, chunks, second.size()));
    source.stop();
    EXPECT_EQ(chunks.join(), second);
}

TEST(WavFileAudioSource, AFileOfAnotherFormOrNoneIsNoMicrophone)
{
    TempHome home;
    const QString path = home.file("voice.wav");
    // Another rate, two channels, a file that ends after its first four bytes, and an empty one.
    const QByteArray cases[] = {wave(samples(10), 44100), wave(samples(10), 16000, 2), "RIFF", {}};
    for (const QByteArray& file : cases) {
        home.write("voice.wav", file);
        WavFileAudioSource source(path);
        int chunks = 0;
        EXPECT_TRUE(source.start([&](const QByteArray&) { ++chunks; }).contains(path));
        EXPECT_FALSE(source.isRunning());
        EXPECT_EQ(chunks, 0);
        EXPECT_EQ(WavFileMicrophoneAccess(path).status(), MicrophoneAccess::Status::Denied);
    }
    WavFileMicrophoneAccess missing(home.file("none.wav"));
    // Starts true, so only a refusal given within the call passes.
    bool granted = true;
    missing.requestAccess([&](bool answer) { granted = answer; });
    EXPECT_FALSE(granted);
}
