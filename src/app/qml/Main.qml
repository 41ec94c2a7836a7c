import QtQuick
import QtQuick.Window

Window {
    id: mainWindow
    objectName: "main"
    title: "Qivlet Studio"
    width: 1180
    height: 680
    minimumWidth: 1180
    minimumHeight: 680
    visible: false
}
