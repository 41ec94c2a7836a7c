/*
 * Runs the completion before returning, with no status and a message.
 */
#include "platform/LinuxSpeechPermissionReset.h"

void LinuxSpeechPermissionReset::reset(const QString&, Completion completion)
{
    completion({std::nullopt, {}, QStringLiteral("此系统没有可重置的语音识别权限")});
}
