/*
 * Sets one top-level line of the Codex configuration to match the lever. apply() reads the file
 * and hands edited() to the rewrite; edited() works on text alone and returns nothing when no
 * change is due. policyLine() gives the bytes that are both compared and written.
 */
#include "agent/CodexConfigLeverSync.h"

#include "agent/LeverConfigFile.h"
#include "foundation/Paths.h"
#include "foundation/TomlLineEditor.h"

namespace CodexConfigLeverSync {

namespace {

const QString kKey = QStringLiteral("approval_policy");

QByteArray trimmed(const QByteArray& line)
{
    // Vertical tab and form feed are stripped besides what isSpace() covers. A blank line leaves
    // begin equal to end and gives an empty result.
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && (TomlLines::isSpace(line[begin]) || line[begin] == '\v' || line[begin] == '\f'))
        ++begin;
    while (end > begin && (TomlLines::isSpace(line[end - 1]) || line[end - 1] == '\v' || line[end - 1] == '\f'))
        --end;
    return line.mid(begin, end - begin);
}

}  // namespace

QByteArray policyLine(bool switchStateAuto)
{
    return switchStateAuto ? QByteArrayLiteral("approval_policy = \"never\"")
                           : QByteArrayLiteral("approval_policy = \"untrusted\"");
}

std::optional<QByteArray> edited(const QByteArray& text, bool switchStateAuto)
{
    const QByteArray line = policyLine(switchStateAuto);
    TomlLineEditor editor(text);
    const TomlLines& doc = editor.document();
    const QList<int> settings = doc.topLevelSettings(kKey);
    if (!settings.isEmpty()) {
        // Only the first top-level setting counts.
        const TomlLines::Statement& s = doc.statements()[settings.first()];
        // The comparison is by bytes, not by meaning: approval_policy="never" without spaces is
        // rewritten even when the lever is automatic. A statement over several lines is always
        // replaced.
        if (s.firstLine == s.lastLine && trimmed(doc.lines()[s.firstLine].text) == line)
            return std::nullopt;
        editor.replaceStatement(settings.first(), line);
        return editor.text();
    }
    // A negative line means no insertion point was given, and the policy then goes after the last
    // line: with 3 lines, at index 3.
    const int at = editor.topLevelInsertionLine();
    if (at < 0 && doc.endsInsideValue())
        return std::nullopt;  // the end of the text lies inside a string or an array
    editor.insertLine(at < 0 ? static_cast<int>(doc.lines().size()) : at, line);
    return editor.text();
}

void apply(bool switchStateAuto)
{
    const QString path = Paths::codexConfig();
    const LeverConfigFile::Read current = LeverConfigFile::read(path);
    // A missing or unreadable file ends here, before anything could be written.
    if (current.status != LeverConfigFile::Read::Status::Ok)
        return;
    LeverConfigFile::rewrite(path, current.bytes,
                             [switchStateAuto](const QByteArray& text) { return edited(text, switchStateAuto); });
}

}  // namespace CodexConfigLeverSync
