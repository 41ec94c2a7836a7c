#pragma once

#include "platform/InputAccess.h"

// X has no input permissions of its own: listening works on any display with the
// keyboard extension, posting where the test extension is present, and the trust
// follows listening. Requests only read.
class X11InputAccess final : public InputAccess {
public:
    bool preflightListenEventAccess() override;
    bool preflightPostEventAccess() override;
    bool requestListenEventAccess() override { return preflightListenEventAccess(); }
    bool requestPostEventAccess() override { return preflightPostEventAccess(); }
    bool isProcessTrusted(bool) override { return preflightListenEventAccess(); }
};
