import QtQuick

// The option card of a right-slot content of the resting island; its focus-timer
// miniature counts with the timer.
IslandSlotOptionCard {
    side: "right"
}
