import QtQuick
import Qt5Compat.GraphicalEffects

// The transitions' blur of their content's layer (CorvaneTransition sets its source
// and radius). In a file of its own, loaded by URL: the effects module loads only
// with the first blur drawn, never at start.
FastBlur {
    transparentBorder: true
}
