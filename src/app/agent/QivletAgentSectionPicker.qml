import QtQuick
import QivletConfig
import QivletConfigUI

// The segments across the top of the agent tab, one per section. A segment asks for
// its section through picked(); the selection itself is the host's.
QivletSectionPicker {
    segments: sections.segments
    segmentNamePrefix: "agentSegment_"

    QivletAgentSectionPickerModel {
        id: sections
    }
}
