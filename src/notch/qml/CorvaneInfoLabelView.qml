import QtQuick
import QivletConfigUI
import CorvaneKit

// One info label, filling this item: an image or a system symbol scaled to fit, a
// progress ring with its overlay centred on it, or the caller's item as it is. Its
// default colour and ring width come from the notch environment it stands in. A label
// of another id is drawn anew (a ring fades in again); a copy keeps the drawing.
Item {
    id: view

    // A corvaneInfoLabel, or undefined for none.
    property var label
    readonly property alias model: labelModel
    readonly property corvaneStyle notchStyle: CorvaneEnvironment.notchStyle
    readonly property int notchSection: CorvaneEnvironment.notchSection

    CorvaneInfoLabelViewModel {
        id: labelModel
        label: view.label
        notchStyle: view.notchStyle
        notchSection: view.notchSection
    }

    // One drawing per label id.
    Repeater {
        model: labelModel.present ? [labelModel.labelId] : []
        Loader {
            objectName: "labelDrawing"
            width: view.width
            height: view.height
            sourceComponent: labelModel.isProgress ? ring
                             : labelModel.isSystemImage ? symbol
                             : labelModel.isCustomView ? custom : picture
        }
    }

    Component {
        id: picture
        Item {
            Image {
                anchors.fill: parent
                anchors.margins: labelModel.margin
                source: labelModel.imageSource
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
            }
        }
    }
    Component {
        id: symbol
        Item {
            QivletSymbol {
                anchors.fill: parent
                anchors.margins: labelModel.margin
                name: labelModel.systemName
                // The glyph as high as the room it fits in.
                size: Math.max(0, Math.min(width, height)) / 1.2
                color: labelModel.color
            }
        }
    }
    Component {
        id: ring
        Item {
            CorvaneInfoProgressRing {
                objectName: "progressRing"
                anchors.fill: parent
                anchors.margins: labelModel.margin
                progress: labelModel.progress
                color: labelModel.color
                trackColor: labelModel.trackColor
                thickness: labelModel.ringThickness
                appearanceDelay: labelModel.ringAppearanceDelay
                appearanceDuration: labelModel.ringAppearanceDuration
                appearanceCurve: labelModel.ringAppearanceCurve
            }
            CorvaneInfoContentHolder {
                anchors.fill: parent
                content: labelModel.item
            }
        }
    }
    Component {
        id: custom
        CorvaneInfoContentHolder {
            content: labelModel.item
        }
    }
}
