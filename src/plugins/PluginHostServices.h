#pragma once

#include <QString>

class HostHotkeyRegistry;
class HostTextInjector;
class UrlOpener;

// What the host methods act on, shared by every plug-in's host. The pointers
// are not owned and must outlive the hosts; the opener and the text injector are
// used on the GUI thread only.
struct PluginHostServices {
    QString agentSocketPath;
    UrlOpener* urlOpener = nullptr;
    HostTextInjector* textInjector = nullptr;
    HostHotkeyRegistry* hotkeys = nullptr;

    // The desktop's: the daemon's socket ($QIVLET_AGENT_SOCKET honoured), the
    // desktop opener, the GUI clipboard with the paste shortcut, the shared
    // hotkey registry.
    static PluginHostServices system();
};
