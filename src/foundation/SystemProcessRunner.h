#pragma once

#include "foundation/ProcessRunner.h"

class SystemProcessRunner final : public ProcessRunner {
public:
    Result run(const Request& request) override;
};
