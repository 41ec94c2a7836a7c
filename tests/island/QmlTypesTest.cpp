/*
 * Checks the NimboBar QML module from inside QML. Each test writes a small document into a
 * TempHome, loads it through QmlLoadCheck::warnings and judges the load by the warnings that come
 * back. The first document compares values itself and turns a mismatch into a console warning, so
 * an empty list means success. The second asks for things that do not exist and has to produce
 * exactly two warnings.
 */
#include "support/QmlLoadCheck.h"
#include "support/TempHome.h"
#include "ui/TestAppearance.h"

#include <QUrl>

#include <gtest/gtest.h>

// What the island's views bind to, as QML sees it; every mismatch is a warning.
TEST(NimboBarQml, StateEnumsVocabularyAndTokensReachQml)
{
    TempHome home;
    // Lives until the end of the test, so the color checks in the document run under one fixed
    // appearance.
    TestAppearance appearance(QivletAppearanceMode::Dark);
    // expect compares with !==, so null and undefined, or 2 and "2", count as different. Lists go
    // through JSON.stringify because two separate JavaScript arrays are never identical. Enum
    // values reach QML as their position in the list: oledPet is the third module, hence "[2]".
    // The width is 450 because no width is stored, and call gives false because no callback is
    // set. The alpha is rounded to two places, as a QColor channel need not hold 0.64 exactly.
    home.write("view/Use.qml", R"qml(
import QtQuick
import NimboBar

QtObject {
    property NimboBarState state: NimboBarState {
        agentStatus: NimboBarAgentStatuses.NimboBarAgentStatus.approval
        compactRightSlot: NimboBarRightSlotDisplays.NimboBarRightSlotDisplay.lever
        deviceName: "Qivlet K1"
    }
    function expect(what, actual, expected) {
        if (actual !== expected)
            console.warn(what, "is", actual, "not", expected)
    }
    Component.onCompleted: {
        expect("width", state.islandWidth, 450)
        expect("status", state.agentStatus, NimboBarAgentStatuses.NimboBarAgentStatus.approval)
        expect("resting kind", state.compactRestingStateKind, NimboBarRestingStateKinds.NimboBarRestingStateKind.automatic)
        expect("modules", JSON.stringify(state.enabledExpandedModules),
               JSON.stringify(NimboBarVocabulary.defaultEnabledOrder()))
        expect("name", state.deviceName, "Qivlet K1")
        state.deviceName = null
        expect("no name", state.deviceName, null)
        expect("no live state", state.liveIDEStateValue, null)
        state.liveIDEStateValue = 4
        expect("live state", state.liveIDEStateValue, 4)
        state.enabledExpandedModules = [NimboBarExpandedModules.NimboBarExpandedModule.oledPet]
        expect("one module", JSON.stringify(state.enabledExpandedModules), "[2]")
        expect("unset callback", state.call("onOpenDevice"), false)

        expect("title", NimboBarVocabulary.title("NimboBarAgentStatus", state.agentStatus), "Need approval")
        expect("label", NimboBarVocabulary.compactLabel(NimboBarAgentStatuses.NimboBarAgentStatus.completed), "Done")
        expect("emoji", NimboBarVocabulary.petEmoji(NimboBarAgentStatuses.NimboBarAgentStatus.coding), "\u{1F431}\u2328\uFE0F")
        expect("light", NimboBarVocabulary.lightPrimary(NimboBarAgentStatuses.NimboBarAgentStatus.completed).toString(), "#ffffff")
        expect("animation", NimboBarVocabulary.animationKind(NimboBarAgentStatuses.NimboBarAgentStatus.error), NimboBarLightAnimationKinds.NimboBarLightAnimationKind.alert)
        expect("right title", NimboBarVocabulary.title("NimboBarRightSlotDisplay", NimboBarRightSlotDisplays.NimboBarRightSlotDisplay.hidden), "不显示")
        expect("left title", NimboBarVocabulary.title("NimboBarLeftSlotDisplay", NimboBarLeftSlotDisplays.NimboBarLeftSlotDisplay.hidden), "仅图标")
        expect("raw auto", NimboBarVocabulary.rawValue("NimboBarRestingStateKind", NimboBarRestingStateKinds.NimboBarRestingStateKind.automatic), "auto")
        expect("parse auto", NimboBarVocabulary.parse("PreferredDisplay", "auto"), NimboBarPreferredDisplays.PreferredDisplay.automatic)
        expect("parse Auto", NimboBarVocabulary.parse("PreferredDisplay", "Auto"), undefined)
        expect("languages", JSON.stringify(NimboBarVocabulary.allCases("LanguageMode")), "[0,1,2]")
        expect("symbol", NimboBarVocabulary.systemImage(NimboBarExpandedModules.NimboBarExpandedModule.keyPad), "keyboard")
        expect("detail", NimboBarVocabulary.detail(NimboBarExpandedModules.NimboBarExpandedModule.magneticBase), "连接、电量与拨杆状态条")
        expect("page", NimboBarVocabulary.configPageTitle, "常驻岛配置")

        expect("text", NimboBarDesignTokens.color.textSecondary.a.toFixed(2), "0.64")
        expect("cyan", NimboBarDesignTokens.color.accentCyan.toString(), "#64d2ff")
        expect("font", NimboBarDesignTokens.typography.title.pixelSize, 16)
        expect("weight", NimboBarDesignTokens.typography.tileBadge.weight, Font.Medium)
    }
}
)qml");
    const QStringList warnings = QmlLoadCheck::warnings(QUrl::fromLocalFile(home.file("view/Use.qml")));
    // Prints the joined warnings, each naming the label, the actual and the expected value, so one
    // run shows every mismatch.
    EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join('\n'));
}

// A wrong number or list name must leave a warning behind, so that a typing error in a view does
// not pass silently.
TEST(NimboBarQml, VocabularyReportsWhatItDoesNotKnow)
{
    TempHome home;
    // The eight statuses are numbered 0 to 7, so 8 is one past the last. "AgentStatus" lacks the
    // prefix under which that list is known.
    home.write("view/Bad.qml", R"qml(
import QtQml
import NimboBar
QtObject {
    property string title: NimboBarVocabulary.title("NimboBarAgentStatus", 8)
    property var cases: NimboBarVocabulary.allCases("AgentStatus")
}
)qml");
    const QStringList warnings = QmlLoadCheck::warnings(QUrl::fromLocalFile(home.file("view/Bad.qml")));
    // Stops the test on any other count, because the two checks after it index into the list.
    ASSERT_EQ(warnings.size(), 2) << qPrintable(warnings.join('\n'));
    // Relies on the two bindings being evaluated in the order they are declared: title first, then
    // cases.
    EXPECT_TRUE(warnings[0].contains(QLatin1String("is no case of"))) << qPrintable(warnings[0]);
    EXPECT_TRUE(warnings[1].contains(QLatin1String("no island vocabulary named"))) << qPrintable(warnings[1]);
}
