/*
 * Gathers the process-wide service objects; hosts built with the default argument therefore share
 * one opener, injector and hotkey registry.
 */
#include "plugins/PluginHostServices.h"

#include "platform/UrlOpener.h"
#include "plugins/HostAgentBridge.h"
#include "plugins/HostHotkeyRegistry.h"
#include "plugins/HostTextInjector.h"

PluginHostServices PluginHostServices::system()
{
    return {HostAgentBridge::socketPath(), &UrlOpener::system(), &HostTextInjector::shared(), &HostHotkeyRegistry::shared()};
}
