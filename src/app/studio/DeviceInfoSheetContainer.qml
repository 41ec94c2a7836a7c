import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The device page as a sheet over the studio, open while the studio's showsDeviceInfo
// is set; "关闭" and Escape close it and clear the flag. Its title bar stays in place
// over the page, which is laid out at its full height in the sheet's scroll view.
// 720 × 720, less in a smaller window so the page's end can always be scrolled to.
// Each showing brings the window to the front, so the page's fields take typing,
// and makes the page anew.
Popup {
    id: sheet

    // The studio's model (QivletStudioViewModel), the keyboard link (QivletBLEManager)
    // and the agent manager the page uses.
    property QtObject studio: null
    property QtObject bleManager: null
    property AgentLinkControl agentLink: null
    readonly property bool wanted: studio ? studio.showsDeviceInfo : false

    objectName: "deviceInfoSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(720, parent ? parent.width - 24 : 720)
    height: Math.min(720, parent ? parent.height - 24 : 720)
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    onOpened: activateQivletWindowForTextInput()
    onClosed: if (studio) studio.showsDeviceInfo = false
    onWantedChanged: wanted ? open() : close()
    Component.onCompleted: if (wanted) open()

    // Brings the sheet's window to the front and gives it the keyboard when another
    // window has it (a window manager may refuse either); the active window is
    // in front already.
    function activateQivletWindowForTextInput() {
        const window = frame.Window.window
        if (!window || window.active)
            return
        window.raise()
        window.requestActivate()
    }

    background: Rectangle {
        radius: 12
        color: QivletSystemColors.windowBackground
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }

    contentItem: ColumnLayout {
        id: frame
        spacing: 0

        // The title bar; its top corners are the sheet's.
        Item {
            objectName: "deviceInfoTitleChrome"
            Layout.fillWidth: true
            implicitHeight: Math.max(48, titleRow.implicitHeight + 28)
            RowLayout {
                id: titleRow
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.topMargin: 14
                anchors.bottomMargin: 14
                spacing: 12
                Text {
                    objectName: "deviceInfoTitle"
                    Layout.fillWidth: true
                    text: qsTr("设备信息 · Agent")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: QivletUI.font.headline
                    color: QivletSystemColors.label
                }
                QivletSecondaryButton {
                    objectName: "deviceInfoCloseButton"
                    text: qsTr("关闭")
                    symbol: "xmark.circle.fill"
                    onClicked: sheet.close()
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: QivletSystemColors.separator
        }

        ScrollView {
            id: scroll
            objectName: "deviceInfoScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn
            ScrollBar.vertical.objectName: "deviceInfoScrollBar"

            Item {
                width: scroll.availableWidth
                implicitHeight: page.item ? page.item.implicitHeight + 24 : 0
                Loader {
                    id: page
                    objectName: "deviceInfoPage"
                    x: 18
                    y: 6
                    width: parent.width - 36
                    height: item ? item.implicitHeight : 0
                    active: sheet.wanted
                    sourceComponent: DeviceInfoView {
                        chrome: "systemForm"
                        bleManager: sheet.bleManager
                        agentLink: sheet.agentLink
                    }
                }
            }
        }
    }
}
