import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The help centre's canvas page: the keyboard picture mirrors the keyboard, the parts
// its canvas draws for the generation shown (the keys with their defaults), and how
// editing starts and ends.
ColumnLayout {
    id: page

    // The studio's keyboard generation: the first draws the lever, the second the magnetic port.
    property bool firstGeneration: false
    readonly property CanvasTopicViewModel model: parts

    spacing: 8

    CanvasTopicViewModel {
        id: parts
        firstGeneration: page.firstGeneration
    }

    HelpTitle {
        icon: "keyboard"
        title: "画布与按键"
        subtitle: "中间那个像键盘的图就是你的小键盘 1:1 镜像，所有元件可点"
    }
    HelpSection {
        title: parts.partsHeading
        text: parts.partsLine
    }
    ColumnLayout {
        objectName: "helpHotspots"
        Layout.fillWidth: true
        spacing: 10
        Repeater {
            model: parts.hotspots
            delegate: HelpHotspotRow {
                required property var modelData
                objectName: "helpHotspot_" + modelData.part
                symbol: modelData.symbol
                title: modelData.title
                text: modelData.text
            }
        }
    }
    HelpNote {
        icon: "hand.point.up.left"
        tint: QivletSystemColors.accent
        // Studio takes the keyboard as it opens; the write's result hands it back.
        text: "点完元件 → 右侧 Inspector 显示它的配置。Studio 打开时就已接管 BLE、进入编辑态；改完点「写入键盘」写入配置，在写入结果里点「完成编辑」退出编辑，键盘交还 Agent。"
    }
}
