#include "platform/LaunchctlServiceControl.h"

ServiceControl::Result LaunchctlServiceControl::load(const Job& job)
{
    return run({QStringLiteral("load"), job.launchAgentPath});
}

ServiceControl::Result LaunchctlServiceControl::start(const Job& job)
{
    return run({QStringLiteral("start"), job.label});
}

ServiceControl::Result LaunchctlServiceControl::unload(const Job& job)
{
    return run({QStringLiteral("unload"), job.launchAgentPath});
}

ServiceControl::Result LaunchctlServiceControl::run(const QStringList& arguments)
{
    return runTool(m_runner, QString::fromLatin1(kProgram), arguments);
}
