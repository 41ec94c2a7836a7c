#include "hook/CodexConfigLeverSync.h"

#include "base/PathNames.h"
#include "base/TomlTextBounds.h"
#include "base/TomlTextEditor.h"
#include "hook/LeverConfigFile.h"

namespace CodexConfigLeverSync {

namespace {

constexpr const char* kKey = "approval_policy";

bool isTrimmedAway(char c) { return TomlText::isSpace(c) || c == '\v' || c == '\f'; }

std::string trimmed(const std::string& line)
{
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && isTrimmedAway(line[begin]))
        ++begin;
    while (end > begin && isTrimmedAway(line[end - 1]))
        --end;
    return line.substr(begin, end - begin);
}

// The text with the policy line in place, as its lines read; nothing when it already
// reads so or has no safe place for it. Whether the text is TOML is not asked here.
std::optional<std::string> withPolicyLine(const std::string& text)
{
    const std::string line = policyLine();
    TomlTextEditor editor(text);
    const TomlText& doc = editor.document();
    const std::vector<int> settings = doc.topLevelSettings(kKey);
    if (!settings.empty()) {
        // Only the first top-level setting counts.
        const TomlText::Statement& s = doc.statements()[static_cast<std::size_t>(settings.front())];
        if (s.firstLine == s.lastLine && trimmed(doc.lines()[static_cast<std::size_t>(s.firstLine)].text) == line)
            return std::nullopt;
        editor.replaceStatement(settings.front(), line);
        return editor.text();
    }
    const int at = editor.topLevelInsertionLine();
    if (at < 0 && doc.endsInsideValue())
        return std::nullopt;  // the end of the text lies inside a string or an array
    editor.insertLine(at < 0 ? static_cast<int>(doc.lines().size()) : at, line);
    return editor.text();
}

}  // namespace

std::string policyLine() { return R"(approval_policy = "on-request")"; }

// The whole TOML reading, the dearer one, only for a text that is to change.
// The line reading (and so the cheap measure of what it may take) first.
std::optional<std::string> edited(const std::string& text, std::optional<TomlTextCheck::Problem>* problem)
{
    std::optional<TomlTextCheck::Problem> found = TomlTextBounds::firstExcess(text);
    std::optional<std::string> next = found ? std::nullopt : withPolicyLine(text);
    if (next && (found = TomlTextCheck::firstProblem(text)))
        next.reset();
    if (problem)
        *problem = found;
    return next;
}

std::optional<TomlTextCheck::Problem> apply(LeverConfigFile::Clock::time_point until)
{
    const std::string path = PathNames::codexConfig();
    const LeverConfigFile::Read current = LeverConfigFile::read(path, until);
    if (current.status != LeverConfigFile::Read::Status::Ok)
        return std::nullopt;
    std::optional<TomlTextCheck::Problem> problem;
    LeverConfigFile::rewrite(
        path, current.bytes, [&problem](const std::string& text) { return edited(text, &problem); }, until);
    return problem;
}

}  // namespace CodexConfigLeverSync
