import QtQuick
import QivletConfigUI

// The segments across the top of the island tab's root page: resting island,
// expanded island, general, with the texts the host's model hands in. A click asks
// for its section through picked(); the selection is the host's, and the highlight
// follows it however it changes.
QivletSectionPicker {
    segmentNamePrefix: "islandSegment_"
}
