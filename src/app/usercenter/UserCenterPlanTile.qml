import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// One plan: its title, price and validity on the control fill, the border blue while
// the pointer is over it. Disabled it is faded and ignores clicks. It reports the
// pointer's entering and leaving; the page decides which tile is hovered.
T.Button {
    id: tile

    property string plan
    property string title
    property string priceText
    property string validity
    property bool isHovered: false
    property bool isDisabled: false

    signal pointerEntered()
    signal pointerLeft()

    Layout.fillWidth: true
    Layout.preferredWidth: 1
    enabled: !isDisabled
    opacity: isDisabled ? 0.55 : 1
    hoverEnabled: true
    padding: 12
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    HoverHandler {
        onHoveredChanged: hovered ? tile.pointerEntered() : tile.pointerLeft()
    }

    contentItem: ColumnLayout {
        spacing: 6
        Text {
            objectName: "planTitle"
            Layout.fillWidth: true
            text: tile.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: QivletUI.systemFont(12, Font.DemiBold)
            color: QivletSettingsTheme.primaryText
        }
        Text {
            objectName: "planPrice"
            Layout.fillWidth: true
            text: tile.priceText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: QivletUI.systemFont(16, Font.DemiBold)
            color: QivletSettingsTheme.accentBlue
        }
        Text {
            objectName: "planValidity"
            Layout.fillWidth: true
            text: tile.validity
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: QivletUI.systemFont(10)
            color: QivletSettingsTheme.tertiaryText
        }
    }

    background: Rectangle {
        objectName: "planBox"
        radius: 10
        color: QivletSettingsTheme.controlFill
        border.width: 1
        border.color: tile.isHovered ? QivletUI.withOpacity(QivletSettingsTheme.accentBlue, 0.55)
                                     : QivletUI.withOpacity(QivletSettingsTheme.divider, 0.9)
    }
}
