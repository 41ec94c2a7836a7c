/*
 * Writes an asset's bytes under a temporary name and then gives the file its final one, returning
 * false at the first step that fails.
 */
#include "AssetFile.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace AssetFile {

bool write(const std::filesystem::path& folder, const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    std::error_code error;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    const std::filesystem::path target = folder / name;
    // Kept in the same folder so that the rename stays within one file system.
    const std::filesystem::path partial = folder / (name + ".part");
    {
        // The block closes the stream before the rename below.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", partial.c_str());
            return false;
        }
    }
    // On POSIX systems this replaces an older file of that name.
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::fprintf(stderr, "cannot write %s: %s\n", target.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

}  // namespace AssetFile
