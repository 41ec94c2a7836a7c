import QtQuick
import CorvaneKit

// An info label that is one member of the presenter's shared icon: when it is shown
// while the pairing holds, it starts where the other member stands and moves and
// scales to its own place on the show spring.
CorvaneInfoLabelView {
    id: matched

    // The presenter's CorvaneInfoIconMatch, and which member this is.
    property QtObject match: null
    property int member: CorvaneInfoIconMatch.Icon

    property rect matchFrom
    property real matchProgress: 1
    property corvaneSpring restingSpring
    readonly property corvaneSpring spring: match ? match.spring : restingSpring

    transform: Matrix4x4 {
        matrix: matched.match && matched.matchProgress < 1
                ? matched.match.transformAt(matched, matched.matchFrom, matched.matchProgress)
                : Qt.matrix4x4()
    }

    NumberAnimation {
        id: matching
        target: matched
        property: "matchProgress"
        from: 0
        to: 1
        duration: matched.spring.duration
        easing: matched.spring.easing
    }

    function register() {
        if (match)
            match.setItem(member, matched)
    }
    onMatchChanged: register()
    onMemberChanged: register()
    Component.onCompleted: register()

    onVisibleChanged: {
        if (!visible || !match)
            return
        const from = match.startRect(member)
        if (from === undefined)
            return
        matchFrom = from
        matching.restart()
    }
}
