import QtQuick
import QtQuick.Templates as T
import QivletConfigUI

// A square 34 × 34 button around a symbol (or a short text when no symbol is given;
// `text` also names the button for accessibility).
T.Button {
    id: control

    property string symbol

    font: QivletUI.systemFont(15, Font.DemiBold)
    padding: 0
    implicitWidth: 34
    implicitHeight: 34
    opacity: enabled ? 1 : 0.5

    contentItem: Item {
        QivletSymbol {
            anchors.centerIn: parent
            visible: control.symbol.length > 0
            name: control.symbol
            size: control.font.pixelSize
            color: QivletSystemColors.label
        }
        Text {
            anchors.centerIn: parent
            visible: control.symbol.length === 0
            text: control.text
            font: control.font
            color: QivletSystemColors.label
        }
    }

    background: Rectangle {
        radius: QivletUI.radius.small
        color: control.down ? QivletUI.colorToken.hover : QivletUI.colorToken.control
    }

    QivletOutline {
        anchors.fill: parent
        z: 1
        radius: QivletUI.radius.small
    }
    QivletFocusRing { controlRadius: QivletUI.radius.small }
}
