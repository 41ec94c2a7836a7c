#include "platform/RecordingServiceControl.h"

namespace {

const char* verbName(RecordingServiceControl::Verb verb)
{
    switch (verb) {
    case RecordingServiceControl::Verb::Load: return "load";
    case RecordingServiceControl::Verb::Start: return "start";
    case RecordingServiceControl::Verb::Unload: return "unload";
    }
    return "";
}

}  // namespace

bool RecordingServiceControl::writeDefinition(const Job& job, QString* error)
{
    m_calls << QStringLiteral("write ") + job.label;
    if (!m_writeError.isEmpty()) {
        if (error)
            *error = m_writeError;
        return false;
    }
    m_definition = job;
    return true;
}

bool RecordingServiceControl::definitionMatches(const Job& job) const
{
    return m_definition && m_definition->label == job.label && m_definition->programArguments == job.programArguments
           && m_definition->logFilePath == job.logFilePath && m_definition->launchAgentPath == job.launchAgentPath;
}

void RecordingServiceControl::removeDefinition(const Job& job)
{
    m_calls << QStringLiteral("remove ") + job.label;
    m_definition.reset();
}

ServiceControl::Result RecordingServiceControl::run(Verb verb, const Job& job)
{
    m_calls << QString::fromLatin1(verbName(verb)) + QLatin1Char(' ') + job.label;
    if (const auto hook = m_hooks.find(verb); hook != m_hooks.end() && hook->second)
        hook->second(job);
    const auto scripted = m_results.find(verb);
    return scripted != m_results.end() ? scripted->second : Result{true, QString()};
}
