#pragma once

#include "voice/VoiceRoute.h"

// The held Fn/Globe key that a relay route's voice key becomes. Called on the
// GUI thread by the voice relay.
class VoiceFunctionRelay {
public:
    virtual ~VoiceFunctionRelay() = default;
    virtual void startHold(const VoiceRoute& route) = 0;
    virtual void finishHold(const VoiceRoute& route) = 0;
    // Lets go of a held key, if any (before the routes change or the tap stops).
    virtual void releaseHoldIfNeeded() = 0;
};
