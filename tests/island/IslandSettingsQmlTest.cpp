/*
 * Runs small QML documents against the island settings objects to check what a pane sees and can
 * change. Each test writes a document into the temporary home, loads it through QmlLoadCheck and
 * judges the warnings that come back. In the first, a warning means a failed expectation, and the
 * stores are then read from C++ to confirm that the script's changes arrived. In the second, the
 * warnings are the expected result, one for each refused call.
 */
#include "island/NimboBarKeyPadSettings.h"
#include "island/NimboBarPetAppearanceSettings.h"

#include "RecordedNotifications.h"
#include "support/QmlLoadCheck.h"
#include "support/TempHome.h"

#include <QUrl>

#include <gtest/gtest.h>

// What the island settings panes bind to; every mismatch is a warning.
TEST(NimboBarIslandSettingsQml, PanesReadAndWriteTheStores)
{
    TempHome home;
    // Has to exist before the document is loaded, because the script makes its changes during
    // loading.
    RecordedNotifications posted;
    // The steps build on each other. Width 100 is stored as 200 and raises one change signal, so
    // seen is 1. Switching off module 3 leaves [0,1,2,4], and moving offset 0 to 4 gives
    // [1,2,4,0]. Giving the third key the voice role makes the first key submit. The comparison is
    // strict, so a call that should return null must not return undefined. Both setPetAppearance
    // and the glyph lookups use the overrides assigned just before.
    home.write("view/Settings.qml", R"qml(
import QtQml
import NimboBar

QtObject {
    property int seen: 0
    property Connections watch: Connections {
        target: NimboBarIslandSettings
        function onChanged() { seen += 1 }
    }
    function expect(what, actual, expected) {
        if (actual !== expected)
            console.warn(what, "is", actual, "not", expected)
    }
    Component.onCompleted: {
        const S = NimboBarIslandSettings
        expect("width", S.islandWidth, 450)
        S.islandWidth = 100
        expect("clamped width", S.islandWidth, 200)
        expect("seen", seen, 1)
        S.hoverExpandDelayMs = 1000
        expect("delay", S.hoverExpandDelayMs, 1000)
        S.preferredDisplay = NimboBarPreferredDisplays.PreferredDisplay.mouse
        expect("display", S.preferredDisplay, NimboBarPreferredDisplays.PreferredDisplay.mouse)
        expect("right slot", S.rightSlot(NimboBarRestingStateKinds.NimboBarRestingStateKind.running),
               NimboBarRightSlotDisplays.NimboBarRightSlotDisplay.sessionCount)
        S.setLeftSlot(NimboBarLeftSlotDisplays.NimboBarLeftSlotDisplay.clock, NimboBarRestingStateKinds.NimboBarRestingStateKind.space)
        expect("left slot", S.leftSlot(NimboBarRestingStateKinds.NimboBarRestingStateKind.space),
               NimboBarLeftSlotDisplays.NimboBarLeftSlotDisplay.clock)
        expect("refused", S.setExpandedModuleEnabled(NimboBarExpandedModules.NimboBarExpandedModule.oledPet, false),
               "OLED Pet 为展开岛核心，不可关闭")
        expect("accepted", S.setExpandedModuleEnabled(NimboBarExpandedModules.NimboBarExpandedModule.keyPad, false), null)
        expect("modules", JSON.stringify(S.enabledExpandedModules), "[0,1,2,4]")
        expect("disabled", JSON.stringify(S.disabledExpandedModules), "[3]")
        S.moveEnabledExpandedModules([0], 4)
        expect("moved", JSON.stringify(S.enabledExpandedModules), "[1,2,4,0]")

        const slot = S.keyPadSlots[2]
        expect("slot title", slot.title, "Reject")
        expect("slot tint", slot.tintColor.toString(), "#ff7359")
        slot.title = "Nope"
        slot.role = NimboBarKeyPadRoles.NimboBarKeyPadRole.voice
        S.updateKeyPadSlot(slot)
        expect("updated", S.keyPadSlots[2].title, "Nope")
        expect("voice moved", S.keyPadSlots[0].role, NimboBarKeyPadRoles.NimboBarKeyPadRole.submit)
        expect("visible", S.visibleKeyPadSlots.length, 4)
        expect("hex", S.colorFromHex(" 56c2ff ").toString(), "#56c2ff")
        expect("no hex", S.colorFromHex("#FFF"), null)

        expect("pet", S.petAppearance.skinId, "minimalDot")
        expect("glyph", S.petGlyph(NimboBarAgentStatuses.NimboBarAgentStatus.coding), "\u25C6")
        const pet = S.petAppearance
        pet.skinId = "classicEmoji"
        pet.statusOverrides = { approval: { animationStyle: "bounce" } }
        expect("pet stored", S.setPetAppearance(pet), true)
        expect("emoji", S.petGlyph(NimboBarAgentStatuses.NimboBarAgentStatus.approval), "\u{1F431}\u2757")
        expect("style", S.petAnimationStyle(NimboBarAgentStatuses.NimboBarAgentStatus.approval),
               NimboBarPetAnimationStyles.NimboBarPetAnimationStyle.bounce)
        expect("no asset", S.petCustomAssetUrl, null)
        expect("role title", NimboBarVocabulary.title("NimboBarKeyPadRole", NimboBarKeyPadRoles.NimboBarKeyPadRole.reject), "Reject")
        expect("size title", NimboBarVocabulary.title("NimboBarPetSize", NimboBarPetSizes.NimboBarPetSize.large), "大")
        expect("speed", NimboBarVocabulary.parse("NimboBarPetAnimationSpeed", "fast"), NimboBarPetAnimationSpeeds.NimboBarPetAnimationSpeed.fast)
        expect("skins", JSON.stringify(NimboBarVocabulary.allCases("NimboBarPetSkin")), "[0,1]")
    }
}
)qml");
    // An uncaught script error would stop the remaining steps, but QML reports it as a warning
    // too, so a script cut short still fails here.
    const QStringList warnings = QmlLoadCheck::warnings(QUrl::fromLocalFile(home.file("view/Settings.qml")));
    EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join('\n'));
    // Read through the C++ settings, which shows that the edited title reached the store and not
    // just the script's own object.
    EXPECT_EQ(NimboBarKeyPadSettings::keyPadSlots()[2].title, QStringLiteral("Nope"));
    EXPECT_EQ(NimboBarPetAppearanceSettings::appearance().skinId, NimboBarPetSkin::classicEmoji);
    // Title and role were changed on the slot object, yet there is one post: it comes from
    // updateKeyPadSlot, not from the assignments. The name is counted because the other writes in
    // the script post as well.
    EXPECT_EQ(posted.take().count(QStringLiteral("nimbobar.island.keyPadSettingsDidChange")), 1);
}

