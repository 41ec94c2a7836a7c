#pragma once

// A mode's picture slots as the keyboard reports them (the payload of reply 83).
struct QivletPictureState {
    int mode = 0;
    int start = 0;       // first picture slot of the mode's animation
    int length = 0;      // frames stored
    int intervalMs = 0;  // frame interval
    int max = 0;         // the keyboard's limit for the mode, as reported

    friend bool operator==(const QivletPictureState&, const QivletPictureState&) = default;
};
