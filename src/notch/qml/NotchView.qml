import QtQuick
import CorvaneKit

// The notch style's panel: one black shape hanging from the top edge around the notch,
// holding the controller's content. With an island-shell width it is a capsule around
// that width (its compact leading content in the middle); without one it fits the
// notch, shows the two legacy compact sides beside it and tells the controller when
// the pointer is over it. Its geometry comes from NotchViewModel and moves on the
// model's spring; nothing here re-renders an effect when the content moves.
Item {
    id: view

    property QtObject controller: null
    property real shadowOpacity: 0
    property real shadowRadius: 0
    readonly property alias model: model

    readonly property Item expandedContent: controller ? controller.expandedContent : null
    readonly property Item leadingContent: controller ? controller.compactLeadingContent : null
    readonly property Item trailingContent: controller ? controller.compactTrailingContent : null

    NotchViewModel {
        id: model
        state: view.controller ? view.controller.state : CorvaneState.Hidden
        notchSize: view.controller ? view.controller.notchSize : Qt.size(0, 0)
        menubarHeight: view.controller ? view.controller.menubarHeight : 0
        isHovering: view.controller ? view.controller.isHovering : false
        islandShellWidth: view.controller ? view.controller.islandShellWidth : undefined
        style: view.controller ? view.controller.style : CorvaneStyles.automatic()
        disableCompactLeading: view.controller ? view.controller.disableCompactLeading : false
        disableCompactTrailing: view.controller ? view.controller.disableCompactTrailing : false
        expandedContentSize: view.expandedContent
                             ? Qt.size(view.expandedContent.implicitWidth, view.expandedContent.implicitHeight)
                             : Qt.size(0, 0)
        leadingContentSize: view.leadingContent
                            ? Qt.size(view.leadingContent.implicitWidth, view.leadingContent.implicitHeight)
                            : Qt.size(0, 0)
        trailingContentSize: view.trailingContent
                             ? Qt.size(view.trailingContent.implicitWidth, view.trailingContent.implicitHeight)
                             : Qt.size(0, 0)
    }

    // The animated geometry.
    component Sprung: NumberAnimation {
        duration: model.animation.duration
        easing: model.animation.easing
    }
    property real contentWidth: model.contentSize.width
    property real contentHeight: model.contentSize.height
    property real maskWidth: model.maskSize.width
    property real maskHeight: model.maskSize.height
    property real topRadius: model.topCornerRadius
    property real bottomRadius: model.bottomCornerRadius
    property real offset: model.xOffset
    property real compactWidth: model.compactLayerSize.width
    property real compactHeight: model.compactLayerSize.height
    property real compactOffset: model.compactLayerXOffset
    property real expandedWidth: model.expandedLayerSize.width
    property real expandedHeight: model.expandedLayerSize.height
    property real expandedOffset: model.expandedLayerXOffset
    property real shapeOpacity: model.state === CorvaneState.Hidden ? 0 : 1
    Behavior on contentWidth { Sprung {} }
    Behavior on contentHeight { Sprung {} }
    Behavior on maskWidth { Sprung {} }
    Behavior on maskHeight { Sprung {} }
    Behavior on topRadius { Sprung {} }
    Behavior on bottomRadius { Sprung {} }
    Behavior on offset { Sprung {} }
    Behavior on compactWidth { Sprung {} }
    Behavior on compactHeight { Sprung {} }
    Behavior on compactOffset { Sprung {} }
    Behavior on expandedWidth { Sprung {} }
    Behavior on expandedHeight { Sprung {} }
    Behavior on expandedOffset { Sprung {} }
    Behavior on shapeOpacity { Sprung {} }

    implicitWidth: contentWidth
    implicitHeight: contentHeight
    width: implicitWidth
    height: implicitHeight
    transform: Translate { x: view.offset }

    // The drawn shape: the mask, 0.5 inside on the left and the right, at the top centre.
    readonly property rect shapeRect: Qt.rect((width - maskWidth) / 2 + 0.5, 0, Math.max(0, maskWidth - 1), maskHeight)

    RoundedGlow {
        x: view.shapeRect.x
        y: view.shapeRect.y
        width: view.shapeRect.width
        height: view.shapeRect.height
        visible: view.shadowOpacity > 0 && view.shadowRadius > 0 && view.shapeOpacity > 0
        glowRadius: view.shadowRadius
        cornerRadius: view.bottomRadius + glowRadius
        color: Qt.rgba(0, 0, 0, view.shadowOpacity * view.shapeOpacity)
    }

    NotchShapeItem {
        id: shape
        x: view.shapeRect.x
        y: view.shapeRect.y
        width: view.shapeRect.width
        height: view.shapeRect.height
        topCornerRadius: view.topRadius
        bottomCornerRadius: view.bottomRadius
        color: "black"
        // No camera housing hides the hidden state's shape here.
        opacity: view.shapeOpacity
    }

    CorvaneDrawnRegion {
        x: view.shapeRect.x
        y: view.shapeRect.y
        width: view.shapeRect.width
        height: view.shapeRect.height
        topCornerRadius: view.topRadius
        bottomCornerRadius: view.bottomRadius
        visible: model.state !== CorvaneState.Hidden
    }

    // The content, clipped to the shape's bounds.
    Item {
        id: clipper
        x: view.shapeRect.x
        y: view.shapeRect.y
        width: view.shapeRect.width
        height: view.shapeRect.height
        clip: true

        Item {
            id: notchContent
            x: -clipper.x
            width: view.width
            height: view.height

            // The compact layer: the shell's leading content, or the legacy sides.
            Item {
                id: compactLayer
                width: view.compactWidth
                height: view.compactHeight
                x: (notchContent.width - width) / 2 + view.compactOffset
                y: (notchContent.height - height) / 2

                CorvaneTransition {
                    id: shellSlot
                    anchors.centerIn: parent
                    width: model.hasShell ? model.islandShellWidth : 0
                    height: model.compactShellHeight
                    shown: model.showsShellLeading
                    spring: model.animation
                    xScale: 0.98
                    yScale: 0.98
                    anchor: Qt.point(0.5, 0)
                    CorvaneEnvironment.notchSection: CorvaneSection.CompactLeading
                    Item { id: shellHolder }
                }

                Row {
                    id: legacy
                    visible: !model.showsShellLeading
                    anchors.centerIn: parent
                    height: model.compactShellHeight

                    CorvaneTransition {
                        id: leadingSide
                        width: model.showsLegacyLeading ? model.leadingSideSize.width : 0
                        height: model.compactShellHeight
                        shown: model.showsLegacyLeading
                        spring: model.animation
                        blur: 10
                        xScale: 0
                        anchor: Qt.point(1, 0.5)
                        CorvaneEnvironment.notchSection: CorvaneSection.CompactLeading
                        Item {
                            Item {
                                id: leadingHolder
                                x: 8
                                y: (parent.height - height) / 2 + (4 - 8) / 2
                                width: model.leadingContentSize.width
                                height: model.leadingContentSize.height
                            }
                        }
                    }
                    Item {
                        width: model.notchSize.width
                        height: 1
                    }
                    CorvaneTransition {
                        id: trailingSide
                        width: model.showsLegacyTrailing ? model.trailingSideSize.width : 0
                        height: model.compactShellHeight
                        shown: model.showsLegacyTrailing
                        spring: model.animation
                        blur: 10
                        xScale: 0
                        anchor: Qt.point(0, 0.5)
                        CorvaneEnvironment.notchSection: CorvaneSection.CompactTrailing
                        Item {
                            Item {
                                id: trailingHolder
                                x: 0
                                y: (parent.height - height) / 2 + (4 - 8) / 2
                                width: model.trailingContentSize.width
                                height: model.trailingContentSize.height
                            }
                        }
                    }
                }
            }

            // The expanded layer: the expanded content inside its insets.
            Item {
                id: expandedLayer
                width: view.expandedWidth
                height: view.expandedHeight
                x: (notchContent.width - width) / 2 + view.expandedOffset
                y: (notchContent.height - height) / 2

                CorvaneTransition {
                    id: expandedSlot
                    x: (parent.width - width) / 2
                    y: model.expandedTopInset
                    width: model.expandedContentSize.width
                    height: model.expandedContentSize.height
                    shown: model.showsExpanded
                    spring: model.animation
                    blur: model.hasShell ? 0 : 10
                    xScale: model.hasShell ? 0.9 : 1
                    yScale: model.hasShell ? 0.9 : 0.6
                    removalXScale: model.hasShell ? 0.94 : 1
                    removalYScale: model.hasShell ? 0.94 : 0.6
                    anchor: Qt.point(0.5, 0)
                    Item { id: expandedHolder }
                }
            }
        }
    }

    HoverHandler {
        enabled: model.reportsHover && view.controller !== null
        onHoveredChanged: view.controller.updateHoverState(hovered)
    }

    // Each content item in its one slot of this geometry; it is visible exactly while
    // its slot shows it.
    function place(item, holder) {
        if (!item)
            return
        item.anchors.fill = undefined
        item.parent = holder
        item.visible = true
        item.anchors.fill = holder
    }
    function arrange() {
        place(expandedContent, expandedHolder)
        place(leadingContent, model.hasShell ? shellHolder : leadingHolder)
        place(trailingContent, trailingHolder)
    }
    function release() {
        const holders = [expandedHolder, shellHolder, leadingHolder, trailingHolder]
        for (const item of [expandedContent, leadingContent, trailingContent]) {
            if (!item)
                continue
            if (holders.indexOf(item.anchors.fill) >= 0)
                item.anchors.fill = undefined
            if (holders.indexOf(item.parent) >= 0)
                item.parent = null
        }
    }
    Connections {
        target: model
        function onInputsChanged() {
            if (view.leadingContent && view.leadingContent.parent !== (model.hasShell ? shellHolder : leadingHolder))
                view.arrange()
        }
    }
    // The expanded content is made at the first expansion, maybe while this panel shows.
    onExpandedContentChanged: place(expandedContent, expandedHolder)
    Component.onCompleted: arrange()
    Component.onDestruction: release()
}
