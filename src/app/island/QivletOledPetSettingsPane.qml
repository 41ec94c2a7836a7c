import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The island tab's page "OLED Pet": the pane frame with its back action around a
// new island settings editor of the pet.
QivletWrappedSettingsPane {
    id: pane

    // The application's island state (NimboBarState); the page does not read it.
    property QtObject islandState: null

    objectName: "oledPetSettingsPane"
    title: "OLED Pet"

    QivletOledPetIslandSettingsEditor {
        Layout.fillWidth: true
    }
}
