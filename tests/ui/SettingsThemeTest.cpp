/*
 * Holds the settings theme, the design tokens and the system colours to their expected values,
 * mostly with tables that pair a property name with a colour or a font. TestAppearance supplies
 * the mode, and the theme objects are read after each switch, so a value that does not follow the
 * appearance fails. The later tests tie the tokens to the system colour table, look at the font
 * really chosen for Chinese text, and follow the colours through a window's palette into its menu.
 */
#include "ColorAssertions.h"
#include "TestAppearance.h"

#include "ui/QivletSettingsTheme.h"
#include "ui/QivletSystemColorTable.h"
#include "ui/QivletSystemColors.h"
#include "ui/QivletUI.h"

#include "support/QuickScene.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(SettingsTheme, EveryColourHasItsNameAndItsLightAndDarkValue)
{
    // One colour seen from both sides: `member` reaches it through the static C++ accessor,
    // `property` by the name QML uses. Both must lead to the same entry.
    struct Row {
        QivletSettingsTheme::Color member;
        const char* property;
        QColor light;
        QColor dark;
    };
    using C = QivletSettingsTheme::Color;
    // grey takes a level and an opacity, so grey(0, 0.88) is black at 88 percent and grey(1, 0.95)
    // is white at 95 percent.
    const Row rows[] = {
        {C::WindowBackground, "windowBackground", srgb(0.957, 0.957, 0.965), srgb(0.11, 0.11, 0.12)},
        {C::SidebarBackground, "sidebarBackground", srgb(0.925, 0.925, 0.937), srgb(0.09, 0.09, 0.1)},
        {C::ContentBackground, "contentBackground", srgb(0.957, 0.957, 0.965), srgb(0.11, 0.11, 0.12)},
        {C::CardBackground, "cardBackground", QColor(Qt::white), srgb(0.16, 0.16, 0.17)},
        {C::PrimaryText, "primaryText", grey(0, 0.88), grey(1, 0.95)},
        {C::SecondaryText, "secondaryText", grey(0, 0.48), grey(1, 0.45)},
        {C::TertiaryText, "tertiaryText", grey(0, 0.32), grey(1, 0.32)},
        {C::AccentBlue, "accentBlue", srgb(0, 0.478, 1), srgb(0.04, 0.52, 1)},
        {C::DangerText, "dangerText", srgb(0.86, 0.22, 0.2), srgb(1, 0.42, 0.38)},
        {C::SidebarSelection, "sidebarSelection", grey(0, 0.06), grey(1, 0.08)},
        {C::ControlFill, "controlFill", grey(0, 0.06), grey(1, 0.1)},
        {C::Divider, "divider", grey(0, 0.08), grey(1, 0.06)},
    };
    // The table has twelve rows, so a thirteenth colour in allColors() stops the test here until
    // it gets a row of its own.
    ASSERT_EQ(std::size(rows), size_t(QivletSettingsTheme::allColors().size()));

    TestAppearance t(QivletAppearanceMode::Light);
    // One theme object serves all rows and both modes; its values have to change with the
    // appearance, not only when it is built.
    QivletSettingsTheme theme;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.property);
        // For the divider row, for example, the full name is "QivletSettings.divider".
        EXPECT_EQ(QivletSettingsTheme::color(row.member).name(), QStringLiteral("QivletSettings.") + row.property);
        t.appearance.setModeValue(QivletAppearanceMode::Light);
        EXPECT_TRUE(near(theme.property(row.property).value<QColor>(), row.light));
        t.appearance.setModeValue(QivletAppearanceMode::Dark);
        EXPECT_TRUE(near(theme.property(row.property).value<QColor>(), row.dark));
    }
    // Built once: the same colour object every time.
    EXPECT_EQ(&QivletSettingsTheme::color(C::Divider), &QivletSettingsTheme::color(C::Divider));
}

