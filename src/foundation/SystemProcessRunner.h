/*
 * Declares the ProcessRunner built on QProcess; start() alone uses the scheduler, which must
 * outlive the runs it times, as their end cancels the timer there.
 */
#pragma once

#include "foundation/ProcessRunner.h"

class Scheduler;

class SystemProcessRunner final : public ProcessRunner {
public:
    // `scheduler` times start()'s runs out; null: Scheduler::standard().
    explicit SystemProcessRunner(Scheduler* scheduler = nullptr) : m_scheduler(scheduler) {}

    Result run(const Request& request) override;
    void start(const Request& request, QObject* context, Completion done) override;
    bool startDetached(const Request& request) override;

private:
    Scheduler* m_scheduler;
};
