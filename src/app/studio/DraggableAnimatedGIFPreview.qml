import QtQuick
import QivletConfig

// The pannable picture of the animation preview: it takes all the space offered and
// shows the picture at its own size, its centre at the centre plus the model's
// offset. A drag anywhere in the space (from 10 px on) moves it within the
// picture's excess over the space. The size and the offset are the model's.
Item {
    id: view

    property string path
    // The colour of what lies behind the picture (its corners are drawn in it).
    property color cornerColor: "black"
    readonly property DraggableAnimatedGIFPreviewModel model: previewModel

    DraggableAnimatedGIFPreviewModel {
        id: previewModel
        path: view.path
        containerSize: Qt.size(view.width, view.height)
    }

    AnimatedGIFPreview {
        objectName: "animatedGIFPreview"
        width: previewModel.imageSize.width
        height: previewModel.imageSize.height
        x: view.width / 2 + previewModel.offset.x - width / 2
        y: view.height / 2 + previewModel.offset.y - height / 2
        source: previewModel.imageSource
        cornerColor: view.cornerColor
    }

    DragHandler {
        objectName: "previewDrag"
        target: null
        dragThreshold: 10
        onTranslationChanged: if (active) previewModel.dragChanged(translation.x, translation.y)
        onActiveChanged: if (!active) previewModel.dragEnded()
    }
}
