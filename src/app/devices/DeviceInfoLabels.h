#pragma once

#include "keyboard/IDEState.h"

#include <QString>

#include <optional>

class AgentLinkControl;

// The value texts of the my-device page, from the keyboard link's and the agent's
// published values. Integers are written in decimal with their sign.
namespace DeviceInfoLabels {

// 0-3 "Mode 1 / Claude" … "Mode 4 / custom"; any other value "Mode <value>", unshifted.
QString workModeName(int workMode);
// The effect byte the light bar shows by its effect's name (0 "关闭"); an unknown one "灯效 #<value>".
QString lightModeName(int lightMode);
QString batteryText(int percent);
QString firmwareText(int mainVersion, int subVersion);
QString signalText(int dBm);

// The lever: 0 automatic, any other value manual, none unknown.
QString leverText(std::optional<int> switchState);
// "green", "indigo" or "gray".
QString leverTone(std::optional<int> switchState);

// "Agent 已连接蓝牙" only while the daemon runs and holds the keyboard (a hold
// reported while not running counts for nothing), then running, installed, not installed.
QString agentBluetoothStatusText(const AgentLinkControl& agent);
QString agentBluetoothShortLabel(const AgentLinkControl& agent);

// "0 通知" … "8 会话结束".
QString lightTestLabel(IDEState state);

}  // namespace DeviceInfoLabels
