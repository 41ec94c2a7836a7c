#pragma once

#include "plugins/PluginHost.h"
#include "plugins/PluginInitializeResult.h"
#include "plugins/PluginManifest.h"

#include <memory>
#include <optional>

// A running plug-in as the manager holds it.
struct LoadedPlugin {
    PluginManifest manifest;
    std::shared_ptr<PluginHost> host;
    std::optional<PluginInitializeResult> initialize;
};
