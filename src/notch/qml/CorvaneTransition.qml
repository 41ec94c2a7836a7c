import QtQuick
import CorvaneKit

// Shows its one child with the kit's insertion and removal transitions: a blur, a scale
// about an anchor and a fade, moving on `spring`. Setting `shown` inserts the child and
// clearing it removes it; the child stays while it leaves. The blur's layer exists only
// while a transition runs (and never on the software renderer, which has no effects).
Item {
    id: root

    property bool shown: false
    property corvaneSpring spring
    // The active modifiers, in force where an insertion starts and where a removal ends:
    // a blur of this radius, a scale of these factors about `anchor` (fractions of the
    // size) and, with `fade`, no opacity.
    property real blur: 0
    property real xScale: 1
    property real yScale: 1
    property point anchor: Qt.point(0.5, 0.5)
    property bool fade: true
    // A removal may end at another scale.
    property real removalXScale: xScale
    property real removalYScale: yScale

    default property Item content

    // 0 at the active modifiers, 1 at rest.
    property real progress: shown ? 1 : 0
    readonly property bool running: settling.running
    // The child takes part while shown or leaving. A removal's animation starts only
    // after `shown` has cleared, so away from rest counts too: the child is never gone
    // for a moment as it starts to leave.
    readonly property bool present: shown || running || progress > 0

    implicitWidth: present && content ? content.implicitWidth : 0
    implicitHeight: present && content ? content.implicitHeight : 0

    Behavior on progress {
        NumberAnimation {
            id: settling
            duration: root.spring.duration
            easing: root.spring.easing
        }
    }

    onContentChanged: {
        if (content) {
            content.parent = body
            content.anchors.fill = body
        }
    }

    Item {
        id: body
        anchors.fill: parent
        visible: root.present
        opacity: root.fade ? Math.max(0, Math.min(1, root.progress)) : 1
        transform: Scale {
            origin.x: body.width * root.anchor.x
            origin.y: body.height * root.anchor.y
            xScale: {
                const active = root.shown ? root.xScale : root.removalXScale
                return active + (1 - active) * root.progress
            }
            yScale: {
                const active = root.shown ? root.yScale : root.removalYScale
                return active + (1 - active) * root.progress
            }
        }
        layer.enabled: root.running && root.blur > 0 && GraphicsInfo.api !== GraphicsInfo.Software
        // The blur's file, and the effects it imports, load with the first blur drawn.
        layer.effect: Item {
            id: effect
            property var source
            Loader {
                id: blurred
                anchors.fill: parent
                source: "CorvaneBlur.qml"
            }
            Binding {
                target: blurred.item
                property: "source"
                value: effect.source
            }
            Binding {
                target: blurred.item
                property: "radius"
                // A Gaussian of this deviation reaches about twice as far.
                value: 2 * Math.max(0, root.blur * (1 - root.progress))
            }
        }
    }
}
