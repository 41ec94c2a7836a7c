/*
 * Runs a table of environments through the function that words the missing-display sentence, and
 * compares each answer with the expected one, empty when the program may start. The lambda passed
 * in stands in for opening an X display: it answers from the table and records each name it is
 * asked for, so the cases need no real X server. Every expected sentence shares one frame and
 * differs only in its reason.
 */
#include "app/StartupDisplay.h"

#include <gtest/gtest.h>

// Started without a display the program says so in one sentence with the command
// that works, before the toolkit would stop with lines of its own.
TEST(StartupDisplay, WithoutADisplayOneSentenceNamesWhyAndTheCommandThatWorks)
{
    using E = StartupDisplay::Environment;
    struct Case {
        const char* what;
        E environment;
        bool xOpens;
        // The reason alone, without the frame around it: the loop puts it in place of %1 before
        // comparing.
        const char* why;  // nullptr: it starts
    };
    const Case cases[] = {
        {"an X display that opens", {"", ":0", ""}, true, nullptr},
        {"XWayland", {"xcb", ":1", "wayland-0"}, true, nullptr},
        {"Wayland alone", {"", "", "wayland-0"}, false, nullptr},
        {"a platform chosen by hand", {"offscreen", "", ""}, false, nullptr},
        {"nothing at all", {"", "", ""}, false, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"a DISPLAY nobody serves", {"", ":99", "wayland-0"}, false, "the X display :99 does not answer"},
        {"xcb chosen without DISPLAY", {"xcb", "", "wayland-0"}, false, "QT_QPA_PLATFORM is xcb but DISPLAY is not set"},
    };
    for (const Case& c : cases) {
        QStringList asked;
        const QString sentence = StartupDisplay::missingDisplaySentence(
            c.environment,
            [&](const QString& name) {
                asked << name;
                return c.xOpens;
            },
            QStringLiteral("scripts/run"));
        if (!c.why) {
            EXPECT_TRUE(sentence.isEmpty()) << c.what << ": " << qPrintable(sentence);
            continue;
        }
        EXPECT_EQ(sentence, QStringLiteral("QivletConfig: no display to show on (%1); start it in a desktop session, or "
                                           "without one on a virtual display: xvfb-run -a scripts/run")
                                .arg(QString::fromUtf8(c.why)))
            << c.what;
        EXPECT_FALSE(sentence.contains(QLatin1Char('\n'))) << c.what;
        // The probe must be asked exactly once when DISPLAY is set and not at all when it is
        // empty: ":99" gives a list of one name, Wayland alone an empty list.
        EXPECT_EQ(asked, c.environment.x11Display.isEmpty() ? QStringList() : QStringList{c.environment.x11Display}) << c.what;
    }
}
