import QtQuick
import CorvaneKit

// The floating style's panel: a card on the desktop's window backdrop holding the
// expanded content, which slides down to just below the top panel when the notch
// expands and back up out of sight otherwise. It has no compact form and reports no
// hover.
Item {
    id: view

    property QtObject controller: null
    property real shadowOpacity: 0
    property real shadowRadius: 0
    readonly property alias model: model

    readonly property Item expandedContent: controller ? controller.expandedContent : null
    // The controller's spring of the last state change.
    property corvaneSpring restingSpring
    readonly property corvaneSpring spring: controller ? controller.stateAnimation : restingSpring

    NotchlessViewModel {
        id: model
        state: view.controller ? view.controller.state : CorvaneState.Hidden
        style: view.controller ? view.controller.style : CorvaneStyles.automatic()
        notchSize: view.controller ? view.controller.notchSize : Qt.size(0, 0)
        expandedContentSize: view.expandedContent
                             ? Qt.size(view.expandedContent.implicitWidth, view.expandedContent.implicitHeight)
                             : Qt.size(0, 0)
    }

    implicitWidth: model.marginSize.width
    implicitHeight: model.marginSize.height
    width: implicitWidth
    height: implicitHeight

    property real offset: model.yOffset
    Behavior on offset {
        NumberAnimation { duration: view.spring.duration; easing: view.spring.easing }
    }
    transform: Translate { y: view.offset }

    RoundedGlow {
        anchors.fill: card
        visible: view.shadowOpacity > 0 && view.shadowRadius > 0
        glowRadius: view.shadowRadius
        cornerRadius: model.cornerRadius + glowRadius
        color: Qt.rgba(0, 0, 0, view.shadowOpacity)
    }

    Item {
        id: card
        x: model.margin
        y: model.margin
        width: model.cardSize.width
        height: model.cardSize.height
        clip: true

        VisualEffectView {
            anchors.fill: parent
            material: VisualEffectView.Popover
            blendingMode: VisualEffectView.BehindWindow
            radius: model.cornerRadius
        }

        CorvaneTransition {
            x: model.inset
            y: model.inset
            width: model.expandedContentSize.width
            height: model.expandedContentSize.height
            shown: model.state === CorvaneState.Expanded
            spring: view.spring
            blur: 10
            Item { id: expandedHolder }
        }
    }

    CorvaneDrawnRegion {
        anchors.fill: card
        radius: model.cornerRadius
        visible: model.state === CorvaneState.Expanded
    }

    // The expanded content in its slot; it is visible exactly while its slot shows it.
    function place(item, holder) {
        if (!item)
            return
        item.anchors.fill = undefined
        item.parent = holder
        item.visible = true
        item.anchors.fill = holder
    }
    function release(item, holders) {
        if (!item)
            return
        if (holders.indexOf(item.anchors.fill) >= 0)
            item.anchors.fill = undefined
        if (holders.indexOf(item.parent) >= 0)
            item.parent = null
    }
    // The expanded content is made at the first expansion, maybe while this panel shows.
    onExpandedContentChanged: place(expandedContent, expandedHolder)
    Component.onCompleted: place(expandedContent, expandedHolder)
    Component.onDestruction: release(expandedContent, [expandedHolder])
}
