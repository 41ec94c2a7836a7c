/*
 * Reads the lever value out of a daemon reply and names the outcome for the logs, keeping a
 * missing reply apart from one without a usable value.
 */
#include "agent/HookLeverReading.h"

#include "agent/HookSupport.h"

HookLeverReading HookLeverReading::fromReply(const std::optional<QJsonObject>& reply)
{
    HookLeverReading reading;
    reading.reply = reply;
    // An empty object counts as a reply, so it ends as no_switch_in_reply.
    if (reply && !reply->isEmpty())
        reading.switchState = HookSupport::intValue(reply->value(QLatin1String("switchState")));
    return reading;
}

QString HookLeverReading::diagnostic() const
{
    if (!reply)
        return QStringLiteral("no_agent_reply");
    if (!switchState)
        return QStringLiteral("no_switch_in_reply");
    return isAuto() ? QStringLiteral("allow") : QStringLiteral("ask");
}
