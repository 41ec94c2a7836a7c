import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// One Bluetooth owner choice, a card-like button: the owner's title (semibold while
// selected) over its description. A press asks the page to select that owner; the
// daemon's choice is disabled while no daemon can take it (none installed, none running).
T.Button {
    id: choice

    property DeviceInfoViewModel model
    // {owner, title, description, selected, enabled} of the page's ownerChoices.
    property var entry: ({})
    // The card layout's colours instead of the system form's.
    property bool cards: false

    readonly property bool selected: entry.selected === true

    enabled: entry.enabled === true
    opacity: enabled ? 1 : 0.5
    padding: 10
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    onClicked: if (model) model.selectBluetoothOwner(entry.owner)

    contentItem: ColumnLayout {
        spacing: 4
        Text {
            objectName: "ownerTitle"
            Layout.fillWidth: true
            text: choice.entry.title || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: QivletUI.withWeight(QivletUI.font.callout, choice.selected ? Font.DemiBold : Font.Normal)
            color: choice.cards ? QivletSettingsTheme.primaryText : QivletSystemColors.label
        }
        Text {
            objectName: "ownerDescription"
            Layout.fillWidth: true
            text: choice.entry.description || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.systemFont(10)
            color: choice.cards ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel
        }
    }

    background: Rectangle {
        radius: 8
        color: choice.cards
            ? (choice.selected ? QivletUI.withOpacity(QivletSettingsTheme.accentBlue, 0.18) : QivletSettingsTheme.controlFill)
            : (choice.selected ? QivletUI.withOpacity(QivletSystemColors.accent, 0.15)
                               : QivletUI.withOpacity(QivletSystemColors.primary, 0.04))
    }
}
