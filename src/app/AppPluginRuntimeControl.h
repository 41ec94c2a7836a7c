/*
 * Forwards each call unchanged to a PluginRuntime it holds by reference and does not own, so the
 * runtime must outlive this object.
 */
#pragma once

#include "app/PluginRuntimeControl.h"

class PluginRuntime;

// The application delegate's hold on the plug-in runtime.
class AppPluginRuntimeControl final : public PluginRuntimeControl {
public:
    explicit AppPluginRuntimeControl(PluginRuntime& runtime) : m_runtime(runtime) {}

    void start(std::function<void(int loaded)> loaded) override;
    void stop(std::function<void()> stopped) override;
    void killRemaining() override;

private:
    PluginRuntime& m_runtime;
};
