#pragma once

#include "PixelCanvas.h"

#include <cstdint>
#include <string>
#include <vector>

// Our default display pictures, drawn as simple 160 by 80 pixel art in one palette.
namespace DefaultAnimations {

inline constexpr int kWidth = 160;
inline constexpr int kHeight = 80;

enum Colour : std::uint8_t { black, white, grey, amber, green, red, blue, violet };
const std::vector<std::uint32_t>& palette();

struct Animation {
    std::string fileName;
    int delayCentiseconds;
    std::vector<PixelCanvas> frames;
};

// Mode 0: a terminal asks whether to allow a tool; the choice swings between Y and N.
Animation terminalApproval();
// Mode 1: an edit is typed into a file, then offered with the accept and reject keys.
Animation editReview();
// Mode 2: a ring of dots waits for an approval, OK with Enter or ESC.
Animation approvalSpinner();

std::vector<Animation> all();

}  // namespace DefaultAnimations
