#pragma once

#include <QString>

#include <functional>
#include <optional>

class ExecutableSignature;
class MicrophonePermissionReset;
class UserDefaults;

// Detects that the application's build changed since the last launch and then
// resets its microphone permission, so that the next request asks the user again.
namespace PermissionSignatureChecker {

inline constexpr const char* kLastSignatureHashKey = "Qivlet_LastSignatureHash";
inline constexpr const char* kApplicationId = "lab.morvu.qivletconfig";

struct Services {
    const ExecutableSignature& signature;
    MicrophonePermissionReset& microphone;
    UserDefaults& defaults;
};

std::optional<QString> currentSignatureHash(const Services& services);

// True when a stored hash differs from the current one. Without a current hash,
// or without a stored one (the first launch), nothing has changed.
bool hasSignatureChanged(const Services& services, const std::optional<QString>& current);

// The launch check, run on the GUI thread with the hash read beforehand (reading it
// may block). The first launch only stores the hash. After a change the
// permission is reset; the new hash is stored once that was handled (reset, or
// nothing to reset here), so a failed reset is tried again at the next launch.
// The completion runs on the GUI thread and gets true when a reset happened.
void checkAndResetOnSignatureChange(const Services& services, const std::optional<QString>& current,
                                    std::function<void(bool reset)> completion);

}  // namespace PermissionSignatureChecker
