#pragma once

#include <QLoggingCategory>

// The agent manager's log: subsystem "lab.morvu.qivletconfig", category "AgentManager".
Q_DECLARE_LOGGING_CATEGORY(lcAgentManager)
