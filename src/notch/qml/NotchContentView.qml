import QtQuick
import CorvaneKit

// The root of a notch panel: the notch view for the notch style, else the floating
// card, at the top centre of the panel, with the shadow that follows state and hover
// and the style in the environment of everything inside. The first root to appear
// gives the controller its namespace.
Item {
    id: root

    property QtObject controller: null
    property corvaneStyle notchStyle

    anchors.fill: parent
    CorvaneEnvironment.notchStyle: notchStyle

    NotchContentViewModel {
        id: model
        state: root.controller ? root.controller.state : CorvaneState.Hidden
        isHovering: root.controller ? root.controller.isHovering : false
        increasesShadow: root.controller ? root.controller.hoverBehavior.increasesShadow : false
        style: root.notchStyle
    }

    // Hover changes move the shadow on the hover spring, state changes on the state's.
    property corvaneSpring shadowSpring: model.hoverSpring
    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onIsHoveringChanged() { root.shadowSpring = model.hoverSpring }
        function onStateAnimationChanged() { root.shadowSpring = root.controller.stateAnimation }
    }
    property real shadowOpacity: model.shadowOpacity
    property real shadowRadius: model.shadowRadius
    Behavior on shadowOpacity {
        NumberAnimation { duration: root.shadowSpring.duration; easing: root.shadowSpring.easing }
    }
    Behavior on shadowRadius {
        NumberAnimation { duration: root.shadowSpring.duration; easing: root.shadowSpring.easing }
    }

    Loader {
        id: view
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        sourceComponent: model.showsNotchView ? notchView : notchlessView
    }

    Component {
        id: notchView
        NotchView {
            controller: root.controller
            shadowOpacity: root.shadowOpacity
            shadowRadius: root.shadowRadius
        }
    }
    Component {
        id: notchlessView
        NotchlessView {
            controller: root.controller
            shadowOpacity: root.shadowOpacity
            shadowRadius: root.shadowRadius
        }
    }

    Component.onCompleted: {
        if (controller && controller.namespaceId === 0)
            controller.namespaceId = model.freshNamespaceId()
    }
}
