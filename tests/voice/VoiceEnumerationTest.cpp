/*
 * Checks that the retention, kind and status values of the voice history survive the way to their
 * stored text and back, and that unknown text gives no value.
 */
#include "voice/VoiceHistoryKind.h"
#include "voice/VoiceHistoryRetention.h"
#include "voice/VoiceHistoryStatus.h"

#include <gtest/gtest.h>

// The stored texts are the case names, matched in their exact letter case.
TEST(VoiceEnumerationTest, RawValuesAreCaseNamesMatchedExactly)
{
    for (VoiceHistoryRetention r : VoiceHistoryRetentions::allCases)
        EXPECT_EQ(VoiceHistoryRetentions::fromRawValue(VoiceHistoryRetentions::rawValue(r)), r);
    for (VoiceHistoryKind k : VoiceHistoryKinds::allCases)
        EXPECT_EQ(VoiceHistoryKinds::fromRawValue(VoiceHistoryKinds::rawValue(k)), k);
    for (VoiceHistoryStatus s : VoiceHistoryStatuses::allCases)
        EXPECT_EQ(VoiceHistoryStatuses::fromRawValue(VoiceHistoryStatuses::rawValue(s)), s);

    // The loops above would also pass if a name were changed on both sides, so one literal of each
    // type pins the stored form.
    EXPECT_EQ(VoiceHistoryRetentions::rawValue(VoiceHistoryRetention::days30), QStringLiteral("days30"));
    EXPECT_EQ(VoiceHistoryKinds::rawValue(VoiceHistoryKind::askAnything), QStringLiteral("askAnything"));
    EXPECT_EQ(VoiceHistoryStatuses::rawValue(VoiceHistoryStatus::cancelled), QStringLiteral("cancelled"));

    // Text in another letter case, with an added blank or empty matches nothing, and no default is
    // put in its place.
    EXPECT_FALSE(VoiceHistoryKinds::fromRawValue(u"Dictation"));
    EXPECT_FALSE(VoiceHistoryRetentions::fromRawValue(u"Forever"));
    EXPECT_FALSE(VoiceHistoryRetentions::fromRawValue(u"days 7"));
    EXPECT_FALSE(VoiceHistoryStatuses::fromRawValue(u"OK"));
    EXPECT_FALSE(VoiceHistoryStatuses::fromRawValue(u""));
}
