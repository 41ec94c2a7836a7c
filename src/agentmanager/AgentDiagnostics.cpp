/*
 * Turns a diagnostics source into text for the log panel. read() picks the reader, and the reader
 * hands a path and a hint to one of three private helpers: JSON is parsed, masked and printed
 * again, TOML is masked as plain text, and a log is read through a descriptor and cut to its tail
 * when it is large. Failures come back as readable text in place of the content, so a caller of
 * read() has no error to handle. prettyJsonString() stands apart: it does not mask, and it answers
 * nothing on failure.
 */
#include "agentmanager/AgentDiagnostics.h"

#include "agentmanager/DiagnosticsSecretMask.h"
#include "base/RegularFile.h"
#include "foundation/AtomicFile.h"
#include "foundation/Json.h"
#include "foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

QString missingHint(const QString& path, const QString& advice)
{
    return QStringLiteral("（文件不存在：") + path + QStringLiteral("）\n\n") + advice;
}

// Strict UTF-8, a leading byte-order mark kept: the text exactly as the file holds it.
std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The result of mkpath() is ignored: a folder that could not be made shows up later as a log that
// does not open, and the reader then answers its hint.
QString diagnosticsFolder()
{
    const QString folder = Paths::diagnosticsDir();
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

QString AgentDiagnostics::read(Source source)
{
    // There is no default branch, so a compiler that checks enum switches can point out a Source
    // added without a reader. The empty string below is reached just for a value outside the enum.
    switch (source) {
    case Source::AgentLog: return readAgentLog();
    case Source::CursorHooks: return readUserCursorHooksJsonForDisplay();
    case Source::CursorCliConfig: return readUserCursorCliConfigForDisplay();
    case Source::CodexConfig: return readUserCodexConfigForDisplay();
    case Source::KimiConfig: return readUserKimiConfigForDisplay();
    case Source::PermissionRequestLog: return readPermissionRequestLog();
    case Source::CodexHookLog: return readCodexHookLog();
    }
    return {};
}

QString AgentDiagnostics::readUserCursorHooksJsonForDisplay()
{
    return readJsonFile(Paths::cursorHooks(),
                        QStringLiteral("可先点「安装 Cursor Hooks」生成或合并；若只使用**项目内** `.cursor/hooks.json`，本路径仍可能为空。"));
}

QString AgentDiagnostics::readUserCursorCliConfigForDisplay()
{
    return readJsonFile(Paths::cursorCliConfig(),
                        QStringLiteral("可点诊断面板中「合并 Shell 白名单 + approvalMode=auto」从空白创建；或自行在文档中按 `permissions` 配置。"));
}

QString AgentDiagnostics::readUserCodexConfigForDisplay()
{
    return readTextFile(Paths::codexConfig(),
                        QStringLiteral("可先点「安装 Codex Hooks」创建并合并 `[features].hooks` 与 Qivlet hook block。"));
}

QString AgentDiagnostics::readUserKimiConfigForDisplay()
{
    return readTextFile(Paths::kimiConfig(),
                        QStringLiteral("可先点「安装 Kimi Hooks」创建并写入 Qivlet 标记块；须已安装并使用 Kimi Code CLI：")
                            + QString::fromLatin1(kKimiCliDocumentationUrl));
}

QString AgentDiagnostics::readPermissionRequestLog()
{
    return readLog(diagnosticsFolder() + QStringLiteral("/permission-request.log"),
                   QStringLiteral("尚无记录。在 Claude 中触发 PermissionRequest，在 Cursor 中让 Agent 调工具/Shell/MCP，或在 Kimi Code CLI "
                                  "中触发工具调用后，会在此追加带 `ide` / `hookEvent` 的 JSON 行。若始终为空，请确认已安装 Agent、Hooks、"
                                  "蓝牙由 Agent 占用，且 `")
                       + Paths::forDisplay(Paths::diagnosticsDir()) + QStringLiteral("/` 可写。"));
}

QString AgentDiagnostics::readCodexHookLog()
{
    return readLog(diagnosticsFolder() + QStringLiteral("/codex-hook.log"),
                   QStringLiteral("尚无记录。触发 Codex 后应在此追加 JSON 行。若终端 Codex 有记录、Codex 客户端没有记录，说明客户端未加载当前 "
                                  "`~/.codex/config.toml` hook，通常需要重启 Codex 客户端/新开终端后再测。"));
}

QString AgentDiagnostics::readAgentLog()
{
    return readLog(diagnosticsFolder() + QStringLiteral("/agent.log"), QStringLiteral("(无日志)"));
}

std::optional<QString> AgentDiagnostics::prettyJsonString(const QString& path)
{
    const std::optional<QByteArray> bytes = AtomicFile::read(path, nullptr, FileBound::toolConfiguration());
    if (!bytes)
        return std::nullopt;
    const std::optional<QJsonValue> value = Json::parse(*bytes);
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(Json::pretty(*value, Json::kPlatformPretty));
}

QString AgentDiagnostics::readJsonFile(const QString& path, const QString& advice)
{
    // Asked first so that a missing file gets the advice on how to create it; a file that is there
    // but unreadable or broken gets the other message below.
    if (!QFileInfo::exists(path))
        return missingHint(path, advice);
    if (const std::optional<QByteArray> bytes = AtomicFile::read(path, nullptr, FileBound::toolConfiguration())) {
        // Masking works on the parsed value before it is printed, so the text is built from the
        // masked copy. Bytes that do not parse are not shown at all, since they could not be
        // masked this way.
        if (const std::optional<QJsonValue> value = Json::parse(*bytes))
            return QString::fromUtf8(Json::pretty(DiagnosticsSecretMask::maskJson(*value), Json::kPlatformPretty));
    }
    return QStringLiteral("（存在但无法解析为 JSON：") + path + QStringLiteral("）");
}

QString AgentDiagnostics::readTextFile(const QString& path, const QString& advice)
{
    if (!QFileInfo::exists(path))
        return missingHint(path, advice);
    const std::optional<QByteArray> bytes = AtomicFile::read(path, nullptr, FileBound::toolConfiguration());
    const std::optional<QString> text = bytes ? decodeUtf8(*bytes) : std::nullopt;
    if (!text)
        return QStringLiteral("（存在但无法读取：") + path + QStringLiteral("）");
    // The TOML is not parsed here, so a file with a syntax error is still shown.
    return DiagnosticsSecretMask::maskToml(*text);
}

QString AgentDiagnostics::readLog(const QString& path, const QString& hint)
{
    // Only a regular file, opened without waiting on whatever stands there.
    RegularFile::Opened opened = RegularFile::openForReading(QFile::encodeName(path).toStdString());
    QFile file;
    // The descriptor stays with `opened`, which is declared before `file` and so destroyed after
    // it; DontCloseHandle keeps QFile from closing it too.
    if (!opened || !file.open(opened.fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return hint;
    const qint64 size = file.size();
    if (size <= kLogDisplayLimit) {
        const QByteArray bytes = file.readAll();
        // fromUtf8() puts replacement characters where bytes are invalid, so a damaged line does
        // not hide the rest of the log, unlike the strict decodeUtf8().
        return file.error() == QFileDevice::NoError ? QString::fromUtf8(bytes) : hint;
    }
    // A large log: its last whole lines within the limit. The byte before the window
    // tells whether the window starts on a line.
    file.seek(size - kLogDisplayLimit - 1);
    // For a file of 300000 bytes the seek goes to 300000 - 262144 - 1 = 37855 and 262145 bytes are
    // read. The offset cannot be negative, because the size is at least the limit plus one here.
    const QByteArray window = file.read(kLogDisplayLimit + 1);
    if (file.error() != QFileDevice::NoError || window.isEmpty())
        return hint;
    // A newline in byte 0 gives 1, so the full window is shown. No newline gives -1 + 1 = 0, and a
    // first newline in the last byte gives window.size(), which would leave nothing to show; both
    // go to the branch below.
    qsizetype start = window.indexOf('\n') + 1;
    if (start <= 0 || start >= window.size()) {
        // One long line: start at the first whole character.
        start = 1;
        // UTF-8 continuation bytes have the form 10xxxxxx. If the window cuts a three-byte
        // character E6 97 A5 after E6, then 97 and A5 are skipped.
        while (start < window.size() && (static_cast<uchar>(window.at(start)) & 0xC0) == 0x80)
            ++start;
    }
    return QStringLiteral("（日志较大，仅显示最后 %1 KB；完整文件：").arg(kLogDisplayLimit / 1024) + path + QStringLiteral("）\n\n")
           + QString::fromUtf8(window.mid(start));
}
