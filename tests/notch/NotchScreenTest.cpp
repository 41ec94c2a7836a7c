// The notch frame of a screen, with and without a camera housing, and the desktop's
// screens, whose menu bar counts at least 24 points.

#include "NotchPrinters.h"
#include "notch/NotchScreen.h"

#include <gtest/gtest.h>

TEST(NotchScreen, NotchFrameWithMenubarAsBackup)
{
    // The first rectangle is the whole screen, the second what the menu bar leaves of it. y counts
    // upwards, so the bar is the difference at the top: 982 - 950 = 32 here, then 24 and 0.
    const ScreenFrame laptop{{0, 0, 1512, 982}, {0, 0, 1512, 950}};
    // An origin away from zero shows that the screen's offset is added: y = 50 + 900 - 24 = 926.
    const ScreenFrame withMenubar{{100, 50, 1440, 900}, {100, 50, 1440, 876}};
    const ScreenFrame noMenubar{{0, 0, 1440, 900}, {0, 0, 1440, 900}};
    // A housing needs the strips on both sides; its width is what they leave, 1512 - 650 - 650 =
    // 212. Otherwise the frame is 300 wide around the screen's middle.
    const struct {
        const char* name;
        NotchScreen screen;
        QRectF frame;
        bool housing;
    } cases[] = {
        {"a camera housing between two strips of 650", {laptop, 650, 650, 32}, {756 - 106, 982 - 32, 212, 32}, true},
        {"one strip alone is no housing", {laptop, 650, std::nullopt, 32}, {756 - 150, 950, 300, 32}, false},
        {"the other strip alone neither", {laptop, std::nullopt, 650, 32}, {756 - 150, 950, 300, 32}, false},
        {"no housing: 300 wide, as high as the menu bar", {withMenubar}, {100 + 720 - 150, 926, 300, 24}, false},
        {"no menu bar: 300 by 0", {noMenubar}, {570, 900, 300, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.screen.notchFrameWithMenubarAsBackup(), c.frame) << c.name;
        EXPECT_EQ(c.screen.hasCameraHousing(), c.housing) << c.name;
    }
}

// The height is the larger of 24 and the strip at the top: none gives y = 1080 - 24 = 1056, a
// strip of 32 gives 1048. A bottom panel does not count, since 48 + 1032 still reaches 1080.
TEST(NotchScreen, DesktopScreensHaveAVirtualNotchOfAtLeastTheMinimumMenubar)
{
    const struct {
        const char* name;
        ScreenFrame screen;
        QRectF frame;
    } cases[] = {
        {"no top strip", {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, {810, 1056, 300, 24}},
        {"a bottom panel only", {{0, 0, 1920, 1080}, {0, 48, 1920, 1032}}, {810, 1056, 300, 24}},
        {"a top panel of 32", {{0, 0, 1920, 1080}, {0, 0, 1920, 1048}}, {810, 1048, 300, 32}},
        {"a screen right of the primary one", {{1920, 200, 1280, 800}, {1920, 200, 1280, 800}}, {2410, 976, 300, 24}},
    };
    for (const auto& c : cases) {
        const NotchScreen screen = NotchScreen::ofDesktop(c.screen);
        EXPECT_FALSE(screen.hasCameraHousing()) << c.name;
        EXPECT_EQ(screen.safeAreaTopInset, 0) << c.name;
        EXPECT_EQ(screen.notchFrameWithMenubarAsBackup(), c.frame) << c.name;
        EXPECT_EQ(screen.menubarHeight(), c.frame.height()) << c.name;
        // The minimum height must not alter the screen's own frame.
        EXPECT_EQ(screen.screen.frame, c.screen.frame) << c.name;
    }
}
