import QtQuick
import QtQuick.Window
import QivletConfig
import QivletConfigUI

Window {
    id: mainWindow
    objectName: "main"
    title: "Qivlet Studio"
    width: 1180
    height: 680
    minimumWidth: 1180
    minimumHeight: 680
    visible: false
    color: QivletSettingsTheme.windowBackground

    QivletSettingsRootView {
        anchors.fill: parent
    }

    // Every showing of the window hands the delegate a fresh reopen action.
    MainWindowReopenHelper {}
}
