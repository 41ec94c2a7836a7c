/*
 * Writes the lever's position into Kimi's configuration as a default_yolo line. Both sync
 * functions settle the snapshot first, then read the file and pass its bytes to writeRaw, which
 * edits it through LeverConfigFile::rewrite and reports the outcome. The snapshot outlives a run:
 * an automatic sync makes it if absent and a manual one deletes it, so the next automatic sync
 * copies the file as it then stands.
 */
#include "hook/KimiConfigLeverSync.h"

#include "base/FileContents.h"
#include "base/PathNames.h"
#include "base/TomlTextBounds.h"
#include "base/TomlTextCheck.h"
#include "base/TomlTextEditor.h"
#include "hook/HookSupport.h"
#include "hook/KimiConfigDiagnostic.h"
#include "hook/KimiHookDebugLog.h"
#include "hook/LeverConfigFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace KimiConfigLeverSync {

namespace {

void say(const std::string& line) { HookSupport::writeStandardError(line + '\n'); }

void writeRaw(const std::string& path, const std::string& original, const std::string& line, const std::string& label,
              LeverConfigFile::Clock::time_point until)
{
    // Kimi refuses a file that is no TOML; the sync leaves such a file to its user.
    std::optional<TomlTextCheck::Problem> invalid;
    const LeverConfigFile::Written written =
        LeverConfigFile::rewrite(path, original, [&](const std::string& text) -> std::optional<std::string> {
            // rewrite may call this edit again on fresher text, so the check runs inside it and
            // `invalid` describes the last text seen. Returning nothing makes rewrite leave the
            // file untouched.
            invalid = TomlTextCheck::firstProblem(text);
            if (invalid)
                return std::nullopt;
            return replaceOrInsertDefaultYolo(text, line);
        },
        until);
    // `invalid` is tested before `written` because a refused edit also comes back as not
    // attempted. Exceeded reading limits arrive as a Problem too and are singled out first, or
    // they would be reported as bad TOML.
    if (invalid && TomlTextBounds::isExcess(invalid->fault)) {
        say("KimiConfigLeverSync: " + path + " 第 " + std::to_string(invalid->line) + " 行起嵌套太深或行太多，未读也未改动。");
        KimiHookDebugLog::append("kimi_lever_sync_past_reading_bounds", {{"line", invalid->line}});
        return;
    }
    if (invalid) {
        say("KimiConfigLeverSync: " + path + " 第 " + std::to_string(invalid->line) + " 行不是有效的 TOML，未改动。");
        KimiHookDebugLog::append("kimi_lever_sync_invalid_toml", {{"line", invalid->line}});
        return;
    }
    if (written.ok) {
        KimiHookDebugLog::append("kimi_lever_sync_" + label,
                                 {{"bytes", written.bytes}, {"reloadHint", "kimi_reload_slash_same_session_ok"}});
        return;
    }
    // replaceOrInsertDefaultYolo always returns a text, so with `invalid` empty an unattempted
    // write means that the reread inside rewrite failed; that result carries no error text of its
    // own.
    const std::string error = written.attempted ? written.error : path + " can no longer be read; left as it is";
    say("KimiConfigLeverSync: 写回失败 " + error);
    KimiHookDebugLog::append("kimi_lever_sync_write_failed", {{"error", error}});
}

}  // namespace

std::string leverSnapshotPath() { return PathNames::kimiConfig() + ".qivlet.lever0.bak"; }

std::string replaceOrInsertDefaultYolo(const std::string& text, const std::string& line)
{
    TomlTextEditor editor(text);
    if (editor.replaceTopLevelSetting("default_yolo", line) > 0)
        return editor.text();
    const TomlText& doc = editor.document();
    const bool blank = std::all_of(doc.statements().cbegin(), doc.statements().cend(),
                                   [](const auto& s) { return s.kind == TomlText::Statement::Kind::Blank; });
    // A byte order mark has to stay at the very start of the file, so it is carried over ahead of
    // the line. The old blank lines are dropped.
    if (blank)
        return doc.lines().front().text.substr(0, static_cast<std::size_t>(doc.bomLength())) + line + doc.lineEnding();
    // A key below a table header would belong to that table, so the setting goes above everything
    // else to stay top-level.
    editor.insertLine(0, line);
    editor.insertLine(1, {});
    return editor.text();
}

