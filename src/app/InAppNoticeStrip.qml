import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// A notice the desktop could not show (InAppNotice): a small card that fades in over
// the top of the window's content and goes by itself. It has no controls and takes
// no pointer input, so nothing under it loses a click.
Item {
    id: strip

    // The notice (InAppNotice): shown, title, body.
    property QtObject notice: null
    readonly property bool shown: notice !== null && notice.shown

    implicitWidth: card.width
    implicitHeight: card.height
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

    Rectangle {
        id: card
        objectName: "inAppNotice"
        width: Math.min(440, row.implicitWidth + 28)
        height: row.implicitHeight + 20
        radius: QivletUI.radius.medium
        color: QivletSettingsTheme.cardBackground
        border.width: 1
        border.color: QivletUI.withOpacity(QivletSettingsTheme.accentBlue, 0.45)

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            anchors.topMargin: 10
            anchors.bottomMargin: 10
            spacing: 10

            QivletSymbol {
                Layout.alignment: Qt.AlignTop
                name: "bell"
                size: 15
                color: QivletSettingsTheme.accentBlue
            }
            ColumnLayout {
                spacing: 3
                Text {
                    objectName: "inAppNoticeTitle"
                    text: strip.notice ? strip.notice.title : ""
                    textFormat: Text.PlainText
                    font: QivletUI.withWeight(QivletUI.font.callout, Font.DemiBold)
                    color: QivletSettingsTheme.primaryText
                }
                Text {
                    Layout.maximumWidth: 370
                    text: strip.notice ? strip.notice.body : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletUI.font.caption
                    color: QivletSettingsTheme.secondaryText
                }
            }
        }
    }
}
