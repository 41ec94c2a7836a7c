#include "platform/LaunchctlServiceControl.h"

void LaunchctlServiceControl::load(const Job& job, QObject* context, Completion done)
{
    run({QStringLiteral("load"), job.launchAgentPath}, context, std::move(done));
}

void LaunchctlServiceControl::start(const Job& job, QObject* context, Completion done)
{
    run({QStringLiteral("start"), job.label}, context, std::move(done));
}

void LaunchctlServiceControl::unload(const Job& job, QObject* context, Completion done)
{
    run({QStringLiteral("unload"), job.launchAgentPath}, context, std::move(done));
}

void LaunchctlServiceControl::run(const QStringList& arguments, QObject* context, Completion done)
{
    runTool(m_runner, QString::fromLatin1(kProgram), arguments, context, std::move(done));
}
