#pragma once

#include <QString>

// The agent's alerts are plain text, yet some of the installers' reports mark words
// up for emphasis ("**…**") and code ("`…`"): the alert shows them without the marks.
namespace AgentAlertText {

QString plain(QString text);

}  // namespace AgentAlertText
