#pragma once

#include "agent/AgentKeyboardLink.h"

// A link that never connects: the daemon's link while no keyboard transport is
// available. Light states are dropped and status requests answered with none.
class DisconnectedAgentKeyboardLink final : public AgentKeyboardLink {
    Q_OBJECT
public:
    using AgentKeyboardLink::AgentKeyboardLink;

    void start() override {}
    bool isConnected() const override { return false; }
    void writeLightState(quint8) override {}
    void requestStatus(std::chrono::milliseconds, StatusCompletion completion) override { completion(std::nullopt); }
    std::optional<AgentDeviceStatus> lastStatus() const override { return std::nullopt; }
    void release() override { m_released = true; }
    void hold() override { m_released = false; }
    bool isReleased() const override { return m_released; }
    QString identifier() const override { return {}; }
    void writeCommand(const QByteArray&, std::chrono::milliseconds, CommandCompletion completion) override
    {
        completion(std::nullopt);
    }

private:
    bool m_released = false;
};
