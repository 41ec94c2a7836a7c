import QtQuick
import QtQuick.Controls
import QivletConfigUI
import QivletConfig

// The first generation's Mode key: a cap with the cycle symbol and "Mode". It
// stands for no part, so it has no selection outline and no unsaved-change dot.
CanvasKeyButton {
    id: modeKey

    property string appearance
    property keyboardCanvasTheme theme
    property KeyboardCanvasLayout layout: KeyboardCanvasLayout {}

    pressedScale: layout.pressedScale

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: qsTr("点击切换 Mode（模拟实体键）")

    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: modeKey.layout.modeKeyLabel.spacing

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: modeKey.layout.modeKeyLabel.capWidth
            height: modeKey.layout.modeKeyLabel.capHeight

            QivletIslandKeyboardCanvasKeyCap {
                anchors.fill: parent
                appearance: modeKey.appearance
                theme: modeKey.theme
                cornerRadius: modeKey.layout.modeKeyLabel.capRadius
            }

            QivletSymbol {
                anchors.centerIn: parent
                name: "arrow.triangle.2.circlepath"
                size: modeKey.layout.modeKeyLabel.symbolSize
                font.weight: Font.DemiBold
                color: QivletUI.withOpacity(modeKey.theme.accentColor, 0.85)
            }
        }

        Text {
            width: parent.width
            text: qsTr("Mode")
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            font: QivletUI.systemFont(Math.max(1, Math.round(modeKey.layout.modeKeyLabel.captionPixelSize)), Font.Medium)
            color: modeKey.theme.secondaryLabelColor
        }
    }
}
