/*
 * Checks the text produced for byte counts by running one table of counts and expected strings
 * through ByteCountFormatter::fileText.
 */
#include "keyboard/ByteCountFormatter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(ByteCountFormatterTest, FileSizesInBytesKilobytesAndMegabytes)
{
    // Units step by 1000. KB is rounded to whole numbers and MB to one decimal, with a zero
    // decimal dropped: 25,600 gives 26 KB and 1,792,000 gives 1.8 MB.
    const std::vector<std::pair<qint64, const char*>> cases = {
        {0, "Zero bytes"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {25'600, "26 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"},        // rounds up into the next unit
        {1'000'000, "1 MB"},
        {1'050'000, "1.1 MB"},
        {1'792'000, "1.8 MB"},
        {2'097'152, "2.1 MB"},
        {2'097'153, "2.1 MB"},
        {5'000'000'000, "5,000 MB"},  // no unit above MB
        {1'234'567'890, "1,234.6 MB"},
        {-2'048, "-2 KB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(ByteCountFormatter::fileText(bytes), QString::fromUtf8(text)) << bytes;
}
