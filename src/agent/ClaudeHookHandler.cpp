/*
 * Answers a Claude permission request from the position of the keyboard's lever.
 * handlePermissionRequest() reads the request from standard input, asks for the lever, writes the
 * JSON answer to standard output and then logs it. behavior() serves both the answer and the log
 * record, so the two agree.
 */
#include "agent/ClaudeHookHandler.h"

#include "agent/HookSupport.h"
#include "foundation/Paths.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kHookEvent = QStringLiteral("PermissionRequest");

QString behavior(const HookLeverReading& lever) { return lever.isAuto() ? QStringLiteral("allow") : QStringLiteral("ask"); }

}  // namespace

namespace ClaudeHookHandler {

QByteArray answer(const HookLeverReading& lever)
{
    // An automatic lever gives
    // {"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}}
    // and a newline, as QJsonObject sorts its keys. Any other reading says "ask".
    const QJsonObject inner{{QStringLiteral("hookEventName"), kHookEvent},
                            {QStringLiteral("decision"), QJsonObject{{QStringLiteral("behavior"), behavior(lever)}}}};
    return QJsonDocument(QJsonObject{{QStringLiteral("hookSpecificOutput"), inner}}).toJson(QJsonDocument::Compact) + '\n';
}

void handlePermissionRequest()
{
    const QByteArray stdinBytes = HookSupport::readStandardInput();
    const QJsonObject tool = HookSupport::parseStdinContext(stdinBytes, QStringLiteral("Claude"));
    const HookLeverReading lever = HookSupport::requestPermission();

    if (!lever.isAuto())
        HookSupport::emitPermissionStderr(QStringLiteral("Claude"), kHookEvent, lever);
    HookSupport::writeStandardOutput(answer(lever));

    // The record comes after the answer, so logging does not hold the answer back.
    QJsonObject record = HookSupport::permissionRecord(QStringLiteral("claude"), kHookEvent, lever, tool);
    record.insert(QStringLiteral("claudeBehavior"), behavior(lever));
    HookSupport::appendRecord(Paths::permissionRequestLog(), record);
}

}  // namespace ClaudeHookHandler
