import QtQuick
import QivletConfigUI
import QivletConfig

// The icon of a key's role at its natural size: a dot for voice, a check mark for
// approve, a cross for reject and the drawn delete-key outline for submit.
Item {
    id: icon

    property string role
    property color color
    property real size: 20

    implicitWidth: role === "voice" ? size * 0.62 : role === "submit" ? size * 1.35 : glyph.implicitWidth
    implicitHeight: role === "voice" ? size * 0.62 : role === "submit" ? size * 1.15 : glyph.implicitHeight
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        objectName: "recordKeyIcon"
        visible: icon.role === "voice"
        anchors.fill: parent
        radius: width / 2
        color: icon.color
    }

    QivletSymbol {
        id: glyph
        visible: icon.role === "approve" || icon.role === "reject"
        anchors.centerIn: parent
        name: icon.role === "reject" ? "xmark" : "checkmark"
        size: icon.size
        color: icon.color
    }

    SubmitKeyIcon {
        objectName: "submitKeyIcon"
        visible: icon.role === "submit"
        anchors.fill: parent
        color: icon.color
    }
}
