import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The user centre's account page as a sheet over the studio, open while the
// studio's showsCloudAccount is set; only its "关闭" closes it (no Escape), which
// clears the flag. The page, with its hero and stacked cards, scrolls under the
// title row and is made anew at each showing. 560 × 680, less in a smaller window.
Popup {
    id: sheet

    // The studio's model (QivletStudioViewModel).
    property QtObject studio: null
    readonly property bool wanted: studio ? studio.showsCloudAccount : false
    // The one control that closes the sheet.
    readonly property Item closeControl: closeButton

    objectName: "cloudAccountSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(560, parent ? parent.width - 24 : 560)
    height: Math.min(680, parent ? parent.height - 24 : 680)
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    onClosed: if (studio) studio.showsCloudAccount = false
    onWantedChanged: wanted ? open() : close()
    Component.onCompleted: if (wanted) open()

    background: Rectangle {
        radius: 12
        color: QivletSystemColors.windowBackground
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            Text {
                objectName: "cloudAccountTitle"
                Layout.fillWidth: true
                text: qsTr("用户中心")
                textFormat: Text.PlainText
                font: QivletUI.font.headline
                color: QivletSystemColors.label
            }
            QivletSecondaryButton {
                id: closeButton
                objectName: "cloudAccountCloseButton"
                text: qsTr("关闭")
                onClicked: sheet.close()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: QivletSystemColors.separator
        }

        ScrollView {
            id: scroll
            objectName: "cloudAccountScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth

            Item {
                width: scroll.availableWidth
                implicitHeight: page.item ? page.item.implicitHeight + 36 : 0
                Loader {
                    id: page
                    objectName: "cloudAccountPage"
                    x: 18
                    y: 18
                    width: parent.width - 36
                    active: sheet.wanted
                    sourceComponent: QivletUserCenterContent {}
                }
            }
        }
    }
}
