#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// The Kimi hook's step log "kimi-hook-debug.log": one JSON object per line, in the
// hook process's working folder (the home folder when that is unknown). Opened
// without following a symbolic link, appended, created 0600.
namespace KimiHookDebugLog {

QString debugFilePath();
// "2026-01-31T23:59:07Z"
QString isoTs(const QDateTime& time = QDateTime::currentDateTimeUtc());

// The record "ts", "event", "pid", "cwd", then every detail (a detail may replace
// those). Never fails outward; problems go to standard error.
void append(const QString& event, const QJsonObject& details = {});

}  // namespace KimiHookDebugLog
