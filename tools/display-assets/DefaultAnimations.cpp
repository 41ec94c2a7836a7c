/*
 * Draws three looping pixel-art animations frame by frame, with palette indexes instead of
 * colours. Each animation function starts every frame on a new canvas and derives all motion from
 * the frame number, so no state passes between frames. The periods of the blinks and swings divide
 * the frame count where the motion has to run on smoothly from the last frame to the first. The
 * small helpers draw the window and the keycaps the scenes share.
 */
#include "DefaultAnimations.h"

#include "PixelFont.h"

#include <array>
#include <cmath>
#include <numbers>

namespace DefaultAnimations {

namespace {

// All rows need the same length, because keycap() takes the width from the first one. This symbol
// is 9 by 7.
const std::vector<std::string_view> kEnterKey = {
    "........#",
    "........#",
    "..#.....#",
    ".##.....#",
    "#########",
    ".##......",
    "..#......",
};

const std::vector<std::string_view> kBackspaceKey = {
    "...########",
    "..#.......#",
    ".#..#...#.#",
    "#....#.#..#",
    "#.....#...#",
    "#....#.#..#",
    ".#..#...#.#",
    "..#.......#",
    "...########",
};

// The bar covers rows 1 to 9, so the three dots at y = 5 sit in its middle; they are drawn after
// it or it would cover them.
void window(PixelCanvas& canvas, std::uint8_t frameColour)
{
    canvas.strokeRect(1, 1, kWidth - 2, kHeight - 2, frameColour);
    canvas.fillRect(1, 1, kWidth - 2, 9, frameColour);
    canvas.fillCircle(7, 5, 2, red);
    canvas.fillCircle(14, 5, 2, amber);
    canvas.fillCircle(21, 5, 2, green);
}

// A keycap with a symbol, pushed down by one pixel while pressed.
void keycap(PixelCanvas& canvas, int x, int y, const std::vector<std::string_view>& symbol, std::uint8_t colour,
            bool pressed)
{
    // Pressing moves the cap into the place of its shadow, which is therefore drawn only while the
    // key is up. The shadow takes rows y + 17 and y + 18.
    const int dy = pressed ? 1 : 0;
    if (!pressed)
        canvas.fillRect(x + 1, y + 17, 24, 2, grey);
    canvas.fillRect(x, y + dy, 26, 17, pressed ? colour : std::uint8_t(black));
    // Drawn after the fill, which covers the same rectangle and would hide the outline.
    canvas.strokeRect(x, y + dy, 26, 17, colour);
    const int symbolWidth = int(symbol.front().size());
    const int symbolHeight = int(symbol.size());
    // Centres the symbol in the 26 by 17 cap: the 9 by 7 Enter sign is moved by 8 and 5, the 11 by
    // 9 backspace sign by 7 and 4. Pressed keys swap cap and symbol colours. The symbol must have
    // at least one row.
    canvas.sprite(x + (26 - symbolWidth) / 2, y + dy + (17 - symbolHeight) / 2, symbol, pressed ? std::uint8_t(black) : colour);
}

}  // namespace

// The order must follow the Colour enum, since canvases store the enum value as the index: amber
// is 3 and so picks 0xFFB238. Values are 0xRRGGBB.
const std::vector<std::uint32_t>& palette()
{
    static const std::vector<std::uint32_t> colours = {
        0x000000,  // black
        0xF2F2F2,  // white
        0x3A3F4B,  // grey
        0xFFB238,  // amber
        0x4CD97B,  // green
        0xFF5C5C,  // red
        0x4DA3FF,  // blue
        0xB07CFF,  // violet
    };
    return colours;
}

Animation terminalApproval()
{
    Animation animation{"claude_0.gif", 8, {}};
    const std::string_view prompt = "> ALLOW TOOL?";
    // 24 frames of 80 ms make a loop of 1.92 s. Both the caret's period of 6 frames and the
    // choice's 24 fit into it.
    for (int i = 0; i < 24; ++i) {
        PixelCanvas canvas(kWidth, kHeight);
        window(canvas, grey);
        canvas.text(8, 16, prompt, white);
        if (i % 6 < 3)
            canvas.fillRect(8 + PixelFont::textWidth(prompt) + 2, 16, 5, 7, white);

        // Y is chosen in frames 0 to 11 and N in 12 to 23.
        const bool yes = i < 12;
        const int yesX = 40;
        const int noX = 104;
        const int optionY = 38;
        canvas.text(yesX, optionY, "Y", yes ? green : grey, 3);
        canvas.text(noX, optionY, "N", yes ? grey : red, 3);
        canvas.text(72, optionY + 7, "/", grey, 1);
        // The box starts 5 pixels left of the chosen letter, at 35 for Y and 99 for N.
        const int boxX = (yes ? yesX : noX) - 5;
        canvas.strokeRect(boxX, optionY - 5, 25, 31, amber);
        // True in frames 0, 1, 12 and 13, right after each change; the outline lies one pixel
        // outside the box.
        if (i % 12 < 2)  // the box lands with a short flash
            canvas.strokeRect(boxX - 1, optionY - 6, 27, 33, amber);
        animation.frames.push_back(canvas);
    }
    return animation;
}

Animation editReview()
{
    Animation animation{"cursor.gif", 8, {}};
    const std::array<int, 4> lineLengths = {62, 90, 48, 76};
    for (int i = 0; i < 32; ++i) {
        PixelCanvas canvas(kWidth, kHeight);
        window(canvas, grey);
        for (int line = 0; line < 4; ++line) {
            canvas.fillRect(6, 14 + line * 7, 3, 3, grey);
            if (line != 2)
                canvas.fillRect(12, 14 + line * 7, lineLengths[std::size_t(line)], 3, line % 2 ? violet : blue);
        }
        // The new line grows, then waits with a blinking caret.
        const int typed = std::min(i, 16) * 6;
        canvas.fillRect(4, 27, 2, 5, green);
        canvas.fillRect(12, 28, typed, 3, green);
        if (i >= 16 && i % 4 < 2)
            canvas.fillRect(12 + typed + 2, 27, 2, 5, white);

        // Down in frames 26 to 29 and up again for the last two, so the loop does not jump from a
        // pressed key to its start.
        const bool acceptPressed = i >= 26 && i < 30;
        keycap(canvas, 30, 50, kEnterKey, green, acceptPressed);
        keycap(canvas, 104, 50, kBackspaceKey, red, false);
        animation.frames.push_back(canvas);
    }
    return animation;
}

Animation approvalSpinner()
{
    Animation animation{"codex.gif", 7, {}};
    constexpr int dots = 8;
    // Two turns of the eight dots. The second one adds the amber box around OK.
    for (int i = 0; i < 16; ++i) {
        PixelCanvas canvas(kWidth, kHeight);
        const int lead = i % dots;
        for (int d = 0; d < dots; ++d) {
            // Subtracting a quarter turn puts dot 0 at the top, (36, 16). As y grows downwards,
            // the dots run clockwise and dot 2 is at (60, 40).
            const double angle = 2 * std::numbers::pi * d / dots - std::numbers::pi / 2;
            const int x = 36 + int(std::lround(24 * std::cos(angle)));
            const int y = 40 + int(std::lround(24 * std::sin(angle)));
            // Steps from this dot to the leading one. Adding dots keeps the value from going
            // negative: with lead 1 and d 7 it is 2, so the dot is blue.
            const int behind = (lead - d + dots) % dots;
            const std::uint8_t colour = behind == 0 ? white : behind < 3 ? blue : grey;
            canvas.fillCircle(x, y, behind == 0 ? 5 : 4, colour);
        }
        canvas.text(76, 14, "APPROVE?", white);
        canvas.sprite(78, 34, kEnterKey, green);
        canvas.text(94, 34, "OK", green);
        canvas.text(78, 54, "ESC", red);
        canvas.text(102, 54, "NO", red);
        if (i >= 8)
            canvas.strokeRect(74, 30, 42, 15, amber);
        animation.frames.push_back(canvas);
    }
    return animation;
}

// In the order of the display modes, 0 to 2.
std::vector<Animation> all() { return {terminalApproval(), editReview(), approvalSpinner()}; }

}  // namespace DefaultAnimations
