/*
 * Checks the island's colours and fonts against values written out in tables or resolved through
 * the system colour and font helpers. The table tests compare one token per row and name it on
 * failure. Cyan depends on the appearance in force, so its test holds a TestAppearance, switches
 * the mode from light to dark and watches both the change signal and the colour read afterwards.
 */
#include "island/NimboBarDesignTokens.h"

#include "ui/QivletSystemColors.h"
#include "ui/QivletSystemFont.h"
#include "ui/TestAppearance.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Color = NimboBarDesignTokens::Color;
using Typography = NimboBarDesignTokens::Typography;

TEST(NimboBarDesignTokens, ColoursAreOpaqueSrgbUnlessGivenAnOpacity)
{
    const struct {
        const char* token;
        QColor value;
        QColor expected;
    } table[] = {
        {"textPrimary", Color::textPrimary(), QColor::fromRgbF(1, 1, 1)},
        {"textSecondary", Color::textSecondary(), QColor::fromRgbF(1, 1, 1, 0.64f)},
        {"fillSoft", Color::fillSoft(), QColor::fromRgbF(1, 1, 1, 0.08f)},
        {"accentIslandBlue", Color::accentIslandBlue(), QColor::fromRgbF(0.337f, 0.761f, 1.0f)},
        {"accentVoice", Color::accentVoice(), QColor::fromRgbF(0.749f, 0.353f, 0.949f)},
        {"accentSuccess", Color::accentSuccess(), QColor::fromRgbF(0.188f, 0.82f, 0.345f)},
        {"accentWarning", Color::accentWarning(), QColor::fromRgbF(1.0f, 0.839f, 0.039f)},
        {"accentError", Color::accentError(), QColor::fromRgbF(1.0f, 0.271f, 0.227f)},
    };
    for (const auto& row : table) {
        // QColor compares its stored channels, which are finer than the 8-bit hex in the message,
        // so two colours that print alike can still differ.
        EXPECT_EQ(row.value, row.expected) << row.token << " " << row.value.name(QColor::HexArgb).toStdString();
        // fromRgbF switches to the ExtendedRgb spec when a component lies outside 0 to 1, so this
        // also holds the components within that range.
        EXPECT_EQ(row.value.spec(), QColor::Rgb) << row.token;
    }
}

TEST(NimboBarDesignTokens, CyanIsTheStandardCyanOfTheAppearanceInForce)
{
    TestAppearance appearance(QivletAppearanceMode::Light);
    NimboBarDesignColors colors;
    QSignalSpy changed(&colors, &NimboBarDesignColors::colorsChanged);
    const QColor light = QivletSystemColors::resolve(QStringLiteral("cyan"), QivletColorScheme::Light);
    const QColor dark = QivletSystemColors::resolve(QStringLiteral("cyan"), QivletColorScheme::Dark);
    // With equal cyans the checks after the switch would pass without anything following the mode.
    ASSERT_NE(light, dark);
    EXPECT_EQ(colors.accentCyan(), light);
    EXPECT_EQ(Color::accentCyan(), light);

    appearance.appearance.setModeValue(QivletAppearanceMode::Dark);
    // No event loop runs in between, so the signal has to come from within setModeValue, and once
    // for this switch.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(colors.accentCyan(), dark);
    // A scheme passed in wins over the mode in force, which is dark by now.
    EXPECT_EQ(Color::accentCyan(QivletColorScheme::Light), light);
}

TEST(NimboBarDesignTokens, FontsAreTheSystemFontAtTheirSizesAndWeights)
{
    const struct {
        const char* token;
        const QFont& font;
        int size;
        QFont::Weight weight;
    } table[] = {
        {"compact", Typography::compact(), 11, QFont::DemiBold},
        {"compactMic", Typography::compactMic(), 11, QFont::DemiBold},
        {"title", Typography::title(), 16, QFont::DemiBold},
        {"subtitle", Typography::subtitle(), 11, QFont::Medium},
        {"tileTitle", Typography::tileTitle(), 11, QFont::DemiBold},
        {"tileBadge", Typography::tileBadge(), 10, QFont::Medium},
        {"footnote", Typography::footnote(), 11, QFont::Normal},
    };
    for (const auto& row : table) {
        EXPECT_EQ(row.font, QivletSystemFont::font(row.size, row.weight)) << row.token;
        EXPECT_EQ(row.font.pixelSize(), row.size) << row.token;
        EXPECT_EQ(row.font.weight(), row.weight) << row.token;
    }
    // Made once: every read is the same font.
    EXPECT_EQ(&Typography::title(), &Typography::title());
}
