import QtQuick
import QivletConfigUI

// Attaches a feature tip to the item it is placed in: it fills that item without
// taking part in its layout (place it in an Item or Rectangle, not a Layout), tells
// the shared controller whether the page wants the tip and lays the bubble over the
// item, 12 from its edges at `alignment`, while the tip is presented. Set all four:
//   FeatureCoachTipAnchor {
//       tipId: "tip.device.connect"; isActive: !link.isConnected
//       alignment: Qt.AlignTop | Qt.AlignRight; enablePrimaryAction: true
//   }
// It counts as on screen while it is visible in a shown window: a StackLayout page
// switched away, a closed sheet or a destroyed page withdraws the tip.
// Where the bubble must cover nothing, the item it is placed in makes room for it
// instead: an item of its own in the page's flow, as tall as `bubbleSpace`. A tip
// that points at an item inside the anchor's area names it as `target`: the bubble
// then stands above it (below it with Qt.AlignBottom) where the window has room,
// never over it.
Item {
    id: anchor

    property string tipId
    property bool isActive
    property int alignment: Qt.AlignTop | Qt.AlignRight
    property bool enablePrimaryAction
    // The item the tip points at; null for a tip about the whole area.
    property Item target: null
    // The bubble's width where the area has room for it.
    property real bubbleWidth: 380
    // The bubble's slide and fade; 0 shows and hides it at once.
    property int animationDuration: 200

    readonly property bool bubbleShown: model.bubbleShown
    // The height the bubble takes with its margins, following its slide in and out;
    // 0 while it is hidden.
    readonly property real bubbleSpace: bubbleLoader.item ? (bubbleLoader.height + 24) * shown : 0

    anchors.fill: parent
    z: 50

    FeatureCoachTipAnchorModel {
        id: model
        tipId: anchor.tipId
        isActive: anchor.isActive
        enablePrimaryAction: anchor.enablePrimaryAction
        onScreen: anchor.visible && anchor.Window.window !== null && anchor.Window.window.visible
    }

    // 0 hidden, 1 in place; the bubble exists while it is above 0.
    property real shown: model.bubbleShown ? 1 : 0
    Behavior on shown {
        enabled: anchor.animationDuration > 0 && anchor.visible
        NumberAnimation { duration: anchor.animationDuration; easing.type: Easing.InOutQuad }
    }

    // The bubble's top beside the target, in the anchor's coordinates; read again as
    // the bubble comes in and as the target or the area moves.
    function besideTarget(bubbleHeight) {
        const window = anchor.Window.window
        if (!target || !window)
            return 0
        void [target.x, target.y, target.height, anchor.y, anchor.height, anchor.shown]
        const top = target.mapToItem(null, 0, 0).y
        const placed = model.bubbleTop(top, top + target.height, bubbleHeight, window.height,
                                       (anchor.alignment & Qt.AlignBottom) !== 0)
        return anchor.mapFromItem(null, 0, placed).y
    }

    Loader {
        id: bubbleLoader
        objectName: "featureCoachTipBubble"
        active: anchor.shown > 0
        width: Math.max(0, Math.min(anchor.bubbleWidth, anchor.width - 24))
        x: (anchor.alignment & Qt.AlignLeft) ? 12
           : (anchor.alignment & Qt.AlignRight) ? anchor.width - width - 12
           : (anchor.width - width) / 2
        y: anchor.target ? anchor.besideTarget(height)
           : (anchor.alignment & Qt.AlignTop) ? 12
           : (anchor.alignment & Qt.AlignBottom) ? anchor.height - height - 12
           : (anchor.height - height) / 2
        opacity: anchor.shown
        transform: Translate { y: -(1 - anchor.shown) * (bubbleLoader.height + 12) }

        sourceComponent: FeatureCoachTipBubble {
            tipId: anchor.tipId
            showsPrimaryAction: model.showsPrimaryAction
            onDismissed: model.dismiss()
            onPrimaryTriggered: model.usePrimaryAction()
        }
    }
}
