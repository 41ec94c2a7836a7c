import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The help centre's modes page: a card per mode, Mode 1 to Mode 4, with the mode's
// name, "当前" on the studio's selected mode, and what the mode is for.
ColumnLayout {
    id: page

    // The studio's selected mode (0-3).
    property int selectedMode: 0
    // The studio's keyboard generation: the first has a Mode key.
    property bool firstGeneration: false
    readonly property ModesTopicViewModel model: pageModel

    spacing: 8

    ModesTopicViewModel {
        id: pageModel
        selectedMode: page.selectedMode
        firstGeneration: page.firstGeneration
    }

    HelpTitle {
        icon: "square.grid.3x1.below.line.grid.1x2"
        title: "四个 Mode"
        subtitle: "硬件物理键码 + 软件配置同步切换"
    }
    Repeater {
        model: pageModel.cards
        delegate: ModesTopicCard {
            required property var modelData
            objectName: "modeCard_" + modelData.slot
            card: modelData
        }
    }
    HelpNote {
        icon: "hand.tap.fill"
        tint: QivletSystemColors.accent
        text: pageModel.switchNote
    }
}
