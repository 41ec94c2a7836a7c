#pragma once

#include "platform/ScreenFrame.h"

#include <functional>

// Drives a notch panel without knowing its content. Each request runs its completion
// (when given) once the request is over: the expand and compact requests about 0.4 s
// after they started their transition, or at once when there was nothing to change;
// `hide` once the panel has closed (or the hide was overtaken by a later request).
class CorvaneControllable {
public:
    using Completion = std::function<void()>;

    virtual ~CorvaneControllable() = default;

    virtual void expand(const ScreenFrame& screen, Completion done = {}) = 0;
    virtual void expandInPlace(const ScreenFrame& screen, Completion done = {}) = 0;
    virtual void compact(const ScreenFrame& screen, Completion done = {}) = 0;
    virtual void compactInPlace(const ScreenFrame& screen, Completion done = {}) = 0;
    virtual void hide(Completion done = {}) = 0;
};
