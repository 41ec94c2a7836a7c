/*
 * Answers a reset request at once, on the caller's thread, with Unsupported and a message for the
 * user.
 */
#include "platform/LinuxMicrophonePermissionReset.h"

#include <cstdio>

void LinuxMicrophonePermissionReset::reset(const QString& applicationId, Completion completion)
{
    std::printf("[PermissionSignatureChecker] 开始重置麦克风权限, bundleId: %s\n", qPrintable(applicationId));
    std::printf("[PermissionSignatureChecker] 此系统没有可重置的麦克风权限\n");
    completion({Status::Unsupported, QStringLiteral("此系统没有可重置的麦克风权限")});
}
