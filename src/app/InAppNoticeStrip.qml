import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The window's notices (InAppNotice), stacked over the top of its content: the notice
// the desktop could not show, a small card that fades in and goes by itself and takes
// no pointer input, so nothing under it loses a click; under it each standing notice,
// which stays until its close button is pressed.
Column {
    id: strip

    // The notice (InAppNotice): shown, title, body, standing.
    property QtObject notice: null
    readonly property bool shown: notice !== null && notice.shown

    // Set at the first notice: the passing card is made then, and kept.
    property bool noticeShownOnce: false
    onShownChanged: if (shown) noticeShownOnce = true

    spacing: 8

    Loader {
        anchors.horizontalCenter: parent.horizontalCenter
        active: strip.noticeShownOnce
        opacity: strip.shown ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

        sourceComponent: NoticeCard {
            objectName: "inAppNotice"
            title: strip.notice ? strip.notice.title : ""
            body: strip.notice ? strip.notice.body : ""
        }
    }

    Repeater {
        model: strip.notice ? strip.notice.standing : []

        NoticeCard {
            required property var modelData
            required property int index

            objectName: "standingNotice"
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            title: modelData.title
            body: modelData.body
            closable: true
            onCloseRequested: strip.notice.closeStanding(index)
        }
    }

    component NoticeCard: Rectangle {
        id: noticeCard

        property string title
        property string body
        property bool closable: false
        signal closeRequested()

        width: Math.min(440, row.implicitWidth + 28)
        height: row.implicitHeight + 20
        radius: QivletUI.radius.medium
        color: QivletSettingsTheme.cardBackground
        border.width: 1
        border.color: QivletUI.withOpacity(noticeCard.closable ? QivletSystemColors.orange : QivletSettingsTheme.accentBlue, 0.45)

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: noticeCard.closable ? 8 : 14
            anchors.topMargin: 10
            anchors.bottomMargin: 10
            spacing: 10

            QivletSymbol {
                Layout.alignment: Qt.AlignTop
                name: noticeCard.closable ? "exclamationmark.triangle" : "bell"
                size: 15
                color: noticeCard.closable ? QivletSystemColors.orange : QivletSettingsTheme.accentBlue
            }
            ColumnLayout {
                spacing: 3
                Text {
                    objectName: "inAppNoticeTitle"
                    text: noticeCard.title
                    textFormat: Text.PlainText
                    font: QivletUI.withWeight(QivletUI.font.callout, Font.DemiBold)
                    color: QivletSettingsTheme.primaryText
                }
                Text {
                    objectName: "inAppNoticeBody"
                    Layout.maximumWidth: noticeCard.closable ? 340 : 370
                    text: noticeCard.body
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletUI.font.caption
                    color: QivletSettingsTheme.secondaryText
                }
            }
            // Only a standing notice has a control; the passing one takes no input at all.
            Loader {
                Layout.alignment: Qt.AlignTop
                active: noticeCard.closable
                visible: active
                sourceComponent: T.Button {
                    id: close
                    objectName: "standingNoticeClose"
                    implicitWidth: 22
                    implicitHeight: 22
                    padding: 0
                    hoverEnabled: true
                    text: qsTr("关闭")
                    Accessible.name: text
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: text
                    onClicked: noticeCard.closeRequested()

                    contentItem: QivletSymbol {
                        name: "xmark"
                        size: 11
                        font.weight: Font.DemiBold
                        color: QivletSettingsTheme.secondaryText
                        opacity: close.down ? 0.6 : 1
                    }
                    background: Rectangle {
                        radius: width / 2
                        color: close.hovered ? QivletSettingsTheme.controlFill : "transparent"
                    }
                }
            }
        }
    }
}
