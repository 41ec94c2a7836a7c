import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The keyboard link's communication log: the lines oldest first in a list 150 high,
// following the newest line as it arrives (not when first shown), and "复制全部" and
// "清空". The card layout shows it in the settings theme with the buttons below;
// the form shows it in system colours with the buttons above.
GridLayout {
    id: block

    // The keyboard link (QivletBLEManager).
    property QtObject bleManager: null
    property bool systemColors: false
    property bool buttonsOnTop: false
    readonly property BLELogListModel logModel: lines

    columns: 1
    rowSpacing: 0
    columnSpacing: 0

    BLELogListModel {
        id: lines
        bleManager: block.bleManager
        // Once the new row is laid out.
        onNewestRowChanged: Qt.callLater(list.positionViewAtEnd)
    }

    RowLayout {
        objectName: "logButtons"
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.row: block.buttonsOnTop ? 0 : 2
        spacing: 8
        Item { Layout.fillWidth: true }
        DeviceButton {
            objectName: "copyLogButton"
            kind: "borderless"
            text: "复制全部"
            onClicked: lines.copyAllText()
        }
        DeviceButton {
            objectName: "clearLogButton"
            kind: "borderless"
            text: "清空"
            onClicked: lines.clear()
        }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.row: 1
        implicitHeight: 150
        radius: 6
        clip: true
        color: block.systemColors ? QivletUI.withOpacity(QivletSystemColors.primary, 0.03) : QivletSettingsTheme.controlFill

        ListView {
            id: list
            objectName: "logList"
            anchors.fill: parent
            topMargin: 8
            bottomMargin: 8
            leftMargin: 8
            rightMargin: 8
            spacing: 2
            clip: true
            reuseItems: true
            // Rows are made as they scroll in, never ahead in the background: a row
            // still being made when "清空" resets the model would be cancelled at an
            // index the model no longer has (Qt 6.4 warns "DelegateModel::cancel").
            cacheBuffer: 0
            boundsBehavior: Flickable.StopAtBounds
            model: lines
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            delegate: RowLayout {
                id: row
                required property string time
                required property string message
                required property bool isError
                width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                spacing: 8

                Text {
                    objectName: "logTime"
                    Layout.preferredWidth: 80
                    Layout.alignment: Qt.AlignTop
                    text: row.time
                    textFormat: Text.PlainText
                    font: QivletUI.monospacedFont(10)
                    color: block.systemColors ? QivletSystemColors.tertiaryLabel : QivletSettingsTheme.tertiaryText
                }
                TextEdit {
                    objectName: "logMessage"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    text: row.message
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font: QivletUI.monospacedFont(10)
                    color: row.isError ? QivletSystemColors.red
                         : block.systemColors ? QivletSystemColors.secondaryLabel : QivletSettingsTheme.secondaryText
                    selectedTextColor: QivletSystemColors.selectedText
                    selectionColor: QivletSystemColors.selectedContentBackground
                }
            }
        }
    }
}
