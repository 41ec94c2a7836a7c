#pragma once

#include "platform/RecordingSystemSound.h"
#include "support/TempHome.h"

// A home of the test's own and a recording sound installed as the system's for the
// lifetime of the object.
struct InstalledSystemSound {
    InstalledSystemSound() { SystemSound::setShared(&sound); }
    ~InstalledSystemSound() { SystemSound::setShared(nullptr); }
    InstalledSystemSound(const InstalledSystemSound&) = delete;
    InstalledSystemSound& operator=(const InstalledSystemSound&) = delete;

    TempHome home;
    RecordingSystemSound sound;
};
