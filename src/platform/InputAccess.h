#pragma once

// The three input permissions of the voice relay: listening to the desktop's key
// events, posting key events, and the accessibility trust. The preflight reads
// never show anything; the requests may ask the user where the platform asks.
class InputAccess {
public:
    virtual ~InputAccess() = default;

    virtual bool preflightListenEventAccess() = 0;
    virtual bool preflightPostEventAccess() = 0;
    virtual bool requestListenEventAccess() = 0;
    virtual bool requestPostEventAccess() = 0;
    // With `prompt`, the platform may offer to grant it.
    virtual bool isProcessTrusted(bool prompt) = 0;
};
