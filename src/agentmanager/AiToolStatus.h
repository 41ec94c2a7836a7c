#pragma once

#include "agentmanager/HookReading.h"

#include <QString>

#include <optional>

// One AI tool of the table as the last refresh read it (AiTool): what the views show.
struct AiToolStatus {
    QString id;         // "claude", "cursor", "codex", "kimi"
    QString name;       // "Claude Code"
    QString badgeName;  // "Claude"
    bool present = false;
    // Read only for a tool on this machine; none otherwise.
    HookReading hooks;
    // Where the tool asks for trust in our hooks: whether it gave it.
    std::optional<bool> trusted;
    QString note;

    // Hooks of ours are in the file of a tool on this machine, whatever their age.
    bool hooked() const { return present && hooks.hooked(); }
    // The tool on this machine runs our hooks as this build writes them.
    bool current() const { return present && hooks.state == HookState::current && trusted.value_or(true); }
    // A tool on this machine whose hooks the linkage still waits for.
    bool wanting() const { return present && !current(); }

    friend bool operator==(const AiToolStatus&, const AiToolStatus&) = default;
};
