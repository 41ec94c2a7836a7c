/*
 * Tests the settings page for the four island keys through its model, without a view. An edit on
 * the page is written to the stored settings, whose change notifications make the page reload, and
 * the page then asks the island to apply the new look. The tests therefore compare three things:
 * the stored slots, the cards the page offers and the notifications posted on the default center.
 * Each test has a temporary home for the settings and a scheduler advanced by hand. The page
 * selects its first card only once appeared() has been called.
 */
#include "app/island/QivletKeyPadSettingsPaneModel.h"

#include "foundation/NotificationCenter.h"
#include "island/NimboBarKeyPadSettings.h"
#include "island/NimboBarState.h"
#include "support/ManualStandardScheduler.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace K = NimboBarKeyPadSettings;

namespace {

using namespace std::chrono_literals;
using KeyPadModel = QivletKeyPadSettingsPaneModel;
using Role = NimboBarKeyPadRole;
using Slot = NimboBarKeyPadSlot;

const QString kKeyPadApply = QStringLiteral("qivlet.island.appearanceApplyRequested");

// The page on a home of its own, shown once, with a manual standard scheduler.
class KeyPadPaneModel : public ::testing::Test {
protected:
    void show()
    {
        // The new page is built before the assignment destroys the old one, so for a moment both
        // exist when a test calls this again.
        model = std::make_unique<KeyPadModel>();
        model->appeared();
    }
    QVariantMap card(int index) const { return model->property("slots").toList().at(index).toMap(); }
    QVariantMap card(const char* id) const
    {
        for (const QVariant& value : model->property("slots").toList())
            if (value.toMap().value("id") == QLatin1String(id))
                return value.toMap();
        // An unknown id gives an empty map, whose values read as empty text, 0 or false. A check
        // for an empty subtitle would thus also pass for a card that does not exist.
        return {};
    }
    // Reads the settings and not the page, which separates what was written from what is shown.
    Slot stored(int index) const { return K::keyPadSlots().at(index); }
    // Stores the factory set with `change` applied, without the page.
    static void storeChanged(const std::function<void(QList<Slot>&)>& change)
    {
        // It starts from the factory set each time, so changes from an earlier call are not kept.
        QList<Slot> caps = K::defaultSlots();
        change(caps);
        K::setKeyPadSlots(caps);
    }
    int applyRequests() const { return int(std::count(posted.begin(), posted.end(), kKeyPadApply)); }

    TempHome home;
    ManualStandardScheduler manual;
    // Declared after the scheduler so that the page goes first and can still cancel what it has
    // pending.
    std::unique_ptr<KeyPadModel> model;
    QStringList posted;
    QMetaObject::Connection recording = QObject::connect(
        &NotificationCenter::defaultCenter(), &NotificationCenter::posted,
        [this](const QString& name, const QVariantMap&) { posted << name; });

    // The connection has no context object to end it, so without this a later notification would
    // write to the list of a destroyed fixture.
    void TearDown() override { QObject::disconnect(recording); }
};

}  // namespace

TEST_F(KeyPadPaneModel, NothingStoredShowsTheFourDefaultCardsWithTheFirstSelectedOnceShown)
{
    model = std::make_unique<KeyPadModel>();
    EXPECT_EQ(model->selectedSlotID(), "");
    model->appeared();
    EXPECT_EQ(model->selectedSlotID(), "key1");

    struct Expected {
        const char* sectionTitle;
        const char* symbol;
        int symbolIndex;
        int colorIndex;
    };
    // The two numbers are positions in the preset lists of symbols and colours. Those colours run
    // in the order of the swatches below, so KEY2 with 1 is green.
    const Expected expected[] = {
        {"KEY1 · Voice", "mic", 0, 0},
        {"KEY2 · Approve", "checkmark.circle.fill", 2, 1},
        {"KEY3 · Reject", "xmark.circle.fill", 3, 2},
        {"KEY4 · Submit", "return", 4, 3},
    };
    const QVariantList colors = model->property("presetColors").toList();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap c = card(i);
        EXPECT_EQ(c.value("sectionTitle").toString(), QString::fromUtf8(expected[i].sectionTitle));
        EXPECT_EQ(c.value("systemImage").toString(), expected[i].symbol);
        EXPECT_EQ(c.value("symbolIndex").toInt(), expected[i].symbolIndex);
        EXPECT_EQ(c.value("colorIndex").toInt(), expected[i].colorIndex);
        EXPECT_EQ(c.value("selected").toBool(), i == 0);
        EXPECT_EQ(c.value("subtitle").toString(), "");
        // Outside editing, the field shows the stored title.
        EXPECT_EQ(c.value("fieldText").toString(), c.value("title").toString());
    }
    const QStringList swatches{"紫", "绿", "红", "蓝", "橙", "白"};
    ASSERT_EQ(colors.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(colors[i].toMap().value("title").toString(), swatches[i]);
    EXPECT_EQ(colors[5].toMap().value("color").value<QColor>(), QColor(Qt::white));

    // The preview: the stored caps, their ids in capitals as subtitles.
    const QList<NimboBarCommandKey> keys = model->previewKeys();
    ASSERT_EQ(keys.size(), 4);
    // A preview key takes its id from the role, not from the slot, and its colour from the stored
    // tint: #42E86B becomes 0x42, 0xE8, 0x6B.
    EXPECT_EQ(keys[1], (NimboBarCommandKey{"approve", "Approve", "KEY2", "checkmark.circle.fill", QColor(0x42, 0xE8, 0x6B)}));
    EXPECT_EQ(keys[3].subtitle, "KEY4");
}

