/*
 * Checks the model behind the expanded-island preview, which takes its status from an island state
 * and its keys and pet from the stored settings. Tests change the state or the store, then read
 * the model's values and count its change signals. Some stored values are written past the
 * settings, without an announcement, to show that appear() reads them again. The sound switch is
 * the exception: the model keeps its own value and neither reads nor writes the stored one.
 */
#include "app/island/NimboBarIslandSoundSettings.h"
#include "app/island/QivletIslandExpandedPreviewModel.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarKeyPadSettings.h"
#include "island/NimboBarPetAppearanceSettings.h"
#include "island/NimboBarState.h"
#include "support/TempHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

// The expanded-island preview's rules over a temporary store and an island state
// of the test's own: what it shows for the live state, the keys of the stored
// slots, its width, its own sound switch, and its reloads.

namespace {

using PreviewModel = QivletIslandExpandedPreviewModel;
using Status = NimboBarAgentStatus;
using Role = NimboBarKeyPadRole;

QString previewKey(const char* name) { return QString::fromLatin1(name); }

// Reduces keys to their KEYn texts, which is enough to tell which slots were picked and in what
// order.
QStringList subtitles(const QList<NimboBarCommandKey>& keys)
{
    QStringList list;
    for (const NimboBarCommandKey& k : keys)
        list << k.subtitle;
    return list;
}

// Builds default slots, one for each flag, with the flag deciding whether the slot is shown. The
// position is the number of slots made so far and also picks the role, so at most four flags may
// be given.
QList<NimboBarKeyPadSlot> slotsShown(std::initializer_list<bool> shown)
{
    const Role roles[] = {Role::voice, Role::approve, Role::reject, Role::submit};
    QList<NimboBarKeyPadSlot> caps;
    for (const bool enabled : shown) {
        const int position = int(caps.size());
        caps << NimboBarKeyPadSlot::makeDefault(position, roles[position]);
        caps.last().isEnabled = enabled;
    }
    return caps;
}

}  // namespace

TEST(IslandExpandedPreviewModel, StatusTitleAndProgressFollowTheLiveState)
{
    // The inputs come first, then what the preview should make of them. The state's title gets
    // through for searching, error and completed, while approval, coding, listening and thinking
    // show a fixed text.
    struct Case {
        const char* name;
        bool recording;
        bool running;
        Status status;
        const char* stateTitle;
        Status shown;
        const char* title;
        double progress;
    };
    const Case cases[] = {
        {"an idle island is shown coding", false, false, Status::idle, "", Status::coding, "Generating changes", 0.55},
        {"recording wins over a running agent", true, true, Status::approval, "x", Status::listening,
         "Voice input active", 0},
        {"a running agent thinks", false, true, Status::completed, "Done", Status::thinking, "Analyzing context", 0.55},
        {"searching without a title", false, false, Status::searching, "", Status::searching, "Ready for next task", 0},
        {"searching with a title", false, false, Status::searching, "Scanning project", Status::searching,
         "Scanning project", 0},
        {"approval keeps its own title", false, false, Status::approval, "Edit main.cpp", Status::approval,
         "Waiting for your confirm", 0},
        {"coding keeps its own title", false, false, Status::coding, "Edit main.cpp", Status::coding,
         "Generating changes", 0.55},
        {"an error with its title", false, false, Status::error, "Build failed", Status::error, "Build failed", 0},
        {"completed without a title", false, false, Status::completed, "", Status::completed, "Ready for next task", 0},
    };
    TempHome home;
    NimboBarState state;
    PreviewModel model;
    model.setState(&state);
    // One state and one model serve all cases, so each case sets all four inputs and nothing
    // carries over from the one before.
    for (const Case& c : cases) {
        state.setVoiceRecording(c.recording);
        state.setAgentRunning(c.running);
        state.setAgentStatus(c.status);
        state.setAgentTaskTitle(QString::fromUtf8(c.stateTitle));
        EXPECT_EQ(model.previewStatus(), c.shown) << c.name;
        EXPECT_EQ(model.previewTaskTitle(), QString::fromUtf8(c.title)) << c.name;
        EXPECT_DOUBLE_EQ(model.previewProgress(), c.progress) << c.name;
    }

    // Equal writes, as the bridge makes them all the time, announce nothing.
    QSignalSpy display(&model, &PreviewModel::displayChanged);
    // The state still holds the last case, completed without a title, so writing back its own
    // values must stay silent. The change to idle that follows is a real one and is announced
    // once.
    state.setAgentStatus(state.agentStatus());
    state.setAgentTaskTitle(state.agentTaskTitle());
    EXPECT_EQ(display.count(), 0);
    state.setAgentStatus(Status::idle);
    EXPECT_EQ(display.count(), 1);
    EXPECT_EQ(model.previewStatus(), Status::coding);
}

