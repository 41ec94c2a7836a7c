#pragma once

#include "app/agent/AgentAssistantIntent.h"
#include "studio/QivletStudioPart.h"

#include <QList>
#include <QString>

class AgentLinkControl;
class QivletBLEManager;

// Carries out the assistant's intents through the agent link and the navigation
// router, and answers each with its reply. Most replies say what was asked for;
// a hook install that ends at once says how it went and why, with the manager's
// alert, which the reply takes the place of. Holds no state; made for every
// message. GUI thread only.
class AgentAssistantTools {
public:
    // `link` is the application's keyboard link, read for the status summary (none:
    // not connected, lever unknown).
    AgentAssistantTools(AgentLinkControl& control, const QivletBLEManager* link) : m_control(control), m_link(link) {}

    // Refreshes the agent link, performs the intent and returns its reply.
    QString run(AgentAssistantIntent intent);
    // Every intent in order: one alone answers its reply, several answer numbered
    // lines ("1. …"), none answers the not-understood text and does nothing.
    QString runAll(const QList<AgentAssistantIntent>& intents);

    static QString helpText();

private:
    QString statusSummary() const;
    QString enableLinkage();
    // Installs the hooks of the tool of that id; the manager's words of its outcome.
    QString installHooks(const QString& id);
    void openHardware(QivletStudioPart part);

    AgentLinkControl& m_control;
    const QivletBLEManager* m_link;
};
