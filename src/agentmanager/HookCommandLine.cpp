#include "agentmanager/HookCommandLine.h"

namespace HookCommandLine {

QString shellQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString forEvent(const QString& agentBinaryPath, const QString& event)
{
    return shellQuoted(agentBinaryPath) + QLatin1String(" hook ") + event;
}

QString throughLoginShell(const QString& agentBinaryPath, const QString& event)
{
    return QLatin1String("/bin/zsh -lc ") + shellQuoted(forEvent(agentBinaryPath, event));
}

QString tomlEscaped(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return escaped;
}

bool isQivletHookCommand(const QString& command)
{
    return command.contains(QLatin1String("qivletconfig-agent")) || command.contains(QLatin1String("qivlet-state"));
}

}  // namespace HookCommandLine
