import QtQuick

// Shows an item made elsewhere (a custom label's item or a ring's overlay) centred in
// itself, at the item's own size. The item is one for every view of its label: it comes
// here whenever this holder is shown, and is let go when the holder goes.
Item {
    id: holder

    property Item content: null

    function claim() {
        if (!content || !visible || content.parent === holder)
            return
        content.parent = holder
        content.anchors.centerIn = holder
    }
    function letGo() {
        if (!content || content.parent !== holder)
            return
        content.anchors.centerIn = undefined
        content.parent = null
    }

    onContentChanged: claim()
    onVisibleChanged: claim()
    Component.onCompleted: claim()
    Component.onDestruction: letGo()
}
