/*
 * Holds the agent status enum to one table that spells out each case's raw name, texts, emoji, two
 * colours and animation, then checks that only exact raw names parse back. The order of the rows
 * is part of the check, since row i is compared with the i-th case that RawValues::allCases lists.
 * Emoji go through codePoints first, so a mismatch prints as hex and not as look-alike glyphs.
 */
#include "island/NimboBarAgentStatus.h"

#include <gtest/gtest.h>

namespace {

// Walks UTF-32, so a character beyond U+FFFF gives one entry and not two surrogates. The 4 is a
// minimum width: U+2328 keeps four digits and U+1F431 its five. A variation selector such as
// U+FE0F gets an entry of its own.
QString codePoints(const QString& text)
{
    QStringList points;
    for (char32_t c : text.toUcs4())
        points << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    return points.join(QLatin1Char(' '));
}

// Alpha defaults to 1, so comparing with these also demands an opaque colour.
QColor srgb(float r, float g, float b) { return QColor::fromRgbF(r, g, b); }

}  // namespace

TEST(NimboBarAgentStatus, TableInCaseOrder)
{
    const struct {
        NimboBarAgentStatus status;
        const char* raw;
        const char* title;
        const char* label;
        const char* emoji;
        QColor primary;
        QColor secondary;
        const char* animation;
    } table[] = {
        {NimboBarAgentStatus::idle, "idle", "Waiting", "Idle", "U+1F431", srgb(0.25f, 0.62f, 1), srgb(0.15f, 0.35f, 0.85f), "breathe"},
        {NimboBarAgentStatus::listening, "listening", "Listening", "Listen", "U+1F431 U+1F442", srgb(0.2f, 0.85f, 0.95f), srgb(0.1f, 0.55f, 0.9f), "scan"},
        {NimboBarAgentStatus::thinking, "thinking", "Thinking", "Think", "U+1F431 U+1F4AD", srgb(0.62f, 0.35f, 0.98f), srgb(0.35f, 0.2f, 0.75f), "flow"},
        {NimboBarAgentStatus::searching, "searching", "Searching", "Search", "U+1F431 U+1F50D", srgb(0.45f, 0.55f, 1), srgb(0.25f, 0.35f, 0.9f), "fastFlow"},
        {NimboBarAgentStatus::coding, "coding", "Coding", "Code", "U+1F431 U+2328 U+FE0F", srgb(0.2f, 0.88f, 0.45f), srgb(0.1f, 0.55f, 0.35f), "stream"},
        {NimboBarAgentStatus::approval, "approval", "Need approval", "Approve", "U+1F431 U+2757", srgb(1, 0.78f, 0.15f), srgb(0.95f, 0.45f, 0.1f), "blink"},
        {NimboBarAgentStatus::completed, "completed", "Completed", "Done", "U+1F431 U+2728", srgb(1, 1, 1), srgb(0.75f, 0.85f, 1), "flash"},
        {NimboBarAgentStatus::error, "error", "Error", "Error", "U+1F431 U+26A0 U+FE0F", srgb(1, 0.32f, 0.28f), srgb(0.65f, 0.1f, 0.15f), "alert"},
    };
    const auto all = RawValues::allCases<NimboBarAgentStatus>();
    // Has to end the test on a mismatch, because the loop below uses the enum's count to index the
    // table.
    ASSERT_EQ(all.size(), std::size(table));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& row = table[i];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(all[i], row.status);
        EXPECT_EQ(RawValues::rawValue(row.status), QLatin1String(row.raw));
        EXPECT_EQ(NimboBarAgentStatuses::title(row.status), QLatin1String(row.title));
        EXPECT_EQ(NimboBarAgentStatuses::compactLabel(row.status), QLatin1String(row.label));
        EXPECT_EQ(codePoints(NimboBarAgentStatuses::petEmoji(row.status)), QLatin1String(row.emoji));
        // One expected value serves both schemes: the primary colour must not change between light
        // and dark.
        for (auto scheme : {QivletColorScheme::Light, QivletColorScheme::Dark}) {
            const QColor primary = NimboBarAgentStatuses::lightPrimary(row.status, scheme);
            EXPECT_EQ(primary, row.primary) << primary.name().toStdString();
            // QColor's == can call an extended-RGB colour equal to a plain RGB one, so the spec is
            // checked separately.
            EXPECT_EQ(primary.spec(), QColor::Rgb);
        }
        EXPECT_EQ(NimboBarAgentStatuses::lightSecondary(row.status), row.secondary);
        EXPECT_EQ(RawValues::rawValue(NimboBarAgentStatuses::animationKind(row.status)), QLatin1String(row.animation));
    }
}

TEST(NimboBarAgentStatus, ConvertsFromExactCaseNamesOnly)
{
    EXPECT_EQ(RawValues::parse<NimboBarAgentStatus>(QStringLiteral("approval")), NimboBarAgentStatus::approval);
    EXPECT_EQ(RawValues::parse<NimboBarAgentStatus>(QStringLiteral("error")), NimboBarAgentStatus::error);
    // Titles are not raw names, and neither case nor a leading space is forgiven. An empty text
    // gives nullopt, not a default case.
    for (const char* text : {"Approval", "Need approval", "", " approval", "APPROVAL", "Waiting"})
        EXPECT_EQ(RawValues::parse<NimboBarAgentStatus>(QString::fromLatin1(text)), std::nullopt) << text;

    EXPECT_EQ(RawValues::parse<NimboBarLightAnimationKind>(QStringLiteral("fastFlow")), NimboBarLightAnimationKind::fastFlow);
    for (const char* text : {"fastflow", "FastFlow", ""})
        EXPECT_EQ(RawValues::parse<NimboBarLightAnimationKind>(QString::fromLatin1(text)), std::nullopt) << text;
}
