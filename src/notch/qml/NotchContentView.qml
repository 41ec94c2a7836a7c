import QtQuick
import CorvaneKit

// The root of a notch panel: the controller's content at the top centre of the
// panel, the expanded content under the notch and the compact sides beside it, each
// shown while the controller's state shows it.
Item {
    id: root

    property Corvane controller: null
    property corvaneStyle notchStyle

    readonly property int shownState: controller ? controller.state : CorvaneState.Hidden

    anchors.fill: parent
    CorvaneEnvironment.notchStyle: notchStyle

    function place(item, slot, shown) {
        if (!item)
            return
        item.parent = slot
        item.visible = shown
    }

    Row {
        id: compact
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        Item {
            id: leading
            width: childrenRect.width
            height: childrenRect.height
            CorvaneEnvironment.notchSection: CorvaneSection.CompactLeading
        }
        Item {
            width: root.controller ? root.controller.notchSize.width : 0
            height: 1
        }
        Item {
            id: trailing
            width: childrenRect.width
            height: childrenRect.height
            CorvaneEnvironment.notchSection: CorvaneSection.CompactTrailing
        }
    }

    Item {
        id: expanded
        anchors.top: parent.top
        anchors.topMargin: root.controller ? root.controller.notchSize.height : 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: childrenRect.width
        height: childrenRect.height
        CorvaneEnvironment.notchSection: CorvaneSection.Expanded
    }

    function arrange() {
        if (!controller)
            return
        const compactShown = shownState === CorvaneState.Compact
        place(controller.expandedContent, expanded, shownState === CorvaneState.Expanded)
        place(controller.compactLeadingContent, leading, compactShown && !controller.disableCompactLeading)
        place(controller.compactTrailingContent, trailing, compactShown && !controller.disableCompactTrailing)
    }

    onShownStateChanged: arrange()
    Component.onCompleted: arrange()
    Connections {
        target: root.controller
        function onDisableCompactLeadingChanged() { root.arrange() }
        function onDisableCompactTrailingChanged() { root.arrange() }
    }
}
