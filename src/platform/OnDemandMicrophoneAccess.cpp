/*
 * Makes the real microphone access through MediaModule when first needed and forwards to it.
 */
#include "platform/OnDemandMicrophoneAccess.h"

#include "platform/MediaModule.h"

OnDemandMicrophoneAccess::OnDemandMicrophoneAccess() = default;

OnDemandMicrophoneAccess::~OnDemandMicrophoneAccess() = default;

// Const because status() needs it, hence the mutable member. Null when the module gives no object.
MicrophoneAccess* OnDemandMicrophoneAccess::access() const
{
    if (!m_access)
        m_access = MediaModule::makeMicrophoneAccess();
    return m_access.get();
}

MicrophoneAccess::Status OnDemandMicrophoneAccess::status() const
{
    MicrophoneAccess* const made = access();
    return made ? made->status() : Status::Denied;
}

void OnDemandMicrophoneAccess::requestAccess(Completion completion)
{
    // Without an access object the completion runs with false before this returns.
    if (MicrophoneAccess* const made = access())
        made->requestAccess(std::move(completion));
    else
        completion(false);
}
