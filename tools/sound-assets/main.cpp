// Writes the island's interaction sound into the given folder as Bottle.wav.
#include "AssetFile.h"
#include "BottleSound.h"
#include "WaveFile.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::vector<std::uint8_t> bytes = WaveFile::encode(BottleSound::samples(), BottleSound::kSampleRate);
    return AssetFile::write(argv[1], "Bottle.wav", bytes) ? 0 : 1;
}
