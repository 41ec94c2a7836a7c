import QtQuick

// A loader that builds its item when it is first wanted and keeps it afterwards.
Loader {
    property bool wanted: false

    active: false
    onWantedChanged: if (wanted) active = true
    Component.onCompleted: if (wanted) active = true
}
