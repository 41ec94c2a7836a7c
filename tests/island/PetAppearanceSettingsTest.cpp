/*
 * Pins how the pet looks for an agent status and how that choice is kept as one JSON document in
 * the user defaults. The first three tests work on a NimboBarPetAppearance value by itself: tables
 * of glyphs and sizes, overrides per status, the custom image. The last two go through P, where
 * reading, writing, updating and resetting share the document under kPetKey. Tests that touch
 * files or defaults construct a TempHome first and count on finding nothing stored at that point.
 */
#include "island/NimboBarPetAppearanceSettings.h"

#include "RecordedNotifications.h"
#include "foundation/UserDefaults.h"
#include "support/TempHome.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace P = NimboBarPetAppearanceSettings;

namespace {

using Status = NimboBarAgentStatus;
using Style = NimboBarPetAnimationStyle;

// Spelled out here as a literal, so a renamed key in the settings code makes the stored documents
// below go unread and the tests fail.
const QString kPetKey = QStringLiteral("nimbobar.island.petAppearance");
// List comparison is ordered, so a write has to post the pet's own name first and the general
// appearance name second, each exactly once.
const QStringList kPetBoth{QStringLiteral("nimbobar.island.petAppearanceDidChange"),
                        QStringLiteral("nimbobar.island.appearanceDidChange")};

UserDefaults& petDefaults() { return UserDefaults::standard(); }

// A complete, readable document to start from; customAssetPath is absent because the default has
// none.
QJsonObject defaultDocument() { return NimboBarPetAppearance::defaultAppearance().toJson(); }
// Writes to the defaults directly, not through P::setAppearance, so documents that no appearance
// would produce can be stored too.
void storeDocument(const QJsonObject& object) { petDefaults().setData(kPetKey, QJsonDocument(object).toJson(QJsonDocument::Compact)); }

}  // namespace

TEST(NimboBarPetAppearance, VocabulariesAndDefault)
{
    EXPECT_EQ(RawValues::rawValue(NimboBarPetSkin::classicEmoji), QStringLiteral("classicEmoji"));
    EXPECT_EQ(NimboBarPetSkins::detail(NimboBarPetSkin::minimalDot), QStringLiteral("默认 · 色点 + 符号"));
    EXPECT_EQ(NimboBarPetSizes::glyphFontSize(NimboBarPetSize::large), 42);
    EXPECT_EQ(NimboBarPetSizes::panelHeight(NimboBarPetSize::small), 58);
    EXPECT_EQ(NimboBarPetAnimationSpeeds::period(NimboBarPetAnimationSpeed::fast), 0.8);
    EXPECT_EQ(NimboBarPetAnimationStyles::title(Style::blink), QStringLiteral("闪烁"));
    QString dots;
    // Collects one glyph per status in allCases order, so adding, dropping or reordering a status
    // breaks the comparison with the eight glyphs as surely as changing a glyph does.
    for (const Status status : RawValues::allCases<Status>()) {
        dots += NimboBarPetSkins::glyph(NimboBarPetSkin::minimalDot, status);
        EXPECT_EQ(NimboBarPetSkins::glyph(NimboBarPetSkin::classicEmoji, status), NimboBarAgentStatuses::petEmoji(status));
    }
    EXPECT_EQ(dots, QStringLiteral("●◉◎◌◆▲★✕"));

    const NimboBarPetAppearance standard = NimboBarPetAppearance::defaultAppearance();
    // QJsonObject keeps its keys sorted, which makes the compact text stable enough to compare
    // byte for byte. An unset customAssetPath is left out, while empty overrides are still written
    // as {}, since a document without that member is refused on reading.
    EXPECT_EQ(QJsonDocument(standard.toJson()).toJson(QJsonDocument::Compact),
              QByteArray(R"({"animationSpeed":"normal","animationStyle":"breathe","petSize":"medium","showsProgress":true,"showsStatusLabel":true,"showsTaskTitle":true,"skinId":"minimalDot","statusOverrides":{}})"));
    EXPECT_EQ(standard.glyphFor(Status::idle), QStringLiteral("●"));
    EXPECT_EQ(standard.glyphFor(Status::coding), QStringLiteral("◆"));
}

