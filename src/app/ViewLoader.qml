import QtQuick
import QivletConfig

// A loader of a view by its address. While it is asynchronous the view's files are
// read in the background before the view is built between frames; turned synchronous,
// it finishes whichever is under way at once, with the view's properties as given.
// What a view it lets go held is given back (ClosedViewMemory).
Loader {
    id: loader

    // The view asked for, its properties, and its component while its files are read.
    property string wantedFile
    property var wantedProperties: ({})
    property var reading: null

    // Shows the view of `file` (an absolute address) with `properties` (bindings made
    // with Qt.binding stay live), unless that view is already asked for.
    function show(file, properties) {
        if (file === loader.wantedFile)
            return
        loader.wantedFile = file
        loader.wantedProperties = properties
        loader.stopReading()
        if (loader.asynchronous) {
            const component = Qt.createComponent(file, Component.Asynchronous)
            if (component.status === Component.Loading) {
                loader.reading = component
                component.statusChanged.connect(loader.build)
                return
            }
        }
        loader.build()
    }

    // Called by the read component's signal too: every name is the loader's.
    function build() {
        loader.stopReading()
        loader.setSource(loader.wantedFile, loader.wantedProperties)
    }

    function stopReading() {
        if (!loader.reading)
            return
        loader.reading.statusChanged.disconnect(loader.build)
        loader.reading = null
    }

    // A view let go (another took its place, or none): what it held goes back a while after.
    property bool holdsView: false
    onItemChanged: {
        if (loader.holdsView)
            ClosedViewMemory.viewClosed()
        loader.holdsView = loader.item !== null
    }

    onAsynchronousChanged: if (!asynchronous && reading) build()
    // A read that ends after the loader has gone (the window closed meanwhile) builds nothing.
    Component.onDestruction: stopReading()
}
