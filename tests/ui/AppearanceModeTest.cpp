/*
 * Tests the appearance modes as a table of texts, their reading from and writing to stored
 * defaults, and the live object that resolves a mode to light or dark. The first two tests call
 * static functions, the second on a defaults file of its own. The last two build a TestAppearance
 * and change its desktop preference or its stored key from outside, to see which changes reach the
 * appearance object.
 */
#include "TestAppearance.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Mode = QivletAppearanceMode;
using Preference = DesktopColorScheme::Preference;

TEST(AppearanceMode, CasesInOrderWithTheirTextsAndCycle)
{
    // What each mode must give: its stored text, title, image name, the scheme it forces (nullopt
    // leaves that to the desktop) and the mode that follows it in the cycle.
    struct Row {
        Mode::Value mode;
        const char* raw;
        const char* title;
        const char* image;
        std::optional<QivletColorScheme> scheme;
        Mode::Value next;
    };
    const Row rows[] = {
        {Mode::System, "system", "跟随系统", "circle.lefthalf.filled", std::nullopt, Mode::Light},
        {Mode::Light, "light", "浅色", "sun.max", QivletColorScheme::Light, Mode::Dark},
        {Mode::Dark, "dark", "深色", "moon.fill", QivletColorScheme::Dark, Mode::System},
    };
    ASSERT_EQ(Mode::allCases(), (QList<Mode::Value>{Mode::System, Mode::Light, Mode::Dark}));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(Mode::rawValue(row.mode), row.raw);
        EXPECT_EQ(Mode::fromRawValue(row.raw), row.mode);
        EXPECT_EQ(Mode::title(row.mode), QString::fromUtf8(row.title));
        EXPECT_EQ(Mode::systemImage(row.mode), row.image);
        EXPECT_EQ(Mode::colorScheme(row.mode), row.scheme);
        EXPECT_EQ(Mode::next(row.mode), row.next);
    }
    EXPECT_STREQ(Mode::storageKey, "Qivlet.AppearanceMode");
    EXPECT_EQ(Mode::defaultMode, Mode::Dark);
}

TEST(AppearanceMode, StoredTextReadsExactlyElseDark)
{
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults(UserDefaults::atPath(dir.filePath("d.json")));
    const QString key = QString::fromLatin1(Mode::storageKey);

    EXPECT_EQ(Mode::read(*defaults), Mode::Dark) << "nothing stored";
    // Matching is exact and minds the case: "light" gives light, but "Light" falls back on dark
    // like any unknown text.
    const std::pair<const char*, Mode::Value> rows[] = {
        {"system", Mode::System}, {"light", Mode::Light}, {"dark", Mode::Dark},
        {"Light", Mode::Dark},    {"SYSTEM", Mode::Dark}, {"", Mode::Dark},   {"auto", Mode::Dark},
    };
    for (const auto& [stored, expected] : rows) {
        defaults->setString(key, stored);
        EXPECT_EQ(Mode::read(*defaults), expected) << stored;
    }
    defaults->setBool(key, true);
    EXPECT_EQ(Mode::read(*defaults), Mode::Dark) << "a value of another type";

    // The key holds a bool at this point, so this also shows that writing replaces a value of
    // another type.
    Mode::write(*defaults, Mode::System);
    EXPECT_EQ(defaults->string(key), "system");
}

TEST(Appearance, FixedModesIgnoreTheDesktopAndSystemFollowsItLive)
{
    TestAppearance t(QivletAppearanceMode::Dark);
    QivletAppearance& a = t.appearance;
    // Each fixed mode meets a desktop that prefers the opposite, so an appearance that followed
    // the desktop would fail here.
    t.desktop.setPreference(Preference::PreferLight);
    EXPECT_TRUE(a.isDark());

    a.setMode("light");
    EXPECT_FALSE(a.isDark());
    t.desktop.setPreference(Preference::PreferDark);
    EXPECT_FALSE(a.isDark());

    QSignalSpy schemeChanged(&a, &QivletAppearance::colorSchemeChanged);
    a.setMode("system");
    EXPECT_TRUE(a.isDark());
    EXPECT_EQ(a.colorSchemeName(), "dark");
    t.desktop.setPreference(Preference::PreferLight);
    EXPECT_FALSE(a.isDark());
    t.desktop.setPreference(Preference::PreferDark);
    t.desktop.setPreference(Preference::NoPreference);
    EXPECT_FALSE(a.isDark()) << "a desktop without a preference reads as light";
    // The four changes: light to dark on entering system mode, light, dark, and light once more
    // when the preference is withdrawn.
    EXPECT_EQ(schemeChanged.count(), 4);
}

TEST(Appearance, WritesTheRawValueAndFollowsChangesMadeElsewhere)
{
    TestAppearance t(QivletAppearanceMode::Light);
    QivletAppearance& a = t.appearance;
    const QString key = QString::fromLatin1(QivletAppearanceMode::storageKey);

    // From light, one cycle gives dark and a second gives system.
    a.cycle();
    EXPECT_EQ(a.mode(), "dark");
    EXPECT_EQ(t.defaults->string(key), "dark");
    a.cycle();
    EXPECT_EQ(a.mode(), "system");
    EXPECT_EQ(a.modeTitle(), QString::fromUtf8("跟随系统"));

    QSignalSpy modeChanged(&a, &QivletAppearance::modeChanged);
    // The capital letter makes this an unknown text, so the mode, the stored text and the signal
    // count all stay as they were.
    a.setMode("Dark");
    EXPECT_EQ(a.mode(), "system") << "an unknown text is refused";
    EXPECT_EQ(t.defaults->string(key), "system");
    EXPECT_EQ(modeChanged.count(), 0);

    // The user centre writes the key itself.
    t.defaults->setString(key, "light");
    // Nothing was called on the appearance object since the write: it follows the key by itself
    // and signals once.
    EXPECT_EQ(a.mode(), "light");
    EXPECT_FALSE(a.isDark());
    EXPECT_EQ(modeChanged.count(), 1);
    t.defaults->setString(key, "bogus");
    EXPECT_EQ(a.mode(), "dark") << "an unknown stored text gives dark";
    // A missing key reads as the default, which is dark too, so the mode does not move.
    t.defaults->remove(key);
    EXPECT_EQ(a.mode(), "dark");
}
