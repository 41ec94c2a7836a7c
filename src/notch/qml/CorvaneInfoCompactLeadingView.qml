import QtQuick
import CorvaneKit

// The info presenter's compact leading side: its label, which comes and goes blurred,
// scaled down and faded, and is the compact member of the shared "info_icon" element.
Item {
    id: view

    property CorvaneInfo corvane: null
    readonly property alias model: sideModel

    CorvaneInfoCompactViewModel {
        id: sideModel
        corvane: view.corvane
        side: CorvaneSection.CompactLeading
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

        CorvaneInfoMatchedLabel {
            objectName: "compactLabel"
            implicitWidth: sideModel.labelSize
            implicitHeight: sideModel.labelSize
            label: sideModel.label
            match: view.corvane ? view.corvane.iconMatch : null
            member: CorvaneInfoIconMatch.CompactLeading
        }
    }
}
