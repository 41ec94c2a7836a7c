// Writes the island's interaction sound into the given folder as Bottle.wav.
#include "BottleSound.h"
#include "WaveFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    const std::vector<std::uint8_t> bytes = WaveFile::encode(BottleSound::samples(), BottleSound::kSampleRate);
    const std::filesystem::path target = folder / "Bottle.wav";
    const std::filesystem::path partial = folder / "Bottle.wav.part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", partial.c_str());
            return 1;
        }
    }
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::fprintf(stderr, "cannot write %s: %s\n", target.c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}
