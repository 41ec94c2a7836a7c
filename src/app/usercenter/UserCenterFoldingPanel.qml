import QtQuick
import QtQuick.Layouts

// A panel of the membership area that unfolds and folds in 0.18 s, ease in and out.
// Folded it takes no room in its column.
Item {
    id: panel

    property bool open: false
    default property alias content: holder.data

    Layout.fillWidth: true
    implicitWidth: holder.implicitWidth
    implicitHeight: open ? holder.implicitHeight : 0
    visible: open || height > 0
    clip: true
    opacity: open ? 1 : 0

    Behavior on implicitHeight {
        NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
    }
    Behavior on opacity {
        NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
    }

    ColumnLayout {
        id: holder
        width: panel.width
        spacing: 0
    }
}
