import QtQuick
import CorvaneKit

// The info presenter's compact trailing side: its label, which comes and goes blurred,
// scaled down and faded.
Item {
    id: view

    property CorvaneInfo corvane: null
    readonly property alias model: sideModel

    CorvaneInfoCompactViewModel {
        id: sideModel
        corvane: view.corvane
        side: CorvaneSection.CompactTrailing
    }

    implicitWidth: transition.implicitWidth
    implicitHeight: transition.implicitHeight

    CorvaneTransition {
        id: transition
        anchors.fill: parent
        shown: sideModel.shown
        spring: sideModel.spring
        blur: sideModel.transitionBlur
        xScale: sideModel.transitionScale
        yScale: sideModel.transitionScale
        anchor: Qt.point(0.5, 0.5)

        CorvaneInfoLabelView {
            objectName: "compactLabel"
            implicitWidth: sideModel.labelSize
            implicitHeight: sideModel.labelSize
            label: sideModel.label
        }
    }
}
