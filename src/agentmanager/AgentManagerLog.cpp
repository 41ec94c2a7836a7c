/*
 * Defines the logging category declared in the header, once for the program.
 */
#include "agentmanager/AgentManagerLog.h"

Q_LOGGING_CATEGORY(lcAgentManager, "lab.morvu.qivletconfig.AgentManager")