TEST_F(KeyPadPaneModel, TheLastShownKeyCarriesTheHintAndCannotBeHidden)
{
    // Only key3 stays shown. It is stored before the page exists, so the page starts out in this
    // state.
    storeChanged([](QList<Slot>& caps) {
        caps[0].isEnabled = false;
        caps[1].isEnabled = false;
        caps[3].isEnabled = false;
    });
    show();
    EXPECT_EQ(card("key3").value("subtitle").toString(), QString::fromUtf8("至少保留一颗可见键"));
    for (const char* id : {"key1", "key2", "key4"})
        EXPECT_EQ(card(id).value("subtitle").toString(), "") << id;

    // Hiding the last shown key is refused, both in the settings and on the card.
    model->setShown("key3", false);
    EXPECT_TRUE(stored(2).isEnabled);
    EXPECT_TRUE(card("key3").value("isEnabled").toBool());

    // The preview holds that one key; clicking it selects its card.
    ASSERT_EQ(model->previewKeys().size(), 1);
    EXPECT_EQ(model->previewKeys()[0].id, "reject");
    // Another card is selected first so that the click has something to change.
    model->select("key1");
    // The argument is a position in the preview, which leaves hidden keys out: 0 is key3 here, and
    // 1 is past the end and changes nothing.
    model->previewKeyClicked(0);
    EXPECT_EQ(model->selectedSlotID(), "key3");
    model->previewKeyClicked(1);
    EXPECT_EQ(model->selectedSlotID(), "key3");

    // A second shown key takes the hint away from both.
    model->setShown("key1", true);
    EXPECT_EQ(card("key1").value("subtitle").toString(), "");
    EXPECT_EQ(card("key3").value("subtitle").toString(), "");
    EXPECT_EQ(model->previewKeys().size(), 2);
}

