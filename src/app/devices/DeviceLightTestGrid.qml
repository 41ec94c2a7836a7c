import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The light test: nine bordered buttons, states 0 to 8 in three columns; each sends
// its light state to the keyboard.
GridLayout {
    id: grid

    property DeviceInfoViewModel model

    columns: 3
    rowSpacing: 8
    columnSpacing: 8

    Repeater {
        model: grid.model ? grid.model.lightTestLabels : []
        delegate: DeviceButton {
            required property string modelData
            required property int index
            objectName: "lightTest_" + index
            Layout.fillWidth: true
            Layout.minimumWidth: 10
            Layout.preferredWidth: 10
            text: modelData
            font: QivletUI.font.caption
            verticalPadding: 6
            onClicked: grid.model.sendLightTest(index)
        }
    }
}
