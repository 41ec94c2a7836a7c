#pragma once

#include "app/agent/AgentLinkControl.h"

#include <QObject>
#include <QPointer>

// How a pane model follows the agent link it is given: every change of the held
// link reaches one relay signal of the model; a new link takes the old one's place.
namespace AgentLinkObservation {

// Holds `next` in `held` and moves the relay of changed() to it. False when `next`
// is held already (nothing is touched then).
template <typename Receiver>
bool replace(QPointer<AgentLinkControl>& held, AgentLinkControl* next, Receiver* receiver, void (Receiver::*relay)())
{
    if (held == next)
        return false;
    if (held)
        QObject::disconnect(held, nullptr, receiver, nullptr);
    held = next;
    if (held)
        QObject::connect(held, &AgentLinkControl::changed, receiver, relay);
    return true;
}

}  // namespace AgentLinkObservation
