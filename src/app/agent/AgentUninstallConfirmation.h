#pragma once

#include <QString>

class AgentLinkControl;

// What "卸载" asks before it acts, on the linkage page and on the device page alike:
// what the uninstall does on this machine (the unit, where there is one, and the
// hooks of the tools that hold ours). A page's model holds one and shows the
// question while it is open.
class AgentUninstallConfirmation {
public:
    static QString title();
    static QString message(const AgentLinkControl* control);

    bool isOpen() const { return m_open; }
    // "卸载" pressed: opens the question unless it is open or there is no agent link;
    // true when it opened.
    bool ask(const AgentLinkControl* control);
    // The answer closes an open question (true then); a yes uninstalls through `control`.
    bool answer(bool yes, AgentLinkControl* control);

private:
    bool m_open = false;
};