// An override has two optional halves, glyph and animation style, and each falls back by itself:
// the glyph to the skin's, the style to the appearance's own.
TEST(NimboBarPetAppearance, OverridesChangeGlyphAndStyleApart)
{
    NimboBarPetAppearance appearance;
    appearance.skinId = NimboBarPetSkin::classicEmoji;
    // An empty glyph counts as none, so approval keeps the emoji of the classic skin while its
    // style still becomes bounce.
    appearance.statusOverrides.insert(QStringLiteral("approval"), {QString(), Style::bounce});
    appearance.statusOverrides.insert(QStringLiteral("coding"), {QStringLiteral("  "), std::nullopt});
    appearance.statusOverrides.insert(QStringLiteral("error"), {QStringLiteral("!"), std::nullopt});
    // Keys match by exact case: "Idle" does not reach Status::idle, which keeps the skin's glyph
    // and the breathe style below.
    appearance.statusOverrides.insert(QStringLiteral("Idle"), {QStringLiteral("x"), Style::none});  // no status's id
    EXPECT_EQ(appearance.glyphFor(Status::approval), QStringLiteral("🐱❗"));
    EXPECT_EQ(appearance.animationStyleFor(Status::approval), Style::bounce);
    EXPECT_EQ(appearance.glyphFor(Status::coding), QStringLiteral("  "));  // blanks are a glyph
    EXPECT_EQ(appearance.glyphFor(Status::error), QStringLiteral("!"));
    EXPECT_EQ(appearance.animationStyleFor(Status::error), Style::breathe);
    EXPECT_EQ(appearance.glyphFor(Status::idle), QStringLiteral("🐱"));
    EXPECT_EQ(appearance.animationStyleFor(Status::idle), Style::breathe);

    // Round trip through the stored form, the unknown key kept.
    const auto reread = NimboBarPetAppearance::fromJson(appearance.toJson());
    // Must stop the test here, because the next check dereferences the optional.
    ASSERT_TRUE(reread);
    EXPECT_EQ(*reread, appearance);
    // A half that is not set is left out of the JSON, not written as null: coding stores its two
    // blanks and no animationStyle.
    EXPECT_EQ(appearance.toJson()[QLatin1String("statusOverrides")].toObject()[QLatin1String("coding")].toObject(),
              QJsonObject({{"glyph", "  "}}));
}

// No path, an empty path and a path without a file all resolve to nothing. The same appearance
// value then gains a URL once the file is written and loses it when the file is removed, so the
// answer must not be cached in the value.
TEST(NimboBarPetAppearance, CustomAssetIsCheckedOnEveryRead)
{
    TempHome home;
    NimboBarPetAppearance appearance;
    EXPECT_EQ(appearance.resolvedCustomAssetURL(), std::nullopt);
    appearance.customAssetPath = QString();
    EXPECT_EQ(appearance.resolvedCustomAssetURL(), std::nullopt);
    appearance.customAssetPath = home.file(QStringLiteral("pet.gif"));
    EXPECT_EQ(appearance.resolvedCustomAssetURL(), std::nullopt);
    home.write(QStringLiteral("pet.gif"), "GIF89a");
    EXPECT_EQ(appearance.resolvedCustomAssetURL(), QUrl::fromLocalFile(home.file(QStringLiteral("pet.gif"))));
    QFile::remove(home.file(QStringLiteral("pet.gif")));
    EXPECT_EQ(appearance.resolvedCustomAssetURL(), std::nullopt);
}

