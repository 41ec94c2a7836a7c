#include "app/AppPluginRuntimeControl.h"

#include "plugins/PluginRuntime.h"

// The runtime lives on the GUI thread, so its completions arrive there.
// Plug-ins placed in their folder, or taken out of it, are followed from launch on.
void AppPluginRuntimeControl::start(std::function<void(int)> loaded)
{
    m_runtime.start(std::move(loaded));
    m_runtime.followPluginFolder();
}

void AppPluginRuntimeControl::stop(std::function<void()> stopped) { m_runtime.stop(std::move(stopped)); }

void AppPluginRuntimeControl::killRemaining() { m_runtime.killRemaining(); }
