/*
 * Brings the top-level default_yolo setting of Kimi's config file in line with the lever. One
 * entry point writes the auto line and the other the manual line, both through writeRaw, which
 * passes the edit to LeverConfigFile. The auto path first copies the config to a snapshot beside
 * it, unless one is present; the manual path removes that snapshot before it edits. Neither entry
 * point returns a result: messages go to standard error and the debug log, and a caller that wants
 * the outcome has to read the file again.
 */
#include "agent/KimiConfigLeverSync.h"

#include "agent/HookSupport.h"
#include "agent/KimiConfigDiagnostic.h"
#include "agent/KimiHookDebugLog.h"
#include "agent/LeverConfigFile.h"
#include "foundation/AtomicFile.h"
#include "foundation/Paths.h"
#include "foundation/TomlLineEditor.h"

#include <QFile>
#include <QFileInfo>

namespace KimiConfigLeverSync {

namespace {

void say(const QString& line) { HookSupport::writeStandardError(line.toUtf8() + '\n'); }

// A symbolic link counts: it is never written through, only removed.
bool present(const QString& path)
{
    const QFileInfo info(path);
    // exists() looks at the target of a link, so a dangling link would pass for absent without the
    // second test.
    return info.exists() || info.isSymLink();
}

void writeRaw(const QString& path, const QByteArray& original, const QByteArray& line, const QString& label)
{
    // The edit is passed as a callback because rewrite() may run it again on newer text. Capturing
    // the line by reference holds, since rewrite() is done with the callback before it returns.
    const LeverConfigFile::Written written = LeverConfigFile::rewrite(
        path, original, [&line](const QByteArray& text) { return replaceOrInsertDefaultYolo(text, line); });
    if (written.ok) {
        KimiHookDebugLog::append(QStringLiteral("kimi_lever_sync_") + label,
                                 {{QStringLiteral("bytes"), static_cast<qint64>(written.bytes)},
                                  {QStringLiteral("reloadHint"), QStringLiteral("kimi_reload_slash_same_session_ok")}});
        return;
    }
    // This edit gives a text for every input, so attempted is false only when the file went
    // missing or became unreadable during the rewrite. No error text comes with that case, hence
    // the message made here.
    const QString error = written.attempted ? written.error
                                            : QStringLiteral("%1 can no longer be read; left as it is").arg(path);
    say(QStringLiteral("KimiConfigLeverSync: 写回失败 ") + error);
    KimiHookDebugLog::append(QStringLiteral("kimi_lever_sync_write_failed"), {{QStringLiteral("error"), error}});
}

}  // namespace

QString leverSnapshotPath() { return Paths::kimiConfig() + QStringLiteral(".qivlet.lever0.bak"); }

QByteArray replaceOrInsertDefaultYolo(const QByteArray& text, const QByteArray& line)
{
    TomlLineEditor editor(text);
    // The count is of settings replaced; zero means there was none at the top level, and the line
    // has to be inserted below.
    if (editor.replaceTopLevelSetting(QStringLiteral("default_yolo"), line) > 0)
        return editor.text();
    const TomlLines& doc = editor.document();
    const bool blank = std::all_of(doc.statements().cbegin(), doc.statements().cend(), [](const auto& s) {
        return s.kind == TomlLines::Statement::Kind::Blank;
    });
    // A file of blank lines only becomes the byte order mark, if it had one, then the setting and
    // one line ending. The old blank lines are dropped: "\n\n" turns into the setting followed by
    // "\n".
    if (blank)
        return doc.lines().first().text.left(doc.bomLength()) + line + doc.lineEnding();
    // The setting goes to the very top because in TOML a key that follows a table header belongs
    // to that table. Appended after "[models]", it would no longer be top-level. The empty line
    // sets it apart from the old first line.
    editor.insertLine(0, line);
    editor.insertLine(1, {});
    return editor.text();
}

// The copy has to come before writeRaw, or the snapshot would hold the edited text. A failed copy
// is reported and the edit still goes ahead.
void enableYoloInConfig()
{
    const QString path = Paths::kimiConfig();
    if (!QFileInfo::exists(path)) {
        say(QStringLiteral("KimiConfigLeverSync: 未找到 ") + path + QStringLiteral("，跳过。"));
        KimiHookDebugLog::append(QStringLiteral("kimi_lever_sync_missing_config"), {{QStringLiteral("path"), path}});
        return;
    }

    const QString snapshot = leverSnapshotPath();
    // A snapshot already there is kept, so a second call in auto does not replace the earlier copy
    // with text this function has edited.
    if (!present(snapshot)) {
        QString error;
        AtomicFile::Result copied;
        if (const std::optional<QByteArray> bytes = AtomicFile::read(path, &error)) {
            AtomicFile::Options options;
            // The snapshot lies in the config's own folder, so there is no parent to create.
            options.createParentDirs = false;
            copied = AtomicFile::write(snapshot, *bytes, options);
            error = copied.error;
        }
        if (copied.ok) {
            KimiHookDebugLog::append(QStringLiteral("kimi_lever_sync_backup_created"), {{QStringLiteral("to"), snapshot}});
        } else {
            say(QStringLiteral("KimiConfigLeverSync: 备份失败 ") + error);
            KimiHookDebugLog::append(QStringLiteral("kimi_lever_sync_backup_failed"), {{QStringLiteral("error"), error}});
        }
    }

    // The file is read anew instead of reusing the copied bytes, because this read also turns away
    // text that is not UTF-8, which the plain copy above accepts.
    const LeverConfigFile::Read config = LeverConfigFile::read(path);
    if (config.status != LeverConfigFile::Read::Status::Ok) {
        say(QStringLiteral("KimiConfigLeverSync: 无法读取 ") + path);
        return;
    }
    writeRaw(path, config.bytes, kAutoLine, QStringLiteral("enable_auto"));
}

void disableDefaultYoloForManualDial()
{
    // The snapshot is dealt with before the config is looked at, so it goes even when the config
    // is missing or unreadable.
    const QString snapshot = leverSnapshotPath();
    if (present(snapshot)) {
        QFile file(snapshot);
        if (file.remove()) {
            KimiHookDebugLog::append(QStringLiteral("kimi_lever_snapshot_removed_for_manual_clear"));
            say(QStringLiteral("[qiv-kimi] removed config.toml.qivlet.lever0.bak (avoid restoring old default_yolo=true)"));
        } else {
            say(QStringLiteral("KimiConfigLeverSync: 无法删除快照 ") + file.errorString());
        }
    }

    const QString path = Paths::kimiConfig();
    const LeverConfigFile::Read config = LeverConfigFile::read(path);
    // A missing config is left missing; manual needs no file made for it.
    if (config.status != LeverConfigFile::Read::Status::Ok)
        return;
    writeRaw(path, config.bytes, kManualLine, QStringLiteral("disable_manual"));
    say(QStringLiteral("[qiv-kimi] default_yolo=false on dial manual; run /reload in Kimi."));
    say(QStringLiteral("[qiv-kimi] note: kimi ORs persisted session YOLO (e.g. after /yolo) with config — if reload "
                       "still shows yolo, toggle /yolo off once or use a fresh session."));
}

QJsonObject diagnosticSnapshotForLog()
{
    QJsonObject snapshot = KimiConfigDiagnostic::snapshotForLog();
    snapshot.insert(QStringLiteral("leverSnapshotBakExists"), present(leverSnapshotPath()));
    return snapshot;
}

}  // namespace KimiConfigLeverSync