TEST(SettingsTheme, FontsHaveTheirSizeAndWeightAndAreBuiltOnce)
{
    struct Row {
        const char* property;
        int size;
        QFont::Weight weight;
    };
    const Row rows[] = {
        {"pageTitleFont", 26, QFont::Bold},       {"sectionTitleFont", 13, QFont::DemiBold},
        {"rowTitleFont", 14, QFont::Medium},      {"rowSubtitleFont", 12, QFont::Normal},
        {"sidebarItemFont", 13, QFont::Medium},
    };
    TestAppearance t;
    QivletSettingsTheme theme;
    for (const Row& row : rows) {
        // Reads through the meta-object as QML does, so a font missing from the properties is
        // noticed even if its C++ accessor exists.
        const QFont font = theme.property(row.property).value<QFont>();
        EXPECT_EQ(font.pixelSize(), row.size) << row.property;
        EXPECT_EQ(font.weight(), row.weight) << row.property;
    }
    // Equal addresses from two calls show that the accessor returns a reference to one stored font
    // and does not build another.
    EXPECT_EQ(&QivletSettingsTheme::pageTitle(), &QivletSettingsTheme::pageTitle());
    EXPECT_EQ(&QivletUI::Font::subhead(), &QivletUI::Font::subhead());
}

TEST(SettingsTheme, ColoursFollowTheAppearanceWhenItChanges)
{
    // In System mode the scheme comes from the desktop's preference, which the test sets through
    // `t.desktop`. With a fixed mode the change below would not be expected to matter.
    TestAppearance t(QivletAppearanceMode::System);
    QivletSettingsTheme theme;
    QSignalSpy changed(&theme, &QivletSettingsTheme::colorsChanged);
    EXPECT_EQ(theme.cardBackground(), QColor(Qt::white));
    t.desktop.setPreference(DesktopColorScheme::Preference::PreferDark);
    // No event loop runs between the change and this line, so the signal has to arrive directly,
    // and exactly once.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(theme.isDark());
    EXPECT_TRUE(near(theme.cardBackground(), srgb(0.16, 0.16, 0.17)));
}

TEST(DesignTokens, ColourTokensAreSystemColoursAtTheirOpacities)
{
    // primary: black in light, white in dark; text background: white / near black.
    struct Row {
        const char* token;
        QivletDynamicColor (*color)();
        const char* system;
        double opacity;
    };
    // Each row names a token, the system colour behind it and the factor on that colour's alpha.
    // `control`, for example, is textBackground at 0.72, and a factor of 1 leaves the alpha as it
    // is.
    const Row rows[] = {
        {"base", &QivletUI::ColorToken::base, "windowBackground", 1},
        {"card", &QivletUI::ColorToken::card, "controlBackground", 1},
        {"control", &QivletUI::ColorToken::control, "textBackground", 0.72},
        {"canvas", &QivletUI::ColorToken::canvas, "underPageBackground", 1},
        {"hover", &QivletUI::ColorToken::hover, "primary", 0.06},
        {"border", &QivletUI::ColorToken::border, "primary", 0.1},
        {"borderStrong", &QivletUI::ColorToken::borderStrong, "primary", 0.18},
        {"primary", &QivletUI::ColorToken::primary, "accent", 1},
        {"success", &QivletUI::ColorToken::success, "green", 1},
        {"warning", &QivletUI::ColorToken::warning, "orange", 1},
    };
    TestAppearance t;
    QivletUI ui;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.token);
        for (auto mode : {QivletAppearanceMode::Light, QivletAppearanceMode::Dark}) {
            t.appearance.setModeValue(mode);
            QColor expected = QivletSystemColors::resolve(row.system, t.appearance.colorScheme());
            // The factor multiplies the alpha the system colour already has instead of replacing
            // it: an alpha of 0.5 with a factor of 0.1 would give 0.05.
            expected.setAlphaF(float(expected.alphaF() * row.opacity));
            EXPECT_TRUE(near(ui.colorToken()->property(row.token).value<QColor>(), expected));
        }
    }
    t.appearance.setModeValue(QivletAppearanceMode::Light);
    // These two expectations are written out as numbers. The loop takes its own from
    // QivletSystemColors, so a wrong `primary` there would otherwise go unnoticed.
    EXPECT_TRUE(near(ui.colorToken()->hover(), grey(0, 0.06)));
    t.appearance.setModeValue(QivletAppearanceMode::Dark);
    EXPECT_TRUE(near(ui.colorToken()->borderStrong(), grey(1, 0.18)));
    // If both schemes resolved to one value, the loop could not tell whether the `control` token
    // follows the mode.
    EXPECT_NE(QivletSystemColors::resolve("textBackground", QivletColorScheme::Dark),
              QivletSystemColors::resolve("textBackground", QivletColorScheme::Light));
}

