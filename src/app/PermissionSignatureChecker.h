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
// Beside it: the program file's identity when the stored hash was last found to be
// its hash, followed by that hash ("<identity> <hash>"). While both still hold, the
// program is not read again.
inline constexpr const char* kLastSignatureFileKey = "Qivlet_LastSignatureFile";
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

// True when the program file has the identity recorded beside the stored hash for
// that very hash: the build is the stored one, without reading the program.
bool isKnownUnchanged(const Services& services, const std::optional<QString>& fileIdentity);

// The launch check, run on the GUI thread with the hash read beforehand (reading it
// may block) and the file's identity read before the hash. The first launch only
// stores the hash. After a change the permission is reset; the new hash is stored
// once that was handled (reset, or nothing to reset here), so a failed reset is
// tried again at the next launch. Wherever the stored hash is the current one, the
// identity is recorded beside it. The completion runs on the GUI thread and gets
// true when a reset happened.
void checkAndResetOnSignatureChange(const Services& services, const std::optional<QString>& current,
                                    const std::optional<QString>& fileIdentity,
                                    std::function<void(bool reset)> completion);

}  // namespace PermissionSignatureChecker
