#pragma once

// The picture the standalone journey chooses for the display, which the road's test
// draws into the home beforehand.
namespace DisplayPicture {

// Under the home.
inline constexpr const char* file = "Pictures/wave.gif";
inline constexpr int frames = 4;

}  // namespace DisplayPicture
