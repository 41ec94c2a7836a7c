#pragma once

// The hook command's words about the agent's service, on the Qt-free side: the hook
// links no Qt, so it cannot read foundation's LinuxWording table. The table's
// "agent" section takes its entry for this text from here (LinuxWording::Text::
// hookAgentNotAnswering shows exactly these bytes), so the two cannot drift apart.
namespace HookAgentWording {

// The end of the hook's explanation when the daemon did not answer; in place of
// "请确认 LaunchAgent 里 qivletconfig-agent 在跑、且蓝牙已选「由 Agent 占用」并连上键盘。".
inline constexpr const char* agentNotAnswering =
    "请确认 systemd 用户单元 lab.morvu.qivletconfig.agent.service 里 qivletconfig-agent 在跑"
    "（systemctl --user status lab.morvu.qivletconfig.agent），且蓝牙已选「由 Agent 占用」并连上键盘。";

// The end of the hook's explanation when the socket's path is another user's: what to
// do instead (the linkage page says the same, LaunchAgentTexts::socketHeldByOtherUser).
inline constexpr const char* socketOfAnotherUser =
    "本用户的守护进程不能在那里监听：请在 AI 工具启动时所在的登录环境里用环境变量 QIVLET_AGENT_SOCKET 另选一条路径"
    "（例如 QIVLET_AGENT_SOCKET=$XDG_RUNTIME_DIR/qivlet.sock），或请那位用户停掉他的守护进程。";

}  // namespace HookAgentWording
