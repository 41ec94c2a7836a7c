import QtQuick
import QivletConfig
import QivletConfigUI

// The status line's dot: it breathes (about 2 s a breath, on the clock's coarse
// frames) while active, and rests at full opacity and scale 1.05 otherwise.
Rectangle {
    id: dot

    property bool active
    // The colour's own opacity, under the pulse.
    property real baseOpacity: 1

    implicitWidth: 6
    implicitHeight: 6
    radius: 3
    opacity: baseOpacity * AgentPetMotion.statusDotOpacityAt(AnimationClock.coarseSeconds, active)
    scale: AgentPetMotion.statusDotScaleAt(AnimationClock.coarseSeconds, active)

    // A resting dot needs no clock.
    AnimationClockUser { visible: dot.active }
}