TEST(IslandExpandedPreviewModel, KeysOfTheEnabledSlotsOrTheFirstAlone)
{
    struct Case {
        const char* name;
        QList<NimboBarKeyPadSlot> caps;
        QStringList subtitles;
    };
    // The text belongs to the slot's position and is not renumbered: with the first and third
    // slots hidden, the remaining two still read KEY2 and KEY4. An empty list gives no keys, so
    // the fallback to the first slot must not assume there is one.
    const Case cases[] = {
        {"all shown", slotsShown({true, true, true, true}), {"KEY1", "KEY2", "KEY3", "KEY4"}},
        {"two shown", slotsShown({false, true, false, true}), {"KEY2", "KEY4"}},
        {"all hidden: the first alone", slotsShown({false, false, false, false}), {"KEY1"}},
        {"no slots", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(subtitles(PreviewModel::previewKeys(c.caps)), c.subtitles) << c.name;

    const NimboBarKeyPadSlot voice = NimboBarKeyPadSlot::makeDefault(0, Role::voice);
    const QList<NimboBarCommandKey> keys = PreviewModel::previewKeys({voice});
    ASSERT_EQ(keys.size(), 1);
    // The key's id is the role's name and its subtitle comes from position 0; title, symbol and
    // tint are taken over from the slot.
    EXPECT_EQ(keys[0], (NimboBarCommandKey{"voice", voice.title, "KEY1", voice.systemImage, voice.tintColor()}));
}

TEST(IslandExpandedPreviewModel, KeysAreTheStoredSlotsAsStoredWhateverTheIslandDoes)
{
    TempHome home;
    NimboBarState state;
    // Recording and a known lever are what give the live island's keys another symbol and
    // subtitle. Both are set before the model gets the state, so it could pick them up at once if
    // it looked.
    state.setVoiceRecording(true);
    state.setLeverKnown(true);
    PreviewModel model;
    model.setState(&state);
    const QList<NimboBarKeyPadSlot> stored = NimboBarKeyPadSettings::defaultSlots();
    ASSERT_EQ(model.previewKeys().size(), 4);
    EXPECT_EQ(model.previewKeys()[0].systemName, stored[0].systemImage) << "no recording symbol";
    EXPECT_EQ(model.previewKeys()[1].subtitle, "KEY2") << "no lever text";

    // Every slot hidden elsewhere: the store keeps the first shown, the preview shows it alone.
    QSignalSpy keys(&model, &PreviewModel::previewKeysChanged);
    // One call of the setter must lead to exactly one key change, although the stored list differs
    // from the one passed in.
    NimboBarKeyPadSettings::setKeyPadSlots(slotsShown({false, false, false, false}));
    EXPECT_EQ(keys.count(), 1);
    EXPECT_EQ(subtitles(model.previewKeys()), QStringList{"KEY1"});
    // Reads the same keys the way QML does, as a list property.
    EXPECT_EQ(model.property("previewKeys").toList().size(), 1);
}

TEST(IslandExpandedPreviewModel, TheChassisIsAtMost450Wide)
{
    struct Case {
        double islandWidth;
        double chassis;
    };
    // The width is the smaller of the given one and 450: 460 is cut to 450, 450 is kept, and
    // narrower islands keep their own width.
    const Case cases[] = {{460, 450}, {450, 450}, {300, 300}, {200, 200}};
    PreviewModel model;
    for (const Case& c : cases) {
        model.setIslandWidth(c.islandWidth);
        EXPECT_DOUBLE_EQ(model.chassisWidth(), c.chassis) << c.islandWidth;
    }
}

TEST(IslandExpandedPreviewModel, TheSoundSwitchIsACopyOfItsOwn)
{
    TempHome home;
    UserDefaults& defaults = UserDefaults::standard();
    const QString mutedKey = previewKey(NimboBarIslandSoundSettings::soundMutedKey);
    // Three starting points: nothing stored, muted and unmuted. The key is removed explicitly
    // where nothing should be stored, so that case does not depend on its place in the loop.
    for (const std::optional<bool> stored : {std::optional<bool>(), std::optional(true), std::optional(false)}) {
        if (stored)
            defaults.setBool(mutedKey, *stored);
        else
            defaults.remove(mutedKey);
        PreviewModel model;
        EXPECT_FALSE(model.isSoundMuted()) << "starts unmuted, whatever is stored";
        QSignalSpy muted(&model, &PreviewModel::isSoundMutedChanged);
        // Three real changes starting from unmuted, hence three signals, ending muted.
        model.setSoundMuted(true);
        model.setSoundMuted(false);
        model.setSoundMuted(true);
        EXPECT_EQ(muted.count(), 3);
        // A key that was absent must still be absent, and a stored value unchanged. Checking the
        // value alone would miss a write that created the key.
        EXPECT_EQ(defaults.contains(mutedKey), stored.has_value());
        if (stored) {
            EXPECT_EQ(defaults.boolValue(mutedKey), *stored);
        }
        // A change of the stored switch does not reach the copy either.
        NimboBarIslandSoundSettings::storeSoundMuted(false);
        // The copy is muted and the store has just been told the opposite, so a model that
        // followed the store would fail here.
        EXPECT_TRUE(model.isSoundMuted());
    }
}

TEST(IslandExpandedPreviewModel, ThePetFollowsEveryWriterAndEachShowingRereadsBoth)
{
    TempHome home;
    PreviewModel model;
    EXPECT_EQ(model.petAppearance(), NimboBarPetAppearance::defaultAppearance().toJson().toVariantMap());

    // Changed in another pane: shown at once.
    QSignalSpy pet(&model, &PreviewModel::petAppearanceChanged);
    // update() changes the stored appearance and announces it, so the model needs no call of its
    // own to show the new skin.
    NimboBarPetAppearanceSettings::update([](NimboBarPetAppearance& a) { a.skinId = NimboBarPetSkin::classicEmoji; });
    EXPECT_EQ(pet.count(), 1);
    EXPECT_EQ(model.petAppearance().value("skinId").toString(), "classicEmoji");

    // Written without a notification: the next showing reads both afresh.
    NimboBarPetAppearance quiet = NimboBarPetAppearance::defaultAppearance();
    quiet.showsProgress = false;
    // Writing the bytes straight into the defaults skips the settings' setters and with them the
    // announcement, which leaves the model with its old values for now.
    UserDefaults::standard().setData(previewKey(NimboBarPetAppearanceSettings::storageKey),
                                     QJsonDocument(quiet.toJson()).toJson(QJsonDocument::Compact));
    QList<NimboBarKeyPadSlot> caps = NimboBarKeyPadSettings::defaultSlots();
    caps[2].isEnabled = false;
    UserDefaults::standard().setData(previewKey(NimboBarKeyPadSettings::storageKey),
                                     QJsonDocument(QJsonArray{caps[0].toJson(), caps[1].toJson(), caps[2].toJson(),
                                                              caps[3].toJson()})
                                         .toJson(QJsonDocument::Compact));
    // Separates a mistake in the hand-written JSON from a mistake in the model: the settings have
    // to read these slots before the model can be blamed for not showing them.
    ASSERT_EQ(NimboBarKeyPadSettings::keyPadSlots(), caps) << "the fixture stores what the library reads";
    // Still four keys, which proves that the quiet write went unnoticed. After appear() the third
    // slot is gone and its number is skipped.
    EXPECT_EQ(subtitles(model.previewKeys()).size(), 4);
    model.appear();
    EXPECT_FALSE(model.petAppearance().value("showsProgress").toBool());
    EXPECT_EQ(subtitles(model.previewKeys()), (QStringList{"KEY1", "KEY2", "KEY4"}));
}