void enableYoloInConfig(LeverConfigFile::Clock::time_point until)
{
    const std::string path = PathNames::kimiConfig();
    if (!FileContents::exists(path)) {
        say("KimiConfigLeverSync: 未找到 " + path + "，跳过。");
        KimiHookDebugLog::append("kimi_lever_sync_missing_config", {{"path", path}});
        return;
    }

    const std::string snapshot = leverSnapshotPath();
    // An existing snapshot is kept: by a second automatic sync the file may already hold
    // kAutoLine, and copying it again would lose the earlier bytes.
    if (!FileContents::present(snapshot)) {
        std::string error;
        FileContents::Result copied;
        if (const std::optional<std::string> bytes = FileContents::read(path, &error, FileBound::toolConfiguration())) {
            FileContents::Options options;
            options.createParentDirs = false;
            copied = FileContents::write(snapshot, *bytes, options);
            error = copied.error;
        }
        if (copied.ok) {
            KimiHookDebugLog::append("kimi_lever_sync_backup_created", {{"to", snapshot}});
        } else {
            say("KimiConfigLeverSync: 备份失败 " + error);
            KimiHookDebugLog::append("kimi_lever_sync_backup_failed", {{"error", error}});
        }
    }

    // The edit works on this separate read, which keeps to `until` and demands UTF-8, whereas the
    // snapshot is a copy of the raw bytes.
    const LeverConfigFile::Read config = LeverConfigFile::read(path, until);
    if (config.status != LeverConfigFile::Read::Status::Ok) {
        say("KimiConfigLeverSync: 无法读取 " + path);
        KimiHookDebugLog::append("kimi_lever_sync_unreadable", {{"error", config.error}});
        return;
    }
    writeRaw(path, config.bytes, kAutoLine, "enable_auto", until);
}

// The snapshot counts even as a symbolic link: it is never written through, only removed.
void disableDefaultYoloForManualDial(LeverConfigFile::Clock::time_point until)
{
    const std::string snapshot = leverSnapshotPath();
    // This comes before the read below, so the snapshot goes even when the configuration turns out
    // to be missing or unreadable.
    if (FileContents::present(snapshot)) {
        if (::unlink(snapshot.c_str()) == 0) {
            KimiHookDebugLog::append("kimi_lever_snapshot_removed_for_manual_clear");
            say("[qiv-kimi] removed config.toml.qivlet.lever0.bak (avoid restoring old default_yolo=true)");
        } else {
            say("KimiConfigLeverSync: 无法删除快照 " + FileContents::errorText(errno));
        }
    }

    const std::string path = PathNames::kimiConfig();
    const LeverConfigFile::Read config = LeverConfigFile::read(path, until);
    if (config.status != LeverConfigFile::Read::Status::Ok)
        return;
    writeRaw(path, config.bytes, kManualLine, "disable_manual", until);
    say("[qiv-kimi] default_yolo=false on dial manual; run /reload in Kimi.");
    say("[qiv-kimi] note: kimi ORs persisted session YOLO (e.g. after /yolo) with config — if reload "
        "still shows yolo, toggle /yolo off once or use a fresh session.");
}

HookJson diagnosticSnapshotForLog(LeverConfigFile::Clock::time_point until)
{
    HookJson snapshot = KimiConfigDiagnostic::snapshotForLog(until);
    snapshot["leverSnapshotBakExists"] = FileContents::present(leverSnapshotPath());
    return snapshot;
}

}  // namespace KimiConfigLeverSync
