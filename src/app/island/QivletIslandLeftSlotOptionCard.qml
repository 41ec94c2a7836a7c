import QtQuick

// The option card of a left-slot content of the resting island.
IslandSlotOptionCard {
    side: "left"
}
