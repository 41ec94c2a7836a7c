#include "hook/LeverConfigFile.h"

#include "base/FileContents.h"
#include "hook/Utf8Text.h"

namespace LeverConfigFile {

Read read(const std::string& path)
{
    if (!FileContents::exists(path))
        return {};
    const std::optional<std::string> bytes = FileContents::read(path);
    if (!bytes || !Utf8Text::isValid(*bytes))
        return {Read::Status::Unreadable, {}};
    return {Read::Status::Ok, *bytes};
}

Written rewrite(const std::string& path, const std::string& original, const Edit& edit)
{
    std::optional<std::string> next = edit(original);
    std::string basis = original;
    // Another hook or the application may have replaced the file since it was
    // read; a few rounds settle any real contention.
    for (int round = 0; round < 3 && next; ++round) {
        const Read now = read(path);
        if (now.status != Read::Status::Ok)
            return {};
        if (now.bytes == basis)
            break;
        basis = now.bytes;
        next = edit(basis);
    }
    if (!next)
        return {};
    FileContents::Options options;
    options.createParentDirs = false;
    const FileContents::Result result = FileContents::write(path, *next, options);
    return {true, result.ok, next->size(), result.error};
}

}  // namespace LeverConfigFile
