#pragma once

#include "app/agent/AgentAssistantIntent.h"

#include <QList>
#include <QString>

// Turns a typed request, Chinese or English, into the assistant's intents by fixed
// keyword tests; no language model. Pure: reads only its argument.
namespace AgentAssistantRouter {

// The intents of `text` in the router's own order, without duplicates; empty when
// nothing was understood. A Latin keyword counts only where a word starts (not right
// after an ASCII letter or digit), so "disable" holds no "ble"; any other keyword
// counts anywhere.
QList<AgentAssistantIntent> resolveAll(const QString& text);

}  // namespace AgentAssistantRouter
