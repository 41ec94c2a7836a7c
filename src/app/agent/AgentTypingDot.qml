import QtQuick
import QivletConfig
import QivletConfigUI

// One dot of the typing indicator: it bobs on the animation clock, 0.12 s behind
// the dot before it.
Rectangle {
    id: dot

    property int dotIndex

    implicitWidth: 5
    implicitHeight: 5
    radius: 2.5
    color: QivletSettingsTheme.secondaryText
    opacity: 0.4
    transform: Translate { y: AgentPetMotion.typingDotOffsetAt(AnimationClock.seconds, dot.dotIndex) }

    AnimationClockUser {}
}