TEST(DesignTokens, EverySystemColourPropertyIsInTheTable)
{
    TestAppearance t;
    QivletSystemColors colors;
    const QMetaObject* meta = colors.metaObject();
    // Starting at propertyOffset() leaves out inherited properties such as objectName, which have
    // no entry in the table.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const char* name = meta->property(i).name();
        EXPECT_TRUE(QivletSystemColorTable::find(name).has_value()) << name;
    }
    // The loop proves that each property has an entry; equal counts then show that the table has
    // no names left over without a property.
    EXPECT_EQ(meta->propertyCount() - meta->propertyOffset(), QivletSystemColorTable::names().size());
    EXPECT_EQ(colors.named("systemGreen"), colors.green());
}

TEST(DesignTokens, TypeScaleAndChineseTextInTheCjkFont)
{
    struct Row {
        // A reference, so the row looks at the font the accessor returns and not at a copy.
        const QFont& font;
        int size;
        QFont::Weight weight;
    };
    const Row rows[] = {
        {QivletUI::Font::largeTitle(), 22, QFont::DemiBold}, {QivletUI::Font::title1(), 20, QFont::DemiBold},
        {QivletUI::Font::title2(), 17, QFont::DemiBold},     {QivletUI::Font::title3(), 15, QFont::DemiBold},
        {QivletUI::Font::body(), 15, QFont::Normal},         {QivletUI::Font::callout(), 14, QFont::Normal},
        {QivletUI::Font::subhead(), 13, QFont::Medium},      {QivletUI::Font::footnote(), 12, QFont::Normal},
        {QivletUI::Font::caption(), 11, QFont::Normal},      {QivletUI::Font::headline(), 15, QFont::DemiBold},
        {QivletUI::Font::caption2(), 10, QFont::Normal},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.font.pixelSize(), row.size);
        EXPECT_EQ(row.font.weight(), row.weight);
    }
    const QFont& body = QivletUI::Font::body();
    // QFontInfo tells which family was really matched on this machine, while the QFont would only
    // repeat the one asked for.
    EXPECT_TRUE(QFontInfo(body).family().contains("CJK")) << qPrintable(QFontInfo(body).family());
    const QFontMetrics metrics(body);
    // Each of these characters fits in a single UTF-16 unit, so going through the string by QChar
    // tests whole characters. The full-width colon is among them.
    for (QChar c : QString::fromUtf8("跟随系统浅色深色写入键盘失败：")) {
        EXPECT_TRUE(metrics.inFont(c)) << int(c.unicode());
    }
}

// The stock controls of a window (a settings row's menu, the file panels) take the
// system colours of the appearance in force from the window's palette.
TEST(SettingsTheme, AWindowsStockMenusFollowTheAppearance)
{
    TestAppearance t(QivletAppearanceMode::Dark);
    QuickScene scene;
    QQmlComponent component(&scene.engine());
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport QivletConfigUI\n"
                      "ApplicationWindow { id: w; width: 300; height: 200\n"
                      "    property alias menu: menu\n"
                      "    QivletWindowPalette { target: w.palette }\n"
                      "    Menu { id: menu; MenuItem { text: \"简体中文\" } } }\n",
                      QUrl(QStringLiteral("qrc:/palette-window.qml")));
    // Declared after the scene, so the window is destroyed before the engine that created it.
    std::unique_ptr<QObject> window(component.create());
    ASSERT_TRUE(window) << qPrintable(component.errorString());
    QObject* menu = window->property("menu").value<QObject*>();
    ASSERT_TRUE(menu);
    // Reads the role from the menu's own palette, not the window's, so the colour must have passed
    // from the window down to the menu. Call it anew after each switch.
    const auto colour = [&](const char* role) {
        return menu->property("palette").value<QObject*>()->property(role).value<QColor>();
    };
    // Dark comes first and is already in force, which checks the colours the window was created
    // with; Light then checks a change on the living window.
    for (const auto& [mode, scheme] : {std::pair{QivletAppearanceMode::Dark, QivletColorScheme::Dark},
                                        std::pair{QivletAppearanceMode::Light, QivletColorScheme::Light}}) {
        t.appearance.setModeValue(mode);
        // Gives queued palette updates a chance to arrive before the colours are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(colour("window"), QivletSystemColors::resolve(QStringLiteral("controlBackground"), scheme)) << int(scheme);
        EXPECT_EQ(colour("windowText"), QivletSystemColors::resolve(QStringLiteral("label"), scheme)) << int(scheme);
        EXPECT_EQ(colour("highlight"), QivletSystemColors::resolve(QStringLiteral("accent"), scheme)) << int(scheme);
    }
}
