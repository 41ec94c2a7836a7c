#include "media/QtAudioSource.h"

#include <gtest/gtest.h>

#include <atomic>

// Whatever input the machine has: a start either runs until stopped, or fails
// with a description and hands nothing out.
TEST(QtAudioSource, StartsOrSaysWhyNotAndStops)
{
    QtAudioSource source;
    std::atomic<int> chunks = 0;
    std::atomic<bool> wrongSize = false;
    const QString error = source.start([&](const QByteArray& chunk) {
        ++chunks;
        if (chunk.size() > AudioSource::kBytesPerChunk)
            wrongSize = true;
    });
    EXPECT_EQ(source.isRunning(), error.isEmpty());
    source.stop();
    EXPECT_FALSE(source.isRunning());
    const int afterStop = chunks;
    source.stop();
    EXPECT_EQ(chunks, afterStop);
    EXPECT_FALSE(wrongSize);
    if (!error.isEmpty()) {
        EXPECT_EQ(chunks, 0);
    }
}
