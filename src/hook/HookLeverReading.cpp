#include "hook/HookLeverReading.h"

#include "hook/HookSupport.h"

HookLeverReading HookLeverReading::fromReply(const std::optional<HookJson>& reply)
{
    HookLeverReading reading;
    reading.reply = reply;
    if (reply && !reply->empty()) {
        const auto it = reply->find("switchState");
        if (it != reply->end())
            reading.switchState = HookSupport::intValue(*it);
    }
    return reading;
}

std::string HookLeverReading::diagnostic() const
{
    if (!reply)
        return "no_agent_reply";
    if (!switchState)
        return "no_switch_in_reply";
    return isAuto() ? "allow" : "ask";
}
