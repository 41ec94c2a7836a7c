// Draws the default display animations into the given folder as GIF files.
#include "AssetFile.h"
#include "DefaultAnimations.h"
#include "GifWriter.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    // Exit codes: 2 for a wrong argument count, 1 when a file can't be written, 0 when every
    // animation was.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (const DefaultAnimations::Animation& animation : DefaultAnimations::all()) {
        // Each animation needs its own writer, because finish() spends it. The loop count is left
        // at its default, which repeats forever.
        GifWriter writer(DefaultAnimations::kWidth, DefaultAnimations::kHeight, DefaultAnimations::palette());
        writer.addComment("Qivlet default display picture");
        for (const PixelCanvas& frame : animation.frames)
            writer.addFrame(frame.frame(animation.delayCentiseconds));
        // The first failed write ends the run; files written before it stay in the folder.
        if (!AssetFile::write(folder, animation.fileName, writer.finish()))
            return 1;
    }
    return 0;
}
