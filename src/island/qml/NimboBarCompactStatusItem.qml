import QtQuick
import NimboBar

// The island's compact leading content in the notch: the live resting capsule and
// nothing else.
NimboBarCompactIslandCapsule {}
