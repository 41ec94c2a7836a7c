#include "app/MainWindowPlacement.h"

#include <gtest/gtest.h>

// The main window shows on the work area below the island's band: a first showing in
// the middle of the room, a later one where it was unless the band or an edge cuts it.
TEST(MainWindowPlacement, TheWindowShowsOnTheWorkAreaBelowTheIsland)
{
    const QRect workArea(0, 0, 1920, 1080);  // the island's band: y 0-57
    const struct {
        const char* what;
        QRect window;
        bool placedBefore;
        QRect placed;
    } cases[] = {
        {"first showing, centred below the band", {0, 0, 1000, 700}, false, {460, 219, 1000, 700}},
        {"under the island", {300, 0, 1000, 700}, true, {300, 58, 1000, 700}},
        {"placed by the user", {300, 200, 1000, 700}, true, {300, 200, 1000, 700}},
        {"off the right and bottom edges", {1500, 900, 1000, 700}, true, {920, 380, 1000, 700}},
        {"taller than the room: its top stays reachable", {100, -40, 1000, 1200}, true, {100, 58, 1000, 1200}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainWindowPlacement::placed(c.window, workArea, c.placedBefore), c.placed) << c.what;
    // A work area that starts lower (a panel at the top) moves the band with it.
    EXPECT_EQ(MainWindowPlacement::placed({300, 10, 800, 600}, {0, 32, 1920, 1048}, true), QRect(300, 90, 800, 600));
}
