/*
 * Checks how successive partial transcripts are joined into one text. The first test runs merge on
 * pairs of an earlier and a newer text. The second calls the helpers for tail-head overlap, common
 * prefix and CJK detection directly, so that a failure there points at one step and not at the
 * whole merge.
 */
#include "voice/StreamingTranscriptMerge.h"

#include <gtest/gtest.h>

using namespace StreamingTranscriptMerge;

TEST(StreamingTranscriptMerge, PartialResultsMergeIntoOneTranscript)
{
    struct Case {
        const char16_t* prior;
        const char16_t* next;
        const char16_t* merged;
    };
    // When neither text contains or overlaps the other, the outcome varies: after 我们 a short
    // Chinese text is appended but a long one replaces it, while after 。 or ！ the long one is
    // appended too.
    const Case cases[] = {
        {u"", u"  你好 ", u"你好"},
        {u"你好", u"  ", u"你好"},
        {u"hello", u"hello", u"hello"},
        {u"hello", u"hello world", u"hello world"},
        {u"hello world", u"hello", u"hello world"},
        {u"world", u"hello world peace", u"hello world peace"},
        {u"a big world", u"big", u"a big world"},
        {u"今天天气", u"天气不错", u"今天天气不错"},
        {u"hello world", u"world peace", u"hello world peace"},
        {u"打开设置", u"打开", u"打开设置"},
        {u"open the door", u"opening doors", u"opening doors"},
        {u"我们", u"明天见", u"我们明天见"},
        {u"好的。", u"下一个问题", u"好的。下一个问题"},
        {u"好的！", u"下一个问题和下一个答案", u"好的！下一个问题和下一个答案"},
        {u"我们", u"明天见面再聊这个吧", u"明天见面再聊这个吧"},
        {u"Hi", u"there", u"there"},
        // A joined emoji is one character: its last piece alone is no overlap.
        {u"ok 👩‍💻", u"💻 done", u"💻 done"},
        {u"ok 👩‍💻", u"👩‍💻 done", u"ok 👩‍💻 done"},
    };
    for (const Case& c : cases) {
        const QString prior = QString::fromUtf16(c.prior);
        const QString next = QString::fromUtf16(c.next);
        EXPECT_EQ(merge(prior, next), QString::fromUtf16(c.merged)) << prior.toStdString() << " + " << next.toStdString();
    }
}

TEST(StreamingTranscriptMerge, OverlapPrefixAndCJK)
{
    EXPECT_EQ(mergeByTailHeadOverlap(QStringLiteral("abc"), QStringLiteral("cde")), QStringLiteral("abcde"));
    EXPECT_EQ(mergeByTailHeadOverlap(QString(), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(mergeByTailHeadOverlap(QStringLiteral("x"), QString()), QStringLiteral("x"));
    // Texts that share nothing give nullopt, not a joined text, so a caller can tell that there
    // was no overlap.
    EXPECT_EQ(mergeByTailHeadOverlap(QStringLiteral("abc"), QStringLiteral("xyz")), std::nullopt);

    EXPECT_EQ(commonPrefixLength(QStringLiteral("open the"), QStringLiteral("opening")), 4);
    // Lengths count characters: e with its combining accent is two code units but adds 1, and a
    // bare e does not match it.
    EXPECT_EQ(commonPrefixLength(QString::fromUtf16(u"e\u0301a"), QString::fromUtf16(u"e\u0301b")), 1);
    EXPECT_EQ(commonPrefixLength(QString::fromUtf16(u"e\u0301"), QStringLiteral("e")), 0);

    EXPECT_TRUE(isCJK(u"。"));
    EXPECT_TRUE(isCJK(u"天"));
    EXPECT_TRUE(isCJK(u"㐀"));
    // The fullwidth marks U+FF01 and U+FF1F do not count as CJK, though 。 at U+3002 does.
    EXPECT_FALSE(isCJK(u"！"));
    EXPECT_FALSE(isCJK(u"？"));
    EXPECT_FALSE(isCJK(u"a"));
}