// Values that cannot be converted are turned down with a warning and change nothing. "key1" is an
// existing id, but the object lacks the role and other members of a slot; "cat" is not a skin; 42
// is not a right slot case.
TEST(NimboBarIslandSettingsQml, RefusesWhatIsNoValue)
{
    TempHome home;
    RecordedNotifications posted;
    home.write("view/Bad.qml", R"qml(
import QtQml
import NimboBar
QtObject {
    Component.onCompleted: {
        NimboBarIslandSettings.updateKeyPadSlot({ id: "key1", title: "x" })
        NimboBarIslandSettings.setPetAppearance({ skinId: "cat" })
        NimboBarIslandSettings.setRightSlot(42, NimboBarRestingStateKinds.NimboBarRestingStateKind.space)
    }
}
)qml");
    const QStringList warnings = QmlLoadCheck::warnings(QUrl::fromLocalFile(home.file("view/Bad.qml")));
    // Asserted rather than expected, since the lines below index into the list. Three warnings
    // also show that a refusal does not throw: an exception in the first call would have kept the
    // other two from running.
    ASSERT_EQ(warnings.size(), 3) << qPrintable(warnings.join('\n'));
    EXPECT_TRUE(warnings[0].contains(QLatin1String("is no key pad slot"))) << qPrintable(warnings[0]);
    EXPECT_TRUE(warnings[1].contains(QLatin1String("not a pet appearance"))) << qPrintable(warnings[1]);
    EXPECT_TRUE(warnings[2].contains(QLatin1String("is no right slot display"))) << qPrintable(warnings[2]);
    // None of the refused calls may announce a change.
    EXPECT_TRUE(posted.take().isEmpty());
}
