/*
 * Feeds byte chunks to a PluginFrameBuffer and compares the complete lines that come out, wherever
 * the chunks were cut. The constructor takes a byte limit, and a line beyond it is reported
 * through the oversized flag instead of being returned.
 */
#include "plugins/PluginFrameBuffer.h"

#include <gtest/gtest.h>

namespace {

QList<QByteArray> feed(PluginFrameBuffer& buffer, const QList<QByteArray>& chunks, bool* oversized = nullptr)
{
    QList<QByteArray> lines;
    for (const QByteArray& chunk : chunks) {
        auto split = buffer.append(chunk);
        lines += split.lines;
        if (oversized && split.oversized)
            *oversized = true;
    }
    return lines;
}

}  // namespace

TEST(PluginFrameBufferTest, SplitsAtLineFeedsWhateverTheChunks)
{
    struct Case {
        QList<QByteArray> chunks;
        QList<QByteArray> lines;
    };
    const Case cases[] = {
        {{"{\"a\"", ":1}", "\n"}, {"{\"a\":1}"}},
        {{"one\ntwo\n"}, {"one", "two"}},
        {{"one\r\n"}, {"one\r"}},  // the carriage return goes with the trimming of the line
        {{"\n\n"}, {"", ""}},
        {{"tail without end"}, {}},
        {{"a", "\nb", "\n", "c"}, {"a", "b"}},
    };
    for (const Case& c : cases) {
        PluginFrameBuffer buffer(100);
        EXPECT_EQ(feed(buffer, c.chunks), c.lines);
    }
}

TEST(PluginFrameBufferTest, AcceptsALineOfExactlyTheLimitAndRejectsOneMore)
{
    // The line feed does not count towards the limit: 8 digits and a line feed are 9 bytes, and
    // the line still passes.
    PluginFrameBuffer exact(8);
    bool oversized = false;
    EXPECT_EQ(feed(exact, {"1234", "5678\n"}, &oversized), QList<QByteArray>{"12345678"});
    EXPECT_FALSE(oversized);

    PluginFrameBuffer over(8);
    // Nine digits break the limit of 8. The line before them is kept, while "lost" from the same
    // chunk goes with them.
    EXPECT_EQ(feed(over, {"ok\n123456789\nlost\n"}, &oversized), QList<QByteArray>{"ok"});
    EXPECT_TRUE(oversized);
    EXPECT_EQ(over.pendingBytes(), 0);
}

TEST(PluginFrameBufferTest, ALineLessOverflowIsRejectedAndItsTailSkipped)
{
    PluginFrameBuffer buffer(8);
    bool oversized = false;
    EXPECT_TRUE(feed(buffer, {"12345", "6789"}, &oversized).isEmpty());
    EXPECT_TRUE(oversized);
    // feed() sets the flag but does not clear it, so it is reset here to show that the skipped
    // tail raises no second report.
    oversized = false;
    EXPECT_EQ(feed(buffer, {"more of the same", " line\nnext\n"}, &oversized), QList<QByteArray>{"next"});
    EXPECT_FALSE(oversized);
}
