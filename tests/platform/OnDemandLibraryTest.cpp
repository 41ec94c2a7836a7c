#include "platform/OnDemandLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

// What a caller relies on to turn a library that is absent or too old into its own
// error text instead of a crash.
TEST(OnDemandLibrary, AMissingLibraryOrSymbolLeavesItIncompleteAndSaysWhich)
{
    OnDemandLibrary absent("libqivlet-none.so.0");
    EXPECT_FALSE(absent.open());
    EXPECT_EQ(absent.symbol("strlen"), nullptr);
    EXPECT_FALSE(absent.complete());
    EXPECT_TRUE(absent.errorString().contains(QStringLiteral("libqivlet-none.so.0")));

    OnDemandLibrary libc("libc.so.6");
    ASSERT_TRUE(libc.open());
    const auto length = ON_DEMAND_FUNCTION(libc, strlen);
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("qivlet"), 6u);
    EXPECT_TRUE(libc.complete());
    EXPECT_TRUE(libc.errorString().isEmpty());

    EXPECT_EQ(libc.symbol("qivlet_no_such_function"), nullptr);
    EXPECT_FALSE(libc.complete());
    EXPECT_TRUE(libc.errorString().contains(QStringLiteral("qivlet_no_such_function")));
}
