import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfigUI

// The scrolling frame of a settings page: an optional back button, the title and the
// page's content. Reached through QivletWrappedSettingsPane; brandName and
// settingsAction are kept and not used.
Item {
    id: scaffold

    property string title
    property string brandName
    // Optional actions without arguments (null when absent).
    property var settingsAction: null
    property var backAction: null
    default property alias content: contentColumn.data

    implicitWidth: page.implicitWidth
    // 20 above and 28 below the page (a layout's own implicit size leaves them out).
    implicitHeight: page.implicitHeight + 48

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: scaffold.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: page
            x: 28
            y: 20
            width: flick.width - 56
            spacing: 20

            ColumnLayout {
                id: header
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                spacing: 10

                BackButton {
                    visible: typeof scaffold.backAction === "function"
                    onClicked: scaffold.backAction()
                }
                Text {
                    objectName: "scaffoldTitle"
                    Layout.fillWidth: true
                    text: scaffold.title
                    textFormat: Text.PlainText
                    font: QivletSettingsTheme.pageTitleFont
                    color: QivletSettingsTheme.primaryText
                    elide: Text.ElideRight
                }
            }

            ColumnLayout {
                id: contentColumn
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 0
            }
        }
    }

    component BackButton: AbstractButton {
        objectName: "scaffoldBack"
        padding: 0
        contentItem: Row {
            spacing: 4
            QivletSymbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.left"
                size: 12
                color: QivletSettingsTheme.secondaryText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("返回")
                font: QivletUI.systemFont(12, Font.Medium)
                color: QivletSettingsTheme.secondaryText
            }
        }
        background: null
    }
}
