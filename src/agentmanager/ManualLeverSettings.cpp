/*
 * Edits an AI tool's TOML configuration so that the tool asks for approval again. applyToCodex()
 * and applyToKimi() hand their text function to rewrite(), which takes the folder's lock, reads,
 * checks the TOML, edits and writes back. A text function answers nothing when it has no change to
 * make, and rewrite() then leaves the file alone and returns the empty text.
 */
#include "agentmanager/ManualLeverSettings.h"

#include "agentmanager/ToolFileCheck.h"
#include "agentmanager/TomlMarkedBlock.h"
#include "agentmanager/ToolTextFile.h"
#include "foundation/FileLock.h"
#include "foundation/TomlLineEditor.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

namespace ManualLeverSettings {

namespace {

using Edit = std::function<std::optional<QByteArray>(const QByteArray&)>;

// The first top-level `key` setting already reads `line` (a single line, maybe indented).
bool firstSettingReads(const TomlLines& doc, const QString& key, const QByteArray& line)
{
    const QList<int> settings = doc.topLevelSettings(key);
    if (settings.isEmpty())
        return false;
    const TomlLines::Statement& s = doc.statements()[settings.first()];
    // A byte order mark stands before the text of the first line and has to be cut, or a setting
    // there would never match. The whole line is compared, trailing comment included: a bare
    // "default_yolo = false" differs from kKimiYoloLine and is rewritten.
    const QByteArray text = TomlMarkedBlock::trimmedSpaces(doc.lines()[s.firstLine].text.mid(s.firstLine == 0 ? doc.bomLength() : 0));
    return s.firstLine == s.lastLine && text == line && settings.size() == 1;
}

QString rewrite(const QString& path, const Edit& edit)
{
    if (!QFileInfo::exists(path))
        return {};
    const FileLock lock(FileLock::folderLockPath(QFileInfo(path).absolutePath()));
    if (!lock.held())
        return ToolTextFile::notLocked(lock, path);
    // Read only once the lock is held, so that no other holder of this lock can change the file
    // between the read and the write.
    const ToolTextFile::Read current = ToolTextFile::read(path);
    if (current.status != ToolTextFile::Read::Status::Ok)
        return QStringLiteral("无法读取 ") + path + QStringLiteral("，未修改。");
    // The edits work on whole statements, so a text with a TOML problem is reported and not
    // edited.
    if (const QString problem = ToolFileCheck::tomlProblem(path, current.bytes); !problem.isEmpty())
        return problem;
    const std::optional<QByteArray> next = edit(current.bytes);
    if (!next)
        return {};
    const AtomicFile::Result written = ToolTextFile::write(path, *next);
    return written ? QString() : QStringLiteral("无法写回 ") + path + QStringLiteral("：") + written.error;
}

}  // namespace

std::optional<QByteArray> codexEdited(const QByteArray& text)
{
    const QString key = QStringLiteral("approval_policy");
    TomlLineEditor editor(text);
    const TomlLines& doc = editor.document();
    if (firstSettingReads(doc, key, kCodexPolicyLine))
        return std::nullopt;
    if (!doc.topLevelSettings(key).isEmpty()) {
        editor.replaceStatement(doc.topLevelSettings(key).first(), kCodexPolicyLine);
        return editor.text();
    }
    // A negative line sends the setting to the end of the text. If the text ends inside an
    // unclosed value, the new line would become part of that value, so no edit is made.
    const int at = editor.topLevelInsertionLine();
    if (at < 0 && doc.endsInsideValue())
        return std::nullopt;
    // Without a table it goes last, before the empty piece after a final line break.
    const int count = static_cast<int>(doc.lines().size());
    // "a = 1" with a final line break gives two pieces, the second empty, so end is 1 and the
    // setting lands directly below "a = 1".
    const int end = count > 1 && doc.lines().last().text.isEmpty() ? count - 1 : count;
    editor.insertLine(at < 0 ? end : at, kCodexPolicyLine);
    return editor.text();
}

// Replaces an existing setting but never inserts one, unlike codexEdited().
std::optional<QByteArray> kimiEdited(const QByteArray& text)
{
    const QString key = QStringLiteral("default_yolo");
    TomlLineEditor editor(text);
    if (firstSettingReads(editor.document(), key, kKimiYoloLine))
        return std::nullopt;
    if (editor.replaceTopLevelSetting(key, kKimiYoloLine) > 0)
        return editor.text();
    // Kimi CLI's default is off: a file without the setting already reads manual.
    return std::nullopt;
}

QString applyToCodex(const QString& configPath) { return rewrite(configPath, codexEdited); }

QString applyToKimi(const QString& configPath)
{
    // The automatic position's snapshot would bring default_yolo = true back.
    const QString snapshot = configPath + QStringLiteral(".qivlet.lever0.bak");
    // exists() follows links and is false for a dangling one, so isSymLink() is asked as well.
    // This runs before rewrite(), so the snapshot goes even when there is no configuration file.
    if (QFileInfo::exists(snapshot) || QFileInfo(snapshot).isSymLink())
        QFile::remove(snapshot);
    return rewrite(configPath, kimiEdited);
}

}  // namespace ManualLeverSettings
