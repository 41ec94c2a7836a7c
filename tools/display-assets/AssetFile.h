#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The asset generators' output files.
namespace AssetFile {

// Creates `folder` when missing and writes `bytes` to folder/name through a partial
// file renamed into place, so a reader never sees half a file. Says on standard
// error what failed.
bool write(const std::filesystem::path& folder, const std::string& name, const std::vector<std::uint8_t>& bytes);

}  // namespace AssetFile
