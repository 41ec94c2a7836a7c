/*
 * Tests two editor models that work on one stored pet appearance: the first edits the skin and the
 * glyph of each status, the second the island side settings, the style of each status and the
 * custom GIF. A typical test fills the store, builds a model, clears the recorded notifications,
 * makes an edit and compares the whole stored appearance and the posts with what is expected. A
 * write shows as three posts in a fixed order, a refused value as none. Messages expire on the
 * manual scheduler, so times are exact.
 */
#include "app/island/NimboBarBridge.h"
#include "app/island/QivletOledPetIslandSettingsEditorModel.h"
#include "app/island/QivletPetAppearanceEditorModel.h"
#include "foundation/ManualScheduler.h"
#include "foundation/NotificationCenter.h"
#include "island/NimboBarIslandAppearanceSettings.h"
#include "island/NimboBarPetAppearanceSettings.h"
#include "keyboard/QivletBLEManager.h"
#include "navigation/NavigationNotifications.h"
#include "navigation/StudioNavigationRouter.h"
#include "support/TempHome.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

namespace {

namespace Store = NimboBarPetAppearanceSettings;
using Appearance = NimboBarPetAppearance;
using Override = NimboBarPetStatusOverride;
using Style = NimboBarPetAnimationStyle;
using std::chrono::milliseconds;

const QString kPet = QString::fromLatin1(Store::didChangeNotification);
const QString kIsland = QString::fromLatin1(NimboBarIslandAppearanceSettings::appearanceDidChangeNotification);
const QString kApply = QString::fromLatin1(NimboBarBridge::appearanceApplyRequestedNotification);

// Every island side setting away from its default, and a few overrides.
Appearance customised()
{
    Appearance a;
    a.skinId = NimboBarPetSkin::classicEmoji;
    a.showsTaskTitle = false;
    a.showsProgress = false;
    a.showsStatusLabel = false;
    a.petSize = NimboBarPetSize::large;
    a.animationStyle = Style::bounce;
    a.animationSpeed = NimboBarPetAnimationSpeed::fast;
    // Between them the entries have both parts, a style alone and a glyph alone, so a reset can be
    // seen to drop one part and keep the other.
    a.statusOverrides = {{"idle", {QStringLiteral("🦊"), Style::blink}},
                         {"coding", {std::nullopt, Style::none}},
                         {"error", {QStringLiteral("!"), std::nullopt}}};
    a.customAssetPath = QStringLiteral("/nowhere/pet.gif");
    return a;
}

// A fresh store with the pet's notifications recorded in order.
class PetEditors : public ::testing::Test {
protected:
    // Picks the three pet notifications out of what the default center has posted and keeps their
    // order. The record begins with the fixture, so a test clears it right before the step it
    // wants to judge.
    QStringList posts() const
    {
        QStringList names;
        for (const QList<QVariant>& post : posted)
            if (const QString name = post.at(0).toString(); name == kPet || name == kIsland || name == kApply)
                names << name;
        return names;
    }
    // The posts that this many writes must leave: writes(2) is the pet, island and apply names,
    // twice over. The lists are compared whole, so a missing, additional or reordered post fails.
    static QStringList writes(int count)
    {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << kPet << kIsland << kApply;
        return names;
    }

