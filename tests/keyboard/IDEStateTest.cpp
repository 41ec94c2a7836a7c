/*
 * Checks that the IDE states survive conversion to numbers and JSON and back, and that text is
 * reduced to ASCII within a length limit.
 */
#include "keyboard/IDEState.h"
#include "keyboard/SanitizedASCII.h"

#include <QJsonArray>

#include <gtest/gtest.h>

TEST(IDEState, RawValuesAndJson)
{
    for (std::size_t i = 0; i < IDEStates::allCases.size(); ++i) {
        const IDEState state = IDEStates::allCases[i];
        // The raw value equals the position in allCases, so reordering the states changes the
        // numbers that are exchanged.
        EXPECT_EQ(IDEStates::rawValue(state), i);
        EXPECT_EQ(IDEStates::fromRaw(int(i)), state);
        EXPECT_EQ(IDEStates::fromJson(IDEStates::toJson(state)), state);
    }
    EXPECT_EQ(IDEStates::allCases.size(), 9u);
    EXPECT_STREQ(IDEStates::caseName(IDEState::userPromptSubmit), "userPromptSubmit");
    EXPECT_FALSE(IDEStates::fromRaw(9));
    EXPECT_FALSE(IDEStates::fromRaw(-1));
    // Only a whole number from 0 to 8 is a state; 1.5 is not rounded, and "1" and true are not
    // converted.
    for (const QJsonValue& bad : {QJsonValue(9), QJsonValue(1.5), QJsonValue("1"), QJsonValue(true), QJsonValue()})
        EXPECT_FALSE(IDEStates::fromJson(bad)) << QJsonArray{bad}.size();
}

TEST(SanitizedASCII, KeepsAsciiCodePointsUpToTheLimit)
{
    // ASCII here includes tab, newline and 0x7F. A limit of 0 means no characters, not an
    // unlimited length.
    struct Case { QString in; qsizetype limit; QString out; };
    const Case cases[] = {
        {u"批准Accept"_qs, 20, u"Accept"_qs},
        {u"Ac批c准ept"_qs, 20, u"Accept"_qs},
        {u"tab\tnew\nline\x7f"_qs, 20, u"tab\tnew\nline\x7f"_qs},
        {u"é😀ü"_qs, 20, u""_qs},
        {u"abcdef"_qs, 3, u"abc"_qs},
        {u"abc"_qs, 0, u""_qs},
        {u""_qs, 20, u""_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sanitizedASCII(c.in, c.limit), c.out) << c.in.toStdString();
}
