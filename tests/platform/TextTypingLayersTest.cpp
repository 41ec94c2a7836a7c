/*
 * Runs two lookups over tables of cases: code points to X11 keysyms, and the two names of a window
 * class to whether it is a terminal.
 */
#include "platform/TerminalWindowClass.h"
#include "platform/UnicodeKeysym.h"

#include <gtest/gtest.h>

TEST(UnicodeKeysym, LatinOneAsItIsEverythingElseAsUnicodeKeysyms)
{
    // Outside printable Latin-1 the keysym is 0x1000000 plus the code point, so 0x20ac gives
    // 0x10020ac. The controls 0x7f and 0x9f go that way too, while newline and tab have keysyms of
    // their own.
    const struct {
        char32_t codePoint;
        quint32 keysym;
    } cases[] = {{U'a', 0x61},        {U'~', 0x7e},        {0xe9, 0xe9},          {0xa0, 0xa0},
                 {0x7f, 0x100007f},   {0x9f, 0x100009f},   {U'你', 0x1004f60},    {0x20ac, 0x10020ac},
                 {0x1f600, 0x101f600}, {U'\n', 0xff0d},     {U'\t', 0xff09}};
    for (const auto& c : cases)
        EXPECT_EQ(UnicodeKeysym::of(c.codePoint), c.keysym) << std::hex << quint32(c.codePoint);
}

TEST(TerminalWindowClass, TerminalsByEitherNameOfTheirClass)
{
    // The last rows show that empty names match nothing, and that a name which merely begins like
    // a terminal's is not enough.
    const struct {
        const char* instance;
        const char* className;
        bool terminal;
    } cases[] = {{"gnome-terminal-server", "Gnome-terminal", true},
                 {"konsole", "konsole", true},
                 {"xterm", "XTerm", true},
                 {"kitty", "kitty", true},
                 {"Alacritty", "Alacritty", true},
                 {"tilix", "Tilix", true},
                 {"xfce4-terminal", "Xfce4-terminal", true},
                 {"urxvt", "URxvt", true},
                 {"gedit", "Gedit", false},
                 {"", "", false},
                 {"xterm-like", "Editor", false}};
    for (const auto& c : cases)
        EXPECT_EQ(TerminalWindowClass::isTerminal(QString::fromLatin1(c.instance), QString::fromLatin1(c.className)),
                  c.terminal)
            << c.instance;
}
