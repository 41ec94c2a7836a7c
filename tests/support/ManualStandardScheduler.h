#pragma once

#include "foundation/ManualScheduler.h"

// The process-wide scheduler swapped for a manual one while a test runs.
class ManualStandardScheduler {
public:
    ManualStandardScheduler() { Scheduler::setStandard(&scheduler); }
    ~ManualStandardScheduler() { Scheduler::setStandard(nullptr); }
    ManualStandardScheduler(const ManualStandardScheduler&) = delete;
    ManualStandardScheduler& operator=(const ManualStandardScheduler&) = delete;
    ManualScheduler scheduler;
};