// Reading is all or nothing: a document with one bad member yields the whole default, not the good
// members with the bad one replaced.
TEST(NimboBarPetAppearanceSettings, ReadsTheStoredDocumentOrTheDefault)
{
    TempHome home;
    EXPECT_EQ(P::appearance(), NimboBarPetAppearance::defaultAppearance());

    // Skin, size and progress flag all differ from the default, so a refused document can be told
    // from one read in part.
    QJsonObject stored = defaultDocument();
    stored.insert(QStringLiteral("skinId"), QStringLiteral("classicEmoji"));
    stored.insert(QStringLiteral("petSize"), QStringLiteral("large"));
    stored.insert(QStringLiteral("showsProgress"), false);
    stored.insert(QStringLiteral("statusOverrides"), QJsonObject{{"thinking", QJsonObject{{"animationStyle", "blink"}}}});
    storeDocument(stored);  // no customAssetPath
    NimboBarPetAppearance expected;
    expected.skinId = NimboBarPetSkin::classicEmoji;
    expected.petSize = NimboBarPetSize::large;
    expected.showsProgress = false;
    // An override that names only a style reads back with no glyph, not with an empty one.
    expected.statusOverrides.insert(QStringLiteral("thinking"), {std::nullopt, Style::blink});
    EXPECT_EQ(P::appearance(), expected);

    // Copies the stored document and changes or removes a single member, so each row below has
    // exactly one reason to be refused.
    const auto changed = [&](const char* member, const QJsonValue& value) {
        QJsonObject object = stored;
        if (value.isUndefined())
            object.remove(QLatin1String(member));
        else
            object.insert(QLatin1String(member), value);
        return object;
    };
    const struct {
        const char* label;
        QJsonObject document;
    } unreadable[] = {
        {"no statusOverrides", changed("statusOverrides", QJsonValue::Undefined)},
        {"no skinId", changed("skinId", QJsonValue::Undefined)},
        {"unknown size", changed("petSize", QStringLiteral("huge"))},
        {"flag as text", changed("showsTaskTitle", QStringLiteral("true"))},
        {"unknown style in an override", changed("statusOverrides", QJsonObject{{"idle", QJsonObject{{"animationStyle", "spin"}}}})},
        {"override glyph a number", changed("statusOverrides", QJsonObject{{"idle", QJsonObject{{"glyph", 1}}}})},
        {"override no object", changed("statusOverrides", QJsonObject{{"idle", "x"}})},
        {"path a number", changed("customAssetPath", 3)},
    };
    // For "unknown size", for example, skinId still says classicEmoji, yet the result must be the
    // default's minimalDot.
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.label);
        storeDocument(c.document);
        EXPECT_EQ(P::appearance(), NimboBarPetAppearance::defaultAppearance());
    }
    // First JSON cut off in the middle, then valid JSON whose top level is an array; neither gives
    // an object to read.
    petDefaults().setData(kPetKey, "{\"skinId\":");
    EXPECT_EQ(P::appearance(), NimboBarPetAppearance::defaultAppearance());
    petDefaults().setData(kPetKey, "[]");
    EXPECT_EQ(P::appearance(), NimboBarPetAppearance::defaultAppearance());

    // Reading does not ask whether the file exists. That is left to resolvedCustomAssetURL, so a
    // path outlives a file that is gone for the moment.
    storeDocument(changed("customAssetPath", QStringLiteral("/nowhere/pet.gif")));
    EXPECT_EQ(P::appearance().customAssetPath, QStringLiteral("/nowhere/pet.gif"));
}

// setAppearance, update and resetToDefaults must each store and post, without comparing against
// what is already there.
TEST(NimboBarPetAppearanceSettings, EveryWriteStoresAndPostsBoth)
{
    TempHome home;
    // Has to exist before the first write, as it hears only what is posted while it is connected.
    RecordedNotifications posted;
    NimboBarPetAppearance appearance;
    appearance.animationSpeed = NimboBarPetAnimationSpeed::slow;
    appearance.customAssetPath = QStringLiteral("/tmp/pet.gif");
    P::setAppearance(appearance);
    EXPECT_EQ(posted.take(), kPetBoth);
    // Kept as raw bytes, so the second write is compared in its stored form and not just by the
    // value it reads back as.
    const QByteArray first = *petDefaults().data(kPetKey);
    P::setAppearance(appearance);  // unchanged: stored and posted again
    EXPECT_EQ(posted.take(), kPetBoth);
    EXPECT_EQ(*petDefaults().data(kPetKey), first);
    EXPECT_EQ(P::appearance(), appearance);

    // update starts from the stored appearance and saves what the function leaves: the new error
    // glyph arrives and the slow speed set earlier survives.
    P::update([](NimboBarPetAppearance& a) { a.statusOverrides.insert(QStringLiteral("error"), {QStringLiteral("x"), std::nullopt}); });
    EXPECT_EQ(posted.take(), kPetBoth);
    EXPECT_EQ(P::appearance().glyphFor(Status::error), QStringLiteral("x"));
    EXPECT_EQ(P::appearance().animationSpeed, NimboBarPetAnimationSpeed::slow);

    // Fixes only that reading gives the default afterwards, not whether the key is removed or
    // rewritten.
    P::resetToDefaults();
    EXPECT_EQ(posted.take(), kPetBoth);
    EXPECT_EQ(P::appearance(), NimboBarPetAppearance::defaultAppearance());
}
