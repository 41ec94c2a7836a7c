#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// What the Kimi hook records about ~/.kimi/config.toml: its path, whether it
// exists, and the value its top-level default_yolo setting reads.
namespace KimiConfigDiagnostic {

QJsonObject snapshotForLog();

// The first non-blank run after "=" of the first top-level default_yolo setting
// that has one, cut to 32 characters.
std::optional<QString> defaultYoloValue(const QByteArray& text);

}  // namespace KimiConfigDiagnostic
