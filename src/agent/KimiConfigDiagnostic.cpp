/*
 * Takes a snapshot of the Kimi configuration for the hook logs: where the file is, whether it
 * exists and what its top-level default_yolo is set to. The file is only read here. The value is
 * found through the TOML line parser and logged as a short raw snippet, without being checked as a
 * boolean.
 */
#include "agent/KimiConfigDiagnostic.h"

#include "agent/HookSupport.h"
#include "agent/LeverConfigFile.h"
#include "foundation/Paths.h"
#include "foundation/TomlLines.h"

#include <QFileInfo>

namespace KimiConfigDiagnostic {

std::optional<QString> defaultYoloValue(const QByteArray& text)
{
    const TomlLines doc = TomlLines::parse(text);
    // The first setting with a non-empty value wins. The value runs from the first non-blank to
    // the next blank, so "default_yolo = true # note" gives "true"; a longer run is cut to 32
    // characters.
    for (const int index : doc.topLevelSettings(QStringLiteral("default_yolo"))) {
        const TomlLines::Statement& s = doc.statements()[index];
        const QByteArray& line = doc.lines()[s.firstLine].text;
        qsizetype begin = s.valueStart;
        while (begin < line.size() && TomlLines::isSpace(line[begin]))
            ++begin;
        qsizetype end = begin;
        while (end < line.size() && !TomlLines::isSpace(line[end]))
            ++end;
        if (end > begin)
            return HookSupport::leadingCharacters(QString::fromUtf8(line.mid(begin, end - begin)), 32);
    }
    return std::nullopt;
}

QJsonObject snapshotForLog()
{
    const QString path = Paths::kimiConfig();
    QJsonObject snapshot{
        {QStringLiteral("kimiConfigPath"), path},
        {QStringLiteral("kimiConfigExists"), QFileInfo::exists(path)},
        {QStringLiteral("hookApprovalPolicy"),
         QStringLiteral("dial_writes_default_yolo_on_PreToolUse_kimi_reload_to_apply_upstream_deny_only")},
    };
    const LeverConfigFile::Read config = LeverConfigFile::read(path);
    // An unreadable file leaves the default_yolo keys out altogether, while a file that was read
    // but has no such value gets a null snippet, so the log tells the two apart.
    if (config.status != LeverConfigFile::Read::Status::Ok)
        return snapshot;
    if (const std::optional<QString> value = defaultYoloValue(config.bytes)) {
        snapshot.insert(QStringLiteral("default_yolo_lineno_hint"), QStringLiteral("matched"));
        snapshot.insert(QStringLiteral("default_yolo_valueSnippet"), *value);
    } else {
        snapshot.insert(QStringLiteral("default_yolo_valueSnippet"), QJsonValue::Null);
    }
    return snapshot;
}

}  // namespace KimiConfigDiagnostic
