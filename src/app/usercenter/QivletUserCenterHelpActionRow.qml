import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// A button of the help page drawn as a whole row without a bezel: the title over
// its detail, then the trailing text (a small capsule badge, or blue text) when
// given, and a chevron.
T.Button {
    id: row

    property string title
    property string detail
    // Empty for none.
    property string trailing
    property bool trailingIsBadge: false

    Layout.fillWidth: true
    text: title
    leftPadding: 18
    rightPadding: 18
    topPadding: 12
    bottomPadding: 12
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.name: title
    Accessible.description: detail

    contentItem: RowLayout {
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Text {
                objectName: "helpRowTitle"
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: QivletSettingsTheme.rowTitleFont
                color: QivletSettingsTheme.primaryText
            }
            Text {
                objectName: "helpRowDetail"
                Layout.fillWidth: true
                text: row.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }
        }
        // The texts take the free width; at least this much stays between them and the rest.
        Item {
            implicitWidth: 8
        }
        Rectangle {
            objectName: "helpRowBadge"
            visible: row.trailing.length > 0 && row.trailingIsBadge
            implicitWidth: badgeText.implicitWidth + 10
            implicitHeight: badgeText.implicitHeight + 4
            radius: height / 2
            color: QivletSettingsTheme.controlFill
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: row.trailing
                textFormat: Text.PlainText
                font: QivletUI.systemFont(9, Font.DemiBold)
                color: QivletSettingsTheme.tertiaryText
            }
        }
        Text {
            objectName: "helpRowTrailingText"
            visible: row.trailing.length > 0 && !row.trailingIsBadge
            text: row.trailing
            textFormat: Text.PlainText
            font: QivletUI.systemFont(12, Font.Medium)
            color: QivletSettingsTheme.accentBlue
        }
        QivletSymbol {
            name: "chevron.right"
            size: 11
            font.weight: Font.DemiBold
            color: QivletSettingsTheme.tertiaryText
        }
    }
    background: Item {}
}
