#pragma once

#include "studio/StudioAgentControl.h"

#include <QStringList>

// A still agent for the studio's screenshots, with the flags of the words
// "installed", "running", "hooks", "daemon" (the daemon owns Bluetooth) and "busy" (an
// operation under way); every operation does nothing.
class ScreenshotStudioAgent final : public StudioAgentControl {
public:
    explicit ScreenshotStudioAgent(const QStringList& words) : m_words(words) {}

    bool isAgentBLEConnected() const override { return false; }
    bool isInstalled() const override { return has("installed"); }
    bool isRunning() const override { return has("running"); }
    bool hooksInstalled() const override { return has("hooks"); }
    bool isBluetoothOwnedByStudio() const override { return !has("daemon"); }
    bool keyboardFellBackToStudio() const override { return false; }
    bool isAgentOperationInProgress() const override { return has("busy"); }
    std::optional<QString> agentUserAlert() const override { return std::nullopt; }
    void clearAgentUserAlert() override {}
    bool didApplyLaunchBluetoothPreference() const override { return true; }
    void setDidApplyLaunchBluetoothPreference() override {}
    void applyStoredBluetoothOwnerAtLaunch(QivletBLEManager&) override {}
    void setBluetoothOwnerToAgentDaemon(QivletBLEManager&) override {}
    void setBluetoothOwnerToStudio(QivletBLEManager&) override {}
    void refresh() override {}
    void install() override {}
    void start() override {}
    void sendSwitchOverride(std::optional<quint8>) override {}

private:
    bool has(const char* word) const { return m_words.contains(QLatin1String(word)); }
    QStringList m_words;
};