TEST_F(KeyPadPaneModel, TitleAndSymbolFollowANewRoleOnlyWhileTheyWereTheOldRolesOwn)
{
    struct Case {
        const char* name;
        std::function<void(QList<Slot>&)> before;
        const char* id;
        const char* role;
        QList<Slot> after;
    };
    // Giving voice to key3 takes it from key1, which becomes submit with the title Submit but
    // keeps the mic symbol. Other roles may repeat, as reject does in the second case. Tints stay
    // with their slot throughout, and role names are matched by case, so "Reject" is unknown while
    // "reject" is not.
    const Case cases[] = {
        {"voice moves to key3", {}, "key3", "voice",
         {{"key1", Role::submit, "Submit", "mic", "#BF59F2", true},
          {"key2", Role::approve, "Approve", "checkmark.circle.fill", "#42E86B", true},
          {"key3", Role::voice, "Voice", "mic", "#FF7359", true},
          {"key4", Role::submit, "Submit", "return", "#56C2FF", true}}},
        {"approve to reject", {}, "key2", "reject",
         {{"key1", Role::voice, "Voice", "mic", "#BF59F2", true},
          {"key2", Role::reject, "Reject", "xmark.circle.fill", "#42E86B", true},
          {"key3", Role::reject, "Reject", "xmark.circle.fill", "#FF7359", true},
          {"key4", Role::submit, "Submit", "return", "#56C2FF", true}}},
        {"the user's title and symbol stay",
         [](QList<Slot>& caps) {
             caps[1].title = "OK";
             caps[1].systemImage = "star.fill";
         },
         "key2", "reject",
         {{"key1", Role::voice, "Voice", "mic", "#BF59F2", true},
          {"key2", Role::reject, "OK", "star.fill", "#42E86B", true},
          {"key3", Role::reject, "Reject", "xmark.circle.fill", "#FF7359", true},
          {"key4", Role::submit, "Submit", "return", "#56C2FF", true}}},
        {"an unknown role changes nothing", {}, "key2", "Reject", K::defaultSlots()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one home, so the result of the previous case has to be cleared before
        // the next starts.
        K::resetToDefaults();
        if (c.before)
            storeChanged(c.before);
        show();
        model->chooseRole(c.id, c.role);
        EXPECT_EQ(K::keyPadSlots(), c.after);
        EXPECT_EQ(model->keyPadSlots(), c.after);
    }
    // The last case left the factory set in place, so key2 is approve again.
    EXPECT_EQ(card("key2").value("roleIndex").toInt(), 1);
}

TEST_F(KeyPadPaneModel, TheTitleFieldKeepsWhatIsTypedWhileEditingAndShowsTheStoredTitleAfter)
{
    show();
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Every change is written; the settings put the role's title for a blank one.
    const Case cases[] = {{"", "Approve"}, {"   ", "Approve"}, {"  Go ", "  Go "}, {"同意", "同意"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // While editing is on, the field text and the stored title may differ. Otherwise emptying
        // the field would at once fill it with "Approve" and typing a new title from scratch would
        // be impossible.
        model->setTitleEditing("key2", true);
        model->editTitle("key2", QString::fromUtf8(c.typed));
        // Blank means nothing but spaces: "   " is replaced by the role's title, while "  Go " is
        // stored with its spaces.
        EXPECT_EQ(stored(1).title, QString::fromUtf8(c.stored));
        EXPECT_EQ(card("key2").value("title").toString(), QString::fromUtf8(c.stored));
        EXPECT_EQ(card("key2").value("fieldText").toString(), QString::fromUtf8(c.typed));
        model->setTitleEditing("key2", false);
        EXPECT_EQ(card("key2").value("fieldText").toString(), QString::fromUtf8(c.stored));
    }
    // Another card's field, and the end of an editing that was not this card's, change nothing here.
    model->setTitleEditing("key2", true);
    model->editTitle("key2", "");
    // Were this to end the editing of key2, its field would fall back to the stored "Approve".
    model->setTitleEditing("key3", false);
    EXPECT_EQ(card("key2").value("fieldText").toString(), "");
    EXPECT_EQ(card("key3").value("fieldText").toString(), "Reject");
}

TEST_F(KeyPadPaneModel, SymbolsAndColoursArePresetsAndAStoredOtherSelectsNone)
{
    storeChanged([](QList<Slot>& caps) {
        caps[0].systemImage = "waveform";
        caps[0].tintHex = "#123456";
        caps[1].tintHex = "#42e86b";
    });
    show();
    // An index of -1 means that no preset matches the stored value, so no button is marked.
    EXPECT_EQ(card("key1").value("symbolIndex").toInt(), -1);
    EXPECT_EQ(card("key1").value("colorIndex").toInt(), -1);
    // Selection is by exact text.
    EXPECT_EQ(card("key2").value("colorIndex").toInt(), -1);

    model->chooseSymbol("key1", "flag.fill");
    model->chooseColor("key1", "#FF9F0A");
    EXPECT_EQ(stored(0).systemImage, "flag.fill");
    EXPECT_EQ(stored(0).tintHex, "#FF9F0A");
    EXPECT_EQ(card("key1").value("symbolIndex").toInt(), 11);
    EXPECT_EQ(card("key1").value("colorIndex").toInt(), 4);

    // What no button offers, or a cap that is not stored, writes nothing.
    posted.clear();
    model->chooseSymbol("key1", "trash");
    model->chooseColor("key1", "#000000");
    model->chooseSymbol("key9", "mic");
    model->setShown("key9", false);
    EXPECT_EQ(stored(0).systemImage, "flag.fill");
    EXPECT_EQ(stored(0).tintHex, "#FF9F0A");
    EXPECT_TRUE(posted.isEmpty()) << posted.join(", ").toStdString();
}

TEST_F(KeyPadPaneModel, EveryEditAsksTheIslandToApplyAndAResetDoesNot)
{
    show();
    // The edits add up on key4: the first hides it, and the others still work on the hidden key.
    const std::function<void()> edits[] = {
        [&] { model->setShown("key4", false); },
        [&] { model->chooseRole("key4", "approve"); },
        [&] { model->editTitle("key4", "Send"); },
        [&] { model->chooseSymbol("key4", "bolt.fill"); },
        [&] { model->chooseColor("key4", "#FFFFFF"); },
    };
    for (const auto& edit : edits) {
        posted.clear();
        edit();
        // The settings' two notifications, then the request.
        EXPECT_EQ(posted, (QStringList{"nimbobar.island.keyPadSettingsDidChange", "nimbobar.island.appearanceDidChange", kKeyPadApply}));
        // A control of a card is a tap on it.
        EXPECT_EQ(model->selectedSlotID(), "key4");
        // Moves the selection away, so that the next edit has to bring it back to key4.
        model->select("key1");
    }
    posted.clear();
    model->resetToDefaults();
    EXPECT_EQ(applyRequests(), 0);
    // The two are the settings' own notifications; a reset posts no request of its own.
    EXPECT_EQ(posted.size(), 2);
    EXPECT_EQ(K::keyPadSlots(), K::defaultSlots());
    EXPECT_EQ(model->keyPadSlots(), K::defaultSlots());
}

TEST_F(KeyPadPaneModel, TheResetMessageGoesTwoSecondsAfterTheFirstPress)
{
    show();
    model->select("key3");
    QSignalSpy changes(model.get(), &KeyPadModel::statusMessageChanged);
    model->resetToDefaults();
    EXPECT_EQ(model->statusMessage(), QString::fromUtf8("已恢复默认四键"));
    // The selection stays.
    EXPECT_EQ(model->selectedSlotID(), "key3");
    // The first press is at 0 ms and the second at 1500 ms. The message is still there at 1999 ms
    // and gone at 2000 ms, so the second press does not extend it.
    manual.scheduler.advance(1500ms);
    model->resetToDefaults();
    EXPECT_EQ(model->statusMessage(), QString::fromUtf8("已恢复默认四键"));
    manual.scheduler.advance(499ms);
    EXPECT_EQ(model->statusMessage(), QString::fromUtf8("已恢复默认四键"));
    manual.scheduler.advance(1ms);
    EXPECT_EQ(model->statusMessage(), "");
    // This runs past 3500 ms, where a delay counted from the second press would have ended.
    manual.scheduler.advance(2s);
    EXPECT_EQ(model->statusMessage(), "");
    // One change when the message appears and one when it goes; the repeated press sets the same
    // text and signals nothing.
    EXPECT_EQ(changes.count(), 2);

    // Leaving the page drops what it scheduled.
    model->resetToDefaults();
    EXPECT_EQ(manual.scheduler.pendingCount(), 1u);
    model.reset();
    EXPECT_EQ(manual.scheduler.pendingCount(), 0u);
}

TEST_F(KeyPadPaneModel, ReloadsOnAnyChangeOfTheSettingsAndKeepsASelectionMade)
{
    show();
    // No card has this id, but the selection is kept as given, so it can be told apart from one
    // the reload would choose itself.
    model->select("key7");
    QSignalSpy changes(model.get(), &KeyPadModel::slotsChanged);
    storeChanged([](QList<Slot>& caps) { caps[2].title = "No"; });
    // At least one, since a single store posts more than one notification and the number of
    // reloads is left open.
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(card("key3").value("title").toString(), "No");
    EXPECT_EQ(model->selectedSlotID(), "key7");
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(card(i).value("selected").toBool()) << i;
}

TEST_F(KeyPadPaneModel, ThePreviewLightsWithTheIslandsAgentStatus)
{
    show();
    NimboBarState state;
    QSignalSpy changes(model.get(), &KeyPadModel::highlightStatusChanged);
    model->setState(&state);
    state.setAgentStatus(NimboBarAgentStatus::approval);
    EXPECT_EQ(model->highlightStatus(), int(NimboBarAgentStatus::approval));
    // One change comes from attaching the state and one from its new status, which is why the spy
    // is created before setState().
    EXPECT_EQ(changes.count(), 2);
}

TEST(KeyPadPaneSymbolGrid, AsManyColumnsOfAtLeastThirtySixAsFit)
{
    // The widths fit columns of 36 with gaps of 8 between them: two need 36 + 8 + 36 = 80, three
    // need 124 and twelve need 520. A width of 600 falls short of the 608 for fourteen, so it
    // gives 13. Below one full column the result is still 1, so the grid has a column even at
    // width 0.
    const std::pair<qreal, int> cases[] = {{0, 1}, {35, 1}, {79, 1}, {80, 2}, {124, 3}, {520, 12}, {600, 13}};
    for (const auto& [width, columns] : cases)
        EXPECT_EQ(QivletKeyPadSettingsPaneModel::symbolGridColumns(width), columns) << width;
}