    // Members are built in this order and destroyed in reverse, so the temporary home is there
    // first and goes last. Models made in a test body go before the scheduler they use.
    TempHome home;
    ManualScheduler scheduler;
    QSignalSpy posted{&NotificationCenter::defaultCenter(), &NotificationCenter::posted};
};

TEST_F(PetEditors, AGlyphIsStoredTrimmedAndBlanksTakeOnlyWhatTheOverrideHad)
{
    struct Case {
        const char* name;
        std::optional<Override> before;
        QString typed;
        std::optional<Override> after;
    };
    // A missing optional means no entry for the status. Blanks at the ends are cut and those
    // inside stay, so a tab, "hello world", a blank and a newline store "hello world". Blank text
    // takes away the glyph, and the entry goes with it unless a style is left.
    const Case cases[] = {
        {"emoji with blanks", std::nullopt, QStringLiteral("  ★  "), Override{QStringLiteral("★"), std::nullopt}},
        {"a word", std::nullopt, QStringLiteral("\thello world \n"), Override{QStringLiteral("hello world"), std::nullopt}},
        {"the style is kept", Override{QStringLiteral("x"), Style::bounce}, QStringLiteral("◆"),
         Override{QStringLiteral("◆"), Style::bounce}},
        {"blanks remove the override", Override{QStringLiteral("x"), std::nullopt}, QStringLiteral("   "), std::nullopt},
        {"blanks keep a style", Override{QStringLiteral("x"), Style::blink}, QString(), Override{std::nullopt, Style::blink}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from values away from their defaults, so an edit that disturbs anything besides
        // "thinking" fails the comparison of the whole appearance.
        Appearance before = customised();
        before.statusOverrides.remove("thinking");
        if (c.before)
            before.statusOverrides.insert("thinking", *c.before);
        Store::setAppearance(before);
        QivletPetAppearanceEditorModel model(scheduler);
        posted.clear();

        model.editGlyph("thinking", c.typed);
        Appearance expected = before;
        expected.statusOverrides.remove("thinking");
        if (c.after)
            expected.statusOverrides.insert("thinking", *c.after);
        EXPECT_EQ(Store::appearance(), expected);
        EXPECT_EQ(model.appearance(), expected);
        EXPECT_EQ(posts(), writes(1));
    }
    // A blank override falls back to the skin's glyph in its row.
    Store::setAppearance({});
    QivletPetAppearanceEditorModel model(scheduler);
    model.editGlyph("completed", "  ");
    // Row 6 is read as that of "completed", as row 0 is that of "idle" in the tests below.
    EXPECT_EQ(model.glyphRows().at(6).toMap().value("glyph").toString(), QStringLiteral("★"));
    EXPECT_TRUE(Store::appearance().statusOverrides.isEmpty());
}

TEST_F(PetEditors, AGlyphFieldKeepsTheUsersTextUntilEditingEnds)
{
    QivletPetAppearanceEditorModel model(scheduler);
    // An inner space typed after a word is neither dropped from the field nor stored.
    for (const QString& typed : {QStringLiteral("a"), QStringLiteral("a "), QStringLiteral("a b")}) {
        // Field and store part ways here: after "a " the field keeps the blank while "a" is
        // stored. If the field showed the stored glyph, the blank would vanish at once and "a b"
        // could not be typed.
        model.editGlyph("idle", typed);
        EXPECT_EQ(model.fieldText(NimboBarAgentStatus::idle), typed);
        EXPECT_EQ(Store::appearance().statusOverrides.value("idle").glyph, typed.trimmed());
    }
    // Another writer meanwhile changes the stored glyph, not the text being typed.
    Store::update([](Appearance& a) { a.petSize = NimboBarPetSize::small; });
    model.editGlyph("idle", "  ★ ");
    EXPECT_EQ(model.fieldText(NimboBarAgentStatus::idle), "  ★ ");
    EXPECT_EQ(model.glyphRows().at(0).toMap().value("fieldText").toString(), "  ★ ");
    // The other fields show what is stored.
    model.editGlyph("error", " ! ");
    // Starting on another field has ended the edit of "idle", so its field falls back to the
    // trimmed glyph in the store.
    EXPECT_EQ(model.fieldText(NimboBarAgentStatus::idle), "★");
    // A late end from the field left behind must not discard the text of the field now in use.
    model.endGlyphEdit("idle");  // not the field being edited
    EXPECT_EQ(model.fieldText(NimboBarAgentStatus::error), " ! ");
    model.endGlyphEdit("error");
    EXPECT_EQ(model.fieldText(NimboBarAgentStatus::error), "!");
    // Without an override the field is empty; the skin's glyph appears in the row's glyph value,
    // not here.
    EXPECT_EQ(model.fieldText(NimboBarAgentStatus::thinking), "");
}

TEST_F(PetEditors, TheSkinChoiceShowsOrHidesTheGlyphCardAndKeepsTheOverrides)
{
    Store::setAppearance(customised());
    QivletPetAppearanceEditorModel model(scheduler);
    EXPECT_TRUE(model.showsCustomGlyphs());
    posted.clear();
    model.chooseSkin("minimalDot");
    EXPECT_FALSE(model.showsCustomGlyphs());
    // Hiding the glyph card is a matter of display: apart from the skin the stored appearance
    // stays as it was, overrides included.
    Appearance expected = customised();
    expected.skinId = NimboBarPetSkin::minimalDot;
    EXPECT_EQ(Store::appearance(), expected);
    // The override glyph still shows where the pet shows the appearance; the skin buttons show plain glyphs.
    EXPECT_EQ(model.glyphRows().at(0).toMap().value("glyph").toString(), QStringLiteral("🦊"));
    // Idle has the override 🦊, so the plain glyphs expected below prove that the skin buttons
    // leave overrides out.
    model.setPreviewStatus(NimboBarAgentStatus::idle);
    const QVariantList skins = model.skins();
    EXPECT_EQ(skins.at(0).toMap().value("glyph").toString(), QStringLiteral("●"));
    EXPECT_EQ(skins.at(1).toMap().value("glyph").toString(), QStringLiteral("🐱"));
    EXPECT_TRUE(skins.at(0).toMap().value("selected").toBool());
    // The same skin again writes again; an unknown one writes nothing.
    model.chooseSkin("minimalDot");
    model.chooseSkin("fancy");
    // Two sets of posts: the first choice of the skin and its repetition.
    EXPECT_EQ(posts(), writes(2));
}

TEST_F(PetEditors, TheAppearanceResetKeepsTheIslandSideAndShowsItsMessageForTwoSeconds)
{
    Store::setAppearance(customised());
    QivletPetAppearanceEditorModel model(scheduler);
    // Leaves an edit open with a blank at its end, so the reset has to end the edit as well;
    // otherwise the field would still read "x ".
    model.editGlyph("idle", "x ");
    posted.clear();
    model.reset();
    Appearance expected = customised();
    expected.skinId = NimboBarPetSkin::minimalDot;
    expected.statusOverrides.clear();
    EXPECT_EQ(Store::appearance(), expected);
    EXPECT_EQ(model.fieldText(NimboBarAgentStatus::idle), "");
    EXPECT_EQ(posts(), writes(1));
    EXPECT_EQ(model.statusMessage(), "已恢复默认皮肤与图标");
    // The message stands at 1999 ms and is gone at 2000 ms.
    scheduler.advance(milliseconds(1999));
    EXPECT_TRUE(model.hasStatusMessage());
    scheduler.advance(milliseconds(1));
    EXPECT_FALSE(model.hasStatusMessage());
}

TEST_F(PetEditors, ThePreviewCyclesThroughTheStatusesWithTheirTitles)
{
    QivletPetAppearanceEditorModel model(scheduler);
    EXPECT_EQ(model.previewStatus(), NimboBarAgentStatus::thinking);
    QStringList titles;
    QList<double> progress;
    // Eight taps go once round the statuses, so the preview ends where it began, at thinking. The
    // lists start with the status after it, which puts thinking at index 7.
    for (int tap = 0; tap < 8; ++tap) {
        model.advancePreview();
        titles << model.previewTaskTitle();
        progress << model.previewProgress();
    }
    EXPECT_EQ(model.previewStatus(), NimboBarAgentStatus::thinking);
    // From searching round to thinking: an empty task title reads "Ready for next task".
    EXPECT_EQ(titles, (QStringList{"Ready for next task", "Generating changes", "Waiting for your confirm", "Ready for next task",
                                   "Ready for next task", "Ready for next task", "Voice input active", "Analyzing context"}));
    EXPECT_EQ(progress, (QList<double>{0, 0.55, 0, 0, 0, 0, 0, 0.55}));
    model.setPreviewStatus(NimboBarAgentStatus::error);
    // Error is the last status, so the next step wraps round to idle.
    model.advancePreview();
    EXPECT_EQ(model.previewStatus(), NimboBarAgentStatus::idle);
    model.setAgentTaskTitle("Fix the build");
    // Idle read "Ready for next task" above; a title from the agent takes the place of that text.
    EXPECT_EQ(model.previewTaskTitle(), "Fix the build");
    // Nothing in the preview touches the store, so the whole test leaves no post.
    EXPECT_TRUE(posts().isEmpty());
}

TEST_F(PetEditors, AStatusStyleKeepsTheGlyphAndAnEntryWithNeitherGoes)
{
    struct Case {
        const char* name;
        std::optional<Override> before;
        const char* value;
        std::optional<Override> after;
    };
    // "inherit" takes the style out of the entry, whereas "none" is a style that gets stored. With
    // "inherit", {★, blink} becomes {★, no style}, and an entry that had just a style has neither
    // part left and is removed.
    const Case cases[] = {
        {"a style creates an entry", std::nullopt, "bounce", Override{std::nullopt, Style::bounce}},
        {"inherit keeps the glyph", Override{QStringLiteral("★"), Style::blink}, "inherit", Override{QStringLiteral("★"), std::nullopt}},
        {"inherit removes a style-only entry", Override{std::nullopt, Style::blink}, "inherit", std::nullopt},
        {"a style replaces a style", Override{QStringLiteral("★"), Style::blink}, "none", Override{QStringLiteral("★"), Style::none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Appearance before = customised();
        if (c.before)
            before.statusOverrides.insert("searching", *c.before);
        Store::setAppearance(before);
        QivletOledPetIslandSettingsEditorModel model(scheduler);
        posted.clear();
        model.chooseStatusStyle("searching", QLatin1String(c.value));
        Appearance expected = before;
        expected.statusOverrides.remove("searching");
        if (c.after)
            expected.statusOverrides.insert("searching", *c.after);
        EXPECT_EQ(Store::appearance(), expected);
        // A missing entry and an entry without a style both read back as "inherit".
        EXPECT_EQ(model.statusStyle("searching"), c.after && c.after->animationStyle ? c.value : "inherit");
        EXPECT_EQ(posts(), writes(1));
    }
    QivletOledPetIslandSettingsEditorModel model(scheduler);
    posted.clear();
    // An unknown style and an unknown status are both refused before anything is written.
    model.chooseStatusStyle("searching", "wiggle");
    model.chooseStatusStyle("sleeping", "none");
    EXPECT_TRUE(posts().isEmpty());
}

TEST_F(PetEditors, EachIslandSideControlWritesItsOwnFieldAndAsksForTheApply)
{
    Store::setAppearance(customised());
    QivletOledPetIslandSettingsEditorModel model(scheduler);
    posted.clear();
    // The values set here all differ from those of customised(), so a setter that does nothing or
    // writes to another field shows up in the comparison.
    model.setShowsStatusLabel(true);
    model.setShowsTaskTitle(true);
    model.setShowsProgress(true);
    model.choosePetSize("small");
    model.chooseAnimationStyle("blink");
    model.chooseAnimationSpeed("slow");
    // "huge" is no size: it neither posts nor replaces "small", so seven calls make six writes.
    model.choosePetSize("huge");
    EXPECT_EQ(posts(), writes(6));
    Appearance expected = customised();
    expected.showsStatusLabel = expected.showsTaskTitle = expected.showsProgress = true;
    expected.petSize = NimboBarPetSize::small;
    expected.animationStyle = Style::blink;
    expected.animationSpeed = NimboBarPetAnimationSpeed::slow;
    EXPECT_EQ(Store::appearance(), expected);
    EXPECT_EQ(model.petSize(), "small");
    EXPECT_EQ(model.animationStyle(), "blink");
    EXPECT_EQ(model.animationSpeed(), "slow");
}

TEST_F(PetEditors, TheIslandSideResetKeepsTheSkinAndGlyphs)
{
    Store::setAppearance(customised());
    QivletOledPetIslandSettingsEditorModel model(scheduler);
    model.reset();
    // Built from the defaults with the skin and the glyphs put back, since the reset clears the
    // rest. The styles of the statuses belong to the island side: "idle" keeps 🦊 without its
    // blink, "coding" had a style alone and goes, and "error" stays as it was.
    Appearance expected;
    expected.skinId = NimboBarPetSkin::classicEmoji;
    expected.statusOverrides = {{"idle", {QStringLiteral("🦊"), std::nullopt}}, {"error", {QStringLiteral("!"), std::nullopt}}};
    EXPECT_EQ(Store::appearance(), expected);
    EXPECT_EQ(model.statusMessage(), "已恢复默认岛侧设置");
    EXPECT_FALSE(model.canClearAsset());
}

TEST_F(PetEditors, TheAssetLineFollowsThePathAndTheFileWithoutAWrite)
{
    QivletOledPetIslandSettingsEditorModel model(scheduler);
    EXPECT_EQ(model.assetStatusText(), "未选择自定义 GIF");
    EXPECT_FALSE(model.canClearAsset());
    Store::update([](Appearance& a) { a.customAssetPath = QString(); });
    // An empty path that is set differs from no path: the line reads as if nothing were chosen,
    // yet there is something to clear.
    EXPECT_EQ(model.assetStatusText(), "未选择自定义 GIF");
    EXPECT_TRUE(model.canClearAsset());

    const QString gif = home.file("cat.gif");
    // Written before the pick because the line shows the name only while the file exists.
    home.write("cat.gif", "GIF89a");
    posted.clear();
    model.pickCustomGIF(QUrl::fromLocalFile(gif));
    EXPECT_EQ(Store::appearance().customAssetPath, gif);
    EXPECT_EQ(model.assetStatusText(), "cat.gif");
    EXPECT_EQ(model.statusMessage(), "已设置自定义 GIF（仅软件岛）");
    EXPECT_EQ(posts(), writes(1));

    // Deleted meanwhile: the next showing says so, and nothing is written.
    QFile::remove(gif);
    posted.clear();
    QSignalSpy changed(&model, &QivletOledPetIslandSettingsEditorModel::changed);
    // The store has not changed, so no notification tells the model that the file is gone;
    // appeared() has to announce the change for the line to be read again.
    model.appeared();
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(model.assetStatusText(), "路径无效，将回退皮肤");
    // A path that leads nowhere can still be cleared.
    EXPECT_TRUE(model.canClearAsset());
    EXPECT_TRUE(posts().isEmpty());

    model.clearCustomGIF();
    // Clearing leaves no path at all, not an empty one, which would still count as something to
    // clear.
    EXPECT_EQ(Store::appearance().customAssetPath, std::nullopt);
    EXPECT_EQ(posts(), writes(1));
}

TEST_F(PetEditors, OnlyALocalFileCanBePickedAndEachMessageGoesAfterTheFirstsTwoSeconds)
{
    QivletOledPetIslandSettingsEditorModel model(scheduler);
    posted.clear();
    // Refused in turn: an empty URL, a web address, a resource, a file URL without a path, and a
    // folder.
    for (const QUrl& url : {QUrl(), QUrl("https://example.invalid/cat.gif"), QUrl("qrc:/cat.gif"), QUrl("file:"),
                          QUrl::fromLocalFile(home.path())})
        model.pickCustomGIF(url);
    EXPECT_TRUE(posts().isEmpty());
    EXPECT_FALSE(model.hasStatusMessage());
    EXPECT_EQ(Store::appearance(), Appearance());

    // Taking this as 0 ms, its message is cleared at 2000 ms. The reset at 1500 ms shows a new
    // message but leaves that clearing in place, so the new text lasts 500 ms. The file need not
    // exist to be picked.
    model.pickCustomGIF(QUrl::fromLocalFile(home.file("a.gif")));
    scheduler.advance(milliseconds(1500));
    model.reset();
    EXPECT_EQ(model.statusMessage(), "已恢复默认岛侧设置");
    scheduler.advance(milliseconds(500));
    EXPECT_FALSE(model.hasStatusMessage());
    // Picked at 2000 ms, with its own clearing due at 4000 ms; the reset's, due at 3500 ms, comes
    // first.
    model.pickCustomGIF(QUrl::fromLocalFile(home.file("b.gif")));
    // The reset's clearing, due within this message's two seconds, clears it too.
    scheduler.advance(milliseconds(1500));
    EXPECT_FALSE(model.hasStatusMessage());
    // Lets the clearing of b.gif run as well, so that it does not count among the pending ones
    // below.
    scheduler.advance(milliseconds(500));
    // Pending clearings go with the model.
    model.pickCustomGIF(QUrl::fromLocalFile(home.file("c.gif")));
    {
        QivletPetAppearanceEditorModel other(scheduler);
        other.reset();
    }
    // The one left belongs to c.gif, whose model is still alive; the other model's went with it at
    // the end of the block.
    EXPECT_EQ(scheduler.pendingCount(), 1u);
}

TEST_F(PetEditors, AnEditInOneEditorShowsAtOnceInTheOther)
{
    QivletPetAppearanceEditorModel pet(scheduler);
    QivletOledPetIslandSettingsEditorModel island(scheduler);
    // The style is written through one model and the glyph through the other. The entry must end
    // up with both, so the second write has to build on the stored entry and not on an older copy.
    island.chooseStatusStyle("idle", "bounce");
    pet.chooseSkin("classicEmoji");
    pet.editGlyph("idle", "🦊");
    EXPECT_EQ(island.appearance().statusOverrides.value("idle"), (Override{QStringLiteral("🦊"), Style::bounce}));
    EXPECT_EQ(island.appearance().skinId, NimboBarPetSkin::classicEmoji);
    island.chooseAnimationSpeed("fast");
    EXPECT_EQ(pet.appearance().animationSpeed, NimboBarPetAnimationSpeed::fast);
    // The appearance reset empties the overrides: every status row inherits again.
    pet.reset();
    for (const QVariant& row : island.statusRows())
        EXPECT_EQ(row.toMap().value("style").toString(), "inherit");
    // The appearance reset clears the styles of the statuses but leaves the general animation
    // settings alone.
    EXPECT_EQ(island.appearance().animationSpeed, NimboBarPetAnimationSpeed::fast);
}

TEST_F(PetEditors, TheLinkRowOpensTheAgentTabsGeneralSection)
{
    NotificationCenter center;
    StudioNavigationRouter::setCenter(&center);
    QSignalSpy routed(&center, &NotificationCenter::posted);
    // The model is a temporary that ends with this statement, and no events are processed
    // afterwards, so the route has to be posted during the call.
    QivletOledPetIslandSettingsEditorModel(scheduler).openAgentSettings();
    // The router keeps a pointer to a local center, so it is taken back before the center goes,
    // and ahead of the ASSERT, which may leave the test early.
    StudioNavigationRouter::setCenter(nullptr);
    ASSERT_EQ(routed.count(), 1);
    EXPECT_EQ(routed.at(0).at(0).toString(), QLatin1String(NavigationNotifications::settingsSelectTab));
    EXPECT_EQ(routed.at(0).at(1).toMap(),
              (QVariantMap{{"tab", "agent"}, {"agentSection", "general"}}));
}

}  // namespace
