/*
 * The poster is built on the first call and never deleted, so the reference stays valid until the
 * process ends.
 */
#include "platform/KeyPoster.h"

#include "platform/SyntheticKeyLedger.h"
#include "platform/XTestKeyPoster.h"

KeyPoster& KeyPoster::system()
{
    static auto* const poster = new XTestKeyPoster(Scheduler::standard(), SyntheticKeyLedger::shared());
    return *poster;
}
