/*
 * Reads a configuration as checked UTF-8 and replaces it with edited text, rereading in between to
 * catch changes. Callers hand the bytes from read to rewrite, and both report failure through
 * their results.
 */
#include "hook/LeverConfigFile.h"

#include "base/FileContents.h"
#include "hook/Utf8Text.h"

namespace LeverConfigFile {

Read read(const std::string& path, Clock::time_point until)
{
    RegularFile::Contents contents = RegularFile::read(path, FileBound::toolConfiguration(), until);
    if (contents.status == RegularFile::Contents::Status::Missing)
        return {};
    if (!contents.ok())
        return {Read::Status::Unreadable, {}, contents.error};
    if (!Utf8Text::isValid(contents.bytes))
        return {Read::Status::Unreadable, {}, "不是 UTF-8 文本"};
    return {Read::Status::Ok, std::move(contents.bytes), {}};
}

Written rewrite(const std::string& path, const std::string& original, const Edit& edit, Clock::time_point until)
{
    std::optional<std::string> next = edit(original);
    std::string basis = original;
    // Another hook or the application may have replaced the file since it was
    // read; a few rounds settle any real contention.
    for (int round = 0; round < 3 && next; ++round) {
        const Read now = read(path, until);
        if (now.status != Read::Status::Ok)
            return {};
        // When the file went from A to B since the first read, round 0 edits B, then round 1 finds
        // B unchanged and stops. An untouched file stops in round 0.
        if (now.bytes == basis)
            break;
        basis = now.bytes;
        next = edit(basis);
    }
    // The default result has `attempted` false, as after a failed reread above, so a caller that
    // needs the reason has to note it inside its edit.
    if (!next)
        return {};
    FileContents::Options options;
    options.createParentDirs = false;
    const FileContents::Result result = FileContents::write(path, *next, options);
    return {true, result.ok, next->size(), result.error};
}

}  // namespace LeverConfigFile
