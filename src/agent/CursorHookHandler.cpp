/*
 * Handles one tool hook from start to end: read the event, obtain the lever, answer, bring the two
 * permission files in line, then log. The answer and the record derive their decision from the
 * same reading, so they cannot disagree.
 */
#include "agent/CursorHookHandler.h"

#include "agent/CursorCliLeverSync.h"
#include "agent/CursorHookDebug.h"
#include "agent/CursorPermissionsJsonLeverSync.h"
#include "agent/HookSupport.h"
#include "foundation/Paths.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString permission(const HookLeverReading& lever) { return lever.isAuto() ? QStringLiteral("allow") : QStringLiteral("deny"); }

}  // namespace

namespace CursorHookHandler {

QByteArray answer(const HookLeverReading& lever)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("permission"), permission(lever)}}).toJson(QJsonDocument::Compact) + '\n';
}

void handleToolPermission(const QString& hookEvent)
{
    // Standard input can be consumed once only, so the raw bytes are kept for both the parsed
    // context and the debug record.
    const QByteArray stdinBytes = HookSupport::readStandardInput();
    const QJsonObject tool = HookSupport::parseStdinContext(stdinBytes, QStringLiteral("Cursor"));
    const HookLeverReading lever = HookSupport::requestPermission();

    // The answer goes out before any file is locked or written, so trouble with the files cannot
    // change the decision.
    HookSupport::writeStandardOutput(answer(lever));

    if (lever.isAuto()) {
        CursorCliLeverSync::applyRelaxed();
        CursorPermissionsJsonLeverSync::applyRelaxed();
    } else {
        HookSupport::emitPermissionStderr(QStringLiteral("Cursor"), hookEvent, lever);
        if (lever.switchState) {  // without a known lever, the files stay as they are
            CursorCliLeverSync::restoreIfNeeded();
            CursorPermissionsJsonLeverSync::restoreIfNeeded();
        }
    }

    const QJsonValue preview = tool.value(QLatin1String("commandPreview"));
    QJsonObject record = HookSupport::permissionRecord(QStringLiteral("cursor"), hookEvent, lever, tool);
    record.insert(QStringLiteral("cursorPermission"), permission(lever));
    // Built after the file work, so it describes the files as they stand after this call's relax
    // or restore. A preview that is missing or not a string is passed as nullopt.
    record.insert(QStringLiteral("cursorDebug"),
                  CursorHookDebug::build(stdinBytes, preview.isString() ? std::optional(preview.toString()) : std::nullopt));
    HookSupport::appendRecord(Paths::permissionRequestLog(), record);
}

}  // namespace CursorHookHandler
